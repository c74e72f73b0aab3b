#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/text/Cp932.h"
#include "platform/text/LineReader.h"
#include "polygon/core/make/KsPolygonMaker.h"
#include "tests/polygon/support/AreaFixture.h"

using namespace ostrand;
using namespace polygontest;

namespace {

LayerRecord rural_layer() { return *find_layer_record(3); }

std::string open_failure(KsPolygonMaker& maker, const std::string& path) {
    try {
        maker.open(path);
    } catch (const std::string& text) {
        return text;
    } catch (const std::exception& e) {
        return std::string("std: ") + e.what();
    }
    return "";
}

// One area of two links that close a square, its ledger, and a node line.
AreaFileParts two_link_square() {
    AreaFileParts p;
    p.nodes = {velmora::datagen::node_line("533945", 1, 100, 100)};
    p.links = {GenLink{"533945", 1, {{100, 100}, {100, 200}, {200, 200}}},
               GenLink{"533945", 2, {{200, 200}, {200, 100}, {100, 100}}}};
    p.areas = {GenArea{45, 7, {fwd(1), fwd(2)}}};
    p.ledgers = {rural_ledger(7, 1)};
    return p;
}

}  // namespace

TEST(AreaReader, LinksWithContinuationLinesAndBlankPaddedCoordinates) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    GenLink seven{"533945", 3, {}};
    for (int i = 0; i < 7; ++i) seven.xy.push_back({100.0 + i, 300.0 + i});
    p.links.push_back(seven);
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    EXPECT_TRUE(maker.open(write_area_file(dir, "a.txt", p)));
    const Ring& r = maker.links.at(LinkRef{"533945", 3, true});
    ASSERT_EQ(r.points.size(), 7u);
    EXPECT_EQ(r.points[6].x, 106.0 * 2.777777777777778e-05);
    EXPECT_EQ(r.points[6].y, 306.0 * 2.777777777777778e-05);
    EXPECT_EQ(maker.area_links.at(7).size(), 1u);
    EXPECT_EQ(maker.area_serials.at(7), std::vector<int>{45});
    EXPECT_EQ(maker.attr_records.size(), 1u);
    EXPECT_EQ(maker.last_record_count, 1);
    // The same file again adds no ledger record.
    EXPECT_FALSE(maker.open(write_area_file(dir, "a.txt", p)));
}

// (A negative count is a garbled one, refused with the other failures below.)
TEST(AreaReader, CountsOfZeroReadNoContinuationLine) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    p.links.push_back(GenLink{"533945", 3, {}});
    p.areas.push_back(GenArea{46, 8, {}});
    p.ledgers.push_back(rural_ledger(8, 1));
    const std::string text = area_file_text(p);
    ASSERT_NE(text.find("L  533945     3533945     3     3 0               0"), std::string::npos);
    write_file(dir.file("a.txt"), text);
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    maker.open(dir.file("a.txt"));
    EXPECT_TRUE(maker.links.at(LinkRef{"533945", 3, true}).points.empty());
    EXPECT_TRUE(maker.area_links.at(8)[0].empty());
    EXPECT_EQ(maker.attr_records.size(), 2u);
}

TEST(AreaReader, LineEndsOfEveryKind) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        TempFolder dir("reader");
        AreaFileParts p = two_link_square();
        p.line_end = end;
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        EXPECT_TRUE(maker.open(write_area_file(dir, "a.txt", p)));
        EXPECT_EQ(maker.links.size(), 2u);
        EXPECT_EQ(maker.attr_records.size(), 1u);
    }
}

TEST(AreaReader, ReferencesCodesDirectionsAndRepeatedAreas) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    p.areas = {
        GenArea{45, 7, {fwd(1), GenRef{"533945", 5, 1}, back(2)}},
        GenArea{46, 7, {back(1), fwd(2)}},  // the same links in the same order: a repeat
        GenArea{47, 8, {GenRef{"533945", 1, 1}, GenRef{"533945", 2, 1}}},
    };
    p.ledgers = {rural_ledger(7, 1), rural_ledger(8, 1)};
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    maker.open(write_area_file(dir, "a.txt", p));
    ASSERT_EQ(maker.area_links.at(7).size(), 1u);
    const std::vector<LinkRef>& list = maker.area_links.at(7)[0];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].forward);
    EXPECT_EQ(list[1].link_no, 2);
    EXPECT_FALSE(list[1].forward);
    EXPECT_EQ(maker.area_serials.at(7), std::vector<int>{45});
    EXPECT_TRUE(maker.area_links.at(8)[0].empty());
}

