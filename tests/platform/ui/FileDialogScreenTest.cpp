// The program's open and save dialogs on a real X display (Xvfb), run once with LANG=C and once with a
// Japanese locale: in a folder of long, similar names every name is readable at the size the dialog opens
// with, the other columns and the side panel show their texts whole, and the type names are Japanese.
// The same holds in every folder the user goes to; a column sorts by the text it shows, folders first and
// ties by name; Ctrl+A in the input-file dialog takes the files of the folder, not its folders, and Enter
// then opens them. The shots stay in the build folder's
// "screenshots".
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/ui/QtTranslations.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/TestApplication.h"
#include "tests/platform/process/TestFolder.h"
#include "tests/platform/ui/ShownText.h"

namespace velmora::ui {
namespace {

using testsupport::shownText;

std::string localeName() {
    const char* lang = std::getenv("LANG");
    return lang && *lang ? lang : "C";
}

void keep(QWidget& w, const std::string& name) {
    std::filesystem::create_directories(VELMORA_SHOT_DIR);
    const QImage screen = w.screen()->grabWindow(0).toImage();
    screen.copy(w.frameGeometry()).save(QString(VELMORA_SHOT_DIR) + "/" + QString::fromStdString(name));
}

// A window manager applies a new size of a shown dialog when it gets to it: waits until the frame stays put.
void settle(QWidget& d) {
    QElapsedTimer waited;
    waited.start();
    for (QRect last; last != d.frameGeometry() && waited.elapsed() < 10000;) {
        last = d.frameGeometry();
        QTest::qWait(150);
    }
}

struct Seen {
    QRect dialog, available;
    std::map<QString, QStringList> rows;  // name: what the name, size, type and time columns show
    QStringList sidebar, sidebarShown;
    QStringList headers;
};

// Waits until the dialog's detail view lists `expected` entries, then reads what it shows.
void look(QFileDialog& d, std::size_t expected, const std::string& shot, Seen& seen) {
    auto* view = d.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible()) << "the detail view is not the one shown";
    QElapsedTimer waited;
    waited.start();
    while (std::size_t(view->model()->rowCount(view->rootIndex())) < expected && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    settle(d);
    seen.dialog = d.frameGeometry();
    seen.available = d.screen()->availableGeometry();
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < 4; ++c) seen.headers << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        const QString name = model->index(r, 0, view->rootIndex()).data().toString();
        for (int c = 0; c < 4; ++c) seen.rows[name] << shownText(*view, model->index(r, c, view->rootIndex()));
        seen.rows[name] << model->index(r, 2, view->rootIndex()).data().toString();
    }
    if (auto* sidebar = d.findChild<QListView*>("sidebar"))
        for (int r = 0; r < sidebar->model()->rowCount(); ++r) {
            const QModelIndex i = sidebar->model()->index(r, 0);
            seen.sidebar << i.data().toString();
            seen.sidebarShown << shownText(*sidebar, i);
        }
    keep(d, shot);
}

class FileDialogScreen : public testsupport::TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        testApplication();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        installJapaneseQtTexts("/nonexistent-folder");
    }
    void touch(const QString& name, qint64 size) {
        QFile f(QString::fromStdString((dir / name.toStdString()).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
    }
    // Runs a dialog through QtUi (`show`) and reads it once it is up.
    void run(const std::function<void()>& show, std::size_t expected, const std::string& shot, Seen& seen) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            look(*d, expected, shot, seen);
            d->reject();
        });
        show();
    }
};

// An open dialog for several files in the folder.
FileDialogRequest severalFiles(const std::filesystem::path& folder, const char* filter, bool mustExist = true) {
    FileDialogRequest request;
    request.folder = folder.string();
    request.filter = filter;
    request.multiple = true;
    request.mustExist = mustExist;
    return request;
}

QTreeView& detailView(QFileDialog& d) {
    auto* view = d.findChild<QTreeView*>("treeView");
    EXPECT_NE(view, nullptr);
    return *view;
}

