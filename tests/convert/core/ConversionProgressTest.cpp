// The progress display as converters drive it: whole maxima of a writer's n × 1.1, the bar that counts
// in tenths, and one bar over the files of a job.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <iterator>

#include "convert/core/ConversionProgress.h"
#include "convert/core/ConversionState.h"
#include "platform/ui/TestApplication.h"

namespace {

using namespace velmora;

class ConversionProgressTest : public ::testing::Test {
protected:
    ConversionProgressTest() { conversionState().ConvProgressBar = &bar_; }
    ~ConversionProgressTest() override { resetConversionState(); }
    QApplication& app_ = ui::testApplication();
    QProgressBar bar_;
};

TEST_F(ConversionProgressTest, MaximaOfTenPercentMoreAreKeptWholeUpwards) {
    struct Case {
        double maximum;
        int bar;
    } cases[] = {{10 * 1.1, 11}, {1 * 1.1, 2}, {3 + 3 * 0.1, 4}, {0, 0}};
    for (const Case& c : cases) {
        progress::setMaximum(c.maximum);
        EXPECT_EQ(bar_.maximum(), c.bar) << c.maximum;
        EXPECT_EQ(bar_.value(), 0);
    }
}

TEST_F(ConversionProgressTest, TenthsStepWhileTheNewValueStaysBelowTheMaximum) {
    // 20 rows: a maximum of 20/10 × 1.1 = 2.2 is 22 tenths; each row adds one.
    progress::setMaximumInTenths(20 / 10.0 * 1.1);
    EXPECT_EQ(bar_.maximum(), 22);
    for (int i = 0; i < 20; ++i) progress::stepTenth();
    EXPECT_EQ(bar_.value(), 20);
    // The last tenth below the maximum is the end of the steps: a step would reach the maximum.
    progress::stepTenth();
    EXPECT_EQ(bar_.value(), 21);
    progress::stepTenth();
    EXPECT_EQ(bar_.value(), 21);
    progress::fill();
    EXPECT_EQ(bar_.value(), 22);
}

// Four files of 10, 2, 40 and 0 records, each loaded as a loader does it (its own maximum, a step per
// record, filled and hidden at its end): the bar rises with every file to the file's end of the whole and
// never back, stays shown between files, and the loader reads its own maximum and value back.
TEST_F(ConversionProgressTest, FilesOfAJobShareOneBarThatMovesWithTheWork) {
    bar_.show();
    const int records[] = {10, 2, 40, 0};
    progress::FileShares shares(std::size(records));
    int previous = 0;
    for (std::size_t k = 0; k < std::size(records); ++k) {
        SCOPED_TRACE(k);
        progress::setMaximum(records[k]);
        progress::setVisible(true);
        EXPECT_EQ(progress::maximum(), records[k]);
        for (int r = 0; r < records[k]; ++r) {
            progress::step();
            EXPECT_GE(bar_.value(), previous);
            previous = bar_.value();
        }
        EXPECT_EQ(progress::value(), records[k]);
        progress::fill();
        progress::setVisible(false);
        EXPECT_TRUE(bar_.isVisible());
        EXPECT_EQ(bar_.value() * static_cast<int>(std::size(records)), bar_.maximum() * static_cast<int>(k + 1));
        shares.next();
        EXPECT_GE(bar_.value(), previous);
        previous = bar_.value();
    }
}

}  // namespace
