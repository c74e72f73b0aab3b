/*
 * Stands in for a job's window: run_modal blocks the calling thread until close_window, called
 * from the worker, sets closed_ and wakes it.
 */
#include "polygon/core/job/JobUiHeadless.h"

#include <cstdio>

namespace ostrand {

namespace {

void write_box(const std::string& text, const std::string& caption) {
    const std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

BoxAnswer HeadlessJobUi::message_box(const std::string& text, const std::string& caption, BoxIcon,
                                     BoxButtons buttons) {
    write_box(text, caption);
    // YesNo questions get No, so a job asking to go on without set-aside files ends as declined.
    return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
}

void HeadlessJobUi::run_modal() {
    // visible_ stays false, so the worker finds the modal run over without a window.
    if (options_.window_fails) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // Cleared before visible_ is set: the worker closes only after seeing the window, so its close
    // is never lost.
    closed_ = false;
    visible_ = true;
    closed_changed_.wait(lock, [this] { return closed_; });
    visible_ = false;
}

void HeadlessJobUi::window_box(const std::string& text, const std::string& caption, BoxIcon) {
    write_box(text, caption);
}

void HeadlessJobUi::close_window() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    closed_changed_.notify_all();
}

}  // namespace ostrand