// A reference to a link no file of the job holds is told once, naming the line it stands on, whatever
// the reason: a link number changed, or a reference line trimmed before the references it states. A link
// a later file gives is no missing one.
TEST(AreaReader, ReferencesToLinksNoFileHoldsAreToldWithTheirLines) {
    TempFolder dir("reader");
    AreaFileParts changed = two_link_square();
    changed.areas = {GenArea{45, 7, {fwd(1), fwd(9)}}};
    std::string trimmed = area_file_text(two_link_square());
    trimmed.replace(trimmed.find("533945     1 0533945     2 0"), 28, "533945     1 0");
    write_file(dir.file("trimmed.txt"), trimmed);
    AreaFileParts later = two_link_square();
    later.links = {GenLink{"533945", 9, {{200, 200}, {200, 100}, {100, 100}}}};
    later.areas = {};
    later.ledgers = {};
    const auto told = [](const std::string& path, const std::string& mesh, int link) {
        return "入力ファイル " + path + " の 9行目の参照（メッシュコード「" + mesh + "」、リンク番号" + std::to_string(link) + "）";
    };
    const std::string header = "エリアが参照するリンクがファイルにありません（1件）。そのエリアのポリゴンは不完全であるか、作成されていません。";
    {
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        const std::string path = write_area_file(dir, "changed.txt", changed);
        maker.open(path);
        maker.build(nullptr);
        EXPECT_EQ(maker.notices, (std::vector<std::string>{header, told(path, "533945", 9)}));
    }
    {
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        EXPECT_EQ(open_failure(maker, dir.file("trimmed.txt")), "");
        maker.build(nullptr);
        EXPECT_EQ(maker.notices, (std::vector<std::string>{header, told(dir.file("trimmed.txt"), "      ", 0)}));
    }
    {
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        maker.open_files({write_area_file(dir, "changed.txt", changed), write_area_file(dir, "later.txt", later)});
        maker.build(nullptr);
        EXPECT_TRUE(maker.notices.empty());
    }
}

// A ledger record shorter than the file's others yet ending in a blank lost bytes inside: half a name's
// character (東京都 read as other characters, every later item moved) or a code's digit (13108 read as
// 1310 with the next item's first blank). Each is refused naming its line, by the length it lost or the
// character it moved across an item's edge; the same records trimmed of
// their trailing blanks, as an editor leaves them, read as the padded ones.
TEST(AreaReader, LedgerRecordsThatLostBytesInsideAreRefused) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    p.areas.push_back(GenArea{46, 8, {back(2), back(1)}});
    p.ledgers = {rural_ledger(7, 1), rural_ledger(8, 1)};
    // Every ledger line padded to 80 bytes or trimmed, then `change` on the last one (from its "DA").
    const auto opened = [&](int data_id, bool trimmed, const std::function<void(std::string&, std::size_t)>& change) {
        std::string t = area_file_text(with_item_ledgers(p, data_id));
        for (std::size_t at = t.find("DA "); at != std::string::npos; at = t.find("DA ", at + 1)) {
            const std::size_t end = t.find("\r\n", at);
            std::size_t data = end;
            while (t[data - 1] == ' ') --data;
            t.replace(data, end - data, trimmed ? std::string() : std::string(80 - (data - at), ' '));
        }
        change(t, t.rfind("DA "));
        write_file(dir.file("f.txt"), t);
        KsPolygonMaker maker(*find_layer_record(data_id), nullptr, nullptr);
        return open_failure(maker, dir.file("f.txt"));
    };
    const std::string short_text = velmora::text::toCp932(
        "入力ファイル " + dir.file("f.txt") +
        " の 13行目のレコードが短すぎます（長さ79、このファイルのレコードは80桁）。途中の文字が抜けています。");
    const std::string kyo = velmora::text::toCp932("京");
    // Half of 京 lost: the names after it stand one byte early, a character across an item's edge, told as
    // the length lost where the record keeps its padding.
    const auto halfLost = [&](std::string& t, std::size_t at) { t.erase(t.find(kyo, at) + 1, 1); };
    EXPECT_EQ(opened(8, false, halfLost), short_text);
    EXPECT_EQ(opened(8, true, halfLost),
              velmora::text::toCp932("入力ファイル " + dir.file("f.txt") +
                                     " の 13行目の65桁目で2バイト文字が項目の境目をまたいでいます（レコードの桁がずれています）。"));
    EXPECT_EQ(opened(0, false, [&](std::string& t, std::size_t at) { t.erase(at + 19, 1); }), short_text);
    for (const int data_id : {0, 8}) {
        EXPECT_EQ(opened(data_id, false, [](std::string&, std::size_t) {}), "");
        EXPECT_EQ(opened(data_id, true, [](std::string&, std::size_t) {}), "");
    }
}

TEST(AreaReader, LedgerSpreadOverLines) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    p.ledgers = {"DA          7  3" + std::string("1"), "second", "third"};
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    maker.open(write_area_file(dir, "a.txt", p));
    EXPECT_EQ(maker.attr_records.at(7), "DA          7  31secondthird");

    // Line counts 0 and 1 read no continuation line.
    for (const char* count : {"  0", "  1"}) {
        AreaFileParts q = two_link_square();
        q.areas.push_back(GenArea{46, 8, {fwd(1), fwd(2)}});
        q.ledgers = {std::string("DA          7") + count + "1", std::string("DA          8") + count + "1"};
        KsPolygonMaker m(rural_layer(), nullptr, nullptr);
        m.open(write_area_file(dir, "b.txt", q));
        EXPECT_EQ(m.attr_records.size(), 2u) << count;
    }
}

