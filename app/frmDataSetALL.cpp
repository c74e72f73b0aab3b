/*
 * Builds and runs the nationwide job dialog, which converts a single input file, limited to the
 * mesh codes ticked in a tree. Form_Load shows the first file of the data-kind dialog's hidden
 * list in lblInputFile and loads the mesh tree into meshTree_ through a TreeWidgetAdapter, which
 * mirrors it in TreeView and sends each tick to TreeView_NodeCheck. CmdConv_Click hands that file
 * and the options to jobdialog::convert; runJob first refuses the selections the mesh ticks cannot
 * honour, then dispatches to the nationwide procedures, which turn the ticks into mesh ranges or
 * meshCodeList_ through the SetSelectMesh procedures. As in the file-list dialog, jobRunning_
 * blocks every button, reject and close while a job runs.
 */
#include "app/frmDataSetALL.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <filesystem>

#include "app/JobDialogParts.h"
#include "app/JobProcedures.h"
#include "app/MeshSelection.h"
#include "app/MeshTree.h"
#include "app/TreeWidgetAdapter.h"
#include "app/frmDataSelect.h"
#include "convert/core/ConversionState.h"
#include "platform/text/Cp932.h"
#include "platform/ui/UiService.h"

using velmora::ConversionState;
using velmora::DataKind;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

using velmora::jobdialog::named;

// Adds the procedure's name in parentheses to the caption, as "Error: frmDataSetALL (Form_Load)".
void showProcedureError(const std::exception& e, const char* suffix) {
    velmora::ui::showError(e, std::string("Error: frmDataSetALL ") + suffix);
}

}  // namespace

frmDataSetALL::frmDataSetALL(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDataSetALL");
    setWindowTitle(QStringLiteral("（全国）変換情報設定"));

    Frame2 = named(new QGroupBox(QStringLiteral("入力ファイル情報"), this), "Frame2");
    lblInputFile = named(new QLabel(QStringLiteral("入力ファイル"), Frame2), "lblInputFile");
    Label3 = named(new QLabel(QStringLiteral("変換を行いたいメッシュコードを選択してください。"), Frame2), "Label3");
    TreeView = named(new QTreeWidget(Frame2), "TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    // Index 1 is created first; the loop below then places it above index 0, giving each label the
    // object name "Label2" and an "index" property equal to its place in the array.
    Label2[1] = new QLabel(
        QStringLiteral("全国を選択された場合はデータ量の関係で変換に長時間を要する場合があります。ご了承ください。"), Frame2);
    Label2[0] = new QLabel(QStringLiteral("変換するデータは選択されたメッシュコードの代表点のものとなります。"), Frame2);
    auto* inLayout = new QVBoxLayout(Frame2);
    inLayout->addWidget(lblInputFile);
    inLayout->addWidget(Label3);
    inLayout->addWidget(TreeView, 1);
    for (int i : {1, 0}) {
        named(Label2[i], "Label2")->setProperty("index", i);
        Label2[i]->setWordWrap(true);
        inLayout->addWidget(Label2[i]);
    }

    namespace parts = velmora::jobdialog;
    Frame1 = parts::outputFrame(this, TxtOutPutFile, CmdRef);
    Frame3 = parts::projectionFrame(this, "Frame3", Label1, OptMake, [this](int i) { OptMake_Click(i); });
    FrmSys = parts::datumFrame(this, OptSys);
    FrmFuzoku = parts::attachedFrame(this, ChkMakeData);
    parts::progressDisplay(this, lblMsg, ProgressBar);
    QHBoxLayout* buttons = parts::buttonRow(this, CmdConv, cmdEnd);
    parts::convertOnReturn(*TxtOutPutFile, *CmdConv);

    QHBoxLayout* options = parts::optionsRow(Frame3, FrmSys, FrmFuzoku);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2, 1);
    layout->addWidget(Frame1);
    layout->addLayout(options);
    layout->addWidget(lblMsg);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    resize(600, 640);

    // Created after TreeView exists; it binds the widget to meshTree_ and reports each checked
    // node by its index in meshTree_.
    treeAdapter_ = new velmora::TreeWidgetAdapter(*TreeView, meshTree_, [this](int node) { TreeView_NodeCheck(node); });

    connect(CmdRef, &QPushButton::clicked, this, &frmDataSetALL::CmdRef_Click);
    connect(CmdConv, &QPushButton::clicked, this, &frmDataSetALL::CmdConv_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmDataSetALL::cmdEnd_Click);
}

