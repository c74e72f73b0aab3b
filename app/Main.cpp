#include "app/Main.h"

#include <exception>

#include "app/frmDataSelect.h"
#include "convert/core/ConversionState.h"
#include "platform/files/OutputNotes.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/UiService.h"
#include "viewer/DataSelectOpening.h"
#include "viewer/frmMapMain.h"

namespace velmora::modCommon {

namespace {

// The main window's conversion commands reach the data-kind dialog through this.
class DataSelectOnTab : public viewer::DataSelectOpening {
public:
    void showDataSelect(QWidget* owner, int tab) override {
        frmDataSelect* dialog = frmDataSelect::loaded(owner);
        if (!dialog) return;
        dialog->SSTabData->setCurrentIndex(tab);
        ui::service().runModal(*dialog);
    }
};

}  // namespace

void installDataSelectOpening() {
    static DataSelectOnTab dataSelect;
    viewer::setDataSelectOpening(&dataSelect);
}

bool Main() {
    try {
        installDataSelectOpening();
        // Qt's buttons and dialogs speak Japanese like every text of the program, whatever the locale.
        ui::installJapaneseQtTexts(programFolder());
        // Outputs of jobs cut short by a power cut are settled as soon as the program runs with their folder
        // reachable: the earlier set or the new set, whole, before any is opened or asked about.
        files::settleNotedOutputs(programFolder(), false);
        ConversionState& s = conversionState();
        s.HelpFile = programFolder() + "/Velmora600.html";
        s.HelpOpened = false;
        auto* window = new frmMapMain;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return true;
    } catch (const std::exception& e) {
        ui::showError(e, "Error: modCommon (Main)");
        return false;
    }
}

}  // namespace velmora::modCommon
