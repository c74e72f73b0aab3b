// A list that mixes files of the item with a file of another item (or year), as a user who selects every
// file of a folder gives it: the job converts the item's files as if they had come alone, and before its
// closing question a box names the file it passed over and what the file's header says it is.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "tests/app/jobs/JobKindInputs.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

// One job kind: its arguments, the files of its item, the file of another item, and the words the box uses.
struct MixedList {
    std::string arguments;
    std::vector<std::string> itemFiles;
    std::string foreign;
    std::string itemName;
    std::string foreignKind;  // "ファイル種別：…" as the header tells it
    std::string extension;    // of the output
};

struct Case {
    const char* name;
    std::function<MixedList(const BrunhaleFolder&)> setUp;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

gen::LineFileOptions lineOptions(gen::LineItem item, const std::string& key) {
    gen::LineFileOptions o = coastlineFile(1);
    o.item = item;
    o.headerKey = key;
    return o;
}

void writeLine(const std::string& path, gen::LineItem item, const std::string& key) {
    gen::writeLineFile(path, gen::makeLineFileModel(lineOptions(item, key)));
}

const std::vector<gen::AttrGenColumn> kBeachColumns{{4, 5, false}, {9, 20, false}, {29, 8, true}};

void writeBeachTable(const std::string& path, const std::string& key, const std::string& year) {
    gen::writeLines(path, {gen::attrHeaderLine({"", key, "", year, "1", 4}),
                           gen::attrTRow(kBeachColumns, {"A0001", "由比ヶ浜", "120"}),
                           gen::attrTRow(kBeachColumns, {"A0002", "逗子", "7"}),
                           gen::attrTRow(kBeachColumns, {"A0003", "葉山", "15"})});
}

void writePoints(const std::string& path, const gen::PointGenLayer& layer, long points, unsigned seed) {
    gen::PointFileOptions o;
    o.points = points;
    o.seed = seed;
    gen::writeFixedPointFile(path, layer, o);
}

const Case kCases[] = {
    {"Road",
     [](const BrunhaleFolder& p) {
         writeCatalogue(p.path(), {{CatalogKind::Line, 25, "道路", "N01-RD", lineItems(gen::roadLedgerItems())},
                                   {CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
         writeLine(p.file("in/road.txt"), gen::LineItem::Road, "N01-RD");
         writeLine(p.file("in/coast.txt"), gen::LineItem::Ordinary, "N03-L");
         return MixedList{"--kind line --row 25", {p.file("in/road.txt")}, p.file("in/coast.txt"), "道路",
                          "ファイル種別：海岸線", ".shp"};
     }},
    {"Line",
     [](const BrunhaleFolder& p) {
         writeCatalogue(p.path(), {{CatalogKind::Line, 25, "道路", "N01-RD", lineItems(gen::roadLedgerItems())},
                                   {CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
         writeLine(p.file("in/coast.txt"), gen::LineItem::Ordinary, "N03-L");
         writeLine(p.file("in/road.txt"), gen::LineItem::Road, "N01-RD");
         return MixedList{"--kind line --row 3", {p.file("in/coast.txt")}, p.file("in/road.txt"), "海岸線",
                          "ファイル種別：道路", ".shp"};
     }},
    {"Table",
     [](const BrunhaleFolder& p) {
         // A table of another year: its key is not the catalogue's.
         writeCatalogue(p.path(), {{CatalogKind::Attr, 3, "海水浴台帳", "W07-08", kBeachItems}});
         writeBeachTable(p.file("in/beach08.txt"), "W07-08", "2008");
         writeBeachTable(p.file("in/beach09.txt"), "W07-09", "2009");
         return MixedList{"--kind attr --row 3", {p.file("in/beach08.txt")}, p.file("in/beach09.txt"), "海水浴台帳",
                          "ファイル種別：不明", ".dbf"};
     }},
    {"MergedPoints",
     [](const BrunhaleFolder& p) {
         const gen::PointGenLayer plants = gen::standardPointLayer("発電所", "P03");
         const gen::PointGenLayer dams = gen::standardPointLayer("ダム", "W01");
         writeCatalogue(p.path(), {{CatalogKind::Point, 12, "発電所", "P03", pointItems(plants)},
                                   {CatalogKind::Point, 13, "ダム", "W01", pointItems(dams)}});
         writePoints(p.file("in/plants1.txt"), plants, 5, 1);
         writePoints(p.file("in/plants2.txt"), plants, 6, 2);
         writePoints(p.file("in/dams.txt"), dams, 4, 3);
         return MixedList{"--kind point --row 12", {p.file("in/plants1.txt"), p.file("in/plants2.txt")},
                          p.file("in/dams.txt"), "発電所", "ファイル種別：ダム", ".shp"};
     }},
};

class PassedOverJobRun : public JobRunFixture, public ::testing::WithParamInterface<Case> {
protected:
    JobRun run(const MixedList& list, const std::vector<std::string>& files, const std::string& out) const {
        std::string arguments = list.arguments + " --answer no --out '" + out + "'";
        for (const std::string& f : files) arguments += " '" + f + "'";
        return jobrun(arguments);
    }
    // What ogrinfo reads of an output, its own name left out.
    static std::string features(const std::string& path) {
        std::string info = ogrinfo(path);
        const std::string layer = fs::path(path).stem().string();
        for (std::size_t at = info.find(layer); at != std::string::npos; at = info.find(layer, at))
            info.erase(at, layer.size());
        return info;
    }
};

TEST_P(PassedOverJobRun, ConvertsTheItemsFilesAsAloneAndNamesTheOtherFileBeforeTheQuestion) {
    const MixedList list = GetParam().setUp(program_);
    const JobRun alone = run(list, list.itemFiles, program_.file("out/alone"));
    ASSERT_THAT(alone.output, EndsWith("result: success\n"));
    EXPECT_THAT(alone.output, Not(HasSubstr("ではないため変換しませんでした")));

    // The other file first, where a user's folder listing may put it.
    std::vector<std::string> mixed{list.foreign};
    mixed.insert(mixed.end(), list.itemFiles.begin(), list.itemFiles.end());
    const JobRun withOther = run(list, mixed, program_.file("out/mixed"));
    EXPECT_THAT(withOther.output, EndsWith("result: success\n"));
    const std::string told = "入力ファイル " + list.foreign + " は「" + list.itemName +
                             "」のファイルではないため変換しませんでした（" + list.foreignKind + "）。";
    const std::size_t box = withOther.output.find("box: ﾒｯｾｰｼﾞ | " + told);
    ASSERT_NE(box, std::string::npos) << withOther.output;
    EXPECT_LT(box, withOther.output.find("をマップに追加しますか？")) << withOther.output;
    // The output holds exactly what the item's files hold.
    EXPECT_EQ(features(program_.file("out/mixed" + list.extension)), features(program_.file("out/alone" + list.extension)));
}

INSTANTIATE_TEST_SUITE_P(EveryListJob, PassedOverJobRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
