#pragma once
// The .dbf of one output: fields "C" and "N" as declared, the Shift-JIS language driver byte, values
// written as the pair gives them. A value its field cannot hold (text::dbaseCell) fails the run: the
// converters refuse such a value naming their input before they hand it on, so this is a last guard.
#include <shapefil.h>

#include <string>
#include <string_view>
#include <vector>

#include "brunhale/PairFormat.h"
#include "brunhale/SizeLimits.h"
#include "brunhale/TrackedFiles.h"

namespace velmora::brunhale {

// dBASE language driver id of Shift-JIS (code page 932).
inline constexpr int ShiftJisLanguageDriver = 0x13;

class TableOutput {
public:
    // path: UTF-8 path of the .dbf to create.
    // A failure names `shown`, the output the file at `path` is to become.
    TableOutput(const std::string& path, const std::string& shown, const std::vector<FieldDef>& fields,
                TrackedFiles& files);
    ~TableOutput();
    TableOutput(const TableOutput&) = delete;
    TableOutput& operator=(const TableOutput&) = delete;

    // One row from the text after "DBFITEM," (hasValues false: the line had no comma, every cell empty);
    // the commas of its values are restored before any value is judged against its field.
    // Extra values are ignored, missing ones are empty. line names the pair line in error messages; a value
    // that does not fit its field is Failure(Malformed) naming that line, the field and the value.
    void writeRow(std::string_view valuesText, bool hasValues, long line);
    void close();

private:
    void appendFlagOnlyRecords();
    [[noreturn]] void unfit(long line, std::size_t field, std::string_view value, const char* what) const;

    DBFHandle handle_ = nullptr;
    std::string path_;
    std::string shown_;
    const std::vector<FieldDef>& fields_;
    int row_ = 0;
    SizeBudget budget_;
    std::uint64_t recordBytes_ = 1;
    std::vector<std::string_view> values_;
    std::string decoded_;  // a row whose values hold commas, restored
    std::string cell_;
};

}  // namespace velmora::brunhale
