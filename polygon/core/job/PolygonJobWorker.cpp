// The worker thread of a polygon job: waits for the progress window, builds and saves the polygons,
// reports a failure in two boxes, logs the end and closes the window.
#include <exception>
#include <memory>
#include <thread>

#include "platform/errors/OutOfMemory.h"
#include "platform/errors/RunTimeError.h"
#include "platform/files/OutputFailure.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "polygon/core/base/TextUtil.h"
#include "polygon/core/job/PolygonJob.h"
#include "polygon/core/make/KsPolygonMaker.h"
#include "polygon/core/make/KsPolygonMakerBasinFactory.h"

namespace ostrand {

namespace {

std::unique_ptr<KsPolygonMaker> make_maker(PolygonJob& job) {
    switch (job.data_id) {
        case 0: case 6: case 9: case 10:
            return std::make_unique<KsPolygonMakerRepair>(job.layer, job.mesh_codes, &job.log_lines);
        case 1: case 2: case 5: case 7: case 8:
            return std::make_unique<KsPolygonMakerClean>(job.layer, job.mesh_codes, &job.log_lines);
        case 3: case 4:
            return std::make_unique<KsPolygonMakerRural>(job.layer, job.mesh_codes, &job.log_lines);
        case 20: {
            std::vector<std::string> codes;
            split(job.basin_codes ? job.basin_codes : "", ',', codes);
            return makeBasinMaker(job.layer, codes, &job.log_lines);
        }
        default:
            // The checks admit only the data items of the table, all of which are handled above.
            throw std::string("Invalid data id. polygon_worker()");
    }
}

// Waits until the window is visible (true) or the modal run has already ended (false).
bool wait_for_window(PolygonJob& job) {
    for (;;) {
        if (job.ui.window_visible()) return true;
        if (!job.dialog_running) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

namespace {
// Thrown past the writers when no polygon was kept: not a failure.
struct NothingKept {};
}  // namespace

int polygon_worker(PolygonJob& job) {
    if (!wait_for_window(job)) {
        job.log_lines.push_back(sjis("システムエラー：ウィンドウの作成に失敗しました。"));
        job.result = JobResult::WindowFailed;
        return 0;
    }
    JobUi& ui = job.ui;
    std::unique_ptr<KsPolygonMaker> maker;
    std::vector<std::string> notices;
    // A failure of the input names where reading stood (the file and line a reader broke off at; the
    // job's files when reading had ended) and leaves its cause in the job's log. One of the output or of
    // the machine names its own file or nothing: no input is to blame.
    enum class Blame { Input, None };
    const auto fail = [&](const std::string& text, Blame blame = Blame::Input) {
        std::string shown = text;
        const auto at = blame == Blame::Input ? velmora::text::lastReadPosition() : std::nullopt;
        if (at) {
            if (text.find(at->path) == std::string::npos) shown += "\r" + velmora::text::positionText(*at);
        } else if (blame == Blame::Input) {
            for (const std::string& path : job.files) shown += "\r" + path;
        }
        ui.stop_progress();
        ui.window_box(shown, "エラー", BoxIcon::Warning);
        std::string line = shown;
        for (char& c : line)
            if (c == '\r') c = ' ';
        if (velmora::text::canEncodeCp932(line)) job.log_lines.push_back(velmora::text::toCp932(line));
        job.result = JobResult::ProcessingError;
    };
    velmora::text::forgetReadPosition();
    try {
        job.log_lines.push_back(sjis("> 処理開始"));
        maker = make_maker(job);
        ui.set_read_text("国土数値情報データ(*.txt)を読み込んでいます。");
        ui.start_progress(job.layer.data_id == 4 ? 400000 : 10000);
        maker->open_files(job.files);
        ui.set_read_text("国土数値情報データ(*.txt)を読み込みました。");
        ui.set_convert_text("ポリゴンデータに変換しています。");
        maker->build(job.stats);
        ui.set_convert_text("ポリゴンデータに変換しました。");
        // A job that kept no polygon writes nothing (an earlier output of that name stays as it was) and
        // ends with its made count 0: the caller says why there is nothing, in the words of its selection,
        // which this job cannot know (the meshes or catchments chosen, or the files).
        if (maker->polygons.empty()) throw NothingKept{};
        ui.set_shape_text("Shapeファイル(*.shp, *.shx)を保存しています。");
        // Reading has ended: a failure from here on is the output's, not a line's of an input file.
        velmora::text::forgetReadPosition();
        maker->save_shape(job.output_path);
        ui.set_shape_text("Shapeファイル(*.shp, *.shx)を保存しました。");
        ui.set_dbf_text("属性データファイル(*.dbf)を保存しています。");
        maker->save_dbf(job.output_path);
        ui.set_dbf_text("属性データファイル(*.dbf)を保存しました。");
        notices = std::move(maker->notices);
    } catch (const NothingKept&) {
        job.log_lines.push_back(sjis("変換できるポリゴンデータがありませんでした。"));
        notices = std::move(maker->notices);
    } catch (const std::string& text) {
        fail(velmora::text::fromCp932(text));
    } catch (const velmora::RunTimeError& e) {
        fail(e.description());  // already UTF-8 (Japanese)
    } catch (const velmora::files::OutputFailure& e) {
        fail(e.what(), Blame::None);  // UTF-8, naming the output and the system's reason
    } catch (const std::exception& e) {
        if (velmora::errors::ranOutOfMemory(e)) fail(velmora::errors::outOfMemoryText(e), Blame::None);
        else fail(velmora::text::fromCp932(e.what()));
    } catch (...) {
        fail("不明なエラー");
    }
    maker.reset();
    // What the files held that was told rather than refused: in the log, and in a box before the caller
    // offers the output.
    for (const std::string& n : notices)
        if (velmora::text::canEncodeCp932(n)) job.log_lines.push_back(velmora::text::toCp932(n));

    job.log_lines.push_back(job.result == JobResult::Ok
                                ? sjis("> 処理終了")
                                : sjis("> エラーが生じたため処理を中止しました。Shapeファイルは作成されていません。"));
    job.log_lines.push_back(make_time_stamp(sjis("終了時刻：")));

    if (job.dialog_running && job.result == JobResult::Ok) {
        ui.finish_progress();
        if (!notices.empty()) {
            std::string text;
            for (const std::string& n : notices) text += (text.empty() ? "" : "\r") + n;
            ui.window_box(text, "ﾒｯｾｰｼﾞ", BoxIcon::Warning);
        }
    } else if (job.dialog_running) {
        ui.stop_progress();
        ui.window_box("エラーが生じたため中止します。", "エラー", BoxIcon::Information);
    }
    ui.close_window();
    return 0;
}

}  // namespace ostrand
