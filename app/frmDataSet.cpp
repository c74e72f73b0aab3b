/*
 * Builds and runs the file-list job dialog, in which the user lists input files, names an output
 * file, sets projection, datum and attached-output options, and starts a conversion. Form_Load
 * reads the selected kind and row from the conversion state to decide which frames show, and
 * copies the files chosen in the data-kind or catchment dialog into LvwInFile. CmdConv_Click hands
 * those files, the output field and the option buttons to jobdialog::convert, with runJob as the
 * job; runJob dispatches by kind to the file-list procedures, which are given the dialog itself.
 * While jobRunning_ is set, the add, delete, reference and convert buttons, reject and the
 * window's close all do nothing, so a running job keeps its inputs and its dialog.
 */
#include "app/frmDataSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "convert/core/ConversionState.h"
#include "app/JobDialogParts.h"
#include "app/JobProcedures.h"
#include "app/frmDataSelect.h"
#include "app/frmSyusuiSelect.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

using velmora::ConversionState;
using velmora::DataKind;

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8, so CP932 text must be
// converted before it reaches here.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

frmDataSet::frmDataSet(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDataSet");
    setWindowTitle(QStringLiteral("変換情報設定"));

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(name);
        return w;
    };

    Frame2 = new QGroupBox(QStringLiteral("入力ファイル情報"), this);
    named(Frame2, "Frame2");
    LvwInFile = new QListWidget(Frame2);
    named(LvwInFile, "LvwInFile");
    // Extended selection lets several rows be picked at once for a single CmdFileDel_Click.
    LvwInFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CmdFileAdd = new QPushButton(QStringLiteral("追　加"), Frame2);
    named(CmdFileAdd, "CmdFileAdd");
    CmdFileDel = new QPushButton(QStringLiteral("削　除"), Frame2);
    named(CmdFileDel, "CmdFileDel");
    auto* inButtons = new QVBoxLayout;
    inButtons->addWidget(CmdFileAdd);
    inButtons->addWidget(CmdFileDel);
    inButtons->addStretch();
    auto* inLayout = new QHBoxLayout(Frame2);
    inLayout->addWidget(LvwInFile, 1);
    inLayout->addLayout(inButtons);

    namespace parts = velmora::jobdialog;
    Frame1 = parts::outputFrame(this, TxtOutPutFile, CmdRef);
    frmPrj = parts::projectionFrame(this, "frmPrj", Label1, OptMake, [this](int i) { OptMake_Click(i); });
    FrmSys = parts::datumFrame(this, OptSys);
    FrmFuzoku = parts::attachedFrame(this, ChkMakeData);

    lblDoro = new QLabel(
        QStringLiteral("※入力ファイルに道路台帳データを指定して下さい。（指定しない場合地図データのみ作成されます）"), this);
    named(lblDoro, "lblDoro");
    lblDoro->setWordWrap(true);
    parts::progressDisplay(this, lblMsg, ProgressBar);
    QHBoxLayout* buttons = parts::buttonRow(this, CmdConv, cmdEnd);
    parts::neverOnReturn({CmdFileAdd, CmdFileDel});
    parts::convertOnReturn(*TxtOutPutFile, *CmdConv);

    QHBoxLayout* options = parts::optionsRow(frmPrj, FrmSys, FrmFuzoku);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame1);
    layout->addLayout(options);
    layout->addWidget(lblDoro);
    layout->addWidget(lblMsg);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    resize(600, 480);

    connect(CmdFileAdd, &QPushButton::clicked, this, &frmDataSet::CmdFileAdd_Click);
    connect(CmdFileDel, &QPushButton::clicked, this, &frmDataSet::CmdFileDel_Click);
    connect(CmdRef, &QPushButton::clicked, this, &frmDataSet::CmdRef_Click);
    connect(CmdConv, &QPushButton::clicked, this, &frmDataSet::CmdConv_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmDataSet::cmdEnd_Click);
}

