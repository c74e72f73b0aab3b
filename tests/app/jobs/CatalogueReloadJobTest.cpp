// The catalogue as every opening of the data-kind dialog reads it, with a job run after each opening: a
// row removed from DataDBF.csv while the program runs no longer converts, as after a fresh start.
#include <gmock/gmock.h>

#include "app/frmDataSelect.h"
#include "tests/app/jobs/JobCatalogue.h"
#include "tests/app/jobs/JobTest.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

class CatalogueReloadJob : public JobTest {
protected:
    CatalogueReloadJob() {
        setProgramFolder(folder_.path().string());
        realWriter();
        gen::writeLineFile(coast_, gen::makeLineFileModel(coastlineFile(1)));
    }
    ~CatalogueReloadJob() override {
        delete frmDataSelect::current();
        setProgramFolder("");
    }
    // The data-kind dialog closed and opened again: its load reads the catalogue.
    static void reopenDataKindDialog() {
        delete frmDataSelect::current();
        ASSERT_NE(frmDataSelect::loaded(nullptr), nullptr);
    }

    const std::string coast_ = (folder_.path() / "in" / "coast.txt").string();
};

TEST_F(CatalogueReloadJob, ARowRemovedDuringTheRunNoLongerConverts) {
    writeCatalogue(folder_.path(), {{CatalogKind::Line, 3, "海岸線", "N03-L", lineItems(gen::ordinaryLedgerItems())}});
    reopenDataKindDialog();
    ui_.answer(Answer::No);
    auto before = dialog(DataKind::Line, 3, {coast_}, out("before.shp"));
    EXPECT_TRUE(convert(*before));
    EXPECT_TRUE(fs::exists(out("before.shp")));

    writeCatalogue(folder_.path(), {});
    ui_.answer(Answer::Ok);  // the catalogue's data file now holds its heading alone: told on loading
    reopenDataKindDialog();
    ui_.clearRecords();
    ui_.answer(Answer::Ok);
    auto after = dialog(DataKind::Line, 3, {coast_}, out("after.shp"));
    EXPECT_FALSE(convert(*after));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_THAT(ui_.boxes()[0].text, HasSubstr("「架橋」の定義がDataDBF.csvにありません。このデータは変換できません。"));
    EXPECT_FALSE(fs::exists(out("after.shp")));
    EXPECT_FALSE(fs::exists(out("after.dbf")));
}

// The item layout file of delimited points is read with the rest of the catalogue: edited while the dialog
// stays open, it changes nothing until the dialog opens again.
TEST_F(CatalogueReloadJob, AnItemLayoutFileEditedAfterTheOpeningWaitsForTheNextOpening) {
    const gen::PointGenLayer layer = gen::standardPointLayer("発電所", "P03");
    writeCatalogue(folder_.path(), {pointCatalogueRow(12, layer)});
    gen::writeCsvLayoutFile(program("DataDBFItemCS.csv"), {layer});
    const std::string points = (folder_.path() / "in" / "points.csv").string();
    gen::PointFileOptions o;
    o.points = 3;
    gen::writeDelimitedPointFile(points, layer, o, ',');
    reopenDataKindDialog();
    ui_.answer(Answer::No);
    auto before = dialog(DataKind::Point, 12, {points}, out("before.shp"));
    ASSERT_TRUE(convert(*before));

    // Every item line gone: a job of this opening takes the lines the opening read.
    TempProgramFolder::write(program("DataDBFItemCS.csv"), text::toCp932("-1,見出し") + "\r\n");
    ui_.answer(Answer::No);
    auto same = dialog(DataKind::Point, 12, {points}, out("same.shp"));
    ASSERT_TRUE(convert(*same));
    for (const char* extension : {".shp", ".dbf"})
        EXPECT_EQ(TempProgramFolder::read(out(std::string("same") + extension)),
                  TempProgramFolder::read(out(std::string("before") + extension)));

    reopenDataKindDialog();
    ui_.clearRecords();
    ui_.answer(Answer::Ok);
    auto after = dialog(DataKind::Point, 12, {points}, out("after.shp"));
    EXPECT_FALSE(convert(*after));
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_THAT(ui_.boxes()[0].text, HasSubstr("に「発電所」の項目がありません。このデータは変換できません。"));
    EXPECT_FALSE(fs::exists(out("after.shp")));
}

}  // namespace
