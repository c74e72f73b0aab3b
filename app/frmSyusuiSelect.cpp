/*
 * Lets the user pick the catchments to convert from a tree read from the catchment CSV file, then
 * the input files, and hands both on to the data-set dialog. The constructor builds the widgets,
 * ties the model tree_ to TreeView through an adapter and registers the form as the current one.
 * Form_Load fills the tree. CmdOK_Click stores the ticked catchments in the conversion state's
 * CatchmentSelection, stops when the file holds no catchments or none is ticked, lets the user
 * choose input files, and then runs frmDataSet modally.
 */
#include "app/frmSyusuiSelect.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "app/CatchmentTree.h"
#include "app/JobDialogParts.h"
#include "app/TreeWidgetAdapter.h"
#include "app/frmDataSelect.h"
#include "app/frmDataSet.h"
#include "convert/core/ConversionState.h"
#include "platform/ui/UiService.h"

namespace {

// QPointer clears itself when the form is destroyed, so current() gives null rather than a
// dangling pointer.
QPointer<frmSyusuiSelect>& currentForm() {
    static QPointer<frmSyusuiSelect> form;
    return form;
}

using velmora::jobdialog::named;

// The caption names the form and the procedure, for example "Error: frmSyusuiSelect (Form_Load)".
void showProcedureError(const std::exception& e, const char* procedure) {
    velmora::ui::showError(e, std::string("Error: frmSyusuiSelect (") + procedure + ")");
}

}  // namespace

frmSyusuiSelect::frmSyusuiSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSyusuiSelect");
    setWindowTitle(QStringLiteral("変換対象集水域情報設定"));
    Frame2 = named(new QGroupBox(QStringLiteral("変換対象集水域情報"), this), "Frame2");
    lblInputFile = named(new QLabel(QStringLiteral("変換対象集水域"), Frame2), "lblInputFile");
    Label3 = named(new QLabel(QStringLiteral("変換を行いたい集水域を選択してください。"), Frame2), "Label3");
    TreeView = named(new QTreeWidget(Frame2), "TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    Label2 = named(new QLabel(QStringLiteral("複数の集水域を選択された場合はデータ量の関係で変換に長時間を要する場合があります。ご了承ください。"),
                              Frame2),
                   "Label2");
    Label2->setWordWrap(true);
    auto* frameLayout = new QVBoxLayout(Frame2);
    frameLayout->addWidget(lblInputFile);
    frameLayout->addWidget(Label3);
    frameLayout->addWidget(TreeView, 1);
    frameLayout->addWidget(Label2);

    // Never shown: it only collects the files SelectInputFiles picks, which CmdOK_Click then
    // counts.
    P_ListInputFile = named(new QListWidget(this), "P_ListInputFile");
    P_ListInputFile->hide();
    CmdOK = named(new QPushButton(QStringLiteral("OK"), this), "CmdOK");
    cmdEnd = named(new QPushButton(QStringLiteral("キャンセル"), this), "cmdEnd");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(cmdEnd);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addLayout(buttons);
    resize(460, 560);

    // The adapter shows tree_ in TreeView and passes each node the user checks to
    // TreeView_NodeCheck.
    treeAdapter_ = new velmora::TreeWidgetAdapter(*TreeView, tree_, [this](int node) { TreeView_NodeCheck(node); });
    connect(CmdOK, &QPushButton::clicked, this, &frmSyusuiSelect::CmdOK_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmSyusuiSelect::cmdEnd_Click);
    // Each new form replaces the previous one as the form current() returns.
    currentForm() = this;
}

frmSyusuiSelect::~frmSyusuiSelect() = default;

frmSyusuiSelect* frmSyusuiSelect::current() { return currentForm().data(); }

// A function-local static shared by every form of this class, so the folder passed to
// chooseInputFiles outlasts a single dialog.
std::string& frmSyusuiSelect::lastFolder() {
    static std::string folder;
    return folder;
}

// Looks the key up in the model tree_, then maps that node to its widget item.
QTreeWidgetItem* frmSyusuiSelect::treeItem(const std::string& key) const { return treeAdapter_->item(tree_.find(key)); }

void frmSyusuiSelect::Form_Load() {
    try {
        velmora::conversionState().SelectedKind = velmora::DataKind::Area;
        if (!SetSyusuiCsvToTree())
            velmora::ui::message("集水域の情報ファイル(DataSyusui.csv)を読み込めませんでした。確認してください。", "ｴﾗｰﾒｯｾｰｼﾞ");
    } catch (const std::exception& e) {
        showProcedureError(e, "Form_Load");
    }
}

bool frmSyusuiSelect::SetSyusuiCsvToTree() {
    // The filler reads the file named kCatchmentTreeFileName from the application folder into the
    // model, and the handler reports a failure; Form_Load shows its message when this returns
    // false.
    return treeAdapter_->load(
        [](velmora::TreeModel& tree) {
            return velmora::loadCatchmentTree(tree,
                                              velmora::conversionState().AppFolder + velmora::kCatchmentTreeFileName);
        },
        [](const std::exception& e) { showProcedureError(e, "SetSyusuiCsvToTree"); });
}

void frmSyusuiSelect::TreeView_NodeCheck(int node) {
    try {
        // Caught here, so that an error in one check is shown in a box instead of leaving the
        // slot.
        velmora::catchmentTreeNodeCheck(tree_, node);
    } catch (const std::exception& e) {
        showProcedureError(e, "TreeView_NodeCheck");
    }
}

bool frmSyusuiSelect::SetSelectSyusui() {
    velmora::ConversionState& s = velmora::conversionState();
    // Cleared first: when catchmentSelection throws, no assignment happens and the selection stays
    // empty.
    s.CatchmentSelection.clear();
    try {
        s.CatchmentSelection = velmora::catchmentSelection(tree_);
        return true;
    } catch (const std::exception& e) {
        showProcedureError(e, "SetSelectSyusui");
        return false;
    }
}

bool frmSyusuiSelect::SelectInputFiles(const std::vector<std::string>& names) {
    return frmDataSelect::chooseInputFiles(names, lastFolder(), *P_ListInputFile);
}

void frmSyusuiSelect::CmdOK_Click() {
    if (!SetSelectSyusui()) return;
    velmora::ConversionState& s = velmora::conversionState();
    // An empty file leaves only the root to tick: the user must learn that the file lacks the catchments,
    // not that none was ticked.
    if (!velmora::hasCatchments(tree_)) {
        velmora::ui::message(std::string("集水域の情報ファイル(") + velmora::kCatchmentTreeFileName +
                                 ")に集水域がありません。このデータは変換できません。\r\n"
                                 "地域ごとに「1,地域名」の行を、続けてその地域の集水域ごとに"
                                 "「2,地域名,集水域コード,集水域名」の行を書き加えてください。",
                             "ｴﾗｰﾒｯｾｰｼﾞ", velmora::ui::Icon::Exclamation);
        return;
    }
    // Reached only when the file has catchments but none was ticked.
    if (s.CatchmentSelection.empty()) {
        velmora::ui::message("作成する地域の集水域が選択されていません。");
        return;
    }
    P_ListInputFile->clear();
    // Stops when choosing the area input files fails or leaves the list empty, so frmDataSet never
    // opens without input.
    if (!SelectInputFiles(s.dataNames(velmora::CatalogKind::Area)) || P_ListInputFile->count() == 0) return;
    // The dialog lives on the stack, and runModal returns only once it is closed.
    frmDataSet dialog(this);
    dialog.Form_Load();
    velmora::ui::service().runModal(dialog);
}

void frmSyusuiSelect::cmdEnd_Click() { reject(); }
