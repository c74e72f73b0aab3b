#include "polygon/lib/QtJobUi.h"

#include <QApplication>
#include <QThread>

#include "platform/ui/QtUi.h"

namespace ostrand {

namespace {

velmora::ui::Icon box_icon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Warning: return velmora::ui::Icon::Exclamation;
        case BoxIcon::Question: return velmora::ui::Icon::Question;
        case BoxIcon::Information: break;
    }
    return velmora::ui::Icon::Information;
}

QString qt_text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The program's boxes: within the screen, a long list scrolling inside. A question goes on only when the
// user says so: Enter answers いいえ.
velmora::ui::Answer show_box(const std::string& text, const std::string& caption, BoxIcon icon, BoxButtons buttons,
                             QWidget* owner = nullptr) {
    velmora::ui::MessageBoxRequest request{text, caption, box_icon(icon),
                                           buttons == BoxButtons::YesNo ? velmora::ui::Buttons::YesNo
                                                                        : velmora::ui::Buttons::Ok};
    if (buttons == BoxButtons::YesNo) request.enterAnswer = velmora::ui::Answer::No;
    return velmora::ui::QtUi(owner).messageBox(request);
}

}  // namespace

bool qt_application_on_this_thread() {
    QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<QApplication*>(app) != nullptr && app->thread() == QThread::currentThread();
}

BoxAnswer QtJobUi::message_box(const std::string& text, const std::string& caption, BoxIcon icon,
                               BoxButtons buttons) {
    const velmora::ui::Answer answer = show_box(text, caption, icon, buttons);
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    return answer == velmora::ui::Answer::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

void QtJobUi::run_modal() { dialog.exec(); }

// The modal window is gone by now: user input to the caller's windows waits, so that nothing can start a
// second job before this one has returned; the worker's queued calls (and the boxes they open) are served.
void QtJobUi::wait_for_worker() {
    while (!worker_ended_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

void QtJobUi::set_read_text(const std::string& text) {
    QMetaObject::invokeMethod(&dialog, [this, t = qt_text(text)] { dialog.set_read_text(t); }, Qt::QueuedConnection);
}

void QtJobUi::set_convert_text(const std::string& text) {
    QMetaObject::invokeMethod(&dialog, [this, t = qt_text(text)] { dialog.set_convert_text(t); },
                              Qt::QueuedConnection);
}

void QtJobUi::set_shape_text(const std::string& text) {
    QMetaObject::invokeMethod(&dialog, [this, t = qt_text(text)] { dialog.set_shape_text(t); }, Qt::QueuedConnection);
}

void QtJobUi::set_dbf_text(const std::string& text) {
    QMetaObject::invokeMethod(&dialog, [this, t = qt_text(text)] { dialog.set_dbf_text(t); }, Qt::QueuedConnection);
}

void QtJobUi::start_progress(int maximum) {
    QMetaObject::invokeMethod(&dialog, [this, maximum] { dialog.start_progress(maximum); }, Qt::QueuedConnection);
}

void QtJobUi::stop_progress() {
    QMetaObject::invokeMethod(&dialog, [this] { dialog.stop_progress(); }, Qt::QueuedConnection);
}

void QtJobUi::finish_progress() {
    std::unique_lock<std::mutex> lock(finish_mutex_);
    at_end_ = false;
    QMetaObject::invokeMethod(
        &dialog,
        [this] {
            dialog.finish_progress([this] {
                {
                    std::lock_guard<std::mutex> guard(finish_mutex_);
                    at_end_ = true;
                }
                finish_reached_.notify_all();
            });
        },
        Qt::QueuedConnection);
    finish_reached_.wait(lock, [this] { return at_end_; });
}

void QtJobUi::call_and_wait(const std::function<void()>& call) {
    std::unique_lock<std::mutex> lock(call_mutex_);
    bool done = false;
    QMetaObject::invokeMethod(
        &dialog,
        [this, &call, &done] {
            call();
            {
                std::lock_guard<std::mutex> guard(call_mutex_);
                done = true;
            }
            call_done_.notify_all();
        },
        Qt::QueuedConnection);
    call_done_.wait(lock, [&done] { return done; });
}

void QtJobUi::window_box(const std::string& text, const std::string& caption, BoxIcon icon) {
    call_and_wait([this, &text, &caption, icon] { show_box(text, caption, icon, BoxButtons::Ok, &dialog); });
}

void QtJobUi::close_window() {
    call_and_wait([this] {
        if (dialog.isVisible()) dialog.done(QDialog::Accepted);
    });
}

void QtJobUi::worker_ended() {
    worker_ended_ = true;
    // Wakes wait_for_worker, which sleeps until an event arrives.
    QMetaObject::invokeMethod(&dialog, [] {}, Qt::QueuedConnection);
}

}  // namespace ostrand
