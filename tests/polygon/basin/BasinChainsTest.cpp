// Preparation of catchments before ring building: chaining, the split at a wide gap into a
// pseudo-catchment, and what ring building then makes of both.
#include <gtest/gtest.h>

#include "tests/polygon/basin/BasinFixture.h"

using namespace basintest;

namespace {

// The fixture's log() turns each logged line from CP932 to UTF-8 before it is compared with these
// texts, and both texts carry catchment 5's number in six digits.
const char* const kRemoved = "[000005]流域界を構成しない一部のリンクデータを削除しました。";
const char* const kNotSaved5 = "[000005]有効なポリゴンが作成できないためこの属性番号のデータは保存しません。\n";

// This is the open outline that build leaves for the square. It starts at the origin and walks up,
// east, down and west, and outline() drops the closing point.
const std::vector<Point> kSquare{{0, 0}, {0, 0.05}, {0.05, 0.05}, {0.05, 0}};

// The square as four links in walking order (1 up, 2 east, 3 down, 4 west).
void square_links(BasinCase& c) {
    c.link(1, {{0, 0}, {0, 0.05}});
    c.link(2, {{0, 0.05}, {0.05, 0.05}});
    c.link(3, {{0.05, 0.05}, {0.05, 0}});
    c.link(4, {{0.05, 0}, {0, 0}});
}

// Three sides of the square in two links: the outline that stays with catchment 5 when a far part is cut
// off after its second chain.
void three_sides(BasinCase& c) {
    c.link(1, {{0, 0}, {0, 0.05}});
    c.link(2, {{0, 0.05}, {0.05, 0.05}, {0.05, 0}});
}

}  // namespace

TEST(BasinChains, OutlineInFileOrderBecomesTheCatchmentsOnlyLinkAndArea) {
    BasinCase c;
    square_links(c);
    // The two areas of one catchment, serials 11 and 12, each hold half the square. Build merges
    // them into a single link keyed by mesh "xxxxxx" and the catchment's number 5, and a single
    // area.
    c.area(5, {1, 2}, 11);
    c.area(5, {3, 4}, 12);
    c.build();
    EXPECT_TRUE(c.log().empty());
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.outline(0), kSquare);
    // The counts read total, made, incomplete, dropped: one catchment, made.
    EXPECT_EQ(c.counts(), (std::array<int, 4>{1, 1, 0, 0}));
    ASSERT_EQ(c.maker.links.size(), 1u);
    EXPECT_EQ(c.maker.links.begin()->first.mesh_code, "xxxxxx");
    EXPECT_EQ(c.maker.links.begin()->first.link_no, 5);
    ASSERT_EQ(c.maker.area_links[5].size(), 1u);
    EXPECT_EQ(c.maker.area_links[5][0].size(), 1u);
}

TEST(BasinChains, ChainsStartingWhereAnEarlierOneStartsAreLeftOut) {
    // Link 5, a diagonal listed both ways, starts at the corners where links 1 and 3 start.
    BasinCase c;
    square_links(c);
    c.link(5, {{0, 0}, {0.02, 0.03}, {0.05, 0.05}});
    c.area(5, {1, 2, 3, 4});
    // Forward, link 5 starts at (0, 0), where link 1 starts. Backward it starts at (0.05, 0.05),
    // where link 3 starts. Both chains are left out, so the outline stays the square and nothing
    // is logged.
    c.area(5, {5, -5}, 2);
    c.build();
    EXPECT_TRUE(c.log().empty());
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.outline(0), kSquare);
}

