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

}  // namespace
