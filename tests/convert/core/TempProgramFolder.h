#pragma once
// A test's own program folder (with its "Log" folder) and a fresh conversion state, both undone at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "convert/core/ConversionState.h"
#include "tests/support/TempFolder.h"

namespace velmora::testsupport {

class TempProgramFolder {
public:
    TempProgramFolder() : folder_(testName()) {
        std::filesystem::create_directories(folder_.path() / "Log");
        resetConversionState();
        setProgramFolder(folder_.path().string());
    }
    ~TempProgramFolder() {
        resetConversionState();
        setProgramFolder("");
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    // Names of parameterised tests hold "/": one folder, not a nest of which only the inner one goes.
    static std::string testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    TempFolder folder_;
};

}  // namespace velmora::testsupport
