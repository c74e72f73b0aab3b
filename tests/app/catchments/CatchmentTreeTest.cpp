// The catchment tree without widgets: what DataSyusui.csv builds, the loads that fail part-way, the
// cascade of ticks and the selection text it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/CatchmentTree.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"
#include "tests/convert/core/TempProgramFolder.h"

using namespace velmora;
using velmora::testsupport::TempProgramFolder;
using Keys = std::vector<std::string>;

namespace {

// A widget-free fixture: each test writes DataSyusui.csv in a temp folder and loads it into tree_,
// the TreeModel the helpers inspect.
class CatchmentTree : public ::testing::Test {
protected:
    // Loads lines (UTF-8, written CP932 with CR LF) into tree_.
    void load(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += text::toCp932(l) + "\r\n";
        TempProgramFolder::write(folder_.file(kCatchmentTreeFileName), bytes);
        // The load adds nodes to tree_. Tests that load more than once call tree_.clear() first,
        // so earlier nodes do not remain.
        loadCatchmentTree(tree_, folder_.file(kCatchmentTreeFileName));
    }
    // Returns the RunTimeError number, or 0 when the load threw nothing. Nodes built before the
    // throw stay in tree_ for keys() to check.
    int loadFailing(const std::vector<std::string>& lines) {
        try {
            load(lines);
        } catch (const RunTimeError& e) {
            return e.number();
        }
        return 0;
    }
    // Keys are listed in node-index order: the root "t", then regions as "r" plus the code and
    // catchments as "IDX" plus the code.
    Keys keys() const {
        Keys k;
        for (std::size_t i = 0; i < tree_.size(); ++i) k.push_back(tree_.node(static_cast<int>(i)).key);
        return k;
    }
    // As the dialog does on a click, the tick is flipped first and catchmentTreeNodeCheck then
    // runs the cascade from that node; setTicked alone changes only the one node.
    void click(const std::string& key) {
        const int n = tree_.find(key);
        ASSERT_NE(n, TreeModel::kNoNode) << key;
        tree_.setTicked(n, !tree_.node(n).ticked);
        catchmentTreeNodeCheck(tree_, n);
    }
    Keys ticked() const { return marked(true); }
    Keys bold() const { return marked(false); }
    // Collects the keys of ticked nodes when tick is true, otherwise of bold nodes, in node-index
    // order.
    Keys marked(bool tick) const {
        Keys k;
        for (std::size_t i = 0; i < tree_.size(); ++i) {
            const TreeModel::Node& n = tree_.node(static_cast<int>(i));
            if (tick ? n.ticked : n.bold) k.push_back(n.key);
        }
        return k;
    }
    // Two regions, the second's catchments around a blank line and a row a spreadsheet cleared.
    void twoRegions() {
        // The blank line and the ",,," row are skipped, so 82002 still lands under r82 after them.
        load({"1,81", "2,81,81001,石狩川", "2,81,81002,十勝川", "1,82", "2,82,82001,岩木川", "", ",,,", "2,82,82002,北上川"});
    }
    // The catchments of each region by key, in the tree's order.
    std::map<std::string, Keys> byRegion() const {
        // Walks the root's children (the regions), then each region's children, keyed by region
        // key.
        std::map<std::string, Keys> regions;
        for (int region : tree_.node(tree_.root()).children)
            for (int c : tree_.node(region).children) regions[tree_.node(region).key].push_back(tree_.node(c).key);
        return regions;
    }