TEST(AreaReader, ZeroCountsReadNothing) {
    TempFolder dir("reader");
    AreaFileParts p;
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    EXPECT_FALSE(maker.open(write_area_file(dir, "empty.txt", p)));
    EXPECT_TRUE(maker.links.empty());
    EXPECT_TRUE(maker.area_links.empty());
}

TEST(AreaReader, LongHeaderAndCountsLinesAreReadWhole) {
    TempFolder dir("reader");
    std::string text = area_file_text(two_link_square());
    const std::size_t first_end = text.find("\r\n");
    text.insert(first_end, std::string(200, ' '));
    const std::size_t second_end = text.find("\r\n", first_end + 2);
    text.insert(second_end, std::string(150, ' '));
    write_file(dir.file("long.txt"), text);
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    EXPECT_TRUE(maker.open(dir.file("long.txt")));
    EXPECT_EQ(maker.attr_records.size(), 1u);
}

TEST(AreaReader, AreasAndLedgersFromDifferentFilesNeverMeet) {
    TempFolder dir("reader");
    AreaFileParts areas_only = two_link_square();
    areas_only.ledgers.clear();
    AreaFileParts ledgers_only = two_link_square();
    ledgers_only.areas.clear();
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    EXPECT_FALSE(maker.open(write_area_file(dir, "a.txt", areas_only)));
    EXPECT_FALSE(maker.open(write_area_file(dir, "b.txt", ledgers_only)));
    EXPECT_TRUE(maker.area_links.empty());
    EXPECT_TRUE(maker.area_serials.empty());  // pruned with the lists
    EXPECT_TRUE(maker.attr_records.empty());
}

namespace {

// The file's lines, each followed by what `pad` gives for it (by line index and line).
std::string padded(const std::string& text, const std::function<std::string(std::size_t, const std::string&)>& pad) {
    std::string out;
    std::size_t index = 0;
    for (std::size_t at = 0; at < text.size(); ++index) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        out += line + pad(index, line) + "\r\n";
        at = end + 2;
    }
    return out;
}

void expect_same_reading(const KsPolygonMaker& a, const KsPolygonMaker& b, const char* what) {
    ASSERT_EQ(a.links.size(), b.links.size()) << what;
    for (auto i = a.links.begin(), j = b.links.begin(); i != a.links.end(); ++i, ++j) {
        EXPECT_EQ(i->first.mesh_code, j->first.mesh_code) << what;
        EXPECT_EQ(i->first.link_no, j->first.link_no) << what;
        EXPECT_EQ(i->second.points, j->second.points) << what << " link " << i->first.link_no;
    }
    ASSERT_EQ(a.area_links.size(), b.area_links.size()) << what;
    for (auto i = a.area_links.begin(), j = b.area_links.begin(); i != a.area_links.end(); ++i, ++j) {
        ASSERT_EQ(i->first, j->first) << what;
        ASSERT_EQ(i->second.size(), j->second.size()) << what;
        for (std::size_t k = 0; k < i->second.size(); ++k) {
            ASSERT_EQ(i->second[k].size(), j->second[k].size()) << what << " area " << i->first;
            for (std::size_t r = 0; r < i->second[k].size(); ++r) {
                EXPECT_EQ(i->second[k][r].mesh_code, j->second[k][r].mesh_code) << what;
                EXPECT_EQ(i->second[k][r].link_no, j->second[k][r].link_no) << what;
                EXPECT_EQ(i->second[k][r].forward, j->second[k][r].forward) << what;
            }
        }
    }
    EXPECT_EQ(a.area_serials, b.area_serials) << what;
    ASSERT_EQ(a.attr_records.size(), b.attr_records.size()) << what;
}

}  // namespace

// Lines with blanks or tabs after their last field (every line, or one full continuation line) read as
// the same links and areas: what pads a continuation line after its entries is no part of the next entry.
// Lines made only of end marks (0x1A) are no lines of the file, wherever they stand.
TEST(AreaReader, PaddingAndLinesOfEndMarksChangeNothing) {
    TempFolder dir("reader");
    AreaFileParts p = two_link_square();
    GenLink twelve{"533945", 3, {}};
    for (int i = 0; i < 12; ++i) twelve.xy.push_back({100.0 + 7 * i, 300.0 - 3 * i});
    p.links.push_back(twelve);
    p.areas.push_back(GenArea{46, 8, {fwd(1), back(2), fwd(3), GenRef{"533945", 4, 1}, back(3), fwd(2), back(1)}});
    p.ledgers.push_back(rural_ledger(8, 2));
    const std::string text = area_file_text(p);
    KsPolygonMaker plain(rural_layer(), nullptr, nullptr);
    plain.open(write_area_file(dir, "plain.txt", p));
    ASSERT_EQ(plain.links.at(LinkRef{"533945", 3, true}).points.size(), 12u);
    ASSERT_EQ(plain.area_links.at(8)[0].size(), 6u);

    // A full vertex line holds 80 bytes, a full reference line 70; neither starts with a record letter.
    const auto full_continuation = [](std::size_t width, std::string pad) {
        return [width, pad, done = false](std::size_t, const std::string& line) mutable {
            const bool first = !done && line.size() == width && !std::isalpha(static_cast<unsigned char>(line[0]));
            done = done || first;
            return first ? pad : std::string();
        };
    };
    const auto every_line = [](std::string pad) { return [pad](std::size_t, const std::string&) { return pad; }; };
    const struct {
        const char* what;
        std::function<std::string(std::size_t, const std::string&)> pad;
    } variants[] = {
        {"20 blanks on every line", every_line(std::string(20, ' '))},
        {"a tab on every line", every_line("\t")},
        {"tabs and blanks on every line", every_line(" \t  \t")},
        {"one blank after a full vertex line", full_continuation(80, " ")},
        {"one blank after a full reference line", full_continuation(70, " ")},
        {"a tab after a full vertex line", full_continuation(80, "\t")},
        {"a tab after a full reference line", full_continuation(70, "\t")},
        {"a line of end marks after every line", every_line("\r\n\x1A\x1A")},
        {"a line of one end mark after the counts", [](std::size_t i, const std::string&) {
             return i == 1 ? std::string("\r\n\x1A") : std::string();
         }},
    };
    for (const auto& v : variants) {
        const std::string changed = padded(text, v.pad);
        ASSERT_NE(changed, text) << v.what;
        write_file(dir.file("padded.txt"), changed);
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        EXPECT_TRUE(maker.open(dir.file("padded.txt"))) << v.what;
        expect_same_reading(plain, maker, v.what);
    }
}