TEST(BasinChains, FarPartAfterTheSecondChainBecomesAPseudoCatchment) {
    BasinCase c;
    three_sides(c);
    // The jump from (0.05, 0) to (1, 0) is the wide gap. Links 6 and 7 after it become catchment
    // 900005, which is 5 plus the 900000 offset, with serial 9999 in place of the area's serial 3.
    c.link(6, {{1, 0}, {1, 0.05}, {1.05, 0.05}});
    c.link(7, {{1.05, 0.05}, {1.05, 0}, {1, 0}});
    c.area(5, {1, 2, 6, 7}, 3);
    c.build();
    EXPECT_TRUE(c.log().empty());
    ASSERT_EQ(c.maker.polygons.size(), 2u);
    EXPECT_EQ(c.outline(0), kSquare);
    EXPECT_EQ(c.outline(1), (std::vector<Point>{{1, 0}, {1, 0.05}, {1.05, 0.05}, {1.05, 0}}));
    EXPECT_EQ(c.counts(), (std::array<int, 4>{2, 2, 0, 0}));
    EXPECT_EQ(c.maker.area_serials[900005], std::vector<int>{9999});
    std::string renumbered = velmora::datagen::basin_ledger(5, "81001");
    // Index 3 is the fourth column, where the reader takes the attribute number from. The copied
    // ledger has its next ten characters replaced by the new number, right-aligned: "    900005".
    renumbered.replace(3, 10, "    900005");
    EXPECT_EQ(c.maker.attr_records[900005], renumbered);
    EXPECT_EQ(c.maker.attr_records[5], velmora::datagen::basin_ledger(5, "81001"));
    // There is one merged link per catchment, the real one and the pseudo one.
    EXPECT_EQ(c.maker.links.size(), 2u);
}

TEST(BasinChains, PseudoCatchmentOfOneLinkThereAndBackIsDroppedWithTheCatchmentsMessage) {
    BasinCase c;
    three_sides(c);
    c.link(6, {{1, 0}, {1, 0.05}, {1.05, 0.05}});
    c.area(5, {1, 2});
    // Link 6 there and back encloses nothing. The pseudo-catchment is dropped under catchment 5's
    // number, and only the dropped count moves: {1, 1, 0, 1}.
    c.area(5, {6, -6}, 2);
    c.build();
    EXPECT_EQ(c.log(), std::vector<std::string>{kRemoved});
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.outline(0), kSquare);
    EXPECT_EQ(c.counts(), (std::array<int, 4>{1, 1, 0, 1}));
    EXPECT_EQ(c.maker.attr_records.count(900005), 0u);
}

TEST(BasinChains, PseudoCatchmentThatDoesNotCloseIsReportedUnderItsOwnNumber) {
    BasinCase c;
    three_sides(c);
    // Link 6 ends at (1.05, 0.02), not at its start (1, 0). Catchment 900005 is logged with serial
    // 9999 and then counted: total 2, made 1, dropped 1.
    c.link(6, {{1, 0}, {1, 0.05}, {1.05, 0.05}, {1.05, 0.02}});
    c.area(5, {1, 2, 6});
    c.build();
    EXPECT_EQ(c.log(), (std::vector<std::string>{
                           "[900005]エリアを構成するリンクの起終点が一致しません。エリア一連番号=9999",
                           "[900005]エリアを構成するリンク間の不連続ヶ所が1ヶ所あるためポリゴンが作成できません。"
                           "エリア一連番号=9999",
                           "[900005]有効なポリゴンが作成できないためこの属性番号のデータは保存しません。\n"}));
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.counts(), (std::array<int, 4>{2, 1, 0, 1}));
    EXPECT_EQ(c.maker.attr_records.count(900005), 0u);
}

TEST(BasinChains, WideGapRightAfterTheFirstChainKeepsTheSequenceWhole) {
    BasinCase c;
    c.link(1, {{0, 0}, {0, 0.05}, {0.05, 0.05}, {0.05, 0}});
    // The gap from (0.05, 0) to (1, 0) is as wide as before, but it follows the first chain. No
    // split happens, and the outline keeps all seven points in one ring.
    c.link(2, {{1, 0}, {1, -0.05}, {0.5, -0.05}});
    c.area(5, {1, 2});
    c.build();
    EXPECT_TRUE(c.log().empty());
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.outline(0),
              (std::vector<Point>{{0, 0}, {0, 0.05}, {0.05, 0.05}, {0.05, 0}, {1, 0}, {1, -0.05}, {0.5, -0.05}}));
    EXPECT_EQ(c.maker.attr_records.count(900005), 0u);
    EXPECT_EQ(c.counts(), (std::array<int, 4>{1, 1, 0, 0}));
}

TEST(BasinChains, CatchmentWithoutAnyChainGetsNoRing) {
    // Its only reference names a link that no file holds.
    BasinCase c;
    square_links(c);
    // Link 99 is not held, so catchment 5 has no chain. Its ledger record is removed, while
    // catchment 6 is still made.
    c.area(5, {99});
    c.area(6, {1, 2, 3, 4});
    c.build();
    EXPECT_EQ(c.log(), std::vector<std::string>{kNotSaved5});
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.counts(), (std::array<int, 4>{2, 1, 0, 1}));
    EXPECT_EQ(c.maker.attr_records.count(5), 0u);
}

