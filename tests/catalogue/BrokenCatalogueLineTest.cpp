// A catalogue file edited by hand, with the mistakes people make in a CSV: a line copied twice, a line
// deleted, a number beyond the count, a comma in a remark, a line pasted in UTF-8, a line cut short, a
// value that is no number, a type or key mistyped. The broken item's job is refused before anything is
// written, its box (and the loader's) naming the file and the line; another item converts byte for byte as
// with the sound catalogue. Lines that only changed places convert as before: items go by their numbers.
// Each item converts its input with the sound catalogue once; every break of the item is then held against
// that output.
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/text/Cp932.h"
#include "tests/catalogue/ShippedItemRun.h"
#include "tests/support/NamedEnum.h"
#include "tests/tools/gen/AttrFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

constexpr int kSoundRow = 0;  // 高潮・津波ﾃｰﾌﾞﾙ, the item every case converts besides the broken one

// The columns of a CP932 line, and a line joined from them.
std::vector<std::string> columnsOf(const std::string& line) {
    std::vector<std::string> c;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        c.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return c;
        start = comma + 1;
    }
}
std::string joined(const std::vector<std::string>& columns, std::size_t count) {
    std::string line;
    for (std::size_t i = 0; i < count && i < columns.size(); ++i) line += (i ? "," : "") + columns[i];
    return line;
}
std::string withColumn(const std::string& line, std::size_t i, const std::string& value) {
    std::vector<std::string> c = columnsOf(line);
    c.at(i) = value;
    return joined(c, c.size());
}

// The lines of a catalogue file (CP932, without their CR LF), and the file written back.
using Lines = std::vector<std::string>;
Lines linesOf(const std::string& bytes) {
    Lines lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
std::string bytesOf(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}
// Index of the k-th line (0-based) that begins with the prefix.
std::size_t lineOf(const Lines& lines, const std::string& prefix, std::size_t k = 0) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0 && k-- == 0) return i;
    ADD_FAILURE() << "no line " << prefix;
    return 0;
}
std::string at(const char* file, std::size_t index) { return std::string(file) + " の " + std::to_string(index + 1) + "行目"; }

// The item a case breaks: its job's arguments and the prefix of its lines in the file broken.
VELMORA_NAMED_ENUM(Item, RiverBasins, BlockAddresses, LandPriceSurvey);

struct Break {
    const char* name;
    Item item;
    const char* file;
    // Edits the file's lines; gives what the refused job's output names (file and line), or nothing for an
    // edit after which the item converts as before.
    std::function<std::string(Lines&, const Lines& dataLines)> edit;
};

// Edits shared by the files: the same mistake in each.
std::string copiedTwice(Lines& l, const std::string& prefix, const char* file) {
    const std::size_t i = lineOf(l, prefix);
    l.insert(l.begin() + static_cast<long>(i) + 1, l[i]);
    return at(file, i + 1);
}
std::string inUtf8(Lines& l, const std::string& prefix, const char* file) {
    const std::size_t i = lineOf(l, prefix, 2);
    l[i] = text::fromCp932(l[i]);
    return at(file, i) + ": UTF-8の文字で書かれています";
}
std::string commaInRemark(Lines& l, const std::string& prefix, const char* file, std::size_t remark) {
    const std::size_t i = lineOf(l, prefix, 1);
    l[i] = withColumn(l[i], remark, text::toCp932("備考,続き"));
    return at(file, i) + ": 列が";
}
std::string reversed(Lines& l, const std::string& prefix) {
    const std::size_t first = lineOf(l, prefix);
    std::size_t last = first;
    while (last + 1 < l.size() && l[last + 1].rfind(prefix, 0) == 0) ++last;
    std::reverse(l.begin() + static_cast<long>(first), l.begin() + static_cast<long>(last) + 1);
    return {};
}