// A resort ledger record goes on in a second line whose fields (地区名 at 77, 面積 at 127 of the joined
// text) start at that line's own column 1, whatever pads or shortens the first line (76 bytes by layout).
TEST(AreaReader, ResortLedgerSecondLineStartsAtItsOwnFirstColumn) {
    TempFolder dir("reader");
    const std::string concept_name = "ABC" + std::string(47, ' ');
    // Kind, attribute number 701, 2 lines, prefecture 13, designated 2000-01-01, 構想名.
    const std::string first = "DA        701  2" + std::string("1320000101") + concept_name;
    ASSERT_EQ(first.size(), 76u);
    const std::string district = velmora::text::toCp932("第一地区");
    const std::string second = district + std::string(50 - district.size(), ' ') + "  12";
    const std::string trimmed = first.substr(0, first.find_last_not_of(' ') + 1);
    const struct {
        const char* what;
        std::string first;
    } cases[] = {
        {"76 bytes", first},
        {"padded to 80 bytes", first + "    "},
        {"padded with a tab", first + "\t"},
        {"trimmed after its last text", trimmed},
        {"trimmed with a tab after it", trimmed + "\t"},
    };
    for (const auto& c : cases) {
        AreaFileParts p = two_link_square();
        p.code = "A07-07A";
        p.areas = {GenArea{45, 701, {fwd(1), fwd(2)}}};
        p.ledgers = {c.first, second};
        KsPolygonMaker maker(*find_layer_record(7), nullptr, nullptr);
        maker.open(write_area_file(dir, "resort.txt", p));
        const std::string& record = maker.attr_records.at(701);
        EXPECT_EQ(record.substr(76), second) << c.what;
        EXPECT_EQ(record.substr(0, 29), first.substr(0, 29)) << c.what;
    }
    // Other items join their lines as they stand.
    AreaFileParts p = two_link_square();
    p.ledgers = {"DA          7  2" + std::string("1") + "\t", "second"};
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    maker.open(write_area_file(dir, "rural.txt", p));
    EXPECT_EQ(maker.attr_records.at(7), "DA          7  21\tsecond");
}

// A resort ledger's number items are read on the line they stand on, against that line's layout: 面積
// at column 51 of the second line of a record of two, at column 127 of a record of one line. Garbled, a
// double-byte character or cut after a digit there fails the file naming that line and column; sound,
// the record is read.
TEST(AreaReader, ResortLedgerNumbersAreReadOnTheirOwnLine) {
    TempFolder dir("reader");
    const std::string concept_name = "ABC" + std::string(47, ' ');
    const std::string first = "DA        701  2" + std::string("1320000101") + concept_name;
    const std::string one_line = "DA        701  1" + std::string("1320000101") + concept_name;
    const std::string district = "XYZ" + std::string(47, ' ');
    const std::string path = dir.file("resort.txt");
    const auto place = [&](int line) { return "入力ファイル " + path + " の " + std::to_string(line) + "行目の"; };
    const struct {
        const char* what;
        std::vector<std::string> ledger;
        int column;           // 0: the record is read
        const char* failure;  // after the line and column
    } cases[] = {
        {"two lines", {first, district + "  12"}, 0, ""},
        {"two lines, the second trimmed", {first, "XYZ"}, 0, ""},
        {"one line", {one_line + district + "  12"}, 0, ""},
        {"a letter in the area", {first, district + "  1A"}, 51, "桁目からの値「1A」が数値ではありません。"},
        {"full-width digits in the area", {first, district + "\x82\x50\x82\x51"}, 51, "桁目からの値「１２」が数値ではありません。"},
        {"the area cut after a digit", {first, district + "  1"}, -1, "レコードが途中で切れています（長さ53、項目の配置は54桁目まで）。"},
        {"one line, a letter in the area", {one_line + district + "  1A"}, 127, "桁目からの値「1A」が数値ではありません。"},
    };
    for (const auto& c : cases) {
        AreaFileParts p = two_link_square();
        p.code = "A07-07A";
        p.areas = {GenArea{45, 701, {fwd(1), fwd(2)}}};
        p.ledgers = c.ledger;
        const std::string text = area_file_text(p);
        write_file(path, text);
        // The number of the ledger's last line.
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(text.rfind("\r\n")), '\n')) + 1;
        KsPolygonMaker maker(*find_layer_record(7), nullptr, nullptr);
        const std::string failure = velmora::text::fromCp932(open_failure(maker, path));
        if (c.column == 0) {
            EXPECT_EQ(failure, "") << c.what;
            EXPECT_EQ(maker.attr_records.count(701), 1u) << c.what;
            continue;
        }
        const std::string at = c.column > 0 ? place(line) + std::to_string(c.column) : place(line);
        EXPECT_EQ(failure, at + c.failure) << c.what;
    }
}

