/*
 * Stands in for the user-interface service by answering each box, dialog and menu from a queue of
 * scripted steps, taken in the order they were queued. Every request is recorded first, so the
 * records hold calls that went unanswered too. A request that meets an empty script or a step of
 * another kind is reported, through the handler if one was given, and gets the answer a cancelled
 * request would. install() makes this object the current service, and the destructor takes it out
 * again.
 */
#include "platform/ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QDialog>
#include <iterator>

namespace velmora::ui {

namespace {

// Only the kind and title are set here; callers fill in the request, items or object name
// afterwards.
DialogRecord record(DialogRecord::Kind kind, std::string title = {}) {
    DialogRecord r;
    r.kind = kind;
    r.title = std::move(title);
    return r;
}

// The index is the position of the step's alternative in the script's variant, as
// script_.front().index() gives it, so these names must follow that order; an index past the end
// gives "?".
const char* stepName(std::size_t index) {
    static const char* const names[] = {"a message box", "an open dialog", "a save dialog",
                                        "a colour dialog", "a pop-up menu", "a modal dialog"};
    return index < std::size(names) ? names[index] : "?";
}

}  // namespace

ScriptedUi::ScriptedUi(UnexpectedHandler onUnexpected) : onUnexpected_(std::move(onUnexpected)) {}

ScriptedUi::~ScriptedUi() { uninstall(); }

void ScriptedUi::install() {
    setService(this);
    installed_ = true;
}

// The service is cleared only while this object is still the one set, so a service installed later
// stays in place; a second call does nothing.
void ScriptedUi::uninstall() {
    if (installed_ && &service() == this) setService(nullptr);
    installed_ = false;
}

ScriptedUi& ScriptedUi::answer(Answer a) { script_.emplace_back(a); return *this; }
ScriptedUi& ScriptedUi::answerOpen(std::vector<std::string> paths) { script_.emplace_back(OpenStep{std::move(paths)}); return *this; }
ScriptedUi& ScriptedUi::answerSave(std::optional<std::string> path) { script_.emplace_back(SaveStep{std::move(path)}); return *this; }
ScriptedUi& ScriptedUi::answerColour(std::optional<unsigned> rgb) { script_.emplace_back(ColourStep{rgb}); return *this; }
ScriptedUi& ScriptedUi::answerPopup(int index) { script_.emplace_back(PopupStep{index}); return *this; }
ScriptedUi& ScriptedUi::answerModal(ModalDriver driver) { script_.emplace_back(std::move(driver)); return *this; }

// The script itself is kept, so steps not yet taken still answer later calls.
void ScriptedUi::clearRecords() {
    boxes_.clear();
    dialogs_.clear();
    unexpected_.clear();
    yields_ = 0;
}

void ScriptedUi::report(const std::string& description) {
    unexpected_.push_back(description);
    if (onUnexpected_) onUnexpected_(description);
}

template <class T>
std::optional<T> ScriptedUi::take(const std::string& what) {
    if (script_.empty()) {
        report(what + " (nothing scripted)");
        return std::nullopt;
    }
    if (!std::holds_alternative<T>(script_.front())) {
        report(what + " while the script expects " + stepName(script_.front().index()));
        return std::nullopt;
    }
    T step = std::move(std::get<T>(script_.front()));
    script_.pop_front();
    return step;
}

// The record starts with defaultAnswer(r.buttons), which stays as both record and result when no
// Answer step is taken.
Answer ScriptedUi::messageBox(const MessageBoxRequest& r) {
    BoxRecord box{r.text, r.title.value_or(defaultTitle()), r.icon, r.buttons, r.systemModal,
                  defaultAnswer(r.buttons)};
    const std::size_t at = boxes_.size();
    boxes_.push_back(box);
    if (auto a = take<Answer>("message box \"" + box.text + "\" (title \"" + box.title + "\")")) boxes_[at].answer = *a;
    return boxes_[at].answer;
}

std::vector<std::string> ScriptedUi::openFiles(const FileDialogRequest& r) {
    dialogs_.push_back(record(DialogRecord::Kind::Open, r.title));
    dialogs_.back().request = r;
    auto step = take<OpenStep>("open dialog \"" + r.title + "\"");
    return step ? step->paths : std::vector<std::string>{};
}

std::optional<std::string> ScriptedUi::saveFile(const FileDialogRequest& r) {
    dialogs_.push_back(record(DialogRecord::Kind::Save, r.title));
    dialogs_.back().request = r;
    auto step = take<SaveStep>("save dialog \"" + r.title + "\"");
    return step ? step->path : std::nullopt;
}

std::optional<unsigned> ScriptedUi::chooseColour(unsigned) {
    dialogs_.push_back(record(DialogRecord::Kind::Colour));
    auto step = take<ColourStep>("colour dialog");
    return step ? step->rgb : std::nullopt;
}

int ScriptedUi::popupMenu(const std::vector<std::string>& items, std::optional<ScreenPoint>) {
    dialogs_.push_back(record(DialogRecord::Kind::Popup));
    dialogs_.back().items = items;
    std::string what = "pop-up menu";
    for (const auto& i : items) what += " \"" + i + "\"";
    auto step = take<PopupStep>(what);
    return step ? step->index : -1;
}

// A missing or empty driver counts as the dialog being rejected; otherwise the driver's return
// value is the dialog's result.
int ScriptedUi::runModal(QDialog& dialog) {
    const std::string title = dialog.windowTitle().toStdString();
    const std::string name = dialog.objectName().toStdString();
    dialogs_.push_back(record(DialogRecord::Kind::Modal, title));
    dialogs_.back().objectName = name;
    auto driver = take<ModalDriver>("modal dialog \"" + title + "\" (" + name + ")");
    if (!driver || !*driver) return QDialog::Rejected;
    return (*driver)(dialog);
}

// Events are still processed, so timers and queued signals run as they would under the real
// service.
void ScriptedUi::yield() {
    ++yields_;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Only the flag is stored; no cursor is changed.
void ScriptedUi::setBusy(bool busy) { busy_ = busy; }

}  // namespace velmora::ui
