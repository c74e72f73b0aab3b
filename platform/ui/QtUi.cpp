#include "platform/ui/QtUi.h"

#include "platform/ui/FileDialogColumns.h"
#include "platform/ui/WrappedLines.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QAbstractItemView>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QGridLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace velmora::ui {

namespace {

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QString q(const std::string& s) { return QString::fromStdString(s); }

// The boxes' texts use CR (and CR LF) for new lines; a label breaks lines at LF only.
QString boxText(const std::string& s) {
    QString t = q(s);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttons;  // the first is the default
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
};

ButtonSet buttonSet(Buttons b) {
    using B = QMessageBox;
    switch (b) {
    case Buttons::Ok: return {{{B::Ok, Answer::Ok}}, B::Ok};
    case Buttons::OkCancel: return {{{B::Ok, Answer::Ok}, {B::Cancel, Answer::Cancel}}, B::Cancel};
    case Buttons::AbortRetryIgnore:
        return {{{B::Abort, Answer::Abort}, {B::Retry, Answer::Retry}, {B::Ignore, Answer::Ignore}}, B::NoButton};
    case Buttons::YesNoCancel:
        return {{{B::Yes, Answer::Yes}, {B::No, Answer::No}, {B::Cancel, Answer::Cancel}}, B::Cancel};
    case Buttons::YesNo: return {{{B::Yes, Answer::Yes}, {B::No, Answer::No}}, B::NoButton};
    case Buttons::RetryCancel: return {{{B::Retry, Answer::Retry}, {B::Cancel, Answer::Cancel}}, B::Cancel};
    }
    return {{{B::Ok, Answer::Ok}}, B::Ok};
}

std::string s(const QString& t) { return t.toStdString(); }

QString startPath(const FileDialogRequest& r) {
    if (r.fileName.empty()) return q(r.folder);
    if (r.folder.empty()) return q(r.fileName);
    return QDir(q(r.folder)).filePath(q(r.fileName));
}

// X11 window managers are handed the program's name in place of an empty title. A zero-width space on the
// native window keeps the bar empty, while the widget's own title stays exactly "". Showing the widget sets
// the native title again, so the space is put there once the window is shown.
class EmptyNativeTitle : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [w = static_cast<QWidget*>(watched)] {
                if (QWindow* native = w->windowHandle()) native->setTitle(QString(QChar(0x200B)));
            });
        return false;
    }
};

void setExactTitle(QWidget& w, const QString& title) {
    w.setWindowTitle(title);
    if (title.isEmpty()) w.installEventFilter(new EmptyNativeTitle(&w));
}

// A written line that is a file's path (absolute): shown whole where the screen allows, else broken after
// its separators, never inside a name.
bool isPath(const QString& line) {
    return line.startsWith(u'/') || line.startsWith(QStringLiteral("（/")) || line.startsWith(QStringLiteral("(/"));
}

// Where a path that ends a written line begins ("…見つかりません。 （/home/…）"): its "/" after a blank or an
// opening bracket, nothing but the path and a closing bracket after it; -1 when the line ends otherwise.
qsizetype pathStart(const QString& line) {
    for (qsizetype at = line.indexOf(u'/'); at > 0; at = line.indexOf(u'/', at + 1)) {
        const QChar before = line[at - 1];
        const bool bracket = before == u'（' || before == u'(';
        if (!bracket && before != u' ' && before != QChar(0x3000)) continue;
        const QString rest = line.mid(at);
        if (rest.contains(u' ') || rest.contains(QChar(0x3000))) return -1;
        return bracket ? at - 1 : at;
    }
    return -1;
}

// The path in lines no wider than `width`, each but the last ending at a separator; a single name wider
// than that stays whole on its line (the label wraps it as it must).
QStringList pathLines(const QString& path, const QFontMetrics& metrics, int width) {
    QStringList parts;
    for (qsizetype from = 0; from < path.size();) {
        qsizetype to = path.indexOf(u'/', from + 1);
        to = to < 0 ? path.size() : to + 1;
        parts << path.mid(from, to - from);
        from = to;
    }
    QStringList lines;
    QString line;
    for (const QString& part : parts) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + part) > width) {
            lines << line;
            line.clear();
        }
        line += part;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Qt's box fixes its width, as it shows, at most at its own limit (screen width less 480, at most 1000). A
