// The counts an area file states and the ids of its records, through the polygon job as the convert button
// runs it. A section that holds more lines than the counts line states is refused naming the record that
// goes beyond (dropping the records after the count in silence, a ledger count one short would lose a
// polygon under "4 中 4 件作成"); one that holds fewer converts what it holds and says so before the
// question; an id given twice with other content is refused naming both lines; a record repeated byte for
// byte converts once and is told. A line that is no record of its place is refused naming it.
#include <gmock/gmock.h>

#include <cctype>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/CommandOutput.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

using Lines = std::vector<std::string>;

// Where the first and last record of a kind begin (0-based).
std::size_t firstOf(const Lines& lines, const std::string& kind) {
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (lines[i].rfind(kind, 0) == 0) return i;
    return lines.size();
}
std::size_t lastOf(const Lines& lines, const std::string& kind) {
    std::size_t last = lines.size();
    for (std::size_t i = 2; i < lines.size(); ++i)
        if (lines[i].rfind(kind, 0) == 0) last = i;
    return last;
}
// The count of the counts line at 0-based column `pos` moved by `by`.
void moveCount(Lines& lines, std::size_t pos, long by) {
    const long count = std::stol(lines[1].substr(pos, 8)) + by;
    std::string field = std::to_string(count);
    lines[1].replace(pos, 8, std::string(8 - field.size(), ' ') + field);
}
void insertAt(Lines& lines, std::size_t at, const Lines& record) { lines.insert(lines.begin() + static_cast<long>(at), record.begin(), record.end()); }

constexpr std::size_t kNodes = 8, kLinks = 16, kAreas = 24, kLedgers = 48;



class AreaCountsJobRun : public JobRunFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    AreaCountsJobRun() {
        fs::copy_file(std::string(VELMORA_PROGRAM_DIR) + "/libOstrand.so", program_.file("libOstrand.so"),
                      fs::copy_options::overwrite_existing);
    }
    // Over an earlier job's output the user agrees to replace it.
    JobRun convert() const {
        const bool earlier = fs::exists(program_.file("out/result.shp"));
        fs::create_directories(program_.file("out"));
        return jobrun(std::string("--kind area --row 0 --polygons yes --attached none") + (earlier ? " --answer yes" : "") +
                      " --answer no --out '" + program_.file("out/result") + "' '" + input_ + "'");
    }
    std::string input_ = program_.file("in/input.txt");
};

