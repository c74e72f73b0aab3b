#pragma once
// The file-system calls a job made, as the kill points of tests/tools/killat record them
// (VELMORA_RECORD_CALLS), and the check that the commit into one folder is one a power cut cannot break:
// each new file flushed before anything earlier is moved aside, the list of the commit flushed too, the
// folder flushed after the last rename into place, and the earlier files removed only after that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::testsupport {

struct RecordedCall {
    std::string call;  // "rename", "fsync", "unlink"
    std::string path, to;
};

inline std::vector<RecordedCall> recordedCalls(const std::string& record) {
    std::vector<RecordedCall> calls;
    std::ifstream in(record, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        RecordedCall c{line.substr(0, space), line.substr(space + 1), {}};
        if (const std::size_t tab = c.path.find('\t'); tab != std::string::npos) {
            c.to = c.path.substr(tab + 1);
            c.path.resize(tab);
        }
        calls.push_back(std::move(c));
    }
    return calls;
}

// What the commits into `folder` did, in the order the calls were made.
inline void expectLastingCommit(const std::vector<RecordedCall>& calls, const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::weakly_canonical(folder);
    auto in = [&](const std::string& p) { return !p.empty() && fs::weakly_canonical(fs::path(p).parent_path()) == dir; };
    auto name = [](const std::string& p) { return fs::path(p).filename().string(); };
    auto aside = [&](const std::string& p) { return name(p).find("-old") != std::string::npos && name(p)[0] == '.'; };
    auto temporary = [&](const std::string& p) { return name(p)[0] == '.' && !aside(p); };
    auto same = [](const std::string& a, const std::string& b) { return fs::weakly_canonical(a) == fs::weakly_canonical(b); };

    std::size_t firstAside = calls.size(), lastPlaced = 0, journals = 0;
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const RecordedCall& c = calls[i];
        if (c.call != "rename" || !in(c.path) || !in(c.to)) continue;
        if (!temporary(c.path) && aside(c.to)) firstAside = std::min(firstAside, i);
        if (temporary(c.path) && !temporary(c.to) && !aside(c.to)) {
            placed.push_back(i);
            lastPlaced = i;
        }
    }
    ASSERT_FALSE(placed.empty()) << "nothing was put in place in " << folder;
    EXPECT_LT(firstAside, calls.size()) << "no earlier file was moved aside in " << folder;
    for (const std::size_t p : placed) {
        bool flushed = false;
        for (std::size_t i = 0; i < std::min(p, firstAside); ++i)
            flushed = flushed || (calls[i].call == "fsync" && same(calls[i].path, calls[p].path));
        EXPECT_TRUE(flushed) << calls[p].path << " was not flushed before anything earlier was moved aside";
    }
    for (std::size_t i = 0; i < firstAside && i < calls.size(); ++i)
        if (calls[i].call == "fsync" && in(calls[i].path) && calls[i].path.ends_with(".commit")) ++journals;
    EXPECT_GT(journals, 0u) << "the commit's list was not flushed before the first earlier file was moved aside";
    std::size_t folderFlushed = calls.size();
    for (std::size_t i = lastPlaced + 1; i < calls.size() && folderFlushed == calls.size(); ++i)
        if (calls[i].call == "fsync" && same(calls[i].path, folder)) folderFlushed = i;
    EXPECT_LT(folderFlushed, calls.size()) << "the folder was not flushed after the last rename into place";
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].call == "unlink" && in(calls[i].path) && aside(calls[i].path)) {
            EXPECT_GT(i, folderFlushed) << calls[i].path << " was removed before the new set was on the device";
        }
}

}  // namespace velmora::testsupport