// box whose paths need more grows past it after that, within the screen, about its old centre.
class PathBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    int widest = 0;            // the box's width its paths need, or 0
    QLabel* scrolled = nullptr;  // the label, when it scrolls inside the box

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        // Qt's box turns its label's wrapping off and on again as it fixes its size; a label inside a
        // scroll area must wrap at the area's width.
        if (scrolled) scrolled->setWordWrap(true);
        grow();
    }
    // Qt fixes the box's size again on some changes (style, font): it grows once more after them.
    // A window manager may place the box after it grew, where the old size fitted (late on a loaded
    // machine): a box of paths moved partly off the screen comes back within it.
    bool event(QEvent* e) override {
        const bool handled = QMessageBox::event(e);
        if (isVisible() && widest > 0) {
            if (e->type() == QEvent::Resize && widest > width())
                QTimer::singleShot(0, this, [this] { grow(); });
            else if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
                QTimer::singleShot(0, this, [this] { keepOnScreen(); });
        }
        return handled;
    }

private:
    void grow() {
        if (widest <= width() || !layout()) return;
        const int grown = widest, growth = grown - width();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(grown) : this->height();
        setFixedSize(grown, height);
        if (QScreen* screen = this->screen()) {
            // Room for the frame's sides, which the window manager may not have told yet.
            constexpr int edge = 10;
            const QRect area = screen->availableGeometry();
            move(std::max(area.left() + edge, std::min(x() - growth / 2, area.right() + 1 - grown - edge)), y());
        }
    }
    void keepOnScreen() {
        QScreen* screen = this->screen();
        if (!screen) return;
        const QRect area = screen->availableGeometry(), frame = frameGeometry();
        if (area.contains(frame) || frame.width() > area.width() || frame.height() > area.height()) return;
        move(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())),
             std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    }
};

// A box of a short text is as narrow as its text, and the window manager cuts a longer title to fit ("バー…
// 情報"): the box grows to the title's width in the frame's (often bold) font, with room for the frame's
// icon and buttons beside it.
void keepTitleWhole(PathBox& box, const QString& title) {
    QFont bold = box.font();
    bold.setBold(true);
    constexpr int frameButtonsRoom = 160;
    const int need = QFontMetrics(bold).horizontalAdvance(title) + frameButtonsRoom;
    if (QScreen* screen = box.screen(); screen && need > screen->availableGeometry().width()) return;
    box.widest = std::max(box.widest, need);
}

// Qt's box breaks lines longer than half the screen, anywhere in a Japanese line. The lines the caller wrote
// are kept whole as far as Qt lets a box grow (its limit is screen width less 480, at most 1000, less the
// icon and margins). A line longer still is wrapped into as few lines as at that width, made as even as
// they can be, so that the last is not a word left alone ("す。"), or ended at a sentence's end where that
// takes no more lines. Paths are kept whole as far as the screen allows, and broken after separators
// beyond that.
void keepLinesWhole(PathBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QScreen* screen = box.screen();
    if (!label || !screen) return;
    const int available = screen->availableGeometry().width();
    const int limit = (available > 1024 ? std::min(available - 480, 1000) : available) - 120;
    // The widest a label of paths may be: the screen less the icon, margins and the window's frame.
    const int pathLimit = available - 160;
    const QFontMetrics metrics(label->font());
    // The label's text layout takes a few pixels of its own: one character more keeps the last one on its line.
    const int slack = metrics.horizontalAdvance(QChar(0x3000));
    // A path inside a line wider than Qt's limit starts a line of its own: a run of ASCII has no place Qt
    // would break it, and the label would cut it at its edge.
    QStringList written;
    bool split = false;
    for (const QString& line : label->text().split(u'\n')) {
        const qsizetype at = isPath(line) ? -1 : pathStart(line);
        if (at > 0 && metrics.horizontalAdvance(line) > limit - slack) {
            written << line.left(at) << line.mid(at);
            split = true;
        } else {
            written << line;
        }
    }
    if (split) label->setText(written.join(u'\n'));
    int widest = 0, widestPath = 0;
    for (const QString& line : label->text().split(u'\n')) {
        const int w = metrics.horizontalAdvance(line);
        if (isPath(line))
            widestPath = std::max(widestPath, w);
        else
            widest = std::max(widest, w);
    }
    if (widestPath > 0) {
        const int pathWidth = std::min(widestPath, pathLimit - slack);
        if (widestPath > pathWidth) {
            QStringList shown;
            for (const QString& line : label->text().split(u'\n'))
                shown << (isPath(line) ? pathLines(line, metrics, pathWidth) : QStringList{line});
            label->setText(shown.join(u'\n'));
        }
        if (pathWidth + slack > limit) {
            const int labelWidth = std::max(pathWidth, std::min(widest, pathLimit - slack)) + slack;
            label->setMinimumWidth(labelWidth);
            // The icon, margins and buttons' room around the label, as Qt's limit leaves it.
            box.widest = labelWidth + 120;
            return;
        }
        widest = std::max(widest, widestPath);
    }
    if (widest + slack <= limit) {
        label->setMinimumWidth(widest + slack);
        return;
    }
    const int lines = wrappedLines(label->text(), label->font(), limit - slack).size();
    int low = 1, high = limit - slack;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (wrappedLines(label->text(), label->font(), middle).size() <= lines)
            high = middle;
        else
            low = middle + 1;
    }
    // A sentence's end is the better place for a break: the width that ends a line there, when it needs no
    // more lines.
    int width = high;
    for (const QString& paragraph : label->text().split(u'\n'))
        for (qsizetype at = paragraph.indexOf(u'。'); at >= 0; at = paragraph.indexOf(u'。', at + 1)) {
            const int sentences = metrics.horizontalAdvance(paragraph.left(at + 1));
            if (sentences >= high && sentences <= limit - slack && (width == high || sentences < width) &&
                wrappedLines(label->text(), label->font(), sentences).size() <= lines)
                width = sentences;
        }
    label->setMinimumWidth(width + slack);
}

