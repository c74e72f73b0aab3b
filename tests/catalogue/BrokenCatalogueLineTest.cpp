// A catalogue file edited by hand with one broken line (cut short, or a count or width that is no number):
// the loader's box names the file, the line and what is wrong; a job of the item of that line is refused
// with the same words, in its box and its log, before anything is written; another item still converts.
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/text/Cp932.h"
#include "tests/catalogue/ShippedItemRun.h"
#include "tests/tools/gen/AttrFileGen.h"

using namespace velmora;
using namespace velmora::testsupport;
using ::testing::HasSubstr;

namespace {

constexpr int kBrokenRow = 13;  // 単位流域台帳
constexpr int kSoundRow = 0;    // 高潮・津波ﾃｰﾌﾞﾙ

// The columns of a CP932 line, and a line joined from some of them.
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

struct Break {
    const char* name;
    const char* file;
    // The broken line made of the first line of the broken row.
    std::function<std::string(std::vector<std::string>)> breakLine;
    // What the boxes say is wrong.
    const char* fault;
};

const Break kBreaks[] = {
    {"ItemLineCutShort", "DataDBFItem.csv", [](std::vector<std::string> c) { return joined(c, 7); },
     "行が途中で切れています（7列しかなく、項目の幅の列がありません）"},
    {"ItemWidthNoNumber", "DataDBFItem.csv",
     [](std::vector<std::string> c) {
         c.at(7) = "1O";
         return joined(c, c.size());
     },
     "項目の幅「1O」が数値ではありません"},
    {"DataLineCutShort", "DataDBF.csv", [](std::vector<std::string> c) { return joined(c, 9); },
     "行が途中で切れています（9列しかなく、ヘッダキーの列がありません）"},
    {"ItemCountNoNumber", "DataDBF.csv",
     [](std::vector<std::string> c) {
         c.at(10) = text::toCp932("十");
         return joined(c, c.size());
     },
     "項目数「十」が数値ではありません"},
};

void PrintTo(const Break& b, std::ostream* os) { *os << b.name; }

class BrokenCatalogueLine : public ShippedItemRun, public ::testing::WithParamInterface<Break> {
protected:
    // Breaks the first line of the broken row in the program folder's copy; gives its line number.
    int breakFirstLineOfRow(const Break& b) {
        const std::string path = program_.file(b.file);
        std::string bytes = readFile(path), out;
        const std::string prefix = "3," + std::to_string(kBrokenRow) + ",";
        int number = 0, broken = 0;
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            ++number;
            if (!broken && line.rfind(prefix, 0) == 0) {
                line = b.breakLine(columnsOf(line));
                broken = number;
            }
            out += line + "\r\n";
            start = end + 2;
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
        return broken;
    }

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
};

TEST_P(BrokenCatalogueLine, NamesFileAndLineAndRefusesThatItemAlone) {
    const Break& b = GetParam();
    // Inputs laid out from the sound catalogue, loaded before the break.
    const std::string brokenInput = attrFile(kBrokenRow), soundInput = attrFile(kSoundRow);
    const int line = breakFirstLineOfRow(b);
    ASSERT_GT(line, 1);
    const std::string fault = std::string(b.file) + " の " + std::to_string(line) + "行目: " + b.fault + "。";

    const std::string out = program_.file("out/broken.dbf");
    const JobRun refused = jobrun("--kind attr --row " + std::to_string(kBrokenRow) + " --answer no --out '" + out +
                                  "' '" + brokenInput + "'");
    const std::string procedure =
        std::string(b.file) == "DataDBF.csv" ? "SetCsvFile1ToTable" : "SetCsvFile2ToTable";
    EXPECT_THAT(refused.output, HasSubstr("box: Error: frmDataSelect (" + procedure + ") | " + fault + "\n"));
    EXPECT_THAT(refused.output, HasSubstr("box: Error: frmDataSet (frmDataSet MakeAttr) | 「単位流域台帳」のカタログの行を"
                                          "読み込めませんでした。このデータは変換できません。 " +
                                          fault + "\n"));
    EXPECT_THAT(refused.output, ::testing::EndsWith("result: failure\n"));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_THAT(onlyLog(), HasSubstr(fault));

    // The other items of the catalogue still load and convert.
    const std::string sound = program_.file("out/sound.dbf");
    const JobRun converted = jobrun("--kind attr --row " + std::to_string(kSoundRow) + " --answer no --out '" + sound +
                                    "' '" + soundInput + "'");
    EXPECT_THAT(converted.output, ::testing::EndsWith("result: success\n"));
    EXPECT_THAT(ogrinfo(sound), HasSubstr("Feature Count: 3"));
}

INSTANTIATE_TEST_SUITE_P(EachFile, BrokenCatalogueLine, ::testing::ValuesIn(kBreaks),
                         [](const ::testing::TestParamInfo<Break>& i) { return std::string(i.param.name); });

}  // namespace
