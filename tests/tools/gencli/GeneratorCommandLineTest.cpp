// The generators' shared command line: a help switch or a switch typed first never becomes the file
// written, and what the command line gives reaches the generator.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/tools/gen/GeneratorMain.h"

namespace {

using velmora::gen::NextValue;
using velmora::gen::runGenerator;

// What one runGenerator call left behind: its exit code, the captured stdout and stderr, and what
// the two callbacks recorded.
struct Outcome {
    int exitCode = 0;
    std::optional<std::string> written;  // the path handed to run, if it ran
    int count = 0;                        // the value of --count
    std::string out, err;
};

// Puts "gen" first as argv[0]; argv points into this by-value copy's strings, which stay valid
// until the function returns.
Outcome runWith(std::vector<std::string> args) {
    args.insert(args.begin(), "gen");
    std::vector<char*> argv;
    // Since C++17, std::string::data() gives a writable char*; args must not change after this
    // loop, or the pointers could dangle.
    for (std::string& a : args) argv.push_back(a.data());
    Outcome o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The switch callback claims only --count and returns false for any other switch, which the
    // cases expect to be reported as "unknown switch" with exit code 1.
    o.exitCode = runGenerator(
        "gen", "gen OUT [--count N]\n", static_cast<int>(argv.size()), argv.data(),
        [&](const std::string& sw, const NextValue& next) {
            if (sw != "--count") return false;
            // std::stoi throws on a value that is not a number; the cases give only "3" or "7".
            o.count = std::stoi(next());
            return true;
        },
        [&](const std::string& out) { o.written = out; });
    o.out = testing::internal::GetCapturedStdout();
    o.err = testing::internal::GetCapturedStderr();
    return o;
}

// An empty stdoutHas or stderrHas always matches, because find("") returns 0; written is nullopt
// when the generator must not run.
struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::optional<std::string> written;
    const char* stdoutHas;
    const char* stderrHas;
};

TEST(GeneratorCommandLine, ArgumentsDecideWhatIsWrittenAndTheExitCode) {
    const Case cases[] = {
        {"help first", {"--help"}, 0, std::nullopt, "usage: gen OUT [--count N]", ""},
        {"short help", {"-h"}, 0, std::nullopt, "usage: gen OUT", ""},
        {"help after the file", {"out.txt", "--count", "3", "--help"}, 0, std::nullopt, "usage: gen OUT", ""},
        {"nothing given", {}, 2, std::nullopt, "", "usage: gen OUT"},
        {"a switch typed first", {"--count", "3"}, 2, std::nullopt, "", "./--count"},
        {"a lone dash", {"-"}, 2, std::nullopt, "", "gen: "},
        {"unknown switch", {"out.txt", "--bogus"}, 1, std::nullopt, "", "gen: unknown switch --bogus"},
        {"switch without its value", {"out.txt", "--count"}, 1, std::nullopt, "", "gen: --count needs a value"},
        {"a sound line", {"out.txt", "--count", "3"}, 0, std::string("out.txt"), "", ""},
        {"a file named with a dash inside", {"./-x.txt"}, 0, std::string("./-x.txt"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = runWith(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.written, c.written);
        EXPECT_NE(o.out.find(c.stdoutHas), std::string::npos) << o.out;
        EXPECT_NE(o.err.find(c.stderrHas), std::string::npos) << o.err;
    }
    // Checks that the value reaches the callback: "--count 7" gives next() "7", and stoi gives 7.
    EXPECT_EQ(runWith({"out.txt", "--count", "7"}).count, 7);
}

}  // namespace