namespace {

struct FailureCase {
    const char* what;
    std::string text;
    std::string failure;
};

// Files that fail to read, each with the failure text the maker throws; read from dir/f.txt.
std::vector<FailureCase> failure_cases(const TempFolder& dir) {
    const std::string good = area_file_text(two_link_square());
    auto replaced_in = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    auto replaced = [&](const std::string& from, const std::string& to) { return replaced_in(good, from, to); };
    // The first link's first X (line 5, columns 1-8) as given.
    auto garbled_first_x = [&](const std::string& x) {
        return replaced("     100     100     100     200", x + "     100     100     200");
    };
    const std::string dropped_last_line = good.substr(0, good.rfind("DA "));
    // A line cut before a field it needs fails the file, naming it and the line (in CP932, as every
    // failure text of the makers).
    auto cut_short = [&](int line, int length, int layout_end) {
        return velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の " + std::to_string(line) +
                                      "行目のレコードが途中で切れています（長さ" + std::to_string(length) +
                                      "、項目の配置は" + std::to_string(layout_end) + "桁目まで）。");
    };
    // A field that holds no number fails the file, naming the line it stands on and its first column.
    auto not_a_number = [&](const std::string& path, int line, int column, const std::string& value) {
        return velmora::text::toCp932("入力ファイル " + path + " の " + std::to_string(line) + "行目の" +
                                      std::to_string(column) + "桁目からの値「" + value + "」が数値ではありません。");
    };
    // A line that is no record of its place, and a line longer than its reader takes.
    auto not_a_record = [&](int line, const std::string& kind) {
        return velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の " + std::to_string(line) +
                                      "行目はこのファイルのレコードではありません（1桁目からの種別「" + kind + "」）。");
    };
    auto line_too_long = [&](int line) {
        return velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の " + std::to_string(line) +
                                      "行目が長すぎます（1024バイトを超えています）。");
    };
    auto too_long = [&](int line, std::size_t length, int limit) {
        return velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の " + std::to_string(line) +
                                      "行目のレコードが長すぎます（長さ" + std::to_string(length) + "、レコードは" +
                                      std::to_string(limit) + "桁目まで）。");
    };
    auto nul = [&](int line, int column) {
        return velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の " + std::to_string(line) + "行目の" +
                                      std::to_string(column) + "桁目にNUL文字があります。");
    };
    AreaFileParts seven = two_link_square();
    seven.links.push_back(GenLink{"533945", 3, {}});
    for (int i = 0; i < 7; ++i) seven.links.back().xy.push_back({100.0 + i, 300.0 + i});
    const std::string seven_good = area_file_text(seven);
    std::string seven_text = seven_good;
    seven_text.replace(seven_text.find("     106     306"), 16, "     1O6     306");
    // The ledger, the file's last line, padded with blanks to n bytes.
    auto ledger_line_of = [&](std::size_t n) {
        const std::size_t begin = good.rfind("DA ");
        const std::size_t length = good.size() - 2 - begin;
        return good.substr(0, good.size() - 2) + std::string(n - length, ' ') + "\r\n";
    };
    return {
        {"link kind", replaced("L  533945", "X  533945"), not_a_record(4, "X  ")},
        {"area kind", replaced("A  000000", "B  000000"), not_a_record(8, "B  ")},
        {"ledger kind", replaced("DA ", "DX "), not_a_record(10, "DX ")},
        // Fewer lines than the counts line states: a cut file. One that lost an area's ledger record is
        // refused: what was left would be built as other polygons.
        {"ledger missing", dropped_last_line,
         velmora::text::toCp932("入力ファイル " + dir.file("f.txt") +
                                " のエリア（属性番号7）のエリア台帳のレコードがありません。2行目に記載の行数より行が少なく、"
                                "行が欠けているため変換できません。")},
        // An eleventh digit runs into the field after the attribute number: no number of its layout.
        {"ledger attribute number of eleven digits", replaced("DA          7  1", "DA 12345678901 1"),
         not_a_number(dir.file("f.txt"), 10, 14, "1 1")},
        {"area attribute number of eleven digits", replaced("         7     2\r\n", "12345678901    2\r\n"),
         not_a_number(dir.file("f.txt"), 8, 46, "1    2")},
        {"garbled area attribute number", replaced("         7     2\r\n", "        7O     2\r\n"),
         not_a_number(dir.file("f.txt"), 8, 36, "7O")},
        {"link line over 127 bytes", replaced("L  533945", "L  533945" + std::string(130, ' ')),
         too_long(4, 181, 127)},
        // Lines read whole stop at 1024 bytes: no area file has longer ones.
        {"ledger line of 1024 bytes", ledger_line_of(1024), ""},
        {"ledger line of 1025 bytes", ledger_line_of(1025), line_too_long(10)},
        {"node line over the bound", replaced("N  533945", "N  533945" + std::string(2000, ' ')),
         line_too_long(3)},
        {"file without line ends", std::string(3000000, 'H'), line_too_long(1)},
        // A line that ends before a column its record needs (a vertex or reference line cut short, a
        // record line without its count, a counts line without the ledger count).
        {"vertex line shorter than its points",
         replaced("     100     100     100     200     200     200", "     100     100"), cut_short(5, 16, 24)},
        // A line that ends inside a number begun: not read as the digits before the end ("46575" of a cut
        // "4657533"), nor, where a line of several follows, with the next line's bytes run on into it.
        {"vertex line cut inside a coordinate", replaced("     100     100     100     200     200     200", "     100     100     100     2"),
         cut_short(5, 30, 32)},
        {"vertex line cut inside a coordinate, a line after it",
         replaced_in(seven_good, "     100     300     101     301     102     302     103     303     104     304\r\n",
                     "     100     300     1\r\n"),
         cut_short(9, 22, 24)},
        {"an empty line among vertex lines", replaced_in(seven_good, "     105     305", "\r\n     105     305"),
         cut_short(10, 0, 8)},
        {"reference line cut inside a link number", replaced("533945     1 0533945     2 0", "533945     1 0533945   "),
         cut_short(9, 23, 26)},
        {"link line without its vertex count",
         replaced("L  533945     1533945     1     1 0          ", "L  533945     1533945     1"), cut_short(4, 33, 51)},
        {"ledger line without its line count", replaced("DA          7", "DA   7"), cut_short(10, 10, 13)},
        // A garbled byte in a number (a letter O for a zero, "4A55167"): not read as the digits before it.
        {"garbled vertex", replaced("     100     100     100     200", "     1A0     100     100     200"),
         not_a_number(dir.file("f.txt"), 5, 1, "1A0")},
        {"garbled vertex on a second vertex line", seven_text, not_a_number(dir.file("f.txt"), 10, 17, "1O6")},
        {"sign without digits", replaced("     100     100     100     200", "     100       -     100     200"),
         not_a_number(dir.file("f.txt"), 5, 9, "-")},
        // Digits garbled into what reads as another number: a point, a sign, a blank among them.
        {"vertex with two decimal points", garbled_first_x("    1.0."), not_a_number(dir.file("f.txt"), 5, 1, "1.0.")},
        {"vertex led by a plus", garbled_first_x("    +100"), not_a_number(dir.file("f.txt"), 5, 1, "+100")},
        {"vertex led by a minus", garbled_first_x("    -100"), not_a_number(dir.file("f.txt"), 5, 1, "-100")},
        {"vertex with a blank among its digits", garbled_first_x("     1 0"), not_a_number(dir.file("f.txt"), 5, 1, "1 0")},
        {"vertex of blanks", garbled_first_x("        "), not_a_number(dir.file("f.txt"), 5, 1, "")},
        {"vertex count led by a minus", replaced("L  533945     1533945     1     1 0               3", "L  533945     1533945     1     1 0              -3"),
         not_a_number(dir.file("f.txt"), 4, 46, "-3")},
        {"vertex count blank", replaced("L  533945     1533945     1     1 0               3", "L  533945     1533945     1     1 0                "),
         not_a_number(dir.file("f.txt"), 4, 46, "")},
        {"reference count with a point", replaced("         7     2\r\n", "         7    2.\r\n"),
         not_a_number(dir.file("f.txt"), 8, 46, "2.")},
        {"reference mesh code garbled", replaced("533945     1 0533945     2 0", "533945     1 05339A5     2 0"),
         not_a_number(dir.file("f.txt"), 9, 15, "5339A5")},
        {"NUL in a vertex", replaced("     100     100     100     200", std::string("     1") + '\0' + "0     100     100     200"),
         nul(5, 7)},
        {"NUL in a ledger text", replaced("DA          7", std::string("DA          7") + '\0'), nul(10, 14)},
        {"garbled link number of a reference", replaced("533945     1 0533945     2 0", "533945     1 0533945    2O 0"),
         not_a_number(dir.file("f.txt"), 9, 21, "2O")},
        {"garbled code of a reference", replaced("533945     1 0533945     2 0", "533945     1 O533945     2 0"),
         not_a_number(dir.file("f.txt"), 9, 13, "O")},
        {"garbled attribute number of a ledger", replaced("DA          7", "DA         x7"),
         not_a_number(dir.file("f.txt"), 10, 4, "x7")},
        {"garbled byte of no text", replaced("DA          7", "DA         \xFF" "7"),
         not_a_number(dir.file("f.txt"), 10, 4, "?7")},
        // The counts line read against its layout: each count the library reads a figure that is there.
        {"ledger count a full-width digit", replaced("       0       0       1\r\n", "       0       0      \x82\x50\r\n"),
         not_a_number(dir.file("f.txt"), 2, 49, "１")},
        {"ledger count led by a plus", replaced("       0       0       1\r\n", "       0       0      +1\r\n"),
         not_a_number(dir.file("f.txt"), 2, 49, "+1")},
        {"ledger count cut by the line's end", replaced("       0       0       1\r\n", "       0       0   1\r\n"),
         cut_short(2, 52, 56)},
        {"ledger count blank", replaced("       0       0       1\r\n", "       0       0        \r\n"),
         not_a_number(dir.file("f.txt"), 2, 49, "")},
        {"a byte after the counts", replaced("       0       0       1\r\n", "       0       0       1 9\r\n"),
         velmora::text::toCp932("入力ファイル " + dir.file("f.txt") + " の 2行目のレコードが長すぎます（長さ58、レコードは56桁目まで）。")},
        // A half-width katakana character put before a ledger number: no mark that stands for none.
        {"ledger number a half-width katakana", replaced("DA          7  1", "DA          7  1\xB1"),
         not_a_number(dir.file("f.txt"), 10, 17, "ｱ")},
        {"file cut after its first link", good.substr(0, good.find("\r\nL", good.find("\r\nL") + 1) + 2), ""},
        // More lines than stated, or a line no record of its place.
        {"ledger count one short", replaced("       0       0       1\r\n", "       0       0       0\r\n"),
         velmora::text::toCp932("入力ファイル " + dir.file("f.txt") +
                                " の 10行目のレコードは2行目に記載のエリア台帳の行数（0）を超えています。")},
        {"a vertex after the link's count", replaced("     100     100     100     200     200     200",
                                                     "     100     100     100     200     200     200     300     300"),
         too_long(5, 64, 48)},
        {"link kind in lower case", replaced("L  533945", "l  533945"), not_a_record(4, "l  ")},
        {"a line after the ledger", good + "X\r\n", not_a_record(11, "X")},
    };
}

}  // namespace

