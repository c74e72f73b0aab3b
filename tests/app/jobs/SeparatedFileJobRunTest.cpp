// Comma- and tab-separated files as spreadsheets and editors leave them (fields in quotation marks, a
// separator, a doubled mark or a line end inside one, a column more or less, two records joined by a lost
// line end, full-width digits in a count) through every job kind that reads them, as the convert button runs
// it, outputs read back with ogrinfo. A line end outside quotes splits a record into a line of one value
// and the rest: nothing tells which neighbour of the one value is the rest, so both are left out and told,
// never read as a record of cut values. Quoting as spreadsheets write it gives the same outputs byte for byte
// or the value it quotes; a record that does not match its layout as a whole is left out and told; a count
// that is no number refuses the job naming the line; values at the edge of their fields are written exactly.
// Each kind converts its undamaged files once; every family is then held against that output.
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/text/Cp932.h"
#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/NamedEnum.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Kind, Comma, Tab, BlockAddress, LandPrice, LandPriceMerged, Census);
VELMORA_NAMED_ENUM(Family,
    QuotedEveryField,
    QuotedSeparator,
    DoubledQuote,
    QuotedLineEnd,
    ColumnMore,
    ColumnLess,
    RecordsJoined,
    LineEndInFirstValue,
    LineEndInLastValue,
    FullWidthDigits,
    EdgeValues,
    BlankBeforeText,
    TextTooWide,
    ByteBeforePiece
);

enum class Outcome { SameOutput, OneValue, SkippedAndTold, Refused };

Outcome expected(Family f) {
    switch (f) {
        case Family::QuotedEveryField:
        case Family::BlankBeforeText: return Outcome::SameOutput;
        case Family::QuotedSeparator:
        case Family::DoubledQuote:
        case Family::EdgeValues: return Outcome::OneValue;
        case Family::FullWidthDigits:
        case Family::TextTooWide:
        case Family::ByteBeforePiece: return Outcome::Refused;
        default: return Outcome::SkippedAndTold;
    }
}

struct Case {
    Kind kind;
    Family family;
};

// What a kind's files hold: their separator, the 1-based columns of a text and of a number item (the
// names of their fields), and the number's widest value.
struct Columns {
    char separator = ',';
    int text = 0;
    std::string textField;
    int number = 0;
    std::string numberField;
    std::string widest;
};

Columns columnsOf(Kind k) {
    switch (k) {
        case Kind::Comma: return {',', 3, "名称", 5, "出力", "99999999"};
        case Kind::Tab: return {'\t', 3, "名称", 5, "出力", "-9999999"};
        case Kind::BlockAddress: return {',', 3, "大字町丁目", 6, "座標系番号", "19"};
        case Kind::LandPrice:
        case Kind::LandPriceMerged: return {',', 3, "名称", 5, "価格", "999999999"};
        case Kind::Census: return {',', 0, "", 3, "耕地面積", "99999999"};
    }
    return {};
}

// The block-level address layer: the columns of the address files, coordinates in degrees.
gen::PointGenLayer blockAddressLayer() {
    return gen::pointLayer("街区レベル", "",
                           {gen::valueItem("都道府県名", "Text", 8), gen::valueItem("市区町村名", "Text", 12),
                            gen::valueItem("大字町丁目", "Text", 20), gen::valueItem("小字通称", "Text", 12, false),
                            gen::valueItem("街区符号", "Text", 10), gen::valueItem("座標系番号", "Integer", 2),
                            gen::valueItem("X座標", "Text", 12), gen::valueItem("Y座標", "Text", 12),
                            gen::coordinateItem("緯度", gen::PointRole::Y), gen::coordinateItem("経度", gen::PointRole::X),
                            gen::valueItem("住居表示", "Integer", 1), gen::valueItem("代表", "Integer", 1)});
}

std::vector<std::string> splitAt(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

std::string joinedAt(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? std::string(1, separator) : "") + fields[i];
    return line;
}

