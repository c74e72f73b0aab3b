// Boxes on a 1024 x 768 screen framed by a window manager: a box listing hundreds of files or records
// stays within the screen's height, its list scrolling inside it and its buttons in view; a question whose
// はい goes on without what the user chose answers いいえ to Enter. The shots stay in the build folder's
// "screenshots".
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/QtTranslations.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/TestApplication.h"

namespace velmora::ui {
namespace {

// Shows the request through QtUi and hands the box, once framed and drawn, to `look`; gives the answer.
Answer shown(const MessageBoxRequest& request, const std::function<void(QMessageBox&)>& look) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QElapsedTimer framing;
        framing.start();
        const QRect screen = box->screen()->availableGeometry();
        const auto settled = [&] {
            return box->windowHandle() && box->windowHandle()->isExposed() &&
                   box->frameGeometry() != box->geometry() && screen.contains(box->frameGeometry());
        };
        while (!settled() && framing.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
        look(*box);
    });
    return QtUi().messageBox(request);
}

void shoot(QMessageBox& box, const char* name) {
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    box.screen()->grabWindow(0).save(QString(VELMORA_SHOT_DIR) + "/" + name);
}

std::string fileList(int count) {
    std::string text = "次の入力ファイルは「鉄道」のファイルではないため変換しませんでした。";
    for (int i = 0; i < count; ++i)
        text += "\r/home/user/国土数値情報/入力/N02-08_" + std::to_string(1000 + i) + "_RailroadSection.txt";
    return text;
}

// Boxes shorter than the screen, about as long and far longer: every one within the screen, its buttons in view,
// the long ones scrolling their text (the wheel moves it).
TEST(LongBoxScreen, ABoxOfAnyLengthStaysWithinTheScreenWithItsButtonsInView) {
    testApplication();
    installJapaneseQtTexts("/nonexistent-folder");
    struct Case {
        int files;
        bool scrolls;
        const char* shot;
    };
    for (const Case c : {Case{3, false, nullptr}, Case{30, false, nullptr}, Case{40, true, nullptr}, Case{300, true, "long-list-box-1024x768.png"},
                         Case{2000, true, nullptr}}) {
        SCOPED_TRACE(c.files);
        shown({fileList(c.files), "ﾒｯｾｰｼﾞ", Icon::Exclamation, Buttons::Ok}, [&](QMessageBox& box) {
            const QRect screen = box.screen()->availableGeometry();
            EXPECT_LE(box.frameGeometry().height(), screen.height());
            EXPECT_TRUE(screen.contains(box.frameGeometry())) << box.frameGeometry().height();
            for (QAbstractButton* button : box.buttons()) {
                const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible());
                EXPECT_TRUE(screen.contains(at)) << at.y();
            }
            if (c.shot) shoot(box, c.shot);
            auto* scroll = box.findChild<QScrollArea*>();
            EXPECT_EQ(scroll != nullptr, c.scrolls);
            if (scroll) {
                QScrollBar* bar = scroll->verticalScrollBar();
                EXPECT_GT(bar->maximum(), 0);
                const QPoint middle = scroll->viewport()->rect().center();
                QWheelEvent wheel(middle, scroll->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(scroll->viewport(), &wheel);
                EXPECT_GT(bar->value(), 0);
                // The text wraps within the area: nothing of a line lies beyond its right edge.
                EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
            }
            box.accept();
        });
    }
}

// Enter on a question answers the way its caller names; where none is named, the first button.
TEST(LongBoxScreen, EnterAnswersTheQuestionsSafeChoice) {
    testApplication();
    installJapaneseQtTexts("/nonexistent-folder");
    struct Case {
        std::optional<Answer> enter;
        Answer expected;
        const char* shot;
    };
    for (const Case c : {Case{Answer::No, Answer::No, "question-enter-no-1024x768.png"}, Case{{}, Answer::Yes, nullptr}}) {
        MessageBoxRequest question{"[農業地域]以外のファイルが含まれます。\n[農業地域]のファイルのみを使って処理を続けますか？\n" +
                                       fileList(300),
                                   "メッセージ", Icon::Question, Buttons::YesNo};
        question.enterAnswer = c.enter;
        const Answer answer = shown(question, [&](QMessageBox& box) {
            if (c.shot) shoot(box, c.shot);
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Return);
        });
        EXPECT_EQ(answer, c.expected);
    }
}

}  // namespace
}  // namespace velmora::ui
