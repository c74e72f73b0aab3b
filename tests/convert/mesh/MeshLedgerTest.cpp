// Forest and lake ledgers joined into mesh cells: which ledger row each entry of a record gets, the
// ledger fields of the header, one ledger per file, and the loader's failures.
#include <gmock/gmock.h>

#include <functional>
#include <sstream>

#include "tests/convert/mesh/MeshFixture.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// The values of a "DBFITEM" line (no value holds a comma here).
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> v;
    std::stringstream ss(line.substr(std::string("DBFITEM,").size()));
    for (std::string x; std::getline(ss, x, ',');) v.push_back(x);
    if (!line.empty() && line.back() == ',') v.push_back("");
    return v;
}

class Ledger : public MeshFixture {
protected:
    // Forest: the seven values of entry n (1-5) of a record's values: after 3 codes and item 10 + 4(n-1).
    static std::vector<std::string> forestEntry(const std::vector<std::string>& v, int n) {
        const std::size_t at = 3 + 10 + 4 * (n - 1) + 7 * (n - 1);
        return {v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(at + 7)};
    }
    // Lake: the three values of entry n (1-10): after item 2, then after items 4 to 12.
    static std::vector<std::string> lakeEntry(const std::vector<std::string>& v, int n) {
        const std::size_t item = n == 1 ? 2 : static_cast<std::size_t>(n + 2);
        const std::size_t at = 3 + item + 3 * (n - 1);
        return {v.begin() + static_cast<long>(at), v.begin() + static_cast<long>(at + 3)};
    }
    gen::MeshFileModel forest(const std::vector<std::vector<std::string>>& keys) {
        gen::MeshFileOptions o;
        o.kind = gen::MeshLayerKind::Forest;
        o.records = static_cast<int>(keys.size());
        gen::MeshFileModel m = gen::makeMeshFileModel(o);
        for (std::size_t r = 0; r < keys.size(); ++r) m.records[r].keys = keys[r];
        return m;
    }
    static void add(gen::MeshFileModel& m, const gen::GenForestLedger& l) {
        for (const std::string& line : gen::forestLedgerLines(l)) m.ledgerLines.push_back(line);
    }
    // A file of one record of a layer with ledgers, row kRow describing it.
    gen::MeshFileModel oneRecord(gen::MeshLayerKind kind) {
        layer(kind);
        gen::MeshFileOptions o;
        o.kind = kind;
        o.records = 1;
        return gen::makeMeshFileModel(o);
    }
    // Converting `path` fails with one box of `title` telling `told` (from the line number on), the writer
    // never run.
    void expectRefused(const std::string& path, const std::string& title, const std::string& told) {
        EXPECT_FALSE(convert({path}));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, title);
        EXPECT_THAT(ui_.boxes()[0].text, ::testing::StartsWith("入力ファイル " + path + " の " + told));
        EXPECT_EQ(writerRuns(), 0);
    }
    std::vector<std::vector<std::string>> cells() {
        std::vector<std::vector<std::string>> v;
        for (const std::string& l : keyed(header(), "DBFITEM")) v.push_back(split(l));
        return v;
    }
    static const std::vector<std::string> kEmpty7;
};
const std::vector<std::string> Ledger::kEmpty7(7, "");