// Waits until the dialog shows `folder` with at least `expected` entries and has done what it does then.
void waitForFolder(QFileDialog& d, const std::filesystem::path& folder, int expected) {
    QTreeView& view = detailView(d);
    const QString wanted = QDir(QString::fromStdString(folder.string())).canonicalPath();
    QElapsedTimer waited;
    waited.start();
    const auto shown = [&] {
        return QDir(d.directory()).canonicalPath() == wanted && view.model()->rowCount(view.rootIndex()) >= expected;
    };
    while (!shown() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    settle(d);
}

QString pathOf(const QModelIndex& i) { return i.data(QFileSystemModel::FilePathRole).toString(); }

QModelIndex rowNamed(QTreeView& view, const QString& name) {
    for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r) {
        const QModelIndex i = view.model()->index(r, 0, view.rootIndex());
        if (i.data().toString() == name) return i;
    }
    return {};
}

// What every dialog must show: each name whole, else told apart from the others; sizes, types and times
// whole; the side panel's names whole; and the dialog on the screen.
void expectReadable(const Seen& seen, bool namesWhole) {
    EXPECT_TRUE(seen.available.contains(seen.dialog)) << "dialog " << seen.dialog.width() << " x "
                                                      << seen.dialog.height();
    std::set<QString> shownNames;
    for (const auto& [name, shown] : seen.rows) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(shown.size(), 5);
        if (namesWhole) {
            EXPECT_EQ(shown[0].toStdString(), name.toStdString());
        }
        shownNames.insert(shown[0]);
        for (int c = 1; c < 4; ++c) EXPECT_FALSE(shown[c].contains(QChar(0x2026))) << shown[c].toStdString();
    }
    EXPECT_EQ(shownNames.size(), seen.rows.size()) << "two names look the same";
    for (int i = 0; i < seen.sidebar.size(); ++i)
        EXPECT_EQ(seen.sidebarShown[i].toStdString(), seen.sidebar[i].toStdString());
}

TEST_F(FileDialogScreen, TheOpenDialogShowsLongSimilarNamesWhole) {
    // Names as the data set's distribution and a user's copies of it come: long, alike but for a few
    // characters, some in Japanese.
    std::vector<QString> names;
    for (int i = 1; i <= 8; ++i)
        names.push_back(QString("N03-20230101_%1_GML_行政区域データ_境界線_令和五年度版.txt").arg(i, 2, 10, QChar('0')));
    for (int i = 1; i <= 4; ++i)
        names.push_back(QString("W05-07_%1-g_Stream_河川データ_流路_nationwide_copy.csv").arg(i, 2, 10, QChar('0')));
    for (const QString& n : names) touch(n, 5'000'000);
    touch("readme.txt", 878);
    touch("hidden-by-the-filter.shp", 100);
    std::filesystem::create_directory(dir / "変換結果_シェープファイル保存用");
    const FileDialogRequest request = severalFiles(dir, "行政区域変換元データ (*.txt *.csv);;すべてのファイル (*)", false);
    Seen seen;
    run([&] { QtUi().openFiles(request); }, names.size() + 2, "file-dialog-open-" + localeName() + ".png", seen);
    ASSERT_EQ(seen.rows.size(), names.size() + 2);
    expectReadable(seen, true);
    EXPECT_EQ(seen.rows["readme.txt"][4].toStdString(), "テキスト ドキュメント");
    EXPECT_EQ(seen.rows[names.back()][4].toStdString(), "CSV ファイル");
    EXPECT_EQ(seen.rows["変換結果_シェープファイル保存用"][4].toStdString(), "フォルダ");
    EXPECT_EQ(seen.rows["readme.txt"][1].toStdString(), "878 バイト");
    EXPECT_TRUE(seen.sidebar.contains("コンピュータ")) << seen.sidebar.join('|').toStdString();
    EXPECT_EQ(seen.headers, (QStringList{"名前", "サイズ", "タイプ", "更新日"})) << seen.headers.join('|').toStdString();
}

