#include "polygon/lib/QtJobUi.h"

#include <QApplication>
#include <QThread>
#include <exception>
#include <utility>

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
// second job before this one has returned; the steps the worker handed over (and the boxes they open) are
// served to the last.
void QtJobUi::wait_for_worker() {
    while (!worker_ended_ || steps_open_ > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    if (step_failure_) std::rethrow_exception(std::exchange(step_failure_, nullptr));
}

void QtJobUi::hand_over(Step step) {
    QMetaObject::invokeMethod(
        &dialog,
        [this, step = std::move(step)]() mutable {
            steps_.push_back(std::move(step));
            run_steps();
        },
        Qt::QueuedConnection);
    ++steps_open_;
}

// A step handed over while another is under way (a box's own event loop serves the queue) waits in line.
// A step that fails (memory running out on this thread) counts as ended, so the line goes on; its failure
// never enters Qt's event loop, which cannot pass one on, and is raised once the worker has ended.
void QtJobUi::run_steps() {
    if (running_steps_) return;
    running_steps_ = true;
    const auto ended = [this] {
        step_under_way_ = false;
        --steps_open_;
        run_steps();
    };
    while (!step_under_way_ && !steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step_under_way_ = true;
        try {
            step(ended);
        } catch (...) {
            if (!step_failure_) step_failure_ = std::current_exception();
            if (step_under_way_) {
                step_under_way_ = false;
                --steps_open_;
            }
        }
    }
    running_steps_ = false;
}

void QtJobUi::set_read_text(const std::string& text) {
    hand_over([this, t = qt_text(text)](const auto& ended) {
        dialog.set_read_text(t);
        ended();
    });
}

void QtJobUi::set_convert_text(const std::string& text) {
    hand_over([this, t = qt_text(text)](const auto& ended) {
        dialog.set_convert_text(t);
        ended();
    });
}

void QtJobUi::set_shape_text(const std::string& text) {
    hand_over([this, t = qt_text(text)](const auto& ended) {
        dialog.set_shape_text(t);
        ended();
    });
}

void QtJobUi::set_dbf_text(const std::string& text) {
    hand_over([this, t = qt_text(text)](const auto& ended) {
        dialog.set_dbf_text(t);
        ended();
    });
}

void QtJobUi::start_progress(int maximum) {
    hand_over([this, maximum](const auto& ended) {
        dialog.start_progress(maximum);
        ended();
    });
}

void QtJobUi::stop_progress() {
    hand_over([this](const auto& ended) {
        dialog.stop_progress();
        ended();
    });
}

void QtJobUi::finish_progress() {
    hand_over([this](const auto& ended) { dialog.finish_progress(ended); });
}

void QtJobUi::window_box(const std::string& text, const std::string& caption, BoxIcon icon) {
    hand_over([this, text, caption, icon](const auto& ended) {
        show_box(text, caption, icon, BoxButtons::Ok, &dialog);
        ended();
    });
}

void QtJobUi::close_window() {
    hand_over([this](const auto& ended) {
        if (dialog.isVisible()) dialog.done(QDialog::Accepted);
        ended();
    });
}

void QtJobUi::worker_ended() {
    worker_ended_ = true;
    // Wakes wait_for_worker, which sleeps until an event arrives.
    QMetaObject::invokeMethod(&dialog, [] {}, Qt::QueuedConnection);
}

}  // namespace ostrand
