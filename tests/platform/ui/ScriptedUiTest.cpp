#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>

#include "platform/ui/TestApplication.h"
#include <QDialog>
#include <QLineEdit>

#include "platform/ui/TestUi.h"

namespace velmora::ui {
namespace {

// Only the title and the multiple flag are set; every other field keeps its default.
FileDialogRequest request(std::string title, bool multiple = false) {
    FileDialogRequest r;
    r.title = std::move(title);
    r.multiple = multiple;
    return r;
}

TEST(ScriptedUi, RecordsEveryBoxAsShownAndAnswersInOrder) {
    TestUi ui;
    // Steps are taken in the order they were queued: the first box gets Yes, the second Cancel.
    ui.answer(Answer::Yes).answer(Answer::Cancel);
    EXPECT_EQ(message("上書きしますか？", "ﾒｯｾｰｼﾞ", Icon::Question, Buttons::YesNo), Answer::Yes);
    // A title given as {} is recorded as defaultTitle(), and the trailing true is recorded as
    // systemModal.
    EXPECT_EQ(message("二行目\rです", {}, Icon::Exclamation, Buttons::OkCancel, true), Answer::Cancel);

    ASSERT_EQ(ui.boxes().size(), 2u);
    const BoxRecord& first = ui.boxes()[0];
    EXPECT_EQ(first.text, "上書きしますか？");
    EXPECT_EQ(first.title, "ﾒｯｾｰｼﾞ");
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_FALSE(first.systemModal);
    const BoxRecord& second = ui.boxes()[1];
    // The record keeps the text as the caller gave it, carriage return included.
    EXPECT_EQ(second.text, "二行目\rです");
    EXPECT_EQ(second.title, defaultTitle());
    EXPECT_TRUE(second.systemModal);
    EXPECT_EQ(second.answer, Answer::Cancel);
}

// No title and an empty title are two things: the first shows the program's name, the second nothing.
TEST(ScriptedUi, RecordsAnEmptyTitleAsEmpty) {
    TestUi ui;
    ui.answer(Answer::Ok).answer(Answer::Ok);
    message("空のタイトル", "", Icon::Exclamation);
    message("既定のタイトル", std::nullopt, Icon::Exclamation);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].title, "");
    EXPECT_EQ(ui.boxes()[1].title, defaultTitle());
}

TEST(ScriptedUi, DialogsAndMenusTakeTheirSteps) {
    TestUi ui;
    // answerSave(std::nullopt) scripts a save dialog the user cancels, so the second saveFile
    // gives no path.
    ui.answerOpen({"/d/a.txt", "/d/b.txt"}).answerSave("/d/out.shp").answerSave(std::nullopt)
        .answerColour(0x102030u).answerPopup(2);
    EXPECT_EQ(service().openFiles(request("開く", true)),
              (std::vector<std::string>{"/d/a.txt", "/d/b.txt"}));
    EXPECT_EQ(service().saveFile(request("保存")), std::optional<std::string>("/d/out.shp"));
    EXPECT_EQ(service().saveFile({}), std::nullopt);
    EXPECT_EQ(service().chooseColour(0), std::optional<unsigned>(0x102030u));
    EXPECT_EQ(service().popupMenu({"削除", "-", "プロパティ"}, {}), 2);
    // The colour chooser and the popup menu are recorded alongside the file dialogs; the menu's
    // "-" counts among its three items.
    ASSERT_EQ(ui.dialogs().size(), 5u);
    EXPECT_EQ(ui.dialogs()[0].kind, DialogRecord::Kind::Open);
    EXPECT_TRUE(ui.dialogs()[0].request.multiple);
    EXPECT_EQ(ui.dialogs()[1].title, "保存");
    EXPECT_EQ(ui.dialogs()[4].items.size(), 3u);
}

// Boxes and dialogs with no step: recorded, answered with the choice that changes nothing, reported.
TEST(ScriptedUi, UnexpectedEventsAreReportedAndAnsweredSafely) {
    std::vector<std::string> reported;
    ScriptedUi ui([&](const std::string& d) { reported.push_back(d); });
    ui.install();
    // Nothing is queued, so YesNo gets No, the open dialog gives no files and the menu gives -1;
    // each of the three is reported once.
    EXPECT_EQ(message("追加しますか？", {}, Icon::Question, Buttons::YesNo), Answer::No);
    EXPECT_EQ(service().openFiles(request("開く")), std::vector<std::string>{});
    EXPECT_EQ(service().popupMenu({"a"}, {}), -1);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NE(reported[0].find("追加しますか？"), std::string::npos);
    EXPECT_EQ(ui.boxes().at(0).answer, Answer::No);
    EXPECT_EQ(ui.unexpected(), reported);
}