frmDataSet::~frmDataSet() = default;

// Function-local statics: one input folder and one output folder shared by every frmDataSet for
// the rest of the run, empty until first set.
std::string& frmDataSet::rememberedInputFolder() {
    static std::string folder;
    return folder;
}

std::string& frmDataSet::rememberedOutputFolder() {
    static std::string folder;
    return folder;
}

// The list's texts in row order; this is the input list CmdConv_Click hands to the job.
std::vector<std::string> frmDataSet::inputFiles() const { return frmDataSelect::listedFiles(LvwInFile); }

// Errors are caught and shown in a box, so the dialog still opens with whatever had been set
// before the throw.
void frmDataSet::Form_Load() {
    try {
        ConversionState& s = velmora::conversionState();
        // Hidden first, so the note shows only for the line row that is tested below.
        lblDoro->hide();
        const int row = s.SelectedIndex;
        const std::string& name = s.layerName(s.SelectedKind, row);
        const DataKind kind = s.SelectedKind;
        // The projection frame shows for every kind but Attr; the datum frame only for Point, Line
        // and Area; the attached-output frame only for Area.
        frmPrj->setVisible(kind != DataKind::Attr);
        FrmSys->setVisible(kind == DataKind::Point || kind == DataKind::Line || kind == DataKind::Area);
        FrmFuzoku->setVisible(kind == DataKind::Area);
        if (kind == DataKind::Line && row == 25) lblDoro->show();
        // For these area rows every attached-output box starts ticked; other rows keep the boxes
        // as the parts built them.
        if (kind == DataKind::Area && (row == 0 || row == 1 || row == 5 || row == 9 || row == 10))
            for (QCheckBox* c : ChkMakeData) c->setChecked(true);
        // Layer names are held in CP932 and are converted before they are joined to the title.
        setWindowTitle(QStringLiteral("変換情報設定") + q(velmora::text::fromCp932(name)));

        // Stays null when the dialog the files would come from is not loaded.
        const QListWidget* source = nullptr;
        // Area row 10 takes its files from the catchment dialog's hidden list; every other item
        // takes them from the data-kind dialog's list.
        if (kind == DataKind::Area && row == 10) {
            if (frmSyusuiSelect* d = frmSyusuiSelect::current()) source = d->P_ListInputFile;
        } else if (frmDataSelect* d = frmDataSelect::current()) {
            source = d->P_ListInputFile;
        }
        for (const std::string& f : frmDataSelect::listedFiles(source)) LvwInFile->addItem(q(f));
    } catch (const std::exception& e) {
        velmora::ui::showError(e, "Error: frmDataSet (Form_Load)");
    }
}

void frmDataSet::CmdFileAdd_Click() {
    if (jobRunning_) return;
    try {
        ConversionState& s = velmora::conversionState();
        std::string& folder = rememberedInputFolder();
        // With no remembered folder yet, the folder of the last listed file is used, with a slash
        // appended: "/work/in/b.csv" gives "/work/in/".
        if (folder.empty() && LvwInFile->count() > 0)
            folder = std::filesystem::path(LvwInFile->item(LvwInFile->count() - 1)->text().toStdString())
                         .parent_path()
                         .string() + "/";
        velmora::ui::FileDialogRequest request;
        // With no folder to start from, the data-kind dialog's last folder, else the program folder.
        request.folder = !folder.empty()                             ? folder
                         : !frmDataSelect::lastInputFolder().empty() ? frmDataSelect::lastInputFolder()
                                                                     : s.AppFolder;
        // The filter text begins with the selected row's entry from the kind's display names.
        request.filter = velmora::layerRow(s.dataNames(velmora::toCatalogKind(s.SelectedKind)), s.SelectedIndex) +
                         "変換元データ (*.txt *.csv);;すべてのファイル (*)";
        request.multiple = true;
        // Names of files that are not there yet may be typed: the job checks its inputs when it runs.
        request.mustExist = false;
        const std::vector<std::string> chosen = velmora::ui::service().openFiles(request);
        // An empty result is a cancel: the list and the remembered folder stay as they were.
        if (chosen.empty()) return;
        // The folder of the first chosen file is remembered for the next add.
        folder = std::filesystem::path(chosen.front()).parent_path().string() + "/";
        // A file already listed, under this path or another, is not listed again: read twice, its records
        // would be written twice.
        frmDataSelect::addFilesOnce(*LvwInFile, chosen);
    } catch (const std::exception&) {
        // Ends with what was added, as a cancel does.
    }
}