TEST_F(FileDialogScreen, TheSaveDialogShowsShapefileNamesAndTheirType) {
    std::vector<QString> names;
    for (const char* pref : {"北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県"})
        names.push_back(QString("A09-18_%1_都市地域_用途地域_ポリゴン_出力.shp").arg(pref));
    for (const QString& n : names) touch(n, 123'456);
    touch("A09-18_北海道_都市地域_用途地域_ポリゴン_出力.dbf", 10);
    FileDialogRequest request;
    request.folder = dir.string();
    request.filter = "シェープファイル (*.shp);;すべてのファイル (*)";
    Seen seen;
    run([&] { QtUi().saveFile(request); }, names.size(), "file-dialog-save-" + localeName() + ".png", seen);
    ASSERT_EQ(seen.rows.size(), names.size());
    expectReadable(seen, true);
    for (const QString& n : names) EXPECT_EQ(seen.rows[n][4].toStdString(), "シェープファイル");
}

// Names longer than the screen cannot be whole: the ends that tell them apart still show.
TEST_F(FileDialogScreen, NamesWiderThanTheScreenStayDistinguishable) {
    // As long as a file name may be (255 bytes), far wider than the screen.
    const QString body = QString("very_long_name_of_a_converted_source_file_").repeated(5);
    std::vector<QString> names;
    for (int i = 1; i <= 5; ++i) names.push_back(body + QString("_%1.txt").arg(i));
    for (const QString& n : names) touch(n, 10);
    const FileDialogRequest request = severalFiles(dir, "変換元データ (*.txt *.csv);;すべてのファイル (*)");
    Seen seen;
    run([&] { QtUi().openFiles(request); }, names.size(), "file-dialog-long-" + localeName() + ".png", seen);
    ASSERT_EQ(seen.rows.size(), names.size());
    expectReadable(seen, false);
}

// A folder of short names holding one of long names: whichever way the user goes there (a double click, the
// path typed into the name box, the "up" button from a folder inside), its names show whole.
TEST_F(FileDialogScreen, NamesStayWholeInEveryFolderTheUserGoesTo) {
    const std::filesystem::path start = dir / "s", longNames = start / "w", inner = longNames / "x";
    std::filesystem::create_directories(inner);
    touch("s/a.txt", 10);
    touch("s/w/x/b.txt", 10);
    std::vector<QString> names;
    for (int i = 1; i <= 6; ++i)
        names.push_back(QString("s/w/W01-61P-jgd_ダム_全国_平成21年度版_河川管理者別_所在地一覧_%1.txt").arg(i, 2, 10, QChar('0')));
    for (const QString& n : names) touch(n, 2'500'000);
    struct Way {
        const char* name;
        std::filesystem::path from;
        std::function<void(QFileDialog&)> go;
    };
    const Way ways[] = {
        {"double-click", start,
         [](QFileDialog& d) {
             QTreeView& view = detailView(d);
             const QModelIndex w = rowNamed(view, "w");
             ASSERT_TRUE(w.isValid());
             const QPoint at = view.visualRect(w).center();
             QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
         }},
        {"path-box", start,
         [&](QFileDialog& d) {
             d.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(longNames.string()));
             d.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
         }},
        {"up", inner, [](QFileDialog& d) { d.findChild<QToolButton*>("toParentButton")->click(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const FileDialogRequest request = severalFiles(way.from, "変換元データ (*.txt *.csv);;すべてのファイル (*)");
        Seen seen;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            waitForFolder(*d, way.from, 1);
            way.go(*d);
            waitForFolder(*d, longNames, int(names.size()) + 1);
            look(*d, names.size() + 1, std::string("file-dialog-entered-") + way.name + "-" + localeName() + ".png",
                 seen);
            d->reject();
        });
        QtUi().openFiles(request);
        ASSERT_EQ(seen.rows.size(), names.size() + 1);
        expectReadable(seen, true);
    }
}

// Sorting by type orders the rows by the Japanese names shown, not by Qt's own English ones (by which
// "shp" and "txt" files would come before "xml" ones).
TEST_F(FileDialogScreen, TheTypeColumnSortsByTheNamesItShows) {
    for (const char* n : {"a.xml", "b.txt", "c.shp", "d.csv", "e.txt", "f"}) touch(n, 10);
    std::filesystem::create_directory(dir / "g");
    const FileDialogRequest request = severalFiles(dir, "すべてのファイル (*)");
    QStringList ascending, descending;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        waitForFolder(*d, dir, 7);
        QTreeView& view = detailView(*d);
        QHeaderView* header = view.header();
        const QPoint typeHeader(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        const auto column = [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            QStringList types;
            for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r)
                types << view.model()->index(r, 2, view.rootIndex()).data().toString();
            types.removeDuplicates();
            return types;
        };
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typeHeader);
        ascending = column();
        keep(*d, "file-dialog-sorted-by-type-" + localeName() + ".png");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, typeHeader);
        descending = column();
        d->reject();
    });
    QtUi().openFiles(request);
    const QStringList files{"CSV ファイル", "XML ファイル", "シェープファイル", "テキスト ドキュメント", "ファイル"};
    // Folders first in both directions.
    EXPECT_EQ(ascending, QStringList{"フォルダ"} + files) << ascending.join('|').toStdString();
    EXPECT_EQ(descending, QStringList{"フォルダ"} + QStringList(files.rbegin(), files.rend()))
        << descending.join('|').toStdString();
}

