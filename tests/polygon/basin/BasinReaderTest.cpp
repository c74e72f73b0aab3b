// The catchment maker's ledger reader: records filtered by catchment code, and its failures.
#include <gtest/gtest.h>

#include <set>

#include "polygon/core/base/TextUtil.h"
#include "tests/polygon/basin/BasinFixture.h"
#include "tests/polygon/support/AreaFixture.h"

using namespace basintest;
using namespace polygontest;
using velmora::datagen::basin_ledger;

namespace {

// Catchments 1 to 3, one square each, with the given codes.
AreaFileParts catchment_file(const std::vector<std::pair<long long, std::string>>& ledgers) {
    // The catchment codes filter W12-52A records. The test at 446 puts in another data item under
    // layer 3, and there every record stays.
    AreaFileParts p;
    p.code = "W12-52A";
    int number = 0;
    for (const auto& [attr_no, code] : ledgers) {
        ++number;
        // Catchment k gets one square link numbered k, placed 100·k apart, and one area that walks
        // it forwards. The attribute number and the code come from the pair.
        p.links.push_back(square_link("533945", number, 100.0 * number, 100, 50));
        p.areas.push_back(GenArea{number, attr_no, {fwd(number)}});
        p.ledgers.push_back(basin_ledger(attr_no, code));
    }
    return p;
}

std::string open_failure(KsPolygonMaker& maker, const std::string& path) {
    try {
        maker.open(path);
    } catch (const std::string& text) {
        // Open's failure texts are thrown in CP932, and an empty result means open succeeded.
        return velmora::text::fromCp932(text);
    }
    return "";
}

}  // namespace

TEST(BasinReader, KeepsTheRecordsOfTheGivenCodesExactly) {
    TempFolder dir("basin-reader");
    const std::string path =
        write_area_file(dir, "w.txt", catchment_file({{1, "81001"}, {2, "81002"}, {3, "81001"}}));
    struct Case {
        std::vector<std::string> codes;
        std::set<AttrNo> kept;
    };
    // Codes match whole and exactly. The prefix "8100" and "81001 " with a trailing space keep
    // nothing, and a code the file lacks, 81003, adds nothing.
    const std::vector<Case> cases = {
        {{"81001"}, {1, 3}},
        {{"81003", "81002"}, {2}},
        {{"8100"}, {}},
        {{"81001 "}, {}},
    };
    for (const Case& t : cases) {
        BasinCase c;
        for (const std::string& code : t.codes) c.maker.add_code(code);
        c.maker.open(path);
        std::set<AttrNo> records, areas;
        for (const auto& [attr_no, text] : c.maker.attr_records) records.insert(attr_no);
        for (const auto& [attr_no, lists] : c.maker.area_links) areas.insert(attr_no);
        // The area lists are filtered together with the ledger records, so both sets must match.
        EXPECT_EQ(records, t.kept) << t.codes.front();
        EXPECT_EQ(areas, t.kept) << t.codes.front();
    }
}

TEST(BasinReader, OtherDataItemsKeepEveryRecord) {
    TempFolder dir("basin-reader");
    AreaFileParts parts = catchment_file({{1, "81001"}, {2, "81002"}});
    parts.code = "A12-60A";
    const std::string path = write_area_file(dir, "a.txt", parts);
    std::vector<std::string> lines;
    KsPolygonMakerBasin maker(*find_layer_record(3), nullptr, &lines);
    maker.open(path);
    EXPECT_EQ(maker.attr_records.size(), 2u);
}

TEST(BasinReader, Failures) {
    TempFolder dir("basin-reader");
    const std::string eof = "入力ファイル " + dir.file("f.txt") +
                            " の 7行目のレコードは2行からなりますが、その途中でファイルが終わっています。"
                            "ファイルが途中で切れている可能性があります。";
    struct Case {
        const char* name;
        AreaFileParts parts;
        std::vector<std::string> codes;
        std::string failure;
    };
    AreaFileParts short_record = catchment_file({{1, "81001"}});
    // These three characters from index 13 become "  2", so a continuation line is expected after
    // the last line of the file.
    short_record.ledgers.back().replace(13, 3, "  2");
    AreaFileParts wrong_kind = catchment_file({{1, "81001"}});
    // The second character becomes 'X', so the record kind reads "DX ".
    wrong_kind.ledgers.back()[1] = 'X';
    AreaFileParts no_ledger = catchment_file({{1, "81001"}});
    // Without a ledger record, open does not report the missing codes. The "no codes" case shows
    // that it reports them once a ledger record is met.
    no_ledger.ledgers.clear();
    // Numbers from 1 to 900000 pass. 900001 is refused only under a chosen code, and under another
    // code the record is skipped first.
    const std::vector<Case> cases = {
        {"no codes", catchment_file({{1, "81001"}}), {}, "水系域コードが指定されていません。"},
        {"no codes and no ledger record", no_ledger, {}, ""},
        {"number above the pseudo-catchments' offset", catchment_file({{900001, "81001"}}), {"81001"},
         "入力ファイル " + dir.file("f.txt") + " の 7行目の4桁目からの属性番号「900001」はありえない値です（流域の属性番号は1から900000まで）。"},
        // Its split-off chains would take the number of catchment 900000.
        {"catchment number 0", catchment_file({{0, "81001"}}), {"81001"},
         "入力ファイル " + dir.file("f.txt") + " の 7行目の4桁目からの属性番号「0」はありえない値です（流域の属性番号は1から900000まで）。"},
        // A sign no attribute number has: its area record (line 5) is refused where it stands.
        {"a negative number", catchment_file({{-3, "81001"}}), {"81001"},
         "入力ファイル " + dir.file("f.txt") + " の 5行目の36桁目からの値「-3」が数値ではありません。"},
        {"the lowest number", catchment_file({{1, "81001"}}), {"81001"}, ""},
        {"the offset itself is a catchment", catchment_file({{900000, "81001"}}), {"81001"}, ""},
        {"a high number of another code is skipped", catchment_file({{900001, "81002"}}), {"81001"}, ""},
        {"continuation line missing", short_record, {"81001"}, eof},
        {"not a ledger record", wrong_kind, {"81001"},
         "入力ファイル " + dir.file("f.txt") + " の 7行目はこのファイルのレコードではありません（1桁目からの種別「DX 」）。"},
    };
    for (const Case& t : cases) {
        BasinCase c;
        for (const std::string& code : t.codes) c.maker.add_code(code);
        // Each case rewrites f.txt and uses a fresh maker, so no case sees another's records.
        EXPECT_EQ(open_failure(c.maker, write_area_file(dir, "f.txt", t.parts)), t.failure) << t.name;
    }
}
