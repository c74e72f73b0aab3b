#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/errors/OutOfMemory.h"
#include "platform/errors/RunTimeError.h"
#include "platform/ui/TestUi.h"

namespace velmora::ui {
namespace {

TEST(ErrorBox, ShowsNumberBlankDescriptionCriticalSystemModal) {
    TestUi ui;
    ui.answer(Answer::Ok);
    showRunTimeError(RunTimeError(err::FileNotFound, "File not found"), "Error: modCommon (PutLogFileMsg)");
    ASSERT_EQ(ui.boxes().size(), 1u);
    const BoxRecord& box = ui.boxes()[0];
    EXPECT_EQ(box.text, "53 ファイルが見つかりません。");
    EXPECT_EQ(box.title, "Error: modCommon (PutLogFileMsg)");
    EXPECT_EQ(box.icon, Icon::Critical);
    EXPECT_EQ(box.buttons, Buttons::Ok);
    EXPECT_TRUE(box.systemModal);
}

TEST(ErrorBox, OtherExceptionsGetANumberToo) {
    TestUi ui;
    ui.answer(Answer::Ok).answer(Answer::Ok);
    showError(RunTimeError(err::Overflow, "Overflow"), "t");
    showError(std::runtime_error("broken"), "t");
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, "6 オーバーフローしました。");
    EXPECT_EQ(ui.boxes()[1].text, "51 内部エラーが発生しました。（broken）");
}

// Memory running out, whether an allocation failed (its size told where known) or a thread could not
// start, is told in one text that blames no input: the witness is told it is the machine's.
TEST(ErrorBox, MemoryRunningOutIsToldInOneTextOfTheMachine) {
    const std::string ranOut = "メモリが不足したため、変換を中止しました。以前のファイルはそのまま残っています。";
    const struct {
        const char* what;
        std::exception_ptr failure;
        std::string text;
    } cases[] = {
        {"an allocation", std::make_exception_ptr(std::bad_alloc()), ranOut},
        {"an allocation of a known size", std::make_exception_ptr(errors::AllocationFailed(300u << 20)),
         ranOut + "\r確保できなかったメモリ：300 MB"},
        {"a thread without memory", std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category())), ranOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestUi ui;
        ui.answer(Answer::Ok);
        std::vector<ErrorCause> seen;
        setErrorBoxWitness([&](const std::string&, const std::string& text, ErrorCause cause) {
            seen.push_back(cause);
            return text;
        });
        try {
            std::rethrow_exception(c.failure);
        } catch (const std::exception& e) {
            showError(e, "t");
        }
        setErrorBoxWitness({});
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, c.text);
        EXPECT_EQ(seen, std::vector<ErrorCause>{ErrorCause::Machine});
    }
}

// A step whose failure the job goes on to end shows its failure itself, except memory running out, which
// it passes on untold for the job's one box.
TEST(ErrorBox, AStepPassesMemoryRunningOnAndShowsAnyOtherFailure) {
    const struct {
        const char* what;
        std::exception_ptr failure;
        bool passedOn;
    } cases[] = {
        {"an allocation", std::make_exception_ptr(std::bad_alloc()), true},
        {"an allocation of a known size", std::make_exception_ptr(errors::AllocationFailed(300u << 20)), true},
        {"a thread without memory", std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category())), true},
        {"a run-time error", std::make_exception_ptr(RunTimeError(err::Overflow, "Overflow")), false},
        {"another failure", std::make_exception_ptr(std::runtime_error("broken")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestUi ui;
        if (!c.passedOn) ui.answer(Answer::Ok);
        std::exception_ptr passedOn;
        try {
            try {
                std::rethrow_exception(c.failure);
            } catch (const std::exception& e) {
                showStepError(e, "Error: ModAttr (ModAttr MakeAttrFileData_Toku)");
            }
        } catch (...) {
            passedOn = std::current_exception();
        }
        EXPECT_EQ(passedOn == c.failure, c.passedOn);
        EXPECT_EQ(ui.boxes().size(), c.passedOn ? 0u : 1u);
    }
}

}  // namespace
}  // namespace velmora::ui