TEST_P(AreaCountsJobRun, MoreThanStatedOrAnIdTwiceIsRefusedFewerOrARepeatIsTold) {
    writeAreaInput(program_, input_, 0, 7, "面");
    const JobRun plain = convert();
    ASSERT_THAT(plain.output, ::testing::EndsWith("result: success\n")) << plain.output;
    ASSERT_THAT(plain.output, HasSubstr("全ポリゴンデータ = 4　中　ポリゴンデータ = 4 件作成されました。"));
    ASSERT_THAT(plain.output, ::testing::Not(HasSubstr("box: ﾒｯｾｰｼﾞ | 入力ファイル")));
    const std::map<std::string, std::string> undamaged = filesIn(program_.file("out"));
    const std::string undamagedFeatures = ogrinfoReport(program_.file("out/result.shp"), "");

    const DamageExpected e = damageLines(input_, GetParam());
    const JobRun run = convert();
    if (e.refusal.empty()) {
        ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
        EXPECT_THAT(run.output, HasSubstr("全ポリゴンデータ = 4　中　ポリゴンデータ = 4 件作成されました。"));
        EXPECT_EQ(ogrinfoReport(program_.file("out/result.shp"), ""), undamagedFeatures);
        if (e.told.empty()) {
            EXPECT_THAT(run.output, ::testing::Not(HasSubstr("box: ﾒｯｾｰｼﾞ | 入力ファイル"))) << run.output;
        } else {
            expectToldBefore(run.output, e.told, "全ポリゴンデータ");
        }
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_THAT(run.output, HasSubstr(e.refusal)) << run.output;
    EXPECT_EQ(filesIn(program_.file("out")), undamaged);
}

const std::string kCut = "ファイルが途中で切れている可能性があります。";

const DamageCase kCases[] = {
    {"LedgerCountOneSmaller",
     [](Lines& l, const std::string& in) {
         moveCount(l, kLedgers, -1);
         return DamageExpected{in + " の " + lineNo(lastOf(l, "DA")) + "のレコードは2行目に記載のエリア台帳の行数（3）を超えています。", ""};
     }},
    {"LedgerCountOneLarger",
     [](Lines& l, const std::string& in) {
         moveCount(l, kLedgers, 1);
         return DamageExpected{"", "入力ファイル " + in + " のエリア台帳の行数（4）が2行目に記載の行数（5）より少なくなっています。" + kCut};
     }},
    // Read by the count alone, the copy pushed the last ledger record, and its polygon, out.
    {"LedgerLineTwice",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "DA");
         insertAt(l, first + 1, {l[first]});
         return DamageExpected{"", "入力ファイル " + in + " の " + lineNo(first + 1) + "のレコードは" + lineNo(first) +
                                 "と同じ内容の繰り返しのため、一度だけ変換しました。"};
     }},
    {"LedgerIdTwiceWithOtherValues",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "DA");
         std::string other = l[first];
         other.replace(16, 5, other.substr(16, 5) == "34203" ? "34204" : "34203");
         insertAt(l, lastOf(l, "DA") + 1, {other});
         moveCount(l, kLedgers, 1);
         return DamageExpected{in + " の " + lineNo(lastOf(l, "DA")) + "のレコードは" + lineNo(first) + "と同じ属性番号（" +
                             std::to_string(std::stol(other.substr(3, 10))) + "）で内容が異なります。",
                         ""};
     }},
    {"LinkRepeated",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "L");
         const Lines link = recordAt(l, first);
         insertAt(l, first + link.size(), link);
         return DamageExpected{"", "入力ファイル " + in + " の " + lineNo(first + link.size()) + "のレコードは" + lineNo(first) +
                                 "と同じ内容の繰り返しのため、一度だけ変換しました。"};
     }},
    {"LinkIdTwiceWithOtherVertices",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "L");
         Lines link = recordAt(l, first);
         link[1][7] = link[1][7] == '1' ? '2' : '1';
         insertAt(l, first + link.size(), link);
         moveCount(l, kLinks, static_cast<long>(link.size()));
         return DamageExpected{in + " の " + lineNo(first + link.size()) + "のレコードは" + lineNo(first) + "と同じリンク（" +
                             link[0].substr(3, 6) + " " + std::to_string(std::stol(link[0].substr(27, 6))) + "）で内容が異なります。",
                         ""};
     }},
    {"LinkCountOneLarger",
     [](Lines& l, const std::string& in) {
         moveCount(l, kLinks, 1);
         const std::string stated = std::to_string(std::stol(l[1].substr(kLinks, 8)));
         return DamageExpected{"", "入力ファイル " + in + " のリンクの行数（" + std::to_string(std::stol(stated) - 1) +
                                 "）が2行目に記載の行数（" + stated + "）より少なくなっています。" + kCut};
     }},
    {"AreaCountOneSmaller",
     [](Lines& l, const std::string& in) {
         moveCount(l, kAreas, -1);
         return DamageExpected{in + " の " + lineNo(lastOf(l, "A")) + "のレコードは2行目に記載のエリアの行数（" +
                             std::to_string(std::stol(l[1].substr(kAreas, 8))) + "）を超えています。",
                         ""};
     }},
    {"AreaRepeated",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "A");
         const Lines area = recordAt(l, first);
         insertAt(l, first + area.size(), area);
         return DamageExpected{"", "入力ファイル " + in + " の " + lineNo(first + area.size()) + "のレコードは" + lineNo(first) +
                                 "と同じ内容の繰り返しのため、一度だけ変換しました。"};
     }},
    {"AreaSerialTwiceWithOtherReferences",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "A"), second = first + recordAt(l, first).size();
         Lines other = recordAt(l, second);
         other[0].replace(3, 6, l[first].substr(3, 6));
         other[0].replace(25, 8, l[first].substr(25, 8));
         l.erase(l.begin() + static_cast<long>(second), l.begin() + static_cast<long>(second + other.size()));
         insertAt(l, second, other);
         return DamageExpected{in + " の " + lineNo(second) + "のレコードは" + lineNo(first) + "と同じエリア（" +
                             l[first].substr(3, 6) + " " + std::to_string(std::stol(l[first].substr(25, 8))) +
                             "）で内容が異なります。",
                         ""};
     }},
    {"NodeCountOneSmaller",
     [](Lines& l, const std::string& in) {
         moveCount(l, kNodes, -1);
         return DamageExpected{in + " の " + lineNo(lastOf(l, "N")) + "のレコードは2行目に記載のノードの行数（" +
                             std::to_string(std::stol(l[1].substr(kNodes, 8))) + "）を超えています。",
                         ""};
     }},
    {"AreaKindInLowerCase",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "A");
         l[first][0] = 'a';
         return DamageExpected{in + " の " + lineNo(first) + "はこのファイルのレコードではありません", ""};
     }},
    {"ALineAfterTheLedgers",
     [](Lines& l, const std::string& in) {
         l.push_back("X  end");
         return DamageExpected{in + " の " + lineNo(l.size() - 1) + "はこのファイルのレコードではありません", ""};
     }},
};