// A text of more lines than the screen can hold (a list of files, records or places) scrolls inside the
// box, which stays within the screen's height with its buttons in view below the text.
void keepWithinScreenHeight(PathBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = box.screen();
    if (!label || !grid || !screen) return;
    const QFontMetrics metrics(label->font());
    const int width = std::max(label->minimumWidth(), label->sizeHint().width());
    const int height = static_cast<int>(wrappedLines(label->text(), label->font(), width).size()) * metrics.lineSpacing();
    // What the box holds besides its text: the title bar, margins, the row of buttons.
    constexpr int around = 200;
    const int room = std::max(screen->availableGeometry().height() - around, 4 * metrics.lineSpacing());
    if (height <= room) return;
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("velmora_msgbox_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    delete grid->replaceWidget(label, scroll);
    label->setMinimumWidth(0);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(label);
    scroll->setFixedHeight(room);
    scroll->setMinimumWidth(width + scroll->verticalScrollBar()->sizeHint().width());
    box.scrolled = label;
}

// Enter opens what is selected. Qt's views act on their current row only: after a click on the list's empty
// part there is none, so Ctrl+A then Enter did nothing; and a current folder left out of a selection of
// files would be entered instead of opening them.
class EnterOpensSelection : public QObject {
public:
    EnterOpensSelection(QFileDialog& dialog, QAbstractItemView& view) : QObject(&view), dialog_(dialog), view_(view) {
        view.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &view_ || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        const QItemSelectionModel* selection = view_.selectionModel();
        if (!selection || !selection->hasSelection()) return false;
        const QModelIndex current = view_.currentIndex();
        if (current.isValid() && selection->isRowSelected(current.row(), current.parent())) return false;
        // QDialog's accept is public and reaches the dialog's own (QFileDialog's is protected).
        static_cast<QDialog&>(dialog_).accept();
        return true;
    }

private:
    QFileDialog& dialog_;
    QAbstractItemView& view_;
};

void enterOpensSelection(QFileDialog& dialog) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>())
        if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
            new EnterOpensSelection(dialog, *view);
}

// Qt's own file dialog, in the language of the installed translations (a desktop's native dialog would
// speak the desktop's language).
void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(q(request.defaultSuffix));
    dialog.setWindowModality(Qt::ApplicationModal);
    useJapaneseFileColumns(dialog);
    enterOpensSelection(dialog);
}

// Several chosen at once are files only: Ctrl+A or a range over the list would take the folders too, and
// Qt's dialog would then enter the first of them instead of opening the files. One folder alone stays
// selectable, as the way into it.
void keepSeveralToFiles(QFileDialog& dialog) {
    auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel()) return;
    QItemSelectionModel* selection = list->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &dialog, [selection] {
        QModelIndexList names;
        for (const QModelIndex& i : selection->selectedIndexes())
            if (i.column() == 0) names << i;
        if (names.size() < 2) return;
        QItemSelection folders;
        for (const QModelIndex& name : names)
            if (QFileInfo(name.data(QFileSystemModel::FilePathRole).toString()).isDir()) folders.select(name, name);
        if (!folders.isEmpty()) selection->select(folders, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    });
}

