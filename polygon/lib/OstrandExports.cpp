// The exports. Each runs one PolygonJob on its own stack with the Qt progress window when a QApplication
// runs on the calling thread, headless otherwise, and hands back the status and counts. Nothing thrown
// may cross the C boundary: an escaping failure is reported as a processing failure.
#include "polygon/lib/OstrandExports.h"

#include <cstdlib>

#include "platform/errors/OutOfMemory.h"

#include "polygon/core/job/JobUiHeadless.h"
#include "polygon/core/job/PolygonJob.h"
#include "polygon/lib/QtJobUi.h"

namespace ostrand {

namespace {

// Headless callers may ask for a progress window that never appears, to see the job's window failure.
constexpr const char* kWindowFailsVariable = "OSTRAND_TEST_WINDOW_FAILS";

// A failure that escapes the job on the calling thread (its checks, its log) is a processing failure;
// memory running out there is told first, as the worker tells it.
std::int16_t run_on(JobUi& ui, int data_id, const char* input_files, const char* output_path, const char* log_path,
                    const char* mesh_codes, const char* basin_codes, PolygonStats& stats) {
    try {
        PolygonJob job(data_id, input_files, output_path, log_path, mesh_codes, basin_codes, ui);
        return static_cast<std::int16_t>(job.run(&stats));
    } catch (const std::exception& e) {
        if (velmora::errors::ranOutOfMemory(e))
            ui.message_box(velmora::errors::outOfMemoryText(e), "エラー", BoxIcon::Warning, BoxButtons::Ok);
        return static_cast<std::int16_t>(JobResult::ProcessingError);
    }
}

std::int16_t run_job(int data_id, const char* input_files, const char* output_path, const char* log_path,
                     const char* mesh_codes, const char* basin_codes, PolygonStats& stats) {
    try {
        if (qt_application_on_this_thread()) {
            QtJobUi ui;
            return run_on(ui, data_id, input_files, output_path, log_path, mesh_codes, basin_codes, stats);
        }
        const char* fails = std::getenv(kWindowFailsVariable);
        HeadlessJobUi ui(HeadlessJobUi::Options{fails != nullptr && *fails == '1'});
        return run_on(ui, data_id, input_files, output_path, log_path, mesh_codes, basin_codes, stats);
    } catch (...) {
        return static_cast<std::int16_t>(JobResult::ProcessingError);
    }
}

}  // namespace

}  // namespace ostrand

std::int16_t Ostrand(
    std::int16_t data_id, const char* input_files, const char* output_path, const char* log_path,
    const char* mesh_codes, std::int32_t* total, std::int32_t* made, std::int32_t* incomplete,
    std::int32_t* rural_records) {
    ostrand::PolygonStats stats;
    const std::int16_t status =
        ostrand::run_job(data_id, input_files, output_path, log_path, mesh_codes, nullptr, stats);
    if (total && made && incomplete && rural_records) {
        *total = stats.total;
        *made = stats.made;
        *incomplete = stats.incomplete;
        *rural_records = stats.rural_records;
    }
    return status;
}

std::int16_t MakeSyusuiV6(
    const char* basin_codes, const char* input_files, const char* output_path, const char* log_path,
    std::int32_t* total, std::int32_t* made, std::int32_t* incomplete) {
    ostrand::PolygonStats stats;
    const std::int16_t status = ostrand::run_job(20, input_files, output_path, log_path, nullptr, basin_codes, stats);
    if (total && made && incomplete) {
        *total = stats.total;
        *made = stats.made;
        *incomplete = stats.incomplete;
    }
    return status;
}
