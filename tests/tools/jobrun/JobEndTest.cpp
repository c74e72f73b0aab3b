// Jobs cut short as a user's session cuts them: a logout or shutdown (SIGTERM, SIGHUP to the job or to its
// whole process group), a job killed while its writer runs. The writer (the build of Brunhale that
// tests/tools/killat makes) or the polygon library is held at a point of its commit, the job is ended
// there, and afterwards the output is the earlier or the new one, whole under its names, nothing hidden or
// stray beside it (no temporary, no companion file of the set it replaced), a spatial query of it finds
// every feature, and the program folder holds no work file, note or lock.
#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "platform/files/OutputNotes.h"
#include "tests/app/jobs/JobCatalogue.h"
#include "tests/brunhale/BrunhaleFolder.h"
#include "tests/convert/attr/AttrTableItems.h"
#include "tests/polygon/support/SmallTmpfs.h"
#include "tests/support/GisCompanions.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/gen/AreaFileGen.h"
#include "tests/tools/gen/LineFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& folder) {
    Snapshot files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = readFile(e.path().string());
    return files;
}

// The boxes a job run showed besides the question whether to overwrite its earlier output (jobrun's "box: "
// lines).
long boxes(const std::string& said) {
    long n = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        n += line.starts_with("box: ") && line.find("上書きしますか？") == std::string::npos;
    return n;
}

// The folder emptied and filled with the files of a snapshot.
void restore(const fs::path& folder, const Snapshot& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
}

class JobEnd : public ::testing::Test {
protected:
    JobEnd() {
        equip(program_);
        for (const char* sub : {"in", "out"}) fs::create_directories(program_.file(sub));
        gen::writeLineFile(earlierLines_, gen::makeLineFileModel(coastlineFile(1)));
        gen::LineFileOptions longer = coastlineFile(1);
        longer.links = 10;
        longer.lines = 5;
        gen::writeLineFile(newLines_, gen::makeLineFileModel(longer));
    }
    ~JobEnd() override {
        fs::create_directories(program_.file("hold"));
        std::ofstream(holdFile() + ".release") << "";
        for (const pid_t pid : started_)
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
    }