frmDataSetALL::~frmDataSetALL() = default;

// Resolves a key to a node of meshTree_ and that node to its item in the widget.
QTreeWidgetItem* frmDataSetALL::treeItem(const std::string& key) const {
    return treeAdapter_->item(meshTree_.find(key));
}

// The label's text is the path itself, or empty when the data-kind dialog listed no file.
std::string frmDataSetALL::inputFile() const { return lblInputFile->text().toStdString(); }

void frmDataSetALL::Form_Load() {
    try {
        ConversionState& s = velmora::conversionState();
        const DataKind kind = s.SelectedKind;
        const int row = s.SelectedIndex;
        setWindowTitle(QStringLiteral("（全国）変換情報設定") + q(velmora::text::fromCp932(s.layerName(kind, row))));
        FrmFuzoku->setVisible(kind == DataKind::Area);
        // For these area rows every attached-output box starts ticked; other rows keep their
        // defaults.
        if (kind == DataKind::Area && (row == 6 || row == 7 || row == 9))
            for (QCheckBox* c : ChkMakeData) c->setChecked(true);
        // A mesh job writes the Japanese datum, or no projection file.
        FrmSys->setVisible(kind != DataKind::Mesh);
        // The projection frame shows for every kind here, Attr included.
        Frame3->setVisible(true);

        // Only the first listed file is used; the data-kind dialog may hold more, but they are
        // never shown here.
        const std::vector<std::string> listed =
            frmDataSelect::listedFiles(frmDataSelect::current() ? frmDataSelect::current()->P_ListInputFile : nullptr);
        lblInputFile->setText(listed.empty() ? QString() : q(listed.front()));

        // A false result only shows the box: the dialog stays open with whatever tree was loaded.
        if (!SetMeshTree())
            velmora::ui::message("View.csvファイルの情報が不正です。確認してください", "ｴﾗｰﾒｯｾｰｼﾞ");
    } catch (const std::exception& e) {
        showProcedureError(e, "(Form_Load)");
    }
}

bool frmDataSetALL::SetMeshTree() {
    // The tree is read from the program folder joined with kMeshTreeFileName; errors go to the
    // handler, which shows them under "(SetMeshTree)".
    return treeAdapter_->load(
        [](velmora::TreeModel& tree) {
            return velmora::loadMeshTree(tree, velmora::conversionState().AppFolder + velmora::kMeshTreeFileName);
        },
        [](const std::exception& e) { showProcedureError(e, "(SetMeshTree)"); });
}

void frmDataSetALL::TreeView_NodeCheck(int node) {
    try {
        // Applies the tick of this node to meshTree_, which is what the mesh selection is later
        // read from.
        velmora::meshTreeNodeCheck(meshTree_, node);
    } catch (const std::exception& e) {
        showProcedureError(e, "(TreeView_NodeCheck)");
    }
}

// Both this and SetSelectMeshLine derive ranges from meshTree_ the same way; only the caption of
// their error box differs.
bool frmDataSetALL::SetSelectMesh() {
    try {
        velmora::selectMeshRanges(meshTree_);
        return true;
    } catch (const std::exception& e) {
        showProcedureError(e, "(SetSelectMesh)");
        return false;
    }
}

bool frmDataSetALL::SetSelectMeshLine() {
    try {
        velmora::selectMeshRanges(meshTree_);
        return true;
    } catch (const std::exception& e) {
        showProcedureError(e, "(SetSelectMeshLine)");
        return false;
    }
}

// attachedOutputs is passed through to selectMeshPolygon, and meshCodeList_ is filled for the
// polygon procedure.
bool frmDataSetALL::SetSelectMeshPolygon(bool& attachedOutputs) {
    try {
        velmora::selectMeshPolygon(meshTree_, attachedOutputs, meshCodeList_);
        return true;
    } catch (const std::exception& e) {
        showProcedureError(e, "(SetSelectMeshPolygon)");
        return false;
    }
}

void frmDataSetALL::CmdRef_Click() {
    if (jobRunning_) return;
    // This output folder is a member, so it lasts as long as this dialog object, not for the whole
    // run.
    velmora::jobdialog::chooseOutputFile(rememberedOutputFolder_, *TxtOutPutFile);
}

void frmDataSetALL::OptMake_Click(int index) {
    try {
        velmora::jobdialog::enableDatum(*FrmSys, OptSys, index);
    } catch (const std::exception& e) {
        showProcedureError(e, "(OptMake_Click)");
    }
}