TEST(AreaReader, FailureTexts) {
    TempFolder dir("reader");
    for (const FailureCase& c : failure_cases(dir)) {
        write_file(dir.file("f.txt"), c.text);
        KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
        EXPECT_EQ(open_failure(maker, dir.file("f.txt")), c.failure) << c.what;
    }
    KsPolygonMaker maker(rural_layer(), nullptr, nullptr);
    for (const std::string& path : {dir.file("missing.txt"), dir.path().string()})
        EXPECT_EQ(open_failure(maker, path), velmora::text::toCp932("入力ファイル " + path + " を開けません。"));
}

namespace {

// What opening a job's files leaves: the maps, the failure text and where the reading stopped.
struct JobReading {
    std::unique_ptr<KsPolygonMaker> maker = std::make_unique<KsPolygonMaker>(rural_layer(), nullptr, nullptr);
    std::string failure;
    std::optional<velmora::text::ReadPosition> at;
};

JobReading read_job(const std::vector<std::string>& paths, bool together) {
    JobReading r;
    velmora::text::forgetReadPosition();
    try {
        if (together) {
            r.maker->open_files(paths);
        } else {
            for (const std::string& path : paths) r.maker->open(path);
        }
    } catch (const std::string& text) {
        r.failure = text;
    }
    r.at = velmora::text::lastReadPosition();
    return r;
}

void expect_same_job(const std::vector<std::string>& paths, const std::string& what) {
    const JobReading one_by_one = read_job(paths, false);
    const JobReading together = read_job(paths, true);
    EXPECT_EQ(together.failure, one_by_one.failure) << what;
    ASSERT_EQ(together.at.has_value(), one_by_one.at.has_value()) << what;
    if (one_by_one.at) {
        EXPECT_EQ(together.at->path, one_by_one.at->path) << what;
        EXPECT_EQ(together.at->line, one_by_one.at->line) << what;
    }
    expect_same_reading(*one_by_one.maker, *together.maker, what.c_str());
    EXPECT_EQ(together.maker->last_record_count, one_by_one.maker->last_record_count) << what;
}

}  // namespace