    // A program folder as a user's: the catalogue, the killable writer, the polygon library.
    static void equip(const BrunhaleFolder& folder) {
        fs::create_directories(folder.file("Log"));
        writeCatalogue(folder.path(), {{CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())},
                                       {CatalogKind::Area, 4, "森林地域", "A13-60A", {}},
                                       {CatalogKind::Attr, 10, "河川・水系域テーブル", "W03", riverTableItems(true)}});
        fs::copy_file(std::string(VELMORA_BINARY_DIR) + "/tools/brunhale_killable", folder.file("Brunhale"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", folder.file("libOstrand.so"));
    }

    std::string holdFile() const { return program_.file("hold/at"); }
    std::string lineJob(const std::string& out, const std::string& input, bool overwrite) const {
        return std::string("--kind line --row 3 ") + (overwrite ? "--answer yes " : "") + "--answer no --out '" + out +
               "' '" + input + "'";
    }

    // A job run to its end; true on success.
    bool run(const std::string& arguments) const {
        const std::string text = capture("'" + std::string(VELMORA_BINARY_DIR) + "/tools/jobrun' --program-folder '" +
                                         program_.path() + "' " + arguments + " 2>&1; echo \"exit:$?\"");
        return text.ends_with("result: success\nexit:0\n");
    }
    // A job started in the background in another program folder, saying what it says into that folder's
    // "job.txt".
    pid_t start(const BrunhaleFolder& folder, const std::string& arguments) {
        const std::string command = "exec '" + std::string(VELMORA_BINARY_DIR) + "/tools/jobrun' --program-folder '" +
                                    folder.path() + "' " + arguments + " >'" + folder.file("job.txt") + "' 2>&1";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        started_.push_back(pid);
        return pid;
    }

    // A job started with the environment given (its own process group when asked), and the process that
    // got to the hold point, once it is there; -1 when the job ended first.
    pid_t startHeld(const std::string& arguments, const std::map<std::string, std::string>& environment, bool ownGroup) {
        fs::remove_all(program_.file("hold"));
        fs::create_directories(program_.file("hold"));
        const std::string command = "exec '" + std::string(VELMORA_BINARY_DIR) + "/tools/jobrun' --program-folder '" +
                                    program_.path() + "' " + arguments + " >'" + program_.file("hold/job.txt") + "' 2>&1";
        job_ = ::fork();
        if (job_ == 0) {
            if (ownGroup) ::setpgid(0, 0);
            ::setenv("VELMORA_HOLD_FILE", holdFile().c_str(), 1);
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        started_.push_back(job_);
        const bool held = waitFor([&] {
            const std::string pid = readFile(holdFile());
            return (!pid.empty() && pid.back() == '\n') || ::waitpid(job_, &status_, WNOHANG) == job_;
        });
        const std::string pid = readFile(holdFile());
        if (!held || pid.empty() || pid.back() != '\n') return -1;
        return std::stoi(pid);
    }
    // The job's end after the signal. A writer of its own process is let go once the signal is sent: the
    // job waits for a commit under way, and one not yet begun no longer begins. A writer program is let
    // go only once it is dead, so it cannot go on by a slow job's leave.
    enum class Writer { Program, InTheJob, InTheJobOutsideItsCommit };
    int endHeld(int signal, bool toGroup, Writer writer, pid_t held) {
        ::kill(toGroup ? -job_ : job_, signal);
        if (writer == Writer::Program)
            EXPECT_TRUE(waitFor([&] { return !files::processAlive(held); })) << "the writer outlived its job";
        if (writer != Writer::InTheJobOutsideItsCommit) std::ofstream(holdFile() + ".release") << "";
        int status = 0;
        ::waitpid(job_, &status, 0);
        return status;
    }
    std::string jobText() const { return readFile(program_.file("hold/job.txt")); }

    // Brunhale behind a script that, when the shell condition holds, waits at its start (the hold point)
    // before it runs the real writer.
    void holdTheWriterWhen(const std::string& condition) const {
        fs::rename(program_.file("Brunhale"), program_.file("Brunhale.real"));
        std::ofstream(program_.file("Brunhale"))
            << "#!/bin/sh\nd=$(dirname \"$0\")\nn=$(cat \"$d/hold/runs\" 2>/dev/null || echo 0); n=$((n+1)); "
               "echo $n > \"$d/hold/runs\"\nif " << condition << "; then echo $$ > \"$d/hold/at\"\n"
               "  while [ ! -e \"$d/hold/at.release\" ]; do sleep 0.02; done; fi\nexec \"$d/Brunhale.real\"\n";
        fs::permissions(program_.file("Brunhale"), fs::perms::owner_all);
    }
    // After a job held at the writer's start was ended by `signal`: it ended by that signal, the outputs
    // are the earlier ones byte for byte, and the program folder is as before (the real writer aside).
    // The line job's earlier output (with companions) at shp, and a job killed outright while its writer is
    // held inside its commit with the .shp moved aside; the writer has ended with it. The earlier output.
    std::map<std::string, std::string> killInTheCommitOver(const std::string& shp);
    void expectTheEarlierOutputsLeft(int status, int signal, const std::map<std::string, std::string>& earlier,
                                     const std::set<std::string>& programBefore) const;

    BrunhaleFolder program_;
    std::string earlierLines_ = program_.file("in/coast.txt");
    std::string newLines_ = program_.file("in/coast5.txt");
    pid_t job_ = -1;
    int status_ = 0;
    std::vector<pid_t> started_;
};

// The program folder as the tests made it: no work file, note, lock or hold left by a job.
std::set<std::string> programFiles(const BrunhaleFolder& program) {
    std::set<std::string> n = names(program.path());
    n.erase("hold");
    return n;
}

Snapshot JobEnd::killInTheCommitOver(const std::string& shp) {
    EXPECT_TRUE(run(lineJob(shp, earlierLines_, false)));
    EXPECT_TRUE(addCompanionFiles(shp));
    const Snapshot earlier = snapshot(program_.file("out"));
    // The four companions go aside first, then the .shp.
    const pid_t writer = startHeld(lineJob(shp, newLines_, true), {{"VELMORA_HOLD_AT_RENAME", "5+"}}, false);
    EXPECT_GT(writer, 0) << jobText();
    EXPECT_FALSE(fs::exists(shp));  // moved aside, hidden
    ::kill(job_, SIGKILL);
    ::waitpid(job_, nullptr, 0);
    EXPECT_TRUE(waitFor([&] { return !files::processAlive(writer); })) << "the writer outlived its job";
    return earlier;
}

void JobEnd::expectTheEarlierOutputsLeft(int status, int signal, const Snapshot& earlier,
                                         const std::set<std::string>& programBefore) const {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status << "\n" << jobText();
    EXPECT_EQ(snapshot(program_.file("out")), earlier);
    std::set<std::string> after = programFiles(program_);
    after.erase("Brunhale.real");
    EXPECT_EQ(after, programBefore);
}

struct Ending {
    int signal;
    bool toGroup;
};

std::string describe(const Ending& e) {
    return std::string(e.signal == SIGTERM ? "SIGTERM" : e.signal == SIGHUP ? "SIGHUP" : "SIGINT") +
           (e.toGroup ? " to the process group" : " to the job");
}

// The writer held before or after each rename of its commit (the earlier set of eight files moved aside,
// the new four put in place), the job ended by a signal: the earlier output back whole with its companion
// files, or, past the last rename, the new one whole without them.
TEST_F(JobEnd, ASignalledJobLeavesTheEarlierOrTheNewOutputWholeAndNothingElse) {
    const std::string shp = program_.file("out/海岸線.shp");
    ASSERT_TRUE(run(lineJob(shp, newLines_, false)));
    Snapshot newSet = snapshot(program_.file("out"));
    ASSERT_EQ(newSet.size(), 4u);
    std::ofstream(program_.file("out/海岸線.shp.xml")) << UserMetadata;
    newSet["海岸線.shp.xml"] = UserMetadata;
    const std::set<std::string> programBefore = programFiles(program_);

    constexpr int Renames = 12;
    struct Case {
        std::string point;
        Ending ending;
    };
    std::vector<Case> cases;
    for (int at = 1; at <= Renames; ++at)
        for (const char* after : {"", "+"}) cases.push_back({std::to_string(at) + after, {SIGTERM, false}});
    for (const Ending e : {Ending{SIGHUP, false}, Ending{SIGTERM, true}, Ending{SIGHUP, true}, Ending{SIGINT, false}})
        for (const char* point : {"1", "5+", "12", "12+"}) cases.push_back({point, e});

    fs::remove_all(program_.file("out"));
    fs::create_directories(program_.file("out"));
    ASSERT_TRUE(run(lineJob(shp, earlierLines_, false)));
    ASSERT_TRUE(addCompanionFiles(shp));
    const Snapshot earlier = snapshot(program_.file("out"));
    ASSERT_EQ(earlier.size(), 9u);

    for (const Case& c : cases) {
        const std::string where = "held at rename " + c.point + ", " + describe(c.ending);
        SCOPED_TRACE(where);
        restore(program_.file("out"), earlier);

        const pid_t writer = startHeld(lineJob(shp, newLines_, true), {{"VELMORA_HOLD_AT_RENAME", c.point}}, c.ending.toGroup);
        ASSERT_GT(writer, 0) << "the writer was never held\n" << jobText();
        const int status = endHeld(c.ending.signal, c.ending.toGroup, Writer::Program, writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ending.signal) << status << "\n" << jobText();

        const bool past = c.point == std::to_string(Renames) + "+";
        EXPECT_EQ(snapshot(program_.file("out")), past ? newSet : earlier);
        EXPECT_EQ(featuresFoundBySpatialQuery(shp), past ? 5 : 3);
        EXPECT_EQ(programFiles(program_), programBefore);
    }
}

// Ended before its writer ran, while the work files are in the program folder: they go with the lock.
TEST_F(JobEnd, ASignalBeforeTheWriterRemovesTheWorkFilesAndTheLock) {
    const std::string shp = program_.file("out/海岸線.shp");
    ASSERT_TRUE(run(lineJob(shp, earlierLines_, false)));
    ASSERT_TRUE(addCompanionFiles(shp));
    const Snapshot earlier = snapshot(program_.file("out"));
    const std::set<std::string> programBefore = programFiles(program_);
    // A writer that waits at its start: the description and the line database are there meanwhile.
    holdTheWriterWhen("[ ! -e \"$d/hold/at\" ]");

    for (const Ending e : {Ending{SIGTERM, false}, Ending{SIGHUP, true}}) {
        SCOPED_TRACE(describe(e));
        const pid_t writer = startHeld(lineJob(shp, newLines_, true), {}, e.toGroup);
        ASSERT_GT(writer, 0) << jobText();
        std::set<std::string> during = names(program_.path());
        EXPECT_TRUE(during.count("Velmora.lock"));
        EXPECT_TRUE(during.count("MakeShapeFile.fil_H"));
        EXPECT_TRUE(std::any_of(during.begin(), during.end(), [](const std::string& n) { return n.starts_with("xxtmp"); }));

        expectTheEarlierOutputsLeft(endHeld(e.signal, e.toGroup, Writer::Program, writer), e.signal, earlier, programBefore);
    }
}

// An area job with both attached outputs, ended while its boundary-line writer starts (the polygons, their
// .prj and the points written, the lines not): the earlier polygons, points and lines stay byte for byte,
// and nothing of the new ones is left. (Before, each output was put in place as it was written: the new
// polygons and points stood beside the earlier lines.)
TEST_F(JobEnd, ASignalBetweenTwoOutputsLeavesTheEarlierSetWhole) {
    datagen::AreaStructureOptions o;
    o.row = 0;
    o.grid.cols = 3;
    o.grid.rows = 2;
    o.grid.vertices_per_link = 4;
    const datagen::AreaStructureModel earlierModel = datagen::generate_area_structure_files(program_.file("in/small"), o);
    o.grid.cols = 5;
    const datagen::AreaStructureModel newModel = datagen::generate_area_structure_files(program_.file("in/large"), o);
    writeAreaCatalogue(program_.path(), earlierModel, "都市");
    const std::string out = program_.file("out/都市.shp");
    auto areaJob = [&](const std::string& input, bool overwrite) {
        return std::string("--kind area --row 0 --attached both ") + (overwrite ? "--answer yes " : "") + "--out '" + out +
               "' '" + input + "'";
    };
    ASSERT_TRUE(run(areaJob(earlierModel.files.front().path, false)));
    ASSERT_TRUE(addCompanionFiles(out));
    const Snapshot earlier = snapshot(program_.file("out"));
    ASSERT_EQ(earlier.size(), 17u);  // three shapefiles of four files, four companions, the metadata
    const std::set<std::string> programBefore = programFiles(program_);

    // The second run of the writer (the boundary lines, after the points) waits at its start.
    holdTheWriterWhen("[ \"$n\" = 2 ]");

    for (const Ending e : {Ending{SIGTERM, false}, Ending{SIGHUP, true}}) {
        SCOPED_TRACE(describe(e));
        restore(program_.file("out"), earlier);
        const pid_t writer = startHeld(areaJob(newModel.files.front().path, true), {}, e.toGroup);
        ASSERT_GT(writer, 0) << jobText();
        expectTheEarlierOutputsLeft(endHeld(e.signal, e.toGroup, Writer::Program, writer), e.signal, earlier, programBefore);
    }
}

// A job killed outright while its writer is held inside its commit (the earlier output partly moved
// aside): the writer ends with it, and the next job in the program folder, to another output, puts that
// output back whole and removes what the writer left; a job to the same output then replaces it.
TEST_F(JobEnd, AWriterEndsWithItsKilledJobAndTheNextJobSettlesWhatItLeft) {
    const std::string shp = program_.file("out/海岸線.shp");
    const std::set<std::string> programBefore = programFiles(program_);
    const Snapshot earlier = killInTheCommitOver(shp);

    const std::string other = program_.file("out/other.shp");
    ASSERT_TRUE(run(lineJob(other, newLines_, false)));
    Snapshot left = snapshot(program_.file("out"));
    for (const char* ext : {".shp", ".shx", ".dbf", ".prj"}) EXPECT_EQ(left.erase(std::string("other") + ext), 1u);
    EXPECT_EQ(left, earlier);
    EXPECT_EQ(featuresFoundBySpatialQuery(shp), 3);
    EXPECT_EQ(programFiles(program_), programBefore);

    ASSERT_TRUE(run(lineJob(shp, newLines_, true)));
    EXPECT_EQ(featuresFoundBySpatialQuery(shp), 5);
    EXPECT_EQ(names(program_.file("out")),
              (std::set<std::string>{"other.dbf", "other.prj", "other.shp", "other.shx", "海岸線.dbf", "海岸線.prj",
                                     "海岸線.shp", "海岸線.shp.xml", "海岸線.shx"}));
}

// The same kill, the output folder then reached by another path (a disk mounted elsewhere): the program
// folder's note cannot reach it, but a job to that output settles the folder before it asks, so the
// question is asked over the earlier set brought back, and a No keeps it whole. The note stays until the
// folder is back where it named it, and the next job there removes it.
TEST_F(JobEnd, AnEarlierOutputHiddenByAKilledCommitIsAskedAboutWhereverItsFolderComesBack) {
    const std::set<std::string> programBefore = programFiles(program_);
    const Snapshot earlier = killInTheCommitOver(program_.file("out/海岸線.shp"));

    fs::rename(program_.file("out"), program_.file("elsewhere"));
    EXPECT_FALSE(run(lineJob(program_.file("elsewhere/海岸線.shp"), newLines_, false)));  // asked, answered No
    EXPECT_EQ(snapshot(program_.file("elsewhere")), earlier);
    const std::set<std::string> program = programFiles(program_);
    EXPECT_TRUE(std::any_of(program.begin(), program.end(), [](const std::string& n) { return n.starts_with("Velmora.output-"); }))
        << "the note of a folder not reached is kept";

    fs::rename(program_.file("elsewhere"), program_.file("out"));
    ASSERT_TRUE(run(lineJob(program_.file("out/other.shp"), newLines_, false)));
    EXPECT_EQ(programFiles(program_), programBefore);
}

// Under a small limit on the address space (ulimit -v) a job starts and ends as a job: it succeeds, or
// fails with its box and the earlier output whole; never a crash before anything is told.
TEST_F(JobEnd, AJobUnderASmallAddressSpaceLimitEndsAsAJobNeverByACrash) {
#ifdef VELMORA_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers map terabytes of shadow memory, which no small limit lets a process load";
#endif
    const std::string shp = program_.file("out/海岸線.shp");
    ASSERT_TRUE(run(lineJob(shp, earlierLines_, false)));
    const Snapshot earlier = snapshot(program_.file("out"));
    for (const char* limit : {"100000", "150000"}) {
        SCOPED_TRACE(std::string("ulimit -v ") + limit);
        const std::string text = capture(std::string("ulimit -v ") + limit + "; '" + VELMORA_BINARY_DIR +
                                         "/tools/jobrun' --program-folder '" + program_.path() + "' " +
                                         lineJob(shp, newLines_, true) + " 2>&1; echo \"exit:$?\"");
        const bool succeeded = text.ends_with("result: success\nexit:0\n");
        EXPECT_TRUE(succeeded || (text.find("box: ") != std::string::npos && text.ends_with("exit:1\n"))) << text;
        if (!succeeded) EXPECT_EQ(snapshot(program_.file("out")), earlier);
        restore(program_.file("out"), earlier);
    }
}

// One allocation failing in a stage of the job (the Nth that stage's code asks for, over a spread of N), or
// the stage's threads refused as the system refuses them when memory runs out: the job succeeds when the
// stage asks for fewer allocations (or does without its thread), and otherwise ends in the one box of
// memory run out, which names no input or line, with the earlier outputs byte for byte and no work file,
// note or lock left; never an abort, a hang or a crash.
TEST_F(JobEnd, MemoryRunningOutInAnyStageEndsTheJobInTheBoxOfMemoryRunOut) {
#ifdef VELMORA_SANITIZED_BUILD
    // The sanitizers keep operator new their own, so no allocation can be made to fail; threads can.
    constexpr bool allocationsFail = false;
#else
    constexpr bool allocationsFail = true;
#endif
    datagen::AreaGenOptions areas;
    areas.data_id = 4;
    areas.vertices_per_link = 4;
    areas.cols = areas.rows = 2;
    const std::string areaInput = datagen::generate_area_files(program_.file("in/areas"), areas).files.front();
    // A ledger-joined table: three rows, each with its ledger row.
    const std::string tableInput = program_.file("in/rivers.txt");
    std::vector<std::string> tableLines = {gen::attrHeaderLine({"", "W03", "", "1977", "1", 7})};
    for (int r = 1; r <= 3; ++r) {
        const std::string system = std::to_string(81000 + r), river = std::to_string(r);
        tableLines.push_back(
            gen::attrTRow(riverTableColumns(), {system, river, "川" + river, "1", "1200", "300", "", "1977", "7", "名"}));
        tableLines.push_back(gen::attrDtRow(system + "00" + river, "1", "水系" + river));
    }
    gen::writeLines(tableInput, tableLines);
    const std::string lineOut = program_.file("out/海岸線.shp"), areaOut = program_.file("out/森林.shp");
    const std::string areaJob = "--kind area --row 4 --attached none --datum 2000 --answer yes --answer no --out '" +
                                areaOut + "' '" + areaInput + "'";
    const std::string tableJob = "--kind attr --row 10 --answer no --out '" + program_.file("out/河川.dbf") + "' '" +
                                 tableInput + "'";
    const std::string lineJobOver = lineJob(lineOut, newLines_, true);
    ASSERT_TRUE(run(lineJob(lineOut, earlierLines_, false)));
    ASSERT_TRUE(run(areaJob));
    ASSERT_TRUE(run(tableJob));
    const Snapshot earlier = snapshot(program_.file("out"));
    const std::set<std::string> programBefore = programFiles(program_);
    // The library's allocations are those of its worker thread; the library follows each allocation failure
    // it tells with its own notice that it stopped.
    const struct {
        const char* stage;
        const char* environment;  // beside VELMORA_FAIL_ALLOCATION=N where an allocation fails
        bool allocation;          // else every thread the stage starts is refused
        const std::string& arguments;
        const std::string& input;
        long boxesShown;
    } stages[] = {
        {"a converter", "VELMORA_FAIL_ALLOCATION_BY=ModLine", true, lineJobOver, newLines_, 1},
        {"the ledger-joined table's writer", "VELMORA_FAIL_ALLOCATION_BY=MakeAttrFileData_Toku", true, tableJob,
         tableInput, 1},
        {"the work database", "VELMORA_FAIL_ALLOCATION_BY=7velmora2db", true, lineJobOver, newLines_, 1},
        {"the polygon library", "VELMORA_FAIL_ALLOCATION_BY=libOstrand.so VELMORA_FAIL_ALLOCATION_OFF_MAIN=1", true,
         areaJob, areaInput, 2},
        {"the writer", "VELMORA_FAIL_ALLOCATION_BY=/Brunhale", true, lineJobOver, newLines_, 1},
        {"the job's watch over ending signals", "VELMORA_FAIL_THREAD_START=ProgramFolderJob", false, lineJobOver,
         newLines_, 1},
        {"the polygon library's threads", "VELMORA_FAIL_THREAD_START=libOstrand.so", false, areaJob, areaInput, 1},
        {"the writer's threads", "VELMORA_FAIL_THREAD_START=/Brunhale", false, lineJobOver, newLines_, 1},
    };
    const std::string ranOut = "メモリが不足したため、変換を中止しました。以前のファイルはそのまま残っています。";
    for (const auto& s : stages) {
        if (s.allocation && !allocationsFail) continue;
        int failures = 0;
        for (long at = 1; at <= (s.allocation ? 4096 : 1); at *= 8) {
            SCOPED_TRACE(std::string(s.stage) + (s.allocation ? ", allocation " + std::to_string(at) : std::string()));
            const std::string failing = s.allocation ? "VELMORA_FAIL_ALLOCATION=" + std::to_string(at) + " " : "";
            const std::string text = capture(failing + s.environment + " '" + VELMORA_BINARY_DIR +
                                             "/tools/jobrun' --program-folder '" + program_.path() + "' " +
                                             s.arguments + " 2>&1; echo \"exit:$?\"");
            if (text.ends_with("result: success\nexit:0\n")) {
                restore(program_.file("out"), earlier);
                continue;
            }
            ++failures;
            EXPECT_TRUE(text.ends_with("exit:1\n")) << text;
            EXPECT_THAT(text, HasSubstr(ranOut)) << text;
            EXPECT_EQ(boxes(text), s.boxesShown) << text;
            EXPECT_THAT(text, Not(HasSubstr(s.input))) << text;
            EXPECT_THAT(text, Not(HasSubstr("行目"))) << text;
            EXPECT_EQ(snapshot(program_.file("out")), earlier);
            EXPECT_EQ(programFiles(program_), programBefore);
            restore(program_.file("out"), earlier);
        }
        EXPECT_GT(failures, 0) << s.stage << ": no allocation or thread of the stage failed";
    }
}

// One allocation failing while jobrun starts, before its job (the application, the main window, the
// data-kind dialog): the run ends with exit code 1 in a box or one plain Japanese line saying memory ran
// out, never an abort, a crash or an exception's type, and the earlier outputs and the program folder
// are as they were.
TEST_F(JobEnd, AnAllocationFailingAtStartUpEndsTheRunInABoxOrAPlainLine) {
#ifdef VELMORA_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers keep operator new their own, so no allocation can be made to fail";
#endif
    const std::string lineOut = program_.file("out/海岸線.shp");
    ASSERT_TRUE(run(lineJob(lineOut, earlierLines_, false)));
    const Snapshot earlier = snapshot(program_.file("out"));
    const std::set<std::string> programBefore = programFiles(program_);
    const std::string told = "メモリが不足したため、";
    for (const char* stage : {"12QApplication", "10frmMapMain", "13frmDataSelect"}) {
        int failures = 0;
        for (long at = 1; at <= 4096; at *= 8) {
            SCOPED_TRACE(std::string(stage) + ", allocation " + std::to_string(at));
            const std::string text =
                capture("VELMORA_FAIL_ALLOCATION=" + std::to_string(at) + " VELMORA_FAIL_ALLOCATION_BY=" + stage + " '" +
                        VELMORA_BINARY_DIR + "/tools/jobrun' --program-folder '" + program_.path() + "' " +
                        lineJob(lineOut, newLines_, true) + " 2>&1; echo \"exit:$?\"");
            if (text.ends_with("result: success\nexit:0\n")) {
                restore(program_.file("out"), earlier);
                continue;
            }
            ++failures;
            EXPECT_TRUE(text.ends_with("exit:1\n")) << text;
            EXPECT_EQ(boxes(text) + (text.find("jobrun: " + told + "起動できませんでした。") != std::string::npos), 1) << text;
            EXPECT_THAT(text, HasSubstr(told)) << text;
            EXPECT_THAT(text, Not(HasSubstr("bad_alloc"))) << text;
            EXPECT_EQ(snapshot(program_.file("out")), earlier);
            EXPECT_EQ(programFiles(program_), programBefore);
            restore(program_.file("out"), earlier);
        }
        EXPECT_GT(failures, 0) << stage << ": no allocation of the stage failed";
    }
}

// The output folder removed, or its disk turned read-only, while the job runs and before anything is put
// in place (the writer held at its start; the polygon library at its first flush): the job ends in one
// Japanese box that names the output file and the system's reason and no input, the earlier files (on the
// read-only disk) stay, and the program folder keeps no work file, note or lock.
TEST_F(JobEnd, AnOutputFolderLostDuringTheJobIsToldInOneBoxNamingTheFileAndWhy) {
    datagen::AreaGenOptions areas;
    areas.data_id = 4;
    areas.vertices_per_link = 4;
    areas.cols = areas.rows = 1;
    const std::string areaInput = datagen::generate_area_files(program_.file("in/areas"), areas).files.front();
    holdTheWriterWhen("[ -n \"$VELMORA_HOLD_WRITER\" ]");
    const std::set<std::string> programBefore = programFiles(program_);
    struct Case {
        const char* what;
        std::string output;
        std::string arguments;
        std::string input;
        bool readOnly;  // else removed
    };
    const auto areaJob = [&](const std::string& out) {
        return "--kind area --row 4 --attached none --datum 2000 --answer yes --answer no --out '" + out + "' '" +
               areaInput + "'";
    };
    const std::string lineOut = program_.file("out/海岸線.shp"), areaOut = program_.file("out/森林.shp");
    const Case cases[] = {
        {"the writer's folder removed", lineOut, lineJob(lineOut, newLines_, true), newLines_, false},
        {"the library's folder removed", areaOut, areaJob(areaOut), areaInput, false},
        {"the writer's disk read-only", lineOut, lineJob(lineOut, newLines_, true), newLines_, true},
        {"the library's disk read-only", areaOut, areaJob(areaOut), areaInput, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program_.file("out"));
        std::optional<polygontest::SmallTmpfs> disk;
        if (c.readOnly) {
            disk.emplace(program_.file("out"), "16m");
            if (!disk->mounted()) {
                std::cout << "[ SKIPPED  ] " << c.what << ": mounting a file system needs root\n";
                continue;
            }
        }
        fs::create_directories(program_.file("out"));
        // An earlier output of the same name, which the job is to replace.
        const bool area = c.output == areaOut;
        ASSERT_TRUE(run(area ? areaJob(areaOut) : lineJob(lineOut, earlierLines_, false))) << jobText();
        const Snapshot earlier = snapshot(program_.file("out"));
        const pid_t held = startHeld(c.arguments, {{area ? "VELMORA_HOLD_AT_FSYNC" : "VELMORA_HOLD_WRITER", "1"}}, false);
        ASSERT_GT(held, 0) << jobText();
        if (c.readOnly) ASSERT_TRUE(disk->makeReadOnly());
        else fs::remove_all(program_.file("out"));
        std::ofstream(holdFile() + ".release") << "";
        int status = 0;
        ::waitpid(job_, &status, 0);

        const std::string text = jobText();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << text;
        const std::string reason = c.readOnly ? "Read-only file system" : "No such file or directory";
        // The box after the overwrite question.
        const std::size_t box = text.find("box: ", text.find("上書きしますか"));
        ASSERT_NE(box, std::string::npos) << text;
        const std::string boxText = text.substr(box, text.find('\n', box) - box);
        EXPECT_THAT(boxText, HasSubstr("出力ファイルを作成できなかったため、変換結果を保存できませんでした。以前のファイルはそのまま残っています。")) << text;
        EXPECT_THAT(boxText, HasSubstr(fs::path(c.output).parent_path().string() + "/")) << text;
        EXPECT_THAT(boxText, HasSubstr(reason)) << text;
        EXPECT_THAT(text, Not(HasSubstr(c.input))) << text;
        EXPECT_THAT(text, Not(HasSubstr("行目"))) << text;
        EXPECT_THAT(text, Not(HasSubstr("::"))) << text;
        if (c.readOnly) EXPECT_EQ(snapshot(program_.file("out")), earlier);
        std::set<std::string> programAfter = programFiles(program_);
        programAfter.insert("out");  // removed by the case
        EXPECT_EQ(programAfter, programBefore);
        disk.reset();
    }
}

// The polygon library inside the job's own process, held before it makes its files durable (nothing named
// yet), or the job's commit of its set (the polygons and their .prj) held at any of its renames, when the
// job is told to end: nothing named goes with the process; a commit under way is let finish first. Either
// way one output whole, nothing beside it, and its .prj the one of its coordinates (the earlier polygons
// Tokyo, the new ones JGD2000: before, the .prj came after the polygons were in place and a signal between
// left new polygons beside the earlier Tokyo .prj).
TEST_F(JobEnd, ASignalledAreaJobLeavesTheEarlierOrTheNewPolygonsWhole) {
    datagen::AreaGenOptions small, large;
    small.data_id = large.data_id = 4;
    small.vertices_per_link = large.vertices_per_link = 4;
    small.cols = small.rows = 1;
    large.cols = large.rows = 3;
    const std::string earlierAreas = datagen::generate_area_files(program_.file("in/small"), small).files.front();
    const std::string newAreas = datagen::generate_area_files(program_.file("in/large"), large).files.front();
    const std::string out = program_.file("out/森林.shp");
    auto areaJob = [&](const std::string& input, bool overwrite, int datum) {
        return std::string("--kind area --row 4 --attached none --datum ") + std::to_string(datum) + " " +
               (overwrite ? "--answer yes " : "") + "--answer no --out '" + out + "' '" + input + "'";
    };
    ASSERT_TRUE(run(areaJob(newAreas, false, 2000)));
    const int newCount = featuresFoundBySpatialQuery(out);
    const std::set<std::string> newNames = names(program_.file("out"));
    const std::string newProjection = readFile(program_.file("out/森林.prj"));
    const std::set<std::string> programBefore = programFiles(program_);

    struct Case {
        const char* variable;
        std::string point;
        Ending ending;
    };
    // Eight earlier files moved aside (the polygons' three and their .prj, four companions), four new ones
    // put in place: the commit of the job's set.
    constexpr int Renames = 12;
    std::vector<Case> cases = {{"VELMORA_HOLD_AT_FSYNC", "1", {SIGTERM, false}}, {"VELMORA_HOLD_AT_FSYNC", "3", {SIGHUP, true}}};
    for (int at = 1; at <= Renames; ++at)
        for (const char* after : {"", "+"}) {
            const Ending endings[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}, {SIGINT, false}};
            cases.push_back({"VELMORA_HOLD_AT_RENAME", std::to_string(at) + after, endings[(2 * at + (*after ? 1 : 0)) % 4]});
        }
    fs::remove_all(program_.file("out"));
    fs::create_directories(program_.file("out"));
    ASSERT_TRUE(run(areaJob(earlierAreas, false, 0)));
    ASSERT_TRUE(addCompanionFiles(out));
    const Snapshot earlier = snapshot(program_.file("out"));
    const int earlierCount = featuresFoundBySpatialQuery(out);
    ASSERT_NE(earlierCount, newCount);
    ASSERT_NE(earlier.at("森林.prj"), newProjection);

    for (const Case& c : cases) {
        const std::string where = std::string(c.variable) + "=" + c.point + ", " + describe(c.ending);
        SCOPED_TRACE(where);
        restore(program_.file("out"), earlier);

        const pid_t job = startHeld(areaJob(newAreas, true, 2000), {{c.variable, c.point}}, c.ending.toGroup);
        ASSERT_GT(job, 0) << jobText();
        const bool renamed = std::string(c.variable) == "VELMORA_HOLD_AT_RENAME";
        const int status = endHeld(c.ending.signal, c.ending.toGroup,
                                   renamed ? Writer::InTheJob : Writer::InTheJobOutsideItsCommit, job);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ending.signal) << status << "\n" << jobText();

        if (renamed) {
            // Put in place: the new shapes beside the earlier set's metadata only.
            std::set<std::string> expected = newNames;
            expected.insert("森林.shp.xml");
            EXPECT_EQ(names(program_.file("out")), expected);
            EXPECT_EQ(featuresFoundBySpatialQuery(out), newCount);
            EXPECT_EQ(readFile(program_.file("out/森林.prj")), newProjection);
        } else {
            EXPECT_EQ(snapshot(program_.file("out")), earlier);
            EXPECT_EQ(featuresFoundBySpatialQuery(out), earlierCount);
        }
        EXPECT_EQ(programFiles(program_), programBefore);
    }
}

