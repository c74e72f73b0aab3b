// The catchment job's choice in the area-structure loader: which "DA" records belong to the chosen
// catchments, and what the work database keeps of a generated file after the choice.
#include <gmock/gmock.h>

#include <cstdlib>
#include <set>

#include "convert/area/ChosenCatchments.h"
#include "tests/convert/area/AreaJobFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

constexpr int kCatchmentRow = 10;

TEST(ChosenCatchments, ARecordBelongsWhenItsBytesEighteenToTwentyTwoAreAChosenCodeExactly) {
    const ModPolygon::ChosenCatchments chosen(" 81001 ,81003");
    // "DA", the attribute number (10), the line count (3), the boundary kind (1), then the catchment code.
    const std::string lead = "DA " + num(81001, 10) + num(1, 3) + "1";
    ASSERT_EQ(lead.size(), 17u);
    const struct {
        std::string record;
        bool holds;
    } cases[] = {
        {lead + "81001   1", true},  // a code of the choice, the blanks around it trimmed
        {lead + "81003", true},
        {lead + "81002   1", false},
        {lead + "8100", false},       // cut before the code ends
        {lead + " 81001  1", false},  // one byte to the right
        {"DA", false},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen.holds(c.record), c.holds) << c.record;
    EXPECT_FALSE(ModPolygon::ChosenCatchments("").holds(lead + "81001"));
}

class ChosenCatchmentsLoad : public AreaJobFixture {
protected:
    // The first column of a query's rows.
    std::set<std::string> values(const char* sql) {
        std::set<std::string> v;
        db::Query q = db_.query(sql);
        while (q.next()) v.insert(q.asText(0));
        return v;
    }
};

TEST_F(ChosenCatchmentsLoad, KeepsTheChosenAreasAndTheLinksTheyWalk) {
    const datagen::AreaStructureOptions o{.grid = {.cols = 3, .rows = 1, .vertices_per_link = 3}, .row = kCatchmentRow,
                                          .first_attribute = 81001};
    const datagen::AreaStructureModel m = datagen::generate_area_structure_files(program_.file("basin"), o);
    const datagen::AreaStructureFile& file = m.files.at(0);
    ASSERT_EQ(file.areas.size(), 3u);

    openDb(kCatchmentRow);
    const ModPolygon::ChosenCatchments chosen("81001,81003");
    ASSERT_TRUE(ModPolygon::PolySetTextToTbl(db_, file.path, &chosen));
    EXPECT_EQ(ModPolygon::KeepChosenCatchments(db_), 2);

    EXPECT_EQ(values("SELECT エリア属性番号 FROM ポリゴンデータ"), (std::set<std::string>{"81001", "81003"}));
    EXPECT_EQ(values("SELECT 属性番号 FROM エリア台帳データ"), (std::set<std::string>{"81001", "81003"}));

    std::set<std::pair<std::string, int>> walked;
    for (const datagen::AreaAreaModel& a : file.areas)
        if (a.attribute != 81002)
            for (const datagen::GenRef& r : a.refs) walked.insert({r.mesh, std::abs(r.number)});
    std::set<std::string> expected, kept;
    for (const datagen::AreaLinkModel& l : file.links)
        if (walked.count({l.start_mesh, l.serial})) expected.insert(l.start_mesh + "/" + std::to_string(l.serial));
    kept = values("SELECT 起点メッシュコード || '/' || リンク一連番号 FROM リンクデータ");
    EXPECT_EQ(kept, expected);
    EXPECT_LT(kept.size(), file.links.size());
}

}  // namespace