std::size_t featureCount(const std::string& info) {
    const std::size_t at = info.find("Feature Count: ");
    return at == std::string::npos ? 0 : std::stoul(info.substr(at + 15));
}

std::vector<Case> everyCase();

class SeparatedFileJobRun : public JobKindFixture, public ::testing::WithParamInterface<Kind> {
protected:
    struct Result {
        JobRun run;
        std::string shp, dbf, table, info;
    };

    // The job's catalogue rows and sound inputs; its arguments.
    std::string setUpKind(Kind k) {
        switch (k) {
            case Kind::Comma:
            case Kind::Tab: {
                const gen::PointGenLayer layer = gen::standardPointLayer("発電所", "P03");
                writeCatalogue(program_.path(), {pointCatalogueRow(12, layer)});
                gen::writeCsvLayoutFile(program_.file("DataDBFItemCS.csv"), {layer});
                gen::PointFileOptions o;
                o.points = 5;
                gen::writeDelimitedPointFile(input_, layer, o, columnsOf(k).separator);
                return "--kind point --row 12 --answer no";
            }
            case Kind::BlockAddress: {
                const gen::PointGenLayer layer = blockAddressLayer();
                writeCatalogue(program_.path(), {pointCatalogueRow(15, layer)});
                gen::writeCsvLayoutFile(program_.file("DataDBFItemCS.csv"), {layer});
                gen::PointFileOptions o;
                o.points = 5;
                gen::writeDelimitedPointFile(input_, layer, o, ',');
                return "--kind point --row 15 --answer no";
            }
            case Kind::LandPrice:
            case Kind::LandPriceMerged: {
                const gen::PointGenLayer layer = gen::landPriceCsvLayer("2005");
                writeCatalogue(program_.path(), {pointCatalogueRow(8, layer)});
                gen::writeCsvLayoutFile(program_.file("DataDBFItemCS.csv"), {layer});
                gen::PointFileOptions o;
                o.points = 4;
                o.arcSeconds = true;
                gen::writeDelimitedPointFile(input_, layer, o, ',');
                if (k == Kind::LandPrice) return "--kind point --row 8 --answer yes --answer no";
                // Points 2 and 3 in both files.
                o.first = 2;
                gen::writeDelimitedPointFile(second_, layer, o, ',');
                return "--kind point --row 8 --answer yes --answer no";
            }
            case Kind::Census: return setUp(JobKind::MeshCensus).arguments + " --answer no";
        }
        return {};
    }

    Result convert(Kind k, const std::string& arguments) {
        Result r;
        const std::string out = program_.file("out/result");
        std::string inputs = "'" + input_ + "'";
        if (k == Kind::LandPriceMerged) inputs += " '" + second_ + "'";
        r.run = jobrun(arguments + " --out '" + out + ".shp' " + inputs);
        if (fs::exists(out + ".dbf")) {
            r.shp = readFile(out + ".shp");
            r.dbf = readFile(out + ".dbf");
            r.info = ogrinfo(out + ".shp");
            if (fs::exists(out + "_Z.dbf")) r.table = readFile(out + "_Z.dbf");
        }
        for (const auto& e : fs::directory_iterator(program_.file("out"))) fs::remove(e.path());
        return r;
    }