// Rows a spreadsheet clears are saved as their commas; its lines may end the file.
std::string clearedRows(Lines& l, std::size_t columns) {
    l.insert(l.begin() + 1, std::string(columns - 1, ','));
    l.push_back(std::string(columns - 1, ','));
    l.push_back(" ," + std::string(columns - 2, ','));
    return {};
}
// Every column of the item's lines in quotes, as a spreadsheet may save them.
std::string quoted(Lines& l, const std::string& prefix) {
    for (std::string& line : l) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string q;
        for (const std::string& c : columnsOf(line)) q += (q.empty() ? "\"" : ",\"") + c + "\"";
        line = q;
    }
    return {};
}
// Column `column` of the k-th line of `prefix` in `file` set to `value`; gives where that line stands.
std::string withLineColumn(Lines& l, const char* file, const std::string& prefix, std::size_t k, std::size_t column,
                           const std::string& value) {
    const std::size_t i = lineOf(l, prefix, k);
    l[i] = withColumn(l[i], column, value);
    return at(file, i);
}
std::string withItemColumn(Lines& l, std::size_t k, std::size_t column, const std::string& value) {
    return withLineColumn(l, "DataDBFItem.csv", "3,13,", k, column, value);
}

const Break kBreaks[] = {
    // What a spreadsheet does to a file it saves: read as the plain file.
    {"ItemFileWithClearedRows", Item::RiverBasins, "DataDBFItem.csv", [](Lines& l, const Lines&) { return clearedRows(l, 10); }},
    {"DataFileWithClearedRows", Item::RiverBasins, "DataDBF.csv", [](Lines& l, const Lines&) { return clearedRows(l, 13); }},
    {"LayoutFileWithClearedRows", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) { return clearedRows(l, 14); }},
    {"ItemFileQuoted", Item::RiverBasins, "DataDBFItem.csv", [](Lines& l, const Lines&) { return quoted(l, "3,13,"); }},
    {"DataFileQuoted", Item::RiverBasins, "DataDBF.csv", [](Lines& l, const Lines&) { return quoted(l, "3,13,"); }},
    {"LayoutFileQuoted", Item::BlockAddresses, "DataDBFItemCS.csv", [](Lines& l, const Lines&) { return quoted(l, "0,15,"); }},
    // The rules of a definition, each at its edge: the item refused naming the line, never bent.
    {"ItemNameBeyondTenBytes", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 5, text::toCp932("地建番号ABC")) + ": 項目名「地建番号ABC」が11バイトあり"; }},
    {"ItemNamesAlikeButForCase", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) {
         withItemColumn(l, 0, 5, "code");
         return withItemColumn(l, 1, 5, "CODE") + ": 項目名「CODE」が同じデータ項目の";
     }},
    {"ItemTextWidthBeyond254", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 7, "255") + ": 項目の幅「255」が Text1 の範囲（1～254バイト）にありません"; }},
    {"ItemWidthZero", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 7, "0") + ": 項目の幅「0」が Text1 の範囲"; }},
    {"ItemWidthAFraction", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 7, "2.0") + ": 項目の幅「2.0」が整数ではありません"; }},
    {"ItemStartZero", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 9, "0") + ": 項目の開始位置「0」が1より小さくなっています"; }},
    // The records are as long as their header says (80): an item past them is the catalogue's, not the input's.
    {"LastItemWidenedPastTheRecord", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) {
         return withItemColumn(l, 20, 7, "5") + ": 項目「右側分流CD」は 81桁目までありますが、入力ファイル ";
     }},
    {"ItemStartBeyondTheRecord", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) {
         return withItemColumn(l, 20, 9, "900") + ": 項目「右側分流CD」は 903桁目までありますが、入力ファイル ";
     }},

    // DataDBFItem.csv
    {"ItemLineCopiedTwice", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return copiedTwice(l, "3,13,", "DataDBFItem.csv") + ": 項目番号「1」の行が二つあります"; }},
    {"ItemLineDeleted", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines& data) {
         l.erase(l.begin() + static_cast<long>(lineOf(l, "3,13,", 4)));
         return "の項目番号 5 の行がありません（" + at("DataDBF.csv", lineOf(data, "3,13,")) + "で項目数 21）";
     }},
    {"ItemNumberBeyondTheCount", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 20, 3, "22") + ": 項目番号「22」が範囲（1～21"; }},
    {"ItemLinesSwapped", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) {
         std::swap(l[lineOf(l, "3,13,", 2)], l[lineOf(l, "3,13,", 3)]);
         return std::string();
     }},
    {"ItemRemarkWithAComma", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return commaInRemark(l, "3,13,", "DataDBFItem.csv", 4); }},
    {"ItemLineInUtf8", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return inUtf8(l, "3,13,", "DataDBFItem.csv"); }},
    {"ItemTypeInLowerCase", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 5, 6, "text") + ": 項目の型「text」は使えません（使える型は Integer、Long、Text、Text1、Text2、Text3）"; }},
    {"ItemKeyOfAnotherName", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 1, 2, text::toCp932("単位流域")) + ": レイヤキー「単位流域」に名称「単位流域台帳」がありません"; }},
    {"ItemLineCutShort", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) {
         const std::size_t i = lineOf(l, "3,13,");
         l[i] = joined(columnsOf(l[i]), 7);
         return at("DataDBFItem.csv", i) + ": 行が途中で切れています（7列しかなく、項目の幅の列がありません）";
     }},
    {"ItemWidthNoNumber", Item::RiverBasins, "DataDBFItem.csv",
     [](Lines& l, const Lines&) { return withItemColumn(l, 0, 7, "1O") + ": 項目の幅「1O」が数値ではありません"; }},
    // DataDBF.csv
    {"DataLineCopiedTwice", Item::RiverBasins, "DataDBF.csv",
     [](Lines& l, const Lines&) { return copiedTwice(l, "3,13,", "DataDBF.csv") + ": 種別3・行13のデータ項目の行が二つあります"; }},
    {"DataLineInUtf8", Item::RiverBasins, "DataDBF.csv",
     [](Lines& l, const Lines&) {
         const std::size_t i = lineOf(l, "3,13,");
         l[i] = text::fromCp932(l[i]);
         return at("DataDBF.csv", i) + ": UTF-8の文字で書かれています";
     }},
    {"DataLineOfAKindOutsideZeroToFour", Item::RiverBasins, "DataDBF.csv",
     [](Lines& l, const Lines&) { return withLineColumn(l, "DataDBF.csv", "3,13,", 0, 0, "5") + ": 種別「5」が0～4のどれでもありません"; }},
    {"DataLineCutShort", Item::RiverBasins, "DataDBF.csv",
     [](Lines& l, const Lines&) {
         const std::size_t i = lineOf(l, "3,13,");
         l[i] = joined(columnsOf(l[i]), 9);
         return at("DataDBF.csv", i) + ": 行が途中で切れています（9列しかなく、ヘッダキーの列がありません）";
     }},
    {"ItemCountNoNumber", Item::RiverBasins, "DataDBF.csv",
     [](Lines& l, const Lines&) { return withLineColumn(l, "DataDBF.csv", "3,13,", 0, 10, text::toCp932("十")) + ": 項目数「十」が数値ではありません"; }},
    // DataDBFItemCS.csv: the block-level addresses
    {"LayoutLinesShuffled", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) { return reversed(l, "0,15,"); }},
    {"LayoutLineCopiedTwice", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) { return copiedTwice(l, "0,15,", "DataDBFItemCS.csv") + ": 項目番号「1」の行が二つあります"; }},
    {"LayoutLineDeleted", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) {
         l.erase(l.begin() + static_cast<long>(lineOf(l, "0,15,", 2)));
         return std::string("DataDBFItemCS.csv: 「街区レベル」の項目番号 3 の行がありません");
     }},
    {"LayoutRemarkWithAComma", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) { return commaInRemark(l, "0,15,", "DataDBFItemCS.csv", 5); }},
    {"LayoutLineInUtf8", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) { return inUtf8(l, "0,15,", "DataDBFItemCS.csv"); }},
    {"LayoutWidthAFraction", Item::BlockAddresses, "DataDBFItemCS.csv",
     [](Lines& l, const Lines&) {
         return withLineColumn(l, "DataDBFItemCS.csv", "0,15,", 1, 8, "40.5") + ": 項目の幅「40.5」が整数ではありません";
     }},
    // DataDBFItemCS2.csv: the prefectural land-price survey
    {"NewerLayoutLinesShuffled", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) { return reversed(l, "0,9,"); }},
    {"NewerLayoutLineCopiedTwice", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) { return copiedTwice(l, "0,9,", "DataDBFItemCS2.csv") + ": 項目番号「1」の行が二つあります"; }},
    {"NewerLayoutLineDeleted", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) {
         l.erase(l.begin() + static_cast<long>(lineOf(l, "0,9,", 3)));
         return std::string("DataDBFItemCS2.csv: 「都道府県地価調査」の項目番号 4 の行がありません");
     }},
    {"NewerLayoutRemarkWithAComma", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) { return commaInRemark(l, "0,9,", "DataDBFItemCS2.csv", 5); }},
    {"NewerLayoutLineInUtf8", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) { return inUtf8(l, "0,9,", "DataDBFItemCS2.csv"); }},
    {"NewerLayoutNameBeyondTenBytes", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) {
         return withLineColumn(l, "DataDBFItemCS2.csv", "0,9,", 2, 6, text::toCp932("所在地コード")) +
                ": 項目名「所在地コード」が12バイトあり";
     }},
    {"NewerLayoutNamesAlike", Item::LandPriceSurvey, "DataDBFItemCS2.csv",
     [](Lines& l, const Lines&) {
         return withLineColumn(l, "DataDBFItemCS2.csv", "0,9,", 3, 6, text::toCp932("所在地CD")) + ": 項目名「所在地CD」が同じデータ項目の " +
                std::to_string(lineOf(l, "0,9,", 2) + 1) + "行目";
     }},
};

