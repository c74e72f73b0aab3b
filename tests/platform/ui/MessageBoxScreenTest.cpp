// The program's message boxes on a real X display (Xvfb): a line longer than a box can grow is wrapped into
// lines of about one length or at a sentence's end, so that none ends as a last word alone ("す。"),
// whatever the length of the file name it holds. The shots stay in the build folder's "screenshots".
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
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
std::vector<Line> shownLines(const std::string& text, const char* shot) {
    std::vector<Line> lines;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), text);
        lines = wrapped(*label);
        if (shot) {
            std::filesystem::create_directories(VELMORA_SHOT_DIR);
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

}  // namespace
}  // namespace velmora::ui
