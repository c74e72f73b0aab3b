// The program's message boxes on a real X display (Xvfb): a line longer than a box can grow is wrapped into
// lines of about one length or at a sentence's end, so that none ends as a last word alone ("す。"),
// whatever the length of the file name it holds; paths show whole, or break after their separators. The shots stay in the build folder's "screenshots".
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/QtTranslations.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/TestApplication.h"
#include "platform/ui/WrappedLines.h"

namespace velmora::ui {
namespace {

struct Line {
    QString text;
    double width;
};

// The lines the box's label shows, as wide as they are drawn.
std::vector<Line> wrapped(const QLabel& label) {
    std::vector<Line> lines;
    const QFontMetricsF metrics(label.font());
    for (const QString& text : wrappedLines(label.text(), label.font(), label.contentsRect().width()))
        lines.push_back({text, metrics.horizontalAdvance(text)});
    return lines;
}

// Shows the box through QtUi and gives the lines its label shows.
std::vector<Line> shownLines(const std::string& text, const char* shot, QRect* frame = nullptr) {
    std::vector<Line> lines;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        // Where a window manager frames the box, once it has.
        QElapsedTimer framing;
        framing.start();
        // On a loaded machine the window manager may frame the box, and the box move into the screen
        // after it, seconds late: wait for the settled place rather than take a passing one.
        const auto drawn = [box] { return box->windowHandle() && box->windowHandle()->isExposed(); };
        const QRect screen = box->screen()->availableGeometry();
        const auto placed = [&] {
            return box->frameGeometry() != box->geometry() && screen.contains(box->frameGeometry());
        };
        while ((!drawn() || (frame && !placed())) && framing.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        // Every character as written; breaks may be added (after a path's separators).
        EXPECT_EQ(label->text().remove(u'\n').toStdString(), QString::fromStdString(text).remove(u'\n').toStdString());
        lines = wrapped(*label);
        if (frame) *frame = box->frameGeometry();
        if (shot) {
            std::filesystem::create_directories(VELMORA_SHOT_DIR);
            // The X server has drawn the box where it was moved last.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
            box->screen()->grabWindow(0).copy(box->frameGeometry()).save(QString(VELMORA_SHOT_DIR) + "/" + shot);
        }
        box->accept();
    });
    QtUi().messageBox({text, "ﾒｯｾｰｼﾞ", Icon::Exclamation, Buttons::Ok});
    return lines;
}

// The notice a job shows before its closing question when an input file held fewer lines than its header
// states, for input files of names of several lengths.
TEST(MessageBoxScreen, ALongNoticeWrapsIntoEvenLines) {
    testApplication();
    installJapaneseQtTexts("/nonexistent-folder");
    for (int extra = 0; extra <= 60; extra += 3) {
        const std::string path = "/d/W01" + std::string(extra, 'x') + ".txt";
        const std::string text = "入力ファイル " + path +
                                 " の行数（120）がヘッダーに記載の件数（200）より少なくなっています。"
                                 "ファイルが途中で切れている可能性があります。";
        SCOPED_TRACE(path);
        const std::vector<Line> lines = shownLines(text, extra == 0 ? "notice-box.png" : nullptr);
        ASSERT_GE(lines.size(), 2u) << "the notice fits one line: it cannot show the wrapping";
        // The last line is a sentence of its own, or as long as half the others.
        double widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const bool sentence = lines[lines.size() - 2].text.endsWith(u'。');
        EXPECT_TRUE(sentence || lines.back().width >= widest / 2) << "last line " << lines.back().text.toStdString();
    }
}

// Two sentences too long for one line together, each short enough for a line of its own: the break comes
// after the first one's "。".
TEST(MessageBoxScreen, TwoSentencesBreakAtTheirEnd) {
    testApplication();
    const std::string first = "入力ファイル /home/user/国土数値情報/W05-07_01-g_Stream.txt の2行目に記載の行数より少なくなっています。";
    const std::string second = "ファイルが途中で切れている可能性があります。変換結果を確認してください。";
    const std::vector<Line> lines = shownLines(first + second, "two-sentence-box.png");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.toStdString(), first);
}

// A refusal naming its file in brackets after the reason, as the table and identify commands do, the path
// longer than a line of Qt's box: every character of it shows within the box.
TEST(MessageBoxScreen, AReasonWithItsPathInBracketsShowsWhole) {
    testApplication();
    const std::string path = "/work/wt/h68/build/test-tmp/"
                             "velmora_29708_WindowManagerScreen_IdentifyOnALayerWhoseFilesWereRemovedNamesTheMissingTable/"
                             "gone.dbf";
    const std::string text = "53 ファイルが見つかりません。 （" + path + "）";
    QRect frame;
    const std::vector<Line> lines = shownLines(text, "bracketed-path-box.png", &frame);
    // A run of ASCII has no place Qt breaks it: the path starts a line of its own rather than being cut.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text.toStdString(), "（" + path + "）");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.width() << " x " << frame.height();
}

// The overwrite question lists its paths one per line. The box grows with them past Qt's own limit, within
// the screen, so that each shows whole on its line; a path wider than the screen breaks after its
// separators, never inside a name.
TEST(MessageBoxScreen, PathsShowWholeOrBreakAfterTheirSeparators) {
    testApplication();
    const std::string head = "既に下記のシェープファイルが存在します、上書きしますか？";
    const std::string folder = "/home/user/国土数値情報/変換結果/平成二十一年度版_全国_河川管理者別/";
    const std::string wide = folder + "第二整理_令和版/W01-61P-jgd_ダム_所在地一覧_平成二十一年度_全国版_P.shp";
    const std::string wider = folder + "第二整理/" + folder.substr(1) + "第三整理/" + folder.substr(1) + "W01-61P-jgd_ダム.shp";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "within the screen" : "wider than the screen");
        const std::vector<std::string> paths = whole ? std::vector{wide, folder + "W01_L.shp"} : std::vector{wider};
        std::string text = head;
        for (const std::string& p : paths) text += "\n" + p;
        QRect frame;
        const std::vector<Line> lines = shownLines(text, whole ? "overwrite-paths-box.png" : "overwrite-long-path-box.png", &frame);
        EXPECT_TRUE(screen.contains(frame)) << frame.width() << " x " << frame.height();
        ASSERT_GE(lines.size(), 1u + paths.size());
        EXPECT_EQ(lines[0].text.toStdString(), head);
        if (whole) {
            ASSERT_EQ(lines.size(), 1u + paths.size());
            for (std::size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(lines[1 + i].text.toStdString(), paths[i]);
            // Wider than Qt lets a box grow (screen width less 480).
            EXPECT_GT(lines[1].width, screen.width() - 480);
        } else {
            QString joined;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                if (i + 1 < lines.size()) {
                    EXPECT_TRUE(lines[i].text.endsWith(u'/')) << lines[i].text.toStdString();
                }
                joined += lines[i].text;
            }
            EXPECT_EQ(joined.toStdString(), wider);
        }
    }
}

}  // namespace
}  // namespace velmora::ui