    TempProgramFolder folder_;
    TreeModel tree_;
};

// A freshly loaded tree has nothing ticked, so the selection text is empty.
TEST_F(CatchmentTree, RegionsHoldTheirCatchmentsInFileOrder) {
    twoRegions();
    EXPECT_EQ(keys(), (Keys{"t", "r81", "IDX81001", "IDX81002", "r82", "IDX82001", "IDX82002"}));
    EXPECT_EQ(tree_.node(tree_.find("t")).text, "全国");
    EXPECT_EQ(tree_.node(tree_.find("r81")).text, "81   ");
    EXPECT_EQ(tree_.node(tree_.find("IDX82002")).text, "82002   北上川");
    EXPECT_EQ(tree_.node(tree_.find("IDX82002")).parent, tree_.find("r82"));
    EXPECT_EQ(catchmentSelection(tree_), "");
}

// One bad file: a label for messages, its lines, the expected error number, and the keys that must
// survive the failure.
struct BrokenFile {
    const char* what;
    std::vector<std::string> lines;
    int error;
    Keys kept;
};

// "x" is not a number (TypeMismatch), a catchment line has only three fields
// (SubscriptOutOfRange), and a repeated region or catchment key gives 35602. Each stops at the bad
// line with the earlier nodes kept. An empty file loads without error and a missing file throws
// FileNotFound.
TEST_F(CatchmentTree, ABrokenFileFailsWhereItBreaksAndKeepsTheNodesBefore) {
    const std::vector<BrokenFile> cases = {
        {"first field no number", {"1,81", "x,81,81001,a"}, err::TypeMismatch, {"t", "r81"}},
        {"catchment line too short", {"1,81", "2,81,81001"}, err::SubscriptOutOfRange, {"t", "r81"}},
        {"region repeated", {"1,81", "2,81,81001,a", "1,81"}, 35602, {"t", "r81", "IDX81001"}},
        {"catchment repeated", {"1,81", "2,81,81001,a", "1,82", "2,82,81001,b"}, 35602, {"t", "r81", "IDX81001", "r82"}},
    };
    for (const BrokenFile& c : cases) {
        tree_.clear();
        EXPECT_EQ(loadFailing(c.lines), c.error) << c.what;
        EXPECT_EQ(keys(), c.kept) << c.what;
    }
    tree_.clear();
    EXPECT_EQ(loadFailing({}), 0);
    std::filesystem::remove(folder_.file(kCatchmentTreeFileName));
    tree_.clear();
    try {
        loadCatchmentTree(tree_, folder_.file(kCatchmentTreeFileName));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

// A file sorted or reversed in a spreadsheet gives the same tree: a catchment finds its region wherever the
// region's line stands; one whose region has no line is named.
TEST_F(CatchmentTree, ACatchmentFindsItsRegionWhereverItsLineStands) {
    // The expected regions with their catchments sorted. The order within a region may follow the
    // file's line order, so each result is sorted before the compare.
    const std::map<std::string, Keys> sound = {{"r81", {"IDX81001", "IDX81002"}}, {"r82", {"IDX82001", "IDX82002"}}};
    struct Order {
        const char* what;
        std::vector<std::string> lines;
    };
    for (const Order& o : {Order{"regions first", {"1,81", "1,82", "2,81,81001,石狩川", "2,81,81002,十勝川", "2,82,82001,岩木川",
                                                    "2,82,82002,北上川"}},
                           Order{"reversed", {"2,82,82002,北上川", "2,82,82001,岩木川", "1,82", "2,81,81002,十勝川",
                                              "2,81,81001,石狩川", "1,81"}},
                           Order{"catchments first", {"2,81,81001,石狩川", "2,82,82001,岩木川", "2,81,81002,十勝川",
                                                      "2,82,82002,北上川", "1,82", "1,81"}}}) {
        tree_.clear();
        load(o.lines);
        std::map<std::string, Keys> got = byRegion();
        for (auto& [region, catchments] : got) std::sort(catchments.begin(), catchments.end());
        EXPECT_EQ(got, sound) << o.what;
    }
    tree_.clear();
    std::string bytes;
    // Catchment 83001 names region 83, which has no line. Its line is left out and reported in the
    // returned messages instead of thrown, and the lines after it still load.
    for (const char* l : {"1,81", "2,81,81001,石狩川", "2,83,83001,迷子", "2,81,81002,十勝川"}) bytes += text::toCp932(l) + "\r\n";
    TempProgramFolder::write(folder_.file(kCatchmentTreeFileName), bytes);
    const std::vector<std::string> told = loadCatchmentTree(tree_, folder_.file(kCatchmentTreeFileName));
    EXPECT_EQ(byRegion(), (std::map<std::string, Keys>{{"r81", {"IDX81001", "IDX81002"}}}));
    EXPECT_EQ(told, Keys{"DataSyusui.csv の 3行目: 地域「83」の行（1,83）がありません。この行は読みません。"});
}

// A spreadsheet's byte-order mark is no part of the first line, which has no heading to hide it.
TEST_F(CatchmentTree, AByteOrderMarkIsNoPartOfTheFirstLine) {
    // UTF-8 byte-order-mark bytes come before the CP932 text. The load reports nothing and reads
    // the first line as region 81.
    TempProgramFolder::write(folder_.file(kCatchmentTreeFileName),
                             "\xEF\xBB\xBF" + text::toCp932("1,81\r\n2,81,81001,石狩川\r\n"));
    EXPECT_TRUE(loadCatchmentTree(tree_, folder_.file(kCatchmentTreeFileName)).empty());
    EXPECT_EQ(keys(), (Keys{"t", "r81", "IDX81001"}));
}

// A name pasted from a UTF-8 file: its line is left out and named, every other line loads.
TEST_F(CatchmentTree, ALineInUtf8IsNamedAndTheRestLoads) {
    const std::string bytes = text::toCp932("1,81\r\n2,81,81001,石狩川\r\n") + "2,81,81002,十勝川\r\n" +
                              text::toCp932("1,82\r\n2,82,82001,岩木川\r\n");
    TempProgramFolder::write(folder_.file(kCatchmentTreeFileName), bytes);
    const std::vector<std::string> told = loadCatchmentTree(tree_, folder_.file(kCatchmentTreeFileName));
    EXPECT_EQ(keys(), (Keys{"t", "r81", "IDX81001", "r82", "IDX82001"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "DataSyusui.csv の 3行目はUTF-8の文字で書かれています（Shift-JIS（CP932）で保存してください）。"
                       "この行は読みません。");
}

// Ticking the root ticks every node and bolds the root and regions; catchments are listed in file
// order. A second click clears all ticks and bold.
TEST_F(CatchmentTree, TheRootTicksAndBoldsEverythingAndSelectsEveryCatchmentInFileOrder) {
    twoRegions();
    click("t");
    EXPECT_EQ(ticked(), keys());
    EXPECT_EQ(bold(), (Keys{"t", "r81", "r82"}));
    EXPECT_EQ(catchmentSelection(tree_), "81001,81002,82001,82002");
    click("t");
    EXPECT_TRUE(ticked().empty());
    EXPECT_TRUE(bold().empty());
}

// One ticked catchment bolds its region and the root and alone makes up the selection.
TEST_F(CatchmentTree, OneCatchmentBoldsItsRegionAndTheRootUntilItIsUnticked) {
    twoRegions();
    click("IDX82001");
    EXPECT_EQ(ticked(), Keys{"IDX82001"});
    EXPECT_EQ(bold(), (Keys{"t", "r82"}));
    EXPECT_EQ(catchmentSelection(tree_), "82001");
    click("IDX82001");
    EXPECT_TRUE(ticked().empty());
    // No region is ticked: the root loses its bold, the region keeps it.
    EXPECT_EQ(bold(), Keys{"r82"});
    EXPECT_EQ(catchmentSelection(tree_), "");
}

TEST_F(CatchmentTree, ARegionTickedAndUntickedLeavesNothingOfIt) {
    twoRegions();
    // 82002 is ticked first, so r82 is bold before r81 is clicked; ticking r81 then ticks both its
    // catchments.
    click("IDX82002");
    click("r81");
    EXPECT_EQ(ticked(), (Keys{"r81", "IDX81001", "IDX81002", "IDX82002"}));
    // The region's catchments are ticked but not bold: only the root makes its children bold.
    EXPECT_EQ(bold(), (Keys{"t", "r81", "r82"}));
    EXPECT_EQ(catchmentSelection(tree_), "81001,81002,82002");
    // Unticking r81 clears its catchments and its own bold, and the root's bold goes with it. r82
    // keeps its bold through the still-ticked 82002.
    click("r81");
    EXPECT_EQ(ticked(), Keys{"IDX82002"});
    EXPECT_EQ(bold(), Keys{"r82"});
    EXPECT_EQ(catchmentSelection(tree_), "82002");
}

// Code 8100123 has seven characters and appears as "810012", its first six; codes are joined with
// commas.
TEST_F(CatchmentTree, ALongCodeGivesItsFirstSixCharacters) {
    load({"1,81", "2,81,8100123,長い", "2,81,81002,短い"});
    click("r81");
    EXPECT_EQ(catchmentSelection(tree_), "810012,81002");
}

}  // namespace