// Copies of one job at once over one output folder, as ctest -j runs them and as a user runs two program
// windows (each copy in a program folder of its own: one job per folder). One copy is held at a rename of
// its commit and ended by a signal, or killed outright, while two others replace the same output: their
// writers starting while it is held (they wait for its commit), started after its end, or at the same moment.
// Afterwards the output is one set whole (the earlier one with its companion files, or one copy's new
// one), never files of two sets, nothing hidden or stray beside it; a kill's leftovers are settled by the
// next job of the killed copy's folder. (Before, a copy's commit moved aside the files the held one had
// put in place, and the held one's settling then brought back the earlier files it had moved aside: the
// earlier names over two sets' files.)
TEST_F(JobEnd, CopiesOfAJobAtOnceOverOneOutputLeaveOneWholeSet) {
    const std::string shp = program_.file("out/海岸線.shp");
    // Each copy converts its own input, so that the set found tells whose it is.
    std::vector<std::unique_ptr<BrunhaleFolder>> others;
    std::vector<std::string> inputs;
    for (int k = 0; k < 2; ++k) {
        others.push_back(std::make_unique<BrunhaleFolder>());
        equip(*others.back());
        gen::LineFileOptions o = coastlineFile(1);
        o.links = 12 + 2 * k;
        o.lines = 7 + k;
        inputs.push_back(others.back()->file("coast.txt"));
        gen::writeLineFile(inputs.back(), gen::makeLineFileModel(o));
    }
    // The sets a copy can leave, each as the only one in the output folder.
    std::vector<Snapshot> wholeSets;
    for (const std::string& input : {newLines_, inputs[0], inputs[1]}) {
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        ASSERT_TRUE(run(lineJob(shp, input, false)));
        std::ofstream(program_.file("out/海岸線.shp.xml")) << UserMetadata;
        wholeSets.push_back(snapshot(program_.file("out")));
    }
    fs::remove_all(program_.file("out"));
    fs::create_directories(program_.file("out"));
    ASSERT_TRUE(run(lineJob(shp, earlierLines_, false)));
    ASSERT_TRUE(addCompanionFiles(shp));
    const Snapshot earlier = snapshot(program_.file("out"));
    wholeSets.push_back(earlier);
    const std::set<std::string> programBefore = programFiles(program_);

    enum class Others { StartedWhileHeld, AfterTheEnd, WithTheEnd };
    struct Case {
        const char* point;
        int signal;
        Others others;
    };
    const Case cases[] = {
        {"3", SIGTERM, Others::StartedWhileHeld}, {"9+", SIGINT, Others::StartedWhileHeld}, {"5+", SIGHUP, Others::AfterTheEnd},
        {"12", SIGTERM, Others::WithTheEnd},  {"3+", SIGKILL, Others::StartedWhileHeld}, {"7", SIGKILL, Others::WithTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("held at rename ") + c.point + ", signal " + std::to_string(c.signal) + ", others " +
                     std::to_string(static_cast<int>(c.others)));
        restore(program_.file("out"), earlier);
        const pid_t writer = startHeld(lineJob(shp, newLines_, true), {{"VELMORA_HOLD_AT_RENAME", c.point}}, false);
        ASSERT_GT(writer, 0) << "the writer was never held\n" << jobText();

        std::vector<pid_t> copies;
        auto startOthers = [&] {
            for (std::size_t k = 0; k < others.size(); ++k) copies.push_back(start(*others[k], lineJob(shp, inputs[k], true)));
        };
        auto awaitOthers = [&] {
            for (std::size_t k = 0; k < copies.size(); ++k) {
                int status = 0;
                ::waitpid(copies[k], &status, 0);
                EXPECT_TRUE(WIFEXITED(status)) << readFile(others[k]->file("job.txt"));
            }
        };
        if (c.others != Others::AfterTheEnd) startOthers();
        if (c.others == Others::StartedWhileHeld)
            // Each copy has read its input and written the description its writer starts on (which then
            // waits for the held commit before it settles anything).
            for (const auto& other : others)
                EXPECT_TRUE(waitFor([&] { return names(other->path()).count("MakeShapeFile.fil_H") > 0; }))
                    << "a copy never got to its writer";
        int status = 0;
        if (c.signal == SIGKILL) {
            ::kill(job_, SIGKILL);
            ::waitpid(job_, &status, 0);
            EXPECT_TRUE(waitFor([&] { return !files::processAlive(writer); })) << "the writer outlived its job";
            std::ofstream(holdFile() + ".release") << "";
        } else {
            status = endHeld(c.signal, false, Writer::Program, writer);
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status << "\n" << jobText();
        if (c.others == Others::AfterTheEnd) startOthers();
        awaitOthers();
        if (c.signal == SIGKILL) {
            // The next job of the killed copy's folder settles what the kill left, whatever output it is for.
            fs::create_directories(program_.file("other"));
            ASSERT_TRUE(run(lineJob(program_.file("other/x.shp"), earlierLines_, false)));
            fs::remove_all(program_.file("other"));
        }

        const Snapshot left = snapshot(program_.file("out"));
        EXPECT_TRUE(std::find(wholeSets.begin(), wholeSets.end(), left) != wholeSets.end())
            << "not one whole set: " << ::testing::PrintToString(names(program_.file("out")));
        const std::size_t which = std::find(wholeSets.begin(), wholeSets.end(), left) - wholeSets.begin();
        const int counts[] = {5, 7, 8, 3};
        if (which < wholeSets.size()) EXPECT_EQ(featuresFoundBySpatialQuery(shp), counts[which]);
        EXPECT_EQ(programFiles(program_), programBefore);
        for (const auto& other : others) {
            std::set<std::string> after = names(other->path());
            after.erase("job.txt");
            EXPECT_EQ(after, (std::set<std::string>{"Brunhale", "DataDBF.csv", "DataDBFItem.csv", "Log", "coast.txt",
                                                    "libOstrand.so"}));
        }
    }
}

}  // namespace
