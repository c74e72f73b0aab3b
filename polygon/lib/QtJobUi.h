#pragma once
// The job's user interface when a QApplication runs on the calling thread: the CProcessingDlg shown
// modally there, boxes as QMessageBox. Worker calls are handed to the dialog's thread as steps and never
// wait for it: the steps run there in the order asked, each once the one before has ended (the bar at its
// maximum, a box answered), so the worker goes on, and ends, whatever the calling thread is blocked on.
#include <atomic>
#include <deque>
#include <exception>
#include <functional>

#include "polygon/core/job/JobUi.h"
#include "polygon/lib/CProcessingDlg.h"

namespace ostrand {

class QtJobUi : public JobUi {
public:
    QtJobUi() = default;

    BoxAnswer message_box(const std::string& text, const std::string& caption, BoxIcon icon,
                          BoxButtons buttons) override;
    void run_modal() override;
    void wait_for_worker() override;

    bool window_visible() override { return dialog.window_visible(); }
    void set_read_text(const std::string& text) override;
    void set_convert_text(const std::string& text) override;
    void set_shape_text(const std::string& text) override;
    void set_dbf_text(const std::string& text) override;
    void start_progress(int maximum) override;
    void stop_progress() override;
    void finish_progress() override;
    void window_box(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void close_window() override;
    void worker_ended() override;

    CProcessingDlg dialog;

private:
    // A step on the dialog's thread; it calls `ended` when it has ended, at once or later.
    using Step = std::function<void(const std::function<void()>& ended)>;

    // Worker thread: queues `step` behind those handed over before it and returns at once.
    void hand_over(Step step);
    // Dialog's thread: runs the waiting steps in order while none is under way.
    void run_steps();

    std::atomic<bool> worker_ended_{false};
    std::atomic<int> steps_open_{0};  // handed over and not yet ended
    std::deque<Step> steps_;          // dialog's thread only, as the two below
    bool step_under_way_ = false;
    bool running_steps_ = false;
    std::exception_ptr step_failure_;  // the first step's failure, raised by wait_for_worker
};

// True when a QApplication runs on the calling thread, so that a job may show its window there.
bool qt_application_on_this_thread();

}  // namespace ostrand