INSTANTIATE_TEST_SUITE_P(AreaFiles, AreaCountsJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

// A record line taken out of a file whose counts line states its lines: the file tells it is short, and an
// area left without its ledger record (or a record without its area) was lost with it. Built from what
// the file still held, the areas beside the lost one came out as other polygons (one that held it as a
// hole, whole): the job is refused naming the file and the attribute number.
const DamageCase kLostLines[] = {
    {"LedgerLineTakenOut",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "DA");
         const long attrNo = std::stol(l[first].substr(3, 10));
         l.erase(l.begin() + static_cast<long>(first));
         return DamageExpected{"入力ファイル " + in + " のエリア（属性番号" + std::to_string(attrNo) +
                                   "）のエリア台帳のレコードがありません。",
                               ""};
     }},
    {"AreaRecordTakenOut",
     [](Lines& l, const std::string& in) {
         const std::size_t first = firstOf(l, "A");
         const long attrNo = std::stol(l[first].substr(35, 10));
         const std::size_t lines = recordAt(l, first).size();
         l.erase(l.begin() + static_cast<long>(first), l.begin() + static_cast<long>(first + lines));
         return DamageExpected{"入力ファイル " + in + " のエリア台帳（属性番号" + std::to_string(attrNo) +
                                   "）のエリアのレコードがありません。",
                               ""};
     }},
};

INSTANTIATE_TEST_SUITE_P(LostLines, AreaCountsJobRun, ::testing::ValuesIn(kLostLines),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

// A record's kind as no layout writes it, in each kind of record: in lower case, after a blank, or with a
// byte put in after it ("DAA": read by its first bytes, a ledger of every later field shifted). The line
// is no record of its place: refused as that place's reader refuses a line of another kind, naming it.
struct KindDamage {
    const char* name;
    std::function<void(std::string&)> damage;
};
const KindDamage kKindDamages[] = {
    {"LowerCase", [](std::string& line) { line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0]))); }},
    {"AfterABlank", [](std::string& line) { line.insert(0, " "); }},
    {"AByteAfterIt", [](std::string& line) { line.insert(line.find(' '), "A"); }},
};
struct KindPlace {
    const char* name;
    const char* kind;
};
const KindPlace kKindPlaces[] = {{"Node", "N"}, {"Link", "L"}, {"Area", "A"}, {"Ledger", "DA"}};

std::vector<DamageCase> kindCases() {
    static std::deque<std::string> names;  // the names stay where they are as more are added
    std::vector<DamageCase> cases;
    for (const KindPlace& place : kKindPlaces)
        for (const KindDamage& damage : kKindDamages) {
            names.push_back(std::string(place.name) + "Kind" + damage.name);
            cases.push_back({names.back().c_str(), [place, damage](Lines& l, const std::string& in) {
                                 const std::size_t first = firstOf(l, std::string(place.kind) + " ");
                                 damage.damage(l[first]);
                                 return DamageExpected{in + " の " + lineNo(first) + "はこのファイルのレコードではありません", ""};
                             }});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RecordKinds, AreaCountsJobRun, ::testing::ValuesIn(kindCases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.what); });

}  // namespace