TEST_F(Ledger, ForestEntriesAreJoinedFromTheFilesLedger) {
    layer(gen::MeshLayerKind::Forest);
    gen::MeshFileModel m = forest({
        {"1000001", "", "1000002", "", ""},                   // two keys
        {"", "", "", "", ""},                                 // none at all
        {"1000001", "1000009", "1000003", "", ""},            // entry 2 names no row
        {"1000002", "*******", "1000003", "", ""},            // a key without a digit (a mark) stays empty alone
        {"1000004", "0001000", "", "", ""},                   // the repeated number: the first row loaded
    });
    add(m, {1000001, 12, 3, 45, 100200, 3000, "国有林 第一", "東京都千代田区"});
    add(m, {1000002, 1, 0, 2, 7, 10, "口座二", "所在二"});
    // An empty name line: a blank, empty in the cell. 面積 filling its ten columns, beyond 32 bits.
    add(m, {1000003, 5, 9, 99, 999999, 9999999999, "", "住所三"});
    add(m, {1000004, 1, 1, 1, 1, 1, "最初", "先"});
    add(m, {1000004, 2, 2, 2, 2, 2, "二番目", "後"});
    add(m, {1000, 6, 6, 6, 6, 6, "千", "千番地"});
    ASSERT_TRUE(convert({input("a.txt", m)}));

    const std::vector<std::string> h = header();
    EXPECT_EQ(h[2], "DBFITEM_COUNT,64");
    EXPECT_EQ(h[3 + 3 + 10], "DBFITEM_NAME,台1№1,N,3,0");
    EXPECT_EQ(h[3 + 3 + 10 + 6], "DBFITEM_NAME,台1所在地,C,60,0");
    EXPECT_EQ(h[3 + 3 + 10 + 7], "DBFITEM_NAME,区分11,N,2,0");
    const auto c = cells();
    ASSERT_EQ(c.size(), 5u);
    for (const auto& v : c) EXPECT_EQ(v.size(), 64u);
    EXPECT_EQ(forestEntry(c[0], 1), (std::vector<std::string>{"12", "3", "45", "100200", "3000", "国有林 第一", "東京都千代田区"}));
    EXPECT_EQ(forestEntry(c[0], 2), kEmpty7);
    EXPECT_EQ(forestEntry(c[0], 3), (std::vector<std::string>{"1", "0", "2", "7", "10", "口座二", "所在二"}));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(forestEntry(c[1], n), kEmpty7) << n;
    EXPECT_EQ(forestEntry(c[2], 2), kEmpty7);
    EXPECT_EQ(forestEntry(c[2], 3), (std::vector<std::string>{"5", "9", "99", "999999", "9999999999", "", "住所三"}));
    EXPECT_EQ(forestEntry(c[3], 1)[5], "口座二");
    EXPECT_EQ(forestEntry(c[3], 2), kEmpty7);
    EXPECT_EQ(forestEntry(c[3], 3)[6], "住所三");
    EXPECT_EQ(forestEntry(c[3], 4), kEmpty7);
    EXPECT_EQ(forestEntry(c[3], 5), kEmpty7);
    EXPECT_EQ(forestEntry(c[4], 1)[5], "最初");
    EXPECT_EQ(forestEntry(c[4], 2)[5], "千");  // leading zeros read as the number
    EXPECT_TRUE(ui_.boxes().empty());
    expectCleanEnd();
}

TEST_F(Ledger, AnAccountLineBeginningWithMIsNoMeshRecord) {
    layer(gen::MeshLayerKind::Forest);
    gen::MeshFileModel m = forest({{"1000001", "", "", "", ""}});
    add(m, {1000001, 1, 1, 1, 1, 1, "Mountain Office", "M1 Street"});
    ASSERT_TRUE(convert({input("a.txt", m)}));
    const auto c = cells();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(forestEntry(c[0], 1)[5], "Mountain Office");
    EXPECT_EQ(forestEntry(c[0], 1)[6], "M1 Street");
}

TEST_F(Ledger, EachFileJoinsOnlyItsOwnLedger) {
    layer(gen::MeshLayerKind::Forest);
    gen::MeshFileModel a = forest({{"1000001", "", "", "", ""}});
    add(a, {1000001, 1, 1, 1, 1, 1, "一つ目", "a"});
    gen::MeshFileModel b = forest({{"1000001", "1000002", "", "", ""}});
    b.records[0].code = "53390099";
    add(b, {1000002, 2, 2, 2, 2, 2, "二つ目", "b"});
    ASSERT_TRUE(convert({input("a.txt", a), input("b.txt", b)}));
    const auto c = cells();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(forestEntry(c[0], 1)[5], "一つ目");
    EXPECT_EQ(forestEntry(c[1], 1), kEmpty7);
    EXPECT_EQ(forestEntry(c[1], 2)[5], "二つ目");
    expectCleanEnd();
}

