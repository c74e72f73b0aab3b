#pragma once
// Whole jobs through the headless job runner, as the convert button runs them: a program folder with
// Brunhale, "Log", "in" and "out"; the test writes the catalogue rows it converts with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/app/jobs/JobCatalogue.h"
#include "tests/brunhale/BrunhaleFolder.h"
#include "tests/polygon/support/SmallTmpfs.h"
#include "tests/tools/gen/LineFileGen.h"

namespace velmora::testsupport {

// What the job-run tests hold outputs against, named once for all of them.
namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

struct JobRun {
    std::string output;
    int exitCode = -1;
};

// The values of one field of every feature in what ogrinfo printed, in feature order.
inline std::vector<std::string> fieldValues(const std::string& info, const std::string& field) {
    std::vector<std::string> v;
    const std::string key = "  " + field + " (";
    for (std::size_t at = info.find(key); at != std::string::npos; at = info.find(key, at + 1)) {
        const std::size_t eq = info.find("= ", at) + 2;
        v.push_back(info.substr(eq, info.find('\n', eq) - eq));
    }
    return v;
}

// The features ogrinfo printed, each without its feature number.
inline std::vector<std::string> featuresOf(const std::string& info) {
    std::vector<std::string> list;
    for (std::size_t at = info.find("OGRFeature("); at != std::string::npos;) {
        const std::size_t from = info.find('\n', at) + 1;
        const std::size_t next = info.find("OGRFeature(", from);
        list.push_back(info.substr(from, next == std::string::npos ? std::string::npos : next - from));
        at = next;
    }
    return list;
}

// A damaged input's job: a refusal naming `place` (the input file and line), or a success that told it in
// a box before the closing question (a record left out).
inline void expectRefusalNaming(const JobRun& run, const std::string& place) {
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(place), std::string::npos) << run.output;
    EXPECT_TRUE(run.output.ends_with("result: failure\n")) << run.output;
}
inline void expectSuccessTelling(const JobRun& run, const std::string& place) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::size_t told = run.output.find("box: ﾒｯｾｰｼﾞ | 入力ファイル " + place);
    EXPECT_NE(told, std::string::npos) << run.output;
    EXPECT_LT(told, run.output.find("変換されたシェープファイルをマップに追加しますか？"));
}

// The files of a folder by name with their bytes, and a folder made to hold exactly such files again.
using Files = std::map<std::string, std::string>;
inline Files filesIn(const std::string& folder) {
    Files files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files[e.path().filename().string()] = readFile(e.path().string());
    return files;
}
inline void putBack(const std::string& folder, const Files& files) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    for (const auto& [name, bytes] : files) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// The room the files of a folder take on tmpfs, whole pages each.
inline std::uintmax_t roomTakenBy(const std::string& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) bytes += (std::filesystem::file_size(e.path()) + 4095) / 4096 * 4096;
    return bytes;
}

// A job over the earlier outputs of `folder` on a small file system, run at every level of free room from
// none to `needed`, `step` bytes at a time, and once more with all the room there is: each run either
// succeeds with the whole new outputs (`newOutputsWhole` checks them) or fails with a box besides the job's
// first question and leaves the earlier files byte for byte and nothing beside them.
struct FreeRoomRuns {
    int successes = 0, failures = 0;
};
template <class Job, class Check>
FreeRoomRuns runAtEveryFreeRoom(const polygontest::SmallTmpfs& disk, const std::string& folder, std::uintmax_t needed,
                                std::uintmax_t step, Job job, Check newOutputsWhole) {
    const Files earlier = filesIn(folder);
    FreeRoomRuns runs;
    for (std::uintmax_t room = 0; room <= needed + step; room += step) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        if (room <= needed) disk.leaveRoom(room);
        const JobRun run = job();
        disk.removeFiller();
        if (run.output.ends_with("result: success\n")) {
            ++runs.successes;
            newOutputsWhole();
        } else {
            ++runs.failures;
            EXPECT_TRUE(run.output.ends_with("result: failure\n")) << run.output;
            // A box of its own besides the overwrite question (a table job asks none).
            const std::string question = "box: 名前を付けて保存";
            std::size_t boxes = 0;
            for (std::size_t at = run.output.find("box: "); at != std::string::npos; at = run.output.find("box: ", at + 1))
                boxes += run.output.compare(at, question.size(), question) != 0;
            EXPECT_GT(boxes, 0u) << run.output;
            EXPECT_EQ(filesIn(folder), earlier) << run.output;
        }
        putBack(folder, earlier);
    }
    return runs;
}

// A table of damage cases run one test per job kind: the kind's undamaged job runs once, and every case
// of the kind is then held against its output. `kindsOf` gives the job kinds a table holds, each once in
// table order; `forEachCaseOf` runs `check` for every case of kind `k`, under a trace naming its family,
// so that a failing family still says which it is.
template <class Case, class Kind>
std::vector<Kind> kindsOf(const std::vector<Case>& table, Kind Case::*kind) {
    std::vector<Kind> kinds;
    for (const Case& c : table)
        if (std::find(kinds.begin(), kinds.end(), c.*kind) == kinds.end()) kinds.push_back(c.*kind);
    return kinds;
}
template <class Case, class Kind, class Family, class Check>
void forEachCaseOf(const std::vector<Case>& table, Kind Case::*kind, Kind k, Family Case::*family, Check check) {
    for (const Case& c : table) {
        if (c.*kind != k) continue;
        SCOPED_TRACE(name(c.*family));
        check(c);
    }
}
// The name of a test of one job kind: the kind's.
struct KindName {
    template <class Kind>
    std::string operator()(const ::testing::TestParamInfo<Kind>& info) const {
        return name(info.param);
    }
};

class JobRunFixture : public ::testing::Test {
protected:
    JobRunFixture() {
        for (const char* folder : {"Log", "in", "out"}) std::filesystem::create_directories(program_.file(folder));
    }

    JobRun jobrun(const std::string& arguments) const {
        const std::string text = capture(std::string(VELMORA_BINARY_DIR) + "/tools/jobrun --program-folder '" +
                                         program_.path() + "' " + arguments + "; echo \"exit:$?\"");
        const auto at = text.rfind("exit:");
        return {text.substr(0, at), std::stoi(text.substr(at + 5))};
    }
    std::string lineFile(const std::string& name, int first) const {
        const std::string path = program_.file("in/" + name);
        gen::writeLineFile(path, gen::makeLineFileModel(coastlineFile(first)));
        return path;
    }
    std::vector<std::string> logs() const { return program_.folder().list("Log"); }
    // The only log of the program folder, as UTF-8.
    std::string onlyLog() const {
        const std::vector<std::string> names = logs();
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : text::fromCp932(readFile(program_.file("Log/" + names[0])));
    }

    BrunhaleFolder program_;
};

}  // namespace velmora::testsupport
