// Input lists take each file once: by its path, and by the file itself reached under another name (a
// hard or symbolic link, a path through ".."); missing files only by the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/SameFile.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

class SameFileTest : public ::testing::Test {
protected:
    SameFileTest() {
        fs::create_directories(folder_.file("sub"));
        // Each file holds its own name, so a.txt and b.txt stay two distinct files with different
        // contents.
        for (const char* name : {"a.txt", "b.txt"}) std::ofstream(folder_.file(name)) << name;
        fs::create_hard_link(folder_.file("a.txt"), folder_.file("hard.txt"));
        fs::create_symlink(folder_.file("a.txt"), folder_.file("soft.txt"));
    }
    // folder_ is declared before a_ and b_, so it is built before they call folder_.file. The
    // constructor body, which writes the files, runs after all three exist.
    testsupport::TempFolder folder_{"samefile"};
    const std::string a_ = folder_.file("a.txt");
    const std::string b_ = folder_.file("b.txt");
};

TEST_F(SameFileTest, AFileIsAddedOnlyWhenNoListedOrEarlierPathNamesIt) {
    const std::string missing = folder_.file("missing.txt");
    struct Case {
        const char* name;
        std::vector<std::string> listed, adding, added;
    } cases[] = {
        {"same path listed", {a_}, {a_, b_}, {b_}},
        {"hard link", {a_}, {folder_.file("hard.txt")}, {}},
        {"symbolic link", {folder_.file("soft.txt")}, {a_}, {}},
        {"through ..", {a_}, {folder_.file("sub/../a.txt")}, {}},
        {"twice among the added", {}, {b_, a_, folder_.file("hard.txt"), b_}, {b_, a_}},
        {"a missing file by its text", {missing}, {missing, folder_.file("sub/../missing.txt")},
         {folder_.file("sub/../missing.txt")}},
        {"distinct files in order", {}, {b_, a_}, {b_, a_}},
    };
    // Each case is checked twice. unlistedFiles must return exactly `added`. repeatedFile over
    // listed followed by adding must report a repeat exactly when some path was dropped. For
    // example, "twice among the added" drops two of four paths, so a repeat is expected, while
    // "distinct files in order" keeps both and expects none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files::unlistedFiles(c.listed, c.adding), c.added);
        std::vector<std::string> all = c.listed;
        all.insert(all.end(), c.adding.begin(), c.adding.end());
        const std::optional<std::string> repeated = files::repeatedFile(all);
        EXPECT_EQ(repeated.has_value(), c.added.size() != c.adding.size());
    }
}

}  // namespace