TEST_F(Ledger, LakeCodesFromTheSecondPlaceOn) {
    layer(gen::MeshLayerKind::Lake);
    gen::MeshFileOptions o;
    o.kind = gen::MeshLayerKind::Lake;
    o.records = 1;
    gen::MeshFileModel m = gen::makeMeshFileModel(o);
    m.records[0].keys = {"", "10001", "010002", "", "", "", "", "", "", "10001"};
    m.ledgerLines = {gen::lakeLedgerLine({10001, "十和田湖", 400, 327}), gen::lakeLedgerLine({10002, "田沢湖", 249, 423})};
    ASSERT_TRUE(convert({input("a.txt", m)}));
    const std::vector<std::string> h = header();
    EXPECT_EQ(h[2], "DBFITEM_COUNT,45");
    EXPECT_THAT(std::vector<std::string>(h.begin() + 3 + 3 + 2, h.begin() + 3 + 3 + 5),
                ElementsAre("DBFITEM_NAME,湖沼名称,C,32,0", "DBFITEM_NAME,湖沼標高,N,4,0", "DBFITEM_NAME,湖沼水深,N,3,0"));
    EXPECT_EQ(h.back().rfind("DBFITEM,", 0), 0u);
    const auto c = cells();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].size(), 45u);
    EXPECT_EQ(lakeEntry(c[0], 1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(lakeEntry(c[0], 2), (std::vector<std::string>{"十和田湖", "400", "327"}));
    EXPECT_EQ(lakeEntry(c[0], 3), (std::vector<std::string>{"田沢湖", "249", "423"}));
    EXPECT_EQ(lakeEntry(c[0], 10), (std::vector<std::string>{"十和田湖", "400", "327"}));
}

TEST_F(Ledger, AForestRowWithFewerItemsDeclaresOnlyTheBlocksWhoseItemExists) {
    MeshLayerDef& row = layer(gen::MeshLayerKind::Forest);
    row.ItemCount = 15;  // entries 1 and 2 (after items 10 and 14) only
    row.ItemOutput[10] = false;
    ASSERT_TRUE(convert({input("a.txt", forest({{"1000001", "", "", "", ""}}))}));
    EXPECT_EQ(header()[2], "DBFITEM_COUNT," + std::to_string(3 + 14 + 14));
    EXPECT_EQ(cells().at(0).size(), 31u);
}

// A ledger key is a number field: one whose digits are garbled, that holds full-width digits or a
// half-width katakana, or that the record's end cuts after a digit, would leave its entry empty as if the
// record named no row. The job is refused naming file, line and column.
TEST_F(Ledger, AGarbledOrCutKeyRefusesTheJob) {
    struct Case {
        const char* what;
        gen::MeshLayerKind kind;
        std::vector<std::string> keys;
        std::size_t cutAt;  // the record cut to this many bytes; 0: whole
        std::string told;
    } cases[] = {
        {"a letter", gen::MeshLayerKind::Forest, {"1000001", "10A0002", "", "", ""}, 0, "の27桁目からの値「10A0002」が数値ではありません。"},
        {"a blank", gen::MeshLayerKind::Forest, {"1000001", "", "100 003", "", ""}, 0, "の34桁目からの値「100 003」が数値ではありません。"},
        {"a sign", gen::MeshLayerKind::Forest, {"100-001", "", "", "", ""}, 0, "の20桁目からの値「100-001」が数値ではありません。"},
        {"a point", gen::MeshLayerKind::Lake, {"10001", "10.02", "", "", "", "", "", "", "", ""}, 0,
         "の34桁目からの値「10.02」が数値ではありません。"},
        {"cut inside a key", gen::MeshLayerKind::Forest, {"1000001", "1000002", "", "", ""}, 30,
         "のレコードが途中で切れています（長さ30、項目の配置は33桁目まで）。"},
        // Without an ASCII digit such a key named no row before: its entry was left empty in silence.
        {"full-width digits", gen::MeshLayerKind::Forest, {text::toCp932("１２３"), "", "", "", ""}, 0,
         "の20桁目からの値「１２３」が数値ではありません。"},
        {"a half-width katakana", gen::MeshLayerKind::Lake, {"", "1000\xB1", "", "", "", "", "", "", "", ""}, 0,
         "の34桁目からの値「1000ｱ」が数値ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        gen::MeshFileModel m = oneRecord(c.kind);
        m.records[0].keys = c.keys;
        if (c.cutAt > 0) m.records[0].line = gen::formatMeshFile(m)[1].substr(0, c.cutAt);
        expectRefused(input("a.txt", m), "Error: ModMesh (MakeShapeMESHFileData)", std::string("2行目") + c.told);
    }
}

// An empty line among a forest ledger block's three lines reads as an empty account name or address (a
// blank name is sound) and pushes the block's last line out of it: the ledger row would hold another
// row's values. The line left over after the block refuses the job; empty names and addresses stay sound.
// A "DM" line cut at a field's edge would read the numbers it lacks as 0: refused too.
TEST_F(Ledger, AnEmptyLineInsideALedgerBlockOrACutLedgerLineRefusesTheJob) {
    layer(gen::MeshLayerKind::Forest);
    const std::vector<std::string> block = gen::forestLedgerLines({1000001, 1, 1, 1, 1, 1, "口座", "所在"});
    const std::vector<std::string> blankBlock = gen::forestLedgerLines({1000002, 2, 2, 2, 2, 2, "", "所在二"});
    const char* const stray = "行目は台帳レコード（DM）の口座名・所在地に続く行ですが、台帳レコードでもメッシュレコードでもありません";
    struct Case {
        const char* what;
        std::vector<std::string> ledger;
        std::string told;  // from the line number on; empty: converted
    } cases[] = {
        {"after the DM line", {block[0], "", block[1], block[2]}, std::string("6") + stray},
        {"after the account name", {block[0], block[1], "", block[2]}, std::string("6") + stray},
        {"after the second block's name", {block[0], block[1], block[2], blankBlock[0], blankBlock[1], "", blankBlock[2]},
         std::string("9") + stray},
        {"a DM line cut at a field's edge", {block[0].substr(0, 16), block[1], block[2]},
         "3行目のレコードが途中で切れています（長さ16、項目の配置は36桁目まで）。"},
        {"between blocks", {block[0], block[1], block[2], "", blankBlock[0], blankBlock[1], blankBlock[2]}, ""},
        {"an empty name and address", {blankBlock[0], "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        if (!c.told.empty()) ui_.answer(Answer::Ok);
        gen::MeshFileModel m = forest({{"1000001", "1000002", "", "", ""}});
        m.ledgerLines = c.ledger;
        const std::string path = input("a.txt", m);
        EXPECT_EQ(convert({path}), c.told.empty());
        if (c.told.empty()) {
            EXPECT_TRUE(ui_.boxes().empty());
            continue;
        }
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (DmDataMake)");
        EXPECT_THAT(ui_.boxes()[0].text, ::testing::StartsWith("入力ファイル " + path + " の " + c.told));
    }
}

// A ledger line is read against its layout: a full-width digit or a half-width katakana in a number, a
// byte put into a lake's name (shifting its numbers to other numbers), a control byte in it, a kind in
// lower case are refused naming the line and column, never stored as another number.
TEST_F(Ledger, ADamagedLedgerLineRefusesTheJobNamingLineAndColumn) {
    const std::string forestDm = gen::forestLedgerLines({1000001, 12, 3, 45, 100200, 3000, "口座", "所在"})[0];
    const std::string lakeDm = gen::lakeLedgerLine({10001, "十和田湖", 400, 327});
    struct Case {
        const char* what;
        gen::MeshLayerKind kind;
        std::function<void(gen::MeshFileModel&)> damage;
        std::string title;
        std::string told;  // from the line number on
    } cases[] = {
        {"a full-width digit in a forest ledger number", gen::MeshLayerKind::Forest,
         [&](gen::MeshFileModel& m) { m.ledgerLines[0] = forestDm.substr(0, 8) + text::toCp932("０") + forestDm.substr(10); },
         "Error: ModMesh (DmDataMake)", "3行目の4桁目からの値「10000０」が数値ではありません。"},
        {"a half-width katakana in a forest 面積", gen::MeshLayerKind::Forest,
         [&](gen::MeshFileModel& m) { m.ledgerLines[0][32] = '\xB1'; },
         "Error: ModMesh (DmDataMake)", "3行目の27桁目からの値「"},
        {"a byte put into a lake's name", gen::MeshLayerKind::Lake,
         [&](gen::MeshFileModel& m) { m.ledgerLines[0].insert(20, " "); },
         "Error: ModMesh (DmDataMake)", "3行目のレコードが長すぎます（長さ54、レコードは53桁目まで）。"},
        {"a control byte in a lake's name", gen::MeshLayerKind::Lake,
         [&](gen::MeshFileModel& m) { m.ledgerLines[0][22] = '\x7F'; },
         "Error: ModMesh (DmDataMake)", "3行目の23桁目に制御文字があります。"},
        {"a lake ledger line's kind in lower case", gen::MeshLayerKind::Lake,
         [&](gen::MeshFileModel& m) { m.ledgerLines[0][0] = 'd'; m.ledgerLines[0][1] = 'm'; },
         "Error: ModMesh (MakeShapeMESHFileData)", "3行目はこのファイルのレコードではありません（1桁目からの種別「dm」）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        gen::MeshFileModel m = oneRecord(c.kind);
        if (c.kind == gen::MeshLayerKind::Forest) {
            m.records[0].keys = {"1000001", "", "", "", ""};
            m.ledgerLines = gen::forestLedgerLines({1000001, 12, 3, 45, 100200, 3000, "口座", "所在"});
        } else {
            m.records[0].keys = {"", "10001", "", "", "", "", "", "", "", ""};
            m.ledgerLines = {lakeDm};
        }
        c.damage(m);
        expectRefused(input("a.txt", m), c.title, c.told);
    }
}

// The fields of a lake ledger line at their edges: a code of eight digits, a name of double-byte
// characters filling its 32 bytes, a water surface below sea level, the deepest depth three columns hold.
TEST_F(Ledger, LakeLedgerValuesAtTheEdgesOfTheirFieldsAreJoinedExactly) {
    gen::MeshFileModel m = oneRecord(gen::MeshLayerKind::Lake);
    m.records[0].keys = {"999999", "", "", "", "", "", "", "", "", ""};
    m.ledgerLines = {gen::lakeLedgerLine({99999999, "一二三四五六七八九十一二三四五六", 0, 0}),
                     gen::lakeLedgerLine({999999, "一二三四五六七八九十一二三四五六", -4, 999})};
    ASSERT_TRUE(convert({input("a.txt", m)}));
    const auto c = cells();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(lakeEntry(c[0], 1), (std::vector<std::string>{"一二三四五六七八九十一二三四五六", "-4", "999"}));
    EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(Ledger, LoaderFailuresShowTheirBoxAndEndTheRun) {
    layer(gen::MeshLayerKind::Forest);
    struct Case {
        const char* what;
        std::vector<std::string> ledger;
        std::string error;
    } cases[] = {
        {"name longer than 80", gen::forestLedgerLines({1000001, 1, 1, 1, 1, 1, std::string(81, 'x'), "a"}), "3163"},
        {"last DM without its lines", {gen::forestLedgerLines({1000001, 1, 1, 1, 1, 1, "n", ""})[0], "n"}, "62 ファイルの終わりを越えて読み込もうとしました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.clearRecords();
        ui_.answer(Answer::Ok);
        gen::MeshFileModel m = forest({{"1000001", "", "", "", ""}});
        m.ledgerLines = c.ledger;
        EXPECT_FALSE(convert({input("a.txt", m)}));
        ASSERT_EQ(ui_.boxes().size(), 1u);
        EXPECT_EQ(ui_.boxes()[0].title, "Error: ModMesh (DmDataMake)");
        EXPECT_THAT(ui_.boxes()[0].text, ::testing::StartsWith(c.error));
        EXPECT_FALSE(std::filesystem::exists(program_.file("MakeShapeFile.fil_H")));
        EXPECT_TRUE(bar_.isHidden());
        EXPECT_EQ(writerRuns(), 0);
    }
}

}  // namespace