void frmDataSet::CmdFileDel_Click() {
    if (jobRunning_) return;
    try {
        // Walks from the last row to the first so that taking a row does not shift rows still to
        // be visited: with rows 1 and 3 selected, 3 goes first, then 1. takeItem hands the item to
        // the caller, so it is deleted here.
        for (int i = LvwInFile->count() - 1; i >= 0; --i)
            if (LvwInFile->item(i)->isSelected()) delete LvwInFile->takeItem(i);
    } catch (const std::exception& e) {
        velmora::ui::showError(e, "Error: frmDataSet (CmdFileDel_Click)");
    }
}

void frmDataSet::CmdRef_Click() {
    if (jobRunning_) return;
    // Uses the output folder shared by every frmDataSet and writes the chosen path into
    // TxtOutPutFile.
    velmora::jobdialog::chooseOutputFile(rememberedOutputFolder(), *TxtOutPutFile);
}

// index is the projection option pressed; enableDatum sets the datum frame and its buttons from
// it.
void frmDataSet::OptMake_Click(int index) {
    try {
        velmora::jobdialog::enableDatum(*FrmSys, OptSys, index);
    } catch (const std::exception& e) {
        velmora::ui::showError(e, "Error: frmDataSet (OptMake_Click)");
    }
}

// One procedure per kind; the trailing false covers a kind value outside the five cases.
bool frmDataSet::runJob() {
    switch (velmora::conversionState().SelectedKind) {
        case DataKind::Point: return MakePoint();
        case DataKind::Line: return MakeLine();
        case DataKind::Area: return MakePolygon();
        case DataKind::Mesh: return MakeMesh();
        case DataKind::Attr: return MakeAttr();
    }
    return false;
}

void frmDataSet::CmdConv_Click() {
    // The converters yield to the event loop: a second press while a job runs is ignored.
    if (jobRunning_) return;
    // convert is handed the running flag, the files listed at the moment of the press, the output
    // field, the option buttons, the job and the caption for its error box; a true result closes
    // the dialog as accepted.
    if (velmora::jobdialog::convert({jobRunning_, inputFiles(), *TxtOutPutFile, OptMake, OptSys,
                                     [this] { return runJob(); }, "Error: frmDataSet (frmDataSet CmdConv_Click)"}))
        accept();
}

void frmDataSet::cmdEnd_Click() { reject(); }

// Escape and the end button both come here, so neither closes the dialog while a job runs.
void frmDataSet::reject() {
    if (jobRunning_) return;
    QDialog::reject();
}

// Closing the window is ignored while a job runs; otherwise it closes as usual.
void frmDataSet::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Each procedure is given this dialog and reads its inputs, output and options from it.
bool frmDataSet::MakePoint() { return velmora::fileListJobProcedures().MakePoint(*this); }
bool frmDataSet::MakeLine() { return velmora::fileListJobProcedures().MakeLine(*this); }
bool frmDataSet::MakePolygon() { return velmora::fileListJobProcedures().MakePolygon(*this); }
bool frmDataSet::MakeMesh() { return velmora::fileListJobProcedures().MakeMesh(*this); }
bool frmDataSet::MakeAttr() { return velmora::fileListJobProcedures().MakeAttr(*this); }