// A headless runner gives no handler: events are recorded only.
TEST(ScriptedUi, WithoutHandlerUnexpectedEventsAreOnlyRecorded) {
    ScriptedUi ui;
    ui.install();
    // Without a handler, YesNoCancel still gets No and the event still lands in unexpected().
    EXPECT_EQ(message("x", {}, Icon::None, Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(ui.unexpected().size(), 1u);
}

TEST(ScriptedUi, StepOfAnotherKindIsReportedAndKept) {
    std::vector<std::string> reported;
    ScriptedUi ui([&](const std::string& d) { reported.push_back(d); });
    ui.install();
    ui.answerSave("/x.shp");
    // The queued save step does not fit a box: the box is reported, naming the step it found, and
    // OkCancel gets Cancel. The step stays for the saveFile call that follows.
    EXPECT_EQ(message("先に箱", {}, Icon::None, Buttons::OkCancel), Answer::Cancel);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("save dialog"), std::string::npos);
    EXPECT_EQ(service().saveFile({}), std::optional<std::string>("/x.shp"));
}

TEST(TestUi, UnexpectedBoxFailsTheTestWithItsText) {
    // The first block's box has no step and fails the test with its text; the second leaves a step
    // untaken when the TestUi is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            TestUi ui;
            message("指定されたファイルが存在しません");
        },
        "指定されたファイルが存在しません");
    EXPECT_NONFATAL_FAILURE(
        {
            TestUi ui;
            ui.answer(Answer::Ok);
        },
        "never asked for");
}

// The previous service comes back once the TestUi goes out of scope.
TEST(ScriptedUi, InstallsForItsLifetime) {
    UiService* before = &service();
    {
        TestUi ui;
        EXPECT_EQ(&service(), &ui);
    }
    EXPECT_EQ(&service(), before);
}

TEST(ScriptedUi, ModalDriverFillsTheDialogAndItsBoxesTakeTheNextSteps) {
    testApplication();
    TestUi ui;
    // The driver runs in place of the user. The box it opens takes the Yes queued after it, and
    // its return value becomes runModal's result.
    ui.answerModal([](QDialog& d) {
          d.findChild<QLineEdit*>("txtName")->setText("道路");
          EXPECT_EQ(message("よろしいですか？", {}, Icon::Question, Buttons::YesNo), Answer::Yes);
          d.accept();
          return d.result();
      })
        .answer(Answer::Yes);
    QDialog dialog;
    dialog.setObjectName("frmTest");
    dialog.setWindowTitle("変換情報設定");
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("txtName");
    EXPECT_EQ(service().runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "道路");
    ASSERT_EQ(ui.dialogs().size(), 1u);
    EXPECT_EQ(ui.dialogs()[0].title, "変換情報設定");
    EXPECT_EQ(ui.dialogs()[0].objectName, "frmTest");
}

// BusyCursor's destructor runs during the unwinding, so the busy state ends even though the work
// threw.
TEST(ScriptedUi, BusyCursorEndsAlsoWhenWorkThrows) {
    TestUi ui;
    try {
        BusyCursor busy;
        EXPECT_TRUE(ui.busy());
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ui.busy());
}

TEST(DefaultAnswer, IsTheChoiceThatChangesNothing) {
    // Where No is offered it is the answer, then Cancel; Ok stands alone, and AbortRetryIgnore
    // gives Abort.
    const std::pair<Buttons, Answer> cases[] = {
        {Buttons::Ok, Answer::Ok},           {Buttons::OkCancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, Answer::Abort}, {Buttons::YesNoCancel, Answer::No},
        {Buttons::YesNo, Answer::No},        {Buttons::RetryCancel, Answer::Cancel}};
    for (const auto& [buttons, answer] : cases) EXPECT_EQ(defaultAnswer(buttons), answer);
}

}  // namespace
}  // namespace velmora::ui