// The open dialog. Qt's modes take either several existing files or one name of any file; a request that
// lets the user type names of missing files gets "any file" with several selectable in the views.
class OpenDialog : public QFileDialog {
public:
    explicit OpenDialog(const FileDialogRequest& r)
        : QFileDialog(QApplication::activeWindow(), q(r.title), startPath(r), q(r.filter)), anyFile_(!r.mustExist) {
        prepare(*this, r);
        setAcceptMode(QFileDialog::AcceptOpen);
        if (!anyFile_) {
            setFileMode(r.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        } else {
            setFileMode(QFileDialog::AnyFile);
            // The views of Qt's dialog; without them the dialog still takes several typed, quoted names.
            if (r.multiple)
                for (auto* view : findChildren<QAbstractItemView*>())
                    if (view->objectName() == QLatin1String("listView") ||
                        view->objectName() == QLatin1String("treeView"))
                        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        if (r.multiple) keepSeveralToFiles(*this);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        // Existing files only, or one folder, which Qt's dialog opens.
        if (!anyFile_ || (files.size() == 1 && QFileInfo(files.front()).isDir())) {
            QFileDialog::accept();
            return;
        }
        // "Any file" would keep the first name only.
        if (!files.isEmpty()) QDialog::accept();
    }

private:
    bool anyFile_;
};

}  // namespace

Answer QtUi::messageBox(const MessageBoxRequest& request) {
    const std::string title = request.title.value_or(defaultTitle());
    if (!haveWidgets()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), request.text.c_str());
        return defaultAnswer(request.buttons);
    }
    PathBox box(qtIcon(request.icon), QString(), boxText(request.text), QMessageBox::NoButton,
                owner_ ? owner_ : QApplication::activeWindow());
    setExactTitle(box, q(title));
    // The text as written, before its paths are broken to fit the screen: what a reader of the box's
    // words (a screen reader, the job runner's log of boxes) takes.
    box.setProperty("writtenText", q(request.text));
    box.setWindowModality(Qt::ApplicationModal);
    const ButtonSet set = buttonSet(request.buttons);
    for (const auto& [button, answer] : set.buttons) box.addButton(button);
    QMessageBox::StandardButton enter = set.buttons.front().first;
    for (const auto& [button, answer] : set.buttons)
        if (request.enterAnswer == answer) enter = button;
    box.setDefaultButton(enter);
    if (set.escape != QMessageBox::NoButton) box.setEscapeButton(set.escape);
    keepLinesWhole(box);
    keepTitleWhole(box, q(title));
    keepWithinScreenHeight(box);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [button, answer] : set.buttons)
        if (button == clicked) return answer;
    return defaultAnswer(request.buttons);
}

std::vector<std::string> QtUi::openFiles(const FileDialogRequest& request) {
    if (!haveWidgets()) return {};
    OpenDialog dialog(request);
    std::vector<std::string> chosen;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& f : dialog.selectedFiles()) chosen.push_back(s(QDir::cleanPath(f)));
    return chosen;
}

std::optional<std::string> QtUi::saveFile(const FileDialogRequest& request) {
    if (!haveWidgets()) return std::nullopt;
    QFileDialog dialog(QApplication::activeWindow(), q(request.title), startPath(request), q(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return s(QDir::cleanPath(dialog.selectedFiles().front()));
}

std::optional<unsigned> QtUi::chooseColour(unsigned initial) {
    if (!haveWidgets()) return std::nullopt;
    const QColor c = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFFu), QApplication::activeWindow());
    if (!c.isValid()) return std::nullopt;
    return static_cast<unsigned>(c.rgb() & 0xFFFFFFu);
}

int QtUi::popupMenu(const std::vector<std::string>& items, std::optional<ScreenPoint> at) {
    if (!haveWidgets()) return -1;
    QMenu menu(QApplication::activeWindow());
    std::vector<QAction*> actions;
    for (const auto& item : items) actions.push_back(item == "-" ? menu.addSeparator() : menu.addAction(q(item)));
    if (at) menu.setActiveAction(actions.empty() ? nullptr : actions.front());
    QAction* chosen = menu.exec(at ? QPoint(at->x, at->y) : QCursor::pos());
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && actions[i] == chosen && items[i] != "-") return static_cast<int>(i);
    return -1;
}

int QtUi::runModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    return dialog.exec();
}

void QtUi::yield() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void QtUi::setBusy(bool busy) {
    if (busy == busy_ || !haveWidgets()) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace velmora::ui