// Every column, sorted either way by a click on its header: folders first, and rows that show the same
// text (type, size in kilobytes, time to the minute) in name order, whatever bytes and seconds they hide.
TEST_F(FileDialogScreen, FoldersFirstAndTiesByNameUnderEverySort) {
    const QDateTime ten(QDate(2026, 12, 1), QTime(10, 0));
    struct Entry {
        const char* name;
        qint64 size;  // -1: a folder
        int seconds;  // after 10:00
    };
    // Bytes and seconds run against the names among the rows that show alike.
    const Entry entries[] = {{"b-folder", -1, 0}, {"A-folder", -1, 90}, {"a.txt", 2000, 50},
                             {"b.csv", 100, 30},  {"c.txt", 1025, 10},  {"d.csv", 3000, -60}};
    for (const Entry& e : entries) {
        if (e.size < 0) std::filesystem::create_directory(dir / e.name);
        else touch(e.name, e.size);
        const auto time = std::chrono::system_clock::from_time_t(ten.addSecs(e.seconds).toSecsSinceEpoch());
        std::filesystem::last_write_time(dir / e.name, std::chrono::file_clock::from_sys(time));
    }
    struct Sort {
        int column;
        Qt::SortOrder order;
        QStringList names;
    };
    const QStringList folders{"A-folder", "b-folder"};
    const Sort sorts[] = {
        {0, Qt::AscendingOrder, {"A-folder", "b-folder", "a.txt", "b.csv", "c.txt", "d.csv"}},
        {0, Qt::DescendingOrder, {"b-folder", "A-folder", "d.csv", "c.txt", "b.csv", "a.txt"}},
        {1, Qt::AscendingOrder, folders + QStringList{"b.csv", "a.txt", "c.txt", "d.csv"}},  // 2 KB twice
        {1, Qt::DescendingOrder, folders + QStringList{"d.csv", "a.txt", "c.txt", "b.csv"}},
        {2, Qt::AscendingOrder, folders + QStringList{"b.csv", "d.csv", "a.txt", "c.txt"}},
        {2, Qt::DescendingOrder, folders + QStringList{"a.txt", "c.txt", "b.csv", "d.csv"}},
        {3, Qt::AscendingOrder, {"b-folder", "A-folder", "d.csv", "a.txt", "b.csv", "c.txt"}},  // 10:00 three times
        {3, Qt::DescendingOrder, {"A-folder", "b-folder", "a.txt", "b.csv", "c.txt", "d.csv"}},
    };
    std::map<std::pair<int, int>, QStringList> seen;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        waitForFolder(*d, dir, 6);
        QTreeView& view = detailView(*d);
        QHeaderView* header = view.header();
        for (int column : {1, 2, 3, 0}) {
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
            // Two clicks give both directions, whichever the first is.
            for (int click = 0; click < 2; ++click) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
                QStringList names;
                for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r)
                    names << view.model()->index(r, 0, view.rootIndex()).data().toString();
                seen[{header->sortIndicatorSection(), int(header->sortIndicatorOrder())}] = names;
                if (column == 3 && header->sortIndicatorOrder() == Qt::DescendingOrder)
                    keep(*d, "file-dialog-sorted-by-time-descending-" + localeName() + ".png");
            }
        }
        d->reject();
    });
    QtUi().openFiles(severalFiles(dir, "すべてのファイル (*)"));
    for (const Sort& sort : sorts) {
        SCOPED_TRACE("column " + std::to_string(sort.column) + (sort.order == Qt::AscendingOrder ? " up" : " down"));
        const QStringList names = seen[{sort.column, int(sort.order)}];
        EXPECT_EQ(names, sort.names) << names.join('|').toStdString();
    }
}