class BrokenCatalogue : public ShippedItemRun {
protected:
    // A file of three table rows of an attribute-table row, laid out from its catalogue row.
    std::string attrFile(int row) {
        const auto layout = shippedLayout(CatalogKind::Attr, row);
        const LayerDef& d = conversionState().AttrLayers[static_cast<std::size_t>(row)];
        const auto columns = gen::catalogueColumns(d, 1, d.ItemCount);
        std::vector<std::string> lines = {
            gen::attrHeaderLine({"GSI", layout->dataCode, "5", "1977", std::to_string(layout->recordWidth), 4})};
        for (int r = 1; r <= 3; ++r) lines.push_back(gen::attrTRow(columns, gen::sampleValues(columns, r)));
        const std::string in = program_.file("in/" + std::to_string(row) + ".txt");
        gen::writeLines(in, lines);
        return in;
    }
    // Three block-level address points in the published CSV form.
    std::string blockAddressFile() {
        std::vector<std::string> lines = {text::toCp932(
            "都道府県名,市区町村名,大字・町丁目名,小字・通称名,街区符号・地番,座標系番号,Ｘ座標,Ｙ座標,緯度,経度,住居表示フラグ,"
            "代表フラグ,更新前履歴フラグ,更新後履歴フラグ")};
        for (int k = 1; k <= 3; ++k)
            lines.push_back(text::toCp932("東京都,千代田区,丸の内" + std::to_string(k) + "丁目,小字" + std::to_string(k) + "," +
                                          std::to_string(k) + ",9,-3500" + std::to_string(k) + ".5,-700" + std::to_string(k) +
                                          ".2,35.65" + std::to_string(k) + ",139.70" + std::to_string(k) + ",1,0,1,0"));
        const std::string in = program_.file("in/13101_2012.csv");
        gen::writeLines(in, lines);
        return in;
    }
    // Three land-price survey points of 2010 in the CSV form.
    std::string landPriceFile() {
        std::vector<std::string> lines = {text::toCp932(
            "経度,緯度,所在地コード,用途,連番,年次,前年所在地コード,前年用途,前年連番,市区町村名,住居表示,行政,地積,利用現況,"
            "利用状況表示,建物構造")};
        for (int r = 1; r <= 3; ++r)
            lines.push_back(text::toCp932("50310" + std::to_string(r) + ".5,12840" + std::to_string(r) + ".5,13101,005," +
                                          std::to_string(r) + ",2010,13101,005," + std::to_string(r) + ",千代田区,丸の内" +
                                          std::to_string(r) + "丁目,13101," + std::to_string(1234 * r) +
                                          ",10000000000000001,事務所,RC9"));
        const std::string in = program_.file("in/L02-22P-2K_13.csv");
        gen::writeLines(in, lines);
        return in;
    }

