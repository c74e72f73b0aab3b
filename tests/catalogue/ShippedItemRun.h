#pragma once
// One shipped data item converted as a user converts it: a program folder holding the shipped catalogue,
// input files generated in the item's layout, the job run through the headless job runner, and the
// output read back with ogrinfo.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text/Cp932.h"
#include "tests/app/jobs/JobRunFixture.h"
#include "tests/catalogue/ShippedCatalogue.h"
#include "tests/tools/gen/CatalogueRecordGen.h"

namespace velmora::testsupport {

class ShippedItemRun : public JobRunFixture {
protected:
    ShippedItemRun() {
        installShippedCatalogue(program_.path());
        if (!loadShippedCatalogue(conversionState())) ADD_FAILURE() << "the shipped catalogue does not load";
    }
    ~ShippedItemRun() override { resetConversionState(); }

    // Runs one job of the given kind ("line", "attr", ...) and row and expects it to succeed.
    void convert(const std::string& kind, int row, const std::string& output, const std::vector<std::string>& inputs,
                 const std::string& options = "--answer no") const {
        std::string arguments = "--kind " + kind + " --row " + std::to_string(row) + " " + options + " --out '" + output + "'";
        for (const std::string& in : inputs) arguments += " '" + in + "'";
        const JobRun run = jobrun(arguments);
        EXPECT_THAT(run.output, ::testing::EndsWith("result: success\n")) << kind << " row " << row;
        EXPECT_EQ(run.exitCode, 0);
    }

    // Places item `item` of a row past the end of its records, as a mistyped start or width does: its line
    // in the program folder's DataDBFItem.csv made a Text of `width` bytes from `start`, and the catalogue
    // read again as a job reads it. Gives how the refusal names the line and the item ending at `end`.
    std::string itemPastTheRecord(CatalogKind kind, int row, int item, long start, long width, long end) const {
        const std::string path = program_.file("DataDBFItem.csv");
        std::vector<std::string> lines;
        const std::string bytes = readFile(path);
        for (std::size_t from = 0; from < bytes.size();) {
            const std::size_t eol = std::min(bytes.find("\r\n", from), bytes.size());
            lines.push_back(bytes.substr(from, eol - from));
            from = eol + 2;
        }
        const std::string prefix = std::to_string(number(kind)) + "," + std::to_string(row) + ",";
        std::string named;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(prefix, 0) != 0) continue;
            std::vector<std::string> c;
            std::size_t from = 0;
            for (std::size_t comma; (comma = lines[i].find(',', from)) != std::string::npos; from = comma + 1)
                c.push_back(lines[i].substr(from, comma - from));
            c.push_back(lines[i].substr(from));
            if (c.size() < 10 || c[3] != std::to_string(item)) continue;
            c[6] = "Text", c[7] = std::to_string(width), c[9] = std::to_string(start);
            lines[i].clear();
            for (const std::string& column : c) lines[i] += (lines[i].empty() ? "" : ",") + column;
            named = "DataDBFItem.csv の " + std::to_string(i + 1) + "行目: 項目「" + text::fromCp932(c[5]) + "」は " +
                    std::to_string(end) + "桁目までありますが、入力ファイル ";
        }
        EXPECT_FALSE(named.empty()) << "no line of item " << item;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\r\n";
        return named;
    }
    // A job refused for its catalogue's line, not for its input, and nothing written.
    void expectRefusedNaming(const std::string& arguments, const std::string& named, const std::string& output) const {
        const JobRun run = jobrun(arguments);
        EXPECT_THAT(run.output, ::testing::EndsWith("result: failure\n"));
        EXPECT_THAT(run.output, HasSubstr(named));
        EXPECT_THAT(run.output, Not(HasSubstr("レコードが途中で切れています")));
        EXPECT_FALSE(std::filesystem::exists(output));
    }

    // The field of an item as ogrinfo lists it: "name: String (20.0)" or "name: Integer (3.0)".
    template <std::size_t N>
    static std::string fieldLine(const BasicLayerDef<N>& d, int item) {
        const auto k = static_cast<std::size_t>(item);
        return text::fromCp932(d.ItemName[k]) + ": " + (gen::isTextItemType(d.ItemType[k]) ? "String" : "Integer") + " (" +
               std::to_string(d.ItemWidth[k]) + ".0)";
    }
    // The value of an item of one feature as ogrinfo prints it.
    template <std::size_t N>
    static std::string valueLine(const BasicLayerDef<N>& d, int item, const std::string& value) {
        const auto k = static_cast<std::size_t>(item);
        return "  " + text::fromCp932(d.ItemName[k]) + " (" + (gen::isTextItemType(d.ItemType[k]) ? "String" : "Integer") +
               ") = " + value + "\n";
    }
};

}  // namespace velmora::testsupport