// A job's files opened together (later files' links read ahead on other threads) read as they do one by
// one: a later file's link replaces an earlier one of the same key, and a file that fails anywhere fails
// the job with the same text at the same line.
TEST(AreaReader, FilesOpenedTogetherReadAsOneByOne) {
    TempFolder dir("reader");
    std::vector<std::string> sound;
    for (int f = 0; f < 12; ++f) {
        AreaFileParts p = two_link_square();
        // Each file moves link 2 and adds links of its own, some with continuation lines.
        p.links[1].xy[1] = {200.0 + f, 100.0 - f};
        for (int k = 0; k < f % 4; ++k) {
            GenLink l{"533945", 10 + f * 10 + k, {}};
            for (int i = 0; i < 3 + 4 * k; ++i) l.xy.push_back({100.0 + i + f, 300.0 - i});
            p.links.push_back(l);
        }
        p.ledgers = {rural_ledger(7 + f % 3, 1)};
        sound.push_back(write_area_file(dir, "s" + std::to_string(f) + ".txt", p));
    }
    expect_same_job(sound, "sound files");
    EXPECT_EQ(read_job(sound, true).maker->links.at(LinkRef{"533945", 2, true}).points[1].x,
              211.0 * 2.777777777777778e-05);
    expect_same_job({sound[0]}, "one file");
    expect_same_job({}, "no file");

    std::vector<FailureCase> cases = failure_cases(dir);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string bad = dir.file("bad" + std::to_string(i) + ".txt");
        write_file(bad, cases[i].text);
        for (const std::size_t place : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            std::vector<std::string> paths(sound.begin(), sound.begin() + 6);
            paths.insert(paths.begin() + static_cast<std::ptrdiff_t>(place), bad);
            expect_same_job(paths, std::string(cases[i].what) + " at file " + std::to_string(place));
        }
    }
    expect_same_job({sound[0], sound[1], dir.file("missing.txt"), sound[2]}, "missing file");
    expect_same_job({sound[0], dir.path().string(), sound[2]}, "folder");
}