    // Damages record `at` (the 0-based line of the first input) as the family says.
    void damage(Kind k, Family f, std::vector<std::string>& lines, std::size_t at) {
        const Columns c = columnsOf(k);
        std::vector<std::string> fields = splitAt(lines[at], c.separator);
        auto quoted = [](const std::string& v) { return "\"" + v + "\""; };
        switch (f) {
            case Family::QuotedEveryField:
                // Census files keep their fixed-column header line.
                for (std::size_t i = k == Kind::Census ? 1 : 0; i < lines.size(); ++i) {
                    std::vector<std::string> all = splitAt(lines[i], c.separator);
                    for (std::string& v : all) v = quoted(v);
                    lines[i] = joinedAt(all, c.separator);
                }
                return;
            case Family::QuotedSeparator: fields[c.text - 1] = quoted(fields[c.text - 1] + ",追記"); break;
            case Family::DoubledQuote: fields[c.text - 1] = quoted(fields[c.text - 1] + "\"\"引\"\""); break;
            case Family::QuotedLineEnd: {
                const int col = c.text ? c.text : c.number;
                fields[col - 1] = quoted(fields[col - 1] + "\r\n続き");
                break;
            }
            case Family::ColumnMore: fields.push_back("追加"); break;
            case Family::ColumnLess: fields.pop_back(); break;
            case Family::RecordsJoined:
                lines[at] += lines[at + 1];
                lines.erase(lines.begin() + static_cast<long>(at) + 1);
                return;
            case Family::LineEndInFirstValue:
            case Family::LineEndInLastValue: {
                // After the first value's first character (UTF-8 here), or before the line's last byte.
                const std::string line = lines[at];
                std::size_t cut = line.size() - 1;
                if (f == Family::LineEndInFirstValue)
                    for (cut = 1; (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80; ++cut) {
                    }
                lines[at] = line.substr(0, cut);
                lines.insert(lines.begin() + static_cast<long>(at) + 1, line.substr(cut));
                return;
            }
            case Family::FullWidthDigits: fields[c.number - 1] = "１９４７"; break;
            case Family::EdgeValues:
                fields[c.number - 1] = c.widest;
                // A text as wide as its field, in double-byte characters.
                if (c.text) fields[c.text - 1] = "一二三四五六七八九十";
                break;
            // A blank after the separator is no byte of the value: a value that fills its field still fits.
            case Family::BlankBeforeText: fields[c.text - 1] = " " + fields[c.text - 1]; break;
            // One character wider than its field: the writer would cut it.
            case Family::TextTooWide: fields[c.text - 1] = "一二三四五六七八九十一"; break;
            // Land prices' 区分 is bytes 1-4 of column 4: shifted by a byte, the cut would end inside its
            // second character.
            case Family::ByteBeforePiece: fields[3] = " " + fields[3]; break;
        }
        lines[at] = joinedAt(fields, c.separator);
    }

    std::string second_ = program_.file("in/second.csv");
};

TEST_P(SeparatedFileJobRun, ReadsAsQuotedAndJudgesEveryRecordWhole) {
    const Kind kind = GetParam();
    const Columns columns = columnsOf(kind);
    const std::string arguments = setUpKind(kind);
    const std::string soundInput = readFile(input_);
    const Result sound = convert(kind, arguments);
    ASSERT_EQ(sound.run.exitCode, 0) << sound.run.output;

    forEachCaseOf(everyCase(), &Case::kind, kind, &Case::family, [&](const Case& c) {
        for (const std::string& log : logs()) fs::remove(program_.file("Log/" + log));
        std::vector<std::string> lines = linesOf(soundInput);
        const std::size_t at = 2;  // the second record, after the heading or header line
        for (std::string& l : lines) l = text::fromCp932(l);
        damage(c.kind, c.family, lines, at);
        for (std::string& l : lines) l = text::toCp932(l);
        writeBytes(input_, joined(lines));
        // Where the notice begins: a split record's last piece is told first where it is the line of one
        // value (the records passed over follow).
        const bool lastPieceFirst = c.family == Family::LineEndInLastValue && c.kind != Kind::Census;
        const std::string place = input_ + " の " + std::to_string(at + (lastPieceFirst ? 2 : 1)) + "行目";
        const Result damaged = convert(c.kind, arguments);
        const std::size_t record = at - 1;

        switch (expected(c.family)) {
            case Outcome::SameOutput:
                EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
                EXPECT_EQ(damaged.shp, sound.shp);
                EXPECT_EQ(damaged.dbf, sound.dbf);
                EXPECT_EQ(damaged.table, sound.table);
                EXPECT_THAT(damaged.run.output, ::testing::Not(HasSubstr("入力ファイル")));
                break;
            case Outcome::OneValue: {
                EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
                EXPECT_EQ(featureCount(damaged.info), featureCount(sound.info));
                std::vector<std::string> values = fieldValues(sound.info, columns.numberField);
                std::vector<std::string> texts = fieldValues(sound.info, columns.textField);
                if (c.family == Family::EdgeValues) {
                    values[record] = columns.widest;
                    if (columns.text) texts[record] = "一二三四五六七八九十";
                } else {
                    // The comma inside a quoted value reaches the table as itself.
                    texts[record] += c.family == Family::QuotedSeparator ? ",追記" : "\"引\"";
                }
                EXPECT_EQ(fieldValues(damaged.info, columns.numberField), values);
                if (columns.text) {
                    EXPECT_EQ(fieldValues(damaged.info, columns.textField), texts);
                }
                EXPECT_EQ(damaged.shp, sound.shp);
                break;
            }
            case Outcome::SkippedAndTold: {
                // The record left out (two joined: both; split: its neighbour on the side of the piece too),
                // every other as the undamaged file gives it.
                const bool split = c.family == Family::LineEndInFirstValue || c.family == Family::LineEndInLastValue;
                const std::size_t lost = c.family == Family::RecordsJoined || split ? 2 : 1;
                const std::size_t from = c.family == Family::LineEndInFirstValue ? record - 1 : record;
                EXPECT_EQ(featureCount(damaged.info), featureCount(sound.info) - lost) << damaged.info;
                std::vector<std::string> values = fieldValues(sound.info, columns.numberField);
                values.erase(values.begin() + static_cast<long>(from), values.begin() + static_cast<long>(from + lost));
                EXPECT_EQ(fieldValues(damaged.info, columns.numberField), values);
                if (c.kind == Kind::Census) {
                    EXPECT_EQ(damaged.run.exitCode, 0) << damaged.run.output;
                    const std::size_t told = damaged.run.output.find("入力データのフォーマットに不正がありました");
                    EXPECT_NE(told, std::string::npos) << damaged.run.output;
                    EXPECT_LT(told, damaged.run.output.find("変換されたシェープファイルをマップに追加しますか？"));
                    EXPECT_THAT(onlyLog(), HasSubstr("入力データのフォーマットに異常があります " + place));
                } else {
                    expectSuccessTelling(damaged.run, place);
                }
                break;
            }
            case Outcome::Refused:
                expectRefusalNaming(damaged.run, place);
                EXPECT_TRUE(damaged.dbf.empty());
                break;
        }
    });
}

bool applies(const Case& c) {
    // Only the land price layer cuts a piece of a column, and only where it does not merge files: the merge
    // takes the point table's items whole.
    if (c.family == Family::ByteBeforePiece) return c.kind == Kind::LandPrice;
    // Census lines hold counts only.
    if (c.kind == Kind::Census)
        return c.family != Family::QuotedSeparator && c.family != Family::DoubledQuote &&
               c.family != Family::BlankBeforeText && c.family != Family::TextTooWide;
    // Of two records joined (or a record split in its last value, its next left out beside it), the
    // second's point is in the other file too: the merge writes it from there.
    if (c.kind == Kind::LandPriceMerged)
        return c.family != Family::RecordsJoined && c.family != Family::LineEndInLastValue;
    return true;
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (Kind k : {Kind::Comma, Kind::Tab, Kind::BlockAddress, Kind::LandPrice, Kind::LandPriceMerged, Kind::Census})
        for (Family f : {Family::QuotedEveryField, Family::QuotedSeparator, Family::DoubledQuote, Family::QuotedLineEnd,
                         Family::ColumnMore, Family::ColumnLess, Family::RecordsJoined, Family::LineEndInFirstValue,
                         Family::LineEndInLastValue, Family::FullWidthDigits, Family::EdgeValues,
                         Family::BlankBeforeText, Family::TextTooWide, Family::ByteBeforePiece})
            if (applies({k, f})) cases.push_back({k, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SeparatedFileJobRun, ::testing::ValuesIn(kindsOf(everyCase(), &Case::kind)), KindName());

}  // namespace