TEST(BasinChains, DetourIsMendedByMovingTheLastChainToItsBestPlace) {
    // After the square has closed, the spur 9 is the only chain left: a detour. Its best place is between
    // links 3 and 4, where its ends lie next to theirs.
    BasinCase c;
    square_links(c);
    // The spur starts 0.0001 east of the corner (0.05, 0), where link 3 ends and link 4 starts.
    // After the spur the outline returns to that corner and goes on along link 4.
    c.link(9, {{0.0501, 0}, {0.03, -0.01}, {0.02, -0.01}});
    c.area(5, {1, 2, 3, 4, 9});
    c.build();
    ASSERT_EQ(c.maker.polygons.size(), 1u);
    EXPECT_EQ(c.outline(0), (std::vector<Point>{{0, 0}, {0, 0.05}, {0.05, 0.05}, {0.05, 0}, {0.0501, 0}, {0.03, -0.01},
                                                {0.02, -0.01}, {0.05, 0}}));
}

TEST(RelocateLastChain, TakesThePlaceWithTheSmallestTotalGap) {
    // Each chain is a two-point segment on the x axis, and starts() lists each chain's first x.
    auto chain = [](double x0, double x1) { return Ring(std::vector<Point>{{x0, 0}, {x1, 0}}); };
    auto starts = [](const ChainList& chains) {
        std::vector<double> out;
        for (const Ring& r : chains) out.push_back(r.points.front().x);
        return out;
    };
    struct Case {
        const char* name;
        ChainList chains;
        std::vector<double> expected_starts;
    };
    const std::vector<Case> cases = {
        {"fits between the second and the third", {chain(0, 1), chain(1, 2), chain(3, 4), chain(2, 3)}, {0, 1, 2, 3}},
        {"would fit only in front: never index 0, and a tie keeps it last", {chain(0, 1), chain(1, 2), chain(-1, 0)},
         {0, 1, -1}},
        {"two chains stay as they are", {chain(1, 2), chain(0, 1)}, {1, 0}},
    };
    for (const Case& t : cases) {
        ChainList chains = t.chains;
        relocate_last_chain(chains);
        EXPECT_EQ(starts(chains), t.expected_starts) << t.name;
    }
    // The gaps count only between neighbours, with no wrap: 1→1 is 0, 2→3 is 1, 4→2 is 2, for a
    // total of 3.
    EXPECT_DOUBLE_EQ(chain_gap_length({chain(0, 1), chain(1, 2), chain(3, 4), chain(2, 3)}), 3.0);
}

TEST(BasinChains, FailureWhileSplittingReachesTheJobAsThePreparationsText) {
    // A ledger text too short to hold an attribute number cannot be renumbered.
    auto thrown = [](auto&& step) -> std::string {
        try {
            step();
        } catch (const std::string& text) {
            return text;
        }
        return "";
    };
    BasinCase c;
    three_sides(c);
    c.link(6, {{1, 0}, {1, 0.05}, {1.05, 0.05}});
    c.link(7, {{1.05, 0.05}, {1.05, 0}, {1, 0}});
    c.area(5, {1, 2, 6, 7});
    // The ledger "DA" ends before index 3, so renumbering the split-off chains of link 6 and 7
    // fails. Build passes the failure on as modify_before's text.
    c.maker.attr_records[5] = "DA";
    EXPECT_EQ(thrown([&] { c.build(); }), "Error. KsPolygonMakerBasin::modify_before()");

    // The third chain starts far from the second's end (1, 1), so separate splits it off. It then
    // throws its own text for the same short ledger.
    ChainList chains{Ring(std::vector<Point>{{0, 0}, {0, 1}}), Ring(std::vector<Point>{{0, 1}, {1, 1}}),
                     Ring(std::vector<Point>{{5, 5}, {6, 6}})};
    std::map<LinkRef, Ring> new_links;
    KsPolygonMaker::AreaMap new_areas;
    EXPECT_EQ(thrown([&] { c.maker.separate(chains, "DA", new_links, new_areas); }),
              "Error. KsPolygonMakerBasin::separate()");
}