    JobRun run(Item item, const std::string& input, const std::string& out) const {
        const std::string kind = item == Item::RiverBasins ? "--kind attr --row 13" : item == Item::BlockAddresses
                                                                                          ? "--kind point --row 15"
                                                                                          : "--kind point --row 9";
        return jobrun(kind + " --datum 2000 --answer no --out '" + out + "' '" + input + "'");
    }
    JobRun runSound(const std::string& input, const std::string& out) const {
        return jobrun("--kind attr --row " + std::to_string(kSoundRow) + " --answer no --out '" + out + "' '" + input + "'");
    }

    // The bytes of an output's files (.shp, .shx, .dbf as the job wrote them).
    static Files outputFiles(const std::string& base) {
        Files files;
        for (const char* ext : {".shp", ".shx", ".dbf"})
            if (std::filesystem::exists(base + ext)) files[ext] = readFile(base + ext);
        return files;
    }
};

class BrokenCatalogueLine : public BrokenCatalogue, public ::testing::WithParamInterface<Item> {};

TEST_P(BrokenCatalogueLine, RefusesThatItemAloneNamingFileAndLine) {
    const Item item = GetParam();
    // Inputs laid out from the sound catalogue, and the outputs it gives.
    const std::string input = item == Item::RiverBasins      ? attrFile(13)
                              : item == Item::BlockAddresses ? blockAddressFile()
                                                             : landPriceFile();
    const std::string soundInput = attrFile(kSoundRow);
    const std::string extension = item == Item::RiverBasins ? ".dbf" : ".shp";
    ASSERT_THAT(run(item, input, program_.file("out/before" + extension)).output, ::testing::EndsWith("result: success\n"));
    ASSERT_THAT(runSound(soundInput, program_.file("out/soundBefore.dbf")).output, ::testing::EndsWith("result: success\n"));

    const Lines dataLines = linesOf(readFile(program_.file("DataDBF.csv")));
    for (const Break& b : kBreaks) {
        if (b.item != item) continue;
        SCOPED_TRACE(b.name);
        // Each break starts from the sound catalogue, with no output of an earlier break.
        for (const auto& e : std::filesystem::directory_iterator(program_.file("out"))) {
            const std::string file = e.path().filename().string();
            if (file.starts_with("after") || file.starts_with("soundAfter")) std::filesystem::remove(e.path());
        }
        const std::string soundFile = readFile(program_.file(b.file));
        Lines lines = linesOf(soundFile);
        const std::string named = b.edit(lines, dataLines);
        std::ofstream(program_.file(b.file), std::ios::binary | std::ios::trunc) << bytesOf(lines);

        const std::string out = program_.file("out/after" + extension);
        const JobRun after = run(b.item, input, out);
        if (named.empty()) {
            // Items go by their numbers: the same output.
            EXPECT_THAT(after.output, ::testing::EndsWith("result: success\n"));
            EXPECT_EQ(outputFiles(program_.file("out/after")), outputFiles(program_.file("out/before")));
        } else {
            EXPECT_THAT(after.output, ::testing::EndsWith("result: failure\n"));
            EXPECT_THAT(after.output, HasSubstr(named));
            EXPECT_FALSE(std::filesystem::exists(out));
            // Every box of the job names the line in its own words; none leads to another item's fault.
            EXPECT_THAT(after.output, HasSubstr("box: "));
        }

        // Another item of the catalogue converts exactly as before.
        const JobRun sound = runSound(soundInput, program_.file("out/soundAfter.dbf"));
        EXPECT_THAT(sound.output, ::testing::EndsWith("result: success\n"));
        EXPECT_EQ(outputFiles(program_.file("out/soundAfter")), outputFiles(program_.file("out/soundBefore")));
        std::ofstream(program_.file(b.file), std::ios::binary | std::ios::trunc) << soundFile;
    }
}