// After a click on the list's empty part no row is current: Ctrl+A then Enter opens the files Ctrl+A
// selected, as it does after a click on a file, and after a click on a folder (which Ctrl+A leaves out).
TEST_F(FileDialogScreen, CtrlAThenEnterOpensTheSelectedFiles) {
    std::filesystem::create_directory(dir / "A-folder");
    const std::vector<QString> files{"N03-01.txt", "N03-02.txt", "W05-07.csv"};
    for (const QString& n : files) touch(n, 100);
    std::vector<std::string> expected;
    for (const QString& n : files) expected.push_back((dir / n.toStdString()).string());
    for (const char* first : {"", "N03-02.txt", "A-folder"}) {
        SCOPED_TRACE(*first ? first : "the empty part");
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            waitForFolder(*d, dir, 4);
            QTreeView& view = detailView(*d);
            const QModelIndex row = rowNamed(view, first);
            const QPoint at = *first ? view.visualRect(row).center()
                                     : QPoint(view.viewport()->width() / 2, view.viewport()->height() - 5);
            ASSERT_EQ(view.indexAt(at).isValid(), bool(*first));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
            QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            if (!*first) keep(*d, "file-dialog-ctrl-a-enter-" + localeName() + ".png");
            QTest::keyClick(&view, Qt::Key_Return);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            stillOpen = d->isVisible();
            if (stillOpen) d->reject();
        });
        std::vector<std::string> chosen = QtUi().openFiles(severalFiles(dir, "変換元データ (*.txt *.csv)"));
        EXPECT_FALSE(stillOpen);
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, expected);
    }
}

// Ctrl+A in the input-file dialog selects the folder's files and none of its folders; 開く takes them all,
// in the dialog that takes only existing files and in the one that also takes typed names of missing ones.
TEST_F(FileDialogScreen, CtrlASelectsTheFilesAndOpenTakesThemAll) {
    std::filesystem::create_directory(dir / "A-folder");
    std::filesystem::create_directory(dir / "z-folder");
    const std::vector<QString> files{"N03-01.txt", "N03-02.txt", "W05-07.csv"};
    for (const QString& n : files) touch(n, 100);
    for (const bool mustExist : {true, false}) {
        SCOPED_TRACE(mustExist ? "existing files" : "any file");
        const FileDialogRequest request =
            severalFiles(dir, "変換元データ (*.txt *.csv);;すべてのファイル (*)", mustExist);
        QStringList selected;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            waitForFolder(*d, dir, 5);
            QTreeView& view = detailView(*d);
            view.setFocus();
            QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            for (const QModelIndex& i : view.selectionModel()->selectedIndexes())
                if (i.column() == 0) selected << QFileInfo(pathOf(i)).fileName();
            selected.sort();
            keep(*d, std::string("file-dialog-ctrl-a-") + (mustExist ? "existing-" : "any-") + localeName() + ".png");
            d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            if (d->isVisible()) d->reject();
        });
        const std::vector<std::string> chosen = QtUi().openFiles(request);
        EXPECT_EQ(selected, (QStringList{"N03-01.txt", "N03-02.txt", "W05-07.csv"})) << selected.join('|').toStdString();
        std::vector<std::string> expected;
        for (const QString& n : files) expected.push_back((dir / n.toStdString()).string());
        std::vector<std::string> sorted = chosen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expected);
    }
}

}  // namespace
}  // namespace velmora::ui