void frmDataSetALL::cmdEnd_Click() { reject(); }

void frmDataSetALL::reject() {
    if (jobRunning_) return;
    QDialog::reject();
}

void frmDataSetALL::closeEvent(QCloseEvent* event) {
    if (jobRunning_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

namespace {

// The same line row for which the file-list dialog shows its note.
constexpr int kRoadRow = 25;

// Whether the polygon library keeps an area item's polygons to the listed meshes: it narrows these items
// and builds every polygon of the file for the others, whatever the list holds.
bool libraryNarrowsToMeshes(int row) { return row == 2 || row == 3 || row == 4 || row == 6 || row == 7 || row == 9; }

// The item as the user knows it: its catalogue name, or its button's when the catalogue gave none.
std::string itemName(ConversionState& s) {
    // Example: when the catalogue has no name for the row, the button's display name is used, and
    // an index past the display names gives "".
    const std::string& name = s.layerName(s.SelectedKind, s.SelectedIndex);
    if (!name.empty()) return velmora::text::fromCp932(name);
    const std::vector<std::string>& names = s.dataNames(velmora::toCatalogKind(s.SelectedKind));
    return static_cast<std::size_t>(s.SelectedIndex) < names.size() ? names[static_cast<std::size_t>(s.SelectedIndex)]
                                                                     : std::string();
}

}  // namespace

// Returns "" when the job may run, else the text to show. A line job on kRoadRow is always
// refused. An area job with PolygonMakeMode 1 is refused when its row is not one the library
// narrows and the root is not ticked: area row 0 with some meshes ticked is refused, but with the
// root ticked it runs, because the whole file is then wanted.
std::string frmDataSetALL::selectionRefusal() const {
    ConversionState& s = velmora::conversionState();
    // A DataDBF.csv line may send any item here (its column 4); these jobs cannot keep to the ticks.
    if (s.SelectedKind == DataKind::Line && s.SelectedIndex == kRoadRow)
        return "「" + itemName(s) +
               "」は全国ファイルの変換（メッシュの選択）に対応していません。DataDBF.csv のこのデータ項目の行の列4（全国ファイル）を0に"
               "して、ファイルを選んで変換してください。";
    if (s.SelectedKind == DataKind::Area && s.PolygonMakeMode == 1 && !libraryNarrowsToMeshes(s.SelectedIndex) &&
        !velmora::rootTicked(meshTree_))
        return "「" + itemName(s) +
               "」のポリゴンはファイル全体から作成され、選択されたメッシュコードに絞ることができません。全国を選択して変換してください。";
    return {};
}

bool frmDataSetALL::runJob() {
    // Refused before any file is opened or written.
    if (const std::string refusal = selectionRefusal(); !refusal.empty()) {
        velmora::ui::message(refusal, "ﾒｯｾｰｼﾞ", velmora::ui::Icon::Exclamation);
        return false;
    }
    switch (velmora::conversionState().SelectedKind) {
        case DataKind::Point: return MakePoint();
        case DataKind::Line: return MakeLine();
        case DataKind::Area: return MakePolygon();
        case DataKind::Mesh: return MakeMesh();
        // No nationwide procedure is called for Attr: the job returns false at once.
        case DataKind::Attr: return false;
    }
    return false;
}

void frmDataSetALL::CmdConv_Click() {
    // The converters yield to the event loop: a second press while a job runs is ignored.
    if (jobRunning_) return;
    // An empty label gives an empty file list; otherwise the list holds the one file shown.
    if (velmora::jobdialog::convert({jobRunning_,
                                     lblInputFile->text().isEmpty() ? std::vector<std::string>{} : std::vector{inputFile()},
                                     *TxtOutPutFile, OptMake, OptSys,
                                     [this] { return runJob(); }, "Error: frmDataSetALL (frmDataSetAll CmdConv_Click)"}))
        accept();
}

// Each procedure is given this dialog and reads the input file, mesh selection and options from
// it.
bool frmDataSetALL::MakePoint() { return velmora::nationwideJobProcedures().MakePoint(*this); }
bool frmDataSetALL::MakeLine() { return velmora::nationwideJobProcedures().MakeLine(*this); }
bool frmDataSetALL::MakePolygon() { return velmora::nationwideJobProcedures().MakePolygon(*this); }
bool frmDataSetALL::MakeMesh() { return velmora::nationwideJobProcedures().MakeMesh(*this); }