// The loader's box and the refused job's box and log carry the same words.
TEST_F(BrokenCatalogue, ABrokenItemLineIsToldAtLoadingAndInTheRefusedJobsBoxAndLog) {
    const std::string input = attrFile(13);
    const std::string path = program_.file("DataDBFItem.csv");
    Lines lines = linesOf(readFile(path));
    const std::size_t i = lineOf(lines, "3,13,");
    lines[i] = withColumn(lines[i], 7, "1O");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytesOf(lines);
    const std::string fault = at("DataDBFItem.csv", i) + ": 項目の幅「1O」が数値ではありません。";

    const JobRun refused = jobrun("--kind attr --row 13 --answer no --out '" + program_.file("out/x.dbf") + "' '" +
                                  input + "'");
    EXPECT_THAT(refused.output, HasSubstr("box: Error: frmDataSelect (SetCsvFile2ToTable) | " + fault + "\n"));
    EXPECT_THAT(refused.output, HasSubstr("box: Error: frmDataSet (frmDataSet MakeAttr) | 「単位流域台帳」のカタログの行を"
                                          "読み込めませんでした。このデータは変換できません。 " +
                                          fault + "\n"));
    EXPECT_THAT(onlyLog(), HasSubstr(fault));
}

INSTANTIATE_TEST_SUITE_P(EachItem, BrokenCatalogueLine,
                         ::testing::Values(Item::RiverBasins, Item::BlockAddresses, Item::LandPriceSurvey), KindName());

}  // namespace