TEST(MeshSelection, RectanglesOfValidCodesOnly) {
    KsPolygonMaker maker(rural_layer(), "533945, 533945 ,533946,533988,53394,5339450,2939 45,", nullptr);
    ASSERT_EQ(maker.mesh_codes, (std::vector<std::string>{"533945", "533946"}));
    const Ring& r = maker.mesh_rects[0];
    ASSERT_EQ(r.points.size(), 4u);
    const double lat0 = 53.0 * 2.0 / 3.0;
    EXPECT_EQ(r.points[0].x, 5 * 0.125 + 139.0);
    EXPECT_EQ(r.points[0].y, 4 * (1.0 / 12.0) + lat0);
    EXPECT_EQ(r.points[2].x, 6 * 0.125 + 139.0);
    EXPECT_EQ(r.points[2].y, 5 * (1.0 / 12.0) + lat0);
    EXPECT_TRUE(r.box_valid);
    KsPolygonMaker none(rural_layer(), "", nullptr);
    EXPECT_TRUE(none.mesh_rects.empty());
    KsPolygonMaker edges(rural_layer(), "302200,685477,295000,692200", nullptr);
    EXPECT_EQ(edges.mesh_codes, (std::vector<std::string>{"302200", "685477"}));
}

TEST(MeshSelection, KeepsAreasTouchingASelectedMeshAndRuralOutlinesAroundIt) {
    TempFolder dir("reader");
    // Mesh 533945 spans x 139.625-139.75, y 35.6667-35.75 degrees.
    const double mx = 139.625 * 36000, my = (35.0 + 2.0 / 3.0) * 36000;
    AreaFileParts p;
    p.links = {square_link("533945", 1, mx + 100, my + 100, 100),          // inside the mesh
               square_link("533945", 2, mx - 10000, my - 10000, 200),      // far away
               square_link("533945", 3, mx - 100, my - 100, 30000)};       // around the mesh
    p.areas = {GenArea{1, 1, {fwd(1)}}, GenArea{2, 2, {fwd(2)}}, GenArea{3, 3, {fwd(3)}}};
    p.ledgers = {rural_ledger(1, 1), rural_ledger(2, 1), rural_ledger(3, 1)};
    const std::string path = write_area_file(dir, "m.txt", p);

    KsPolygonMaker rural(rural_layer(), "533945", nullptr);
    rural.open(path);
    EXPECT_EQ(rural.selected_attrs, (std::set<AttrNo>{1, 3}));
    EXPECT_EQ(rural.attr_records.size(), 2u);
    EXPECT_EQ(rural.area_serials.size(), 2u);

    KsPolygonMaker parks(*find_layer_record(2), "533945", nullptr);
    parks.open(write_area_file(dir, "parks.txt", with_item_ledgers(p, 2)));
    EXPECT_EQ(parks.selected_attrs, (std::set<AttrNo>{1}));
    EXPECT_EQ(parks.attr_records.size(), 1u);
}

TEST(MeshSelection, SavedRectanglesAndTheirTable) {
    TempFolder dir("reader");
    KsPolygonMaker maker(rural_layer(), "533946,533945", nullptr);
    maker.save_mesh(dir.file("mesh.shp"));
    const std::string shp = read_file(dir.file("mesh.shp"));
    ASSERT_EQ(shp.size(), 100u + 2 * (8 + 128));  // two closed five-point rings
    const std::string dbf = read_file(dir.file("mesh.dbf"));
    ASSERT_EQ(dbf.size(), 65u + 2 * 13 + 1);
    EXPECT_EQ(dbf.substr(32, 4), std::string("MESH"));
    EXPECT_EQ(dbf[43], 'C');
    EXPECT_EQ(dbf.substr(65, 13), "       533945");
    EXPECT_EQ(dbf.substr(78, 13), "       533946");
    KsPolygonMaker none(rural_layer(), nullptr, nullptr);
    none.save_mesh(dir.file("none.shp"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.shp")));
}
