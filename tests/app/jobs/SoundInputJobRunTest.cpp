// Sound input through every job kind, as the convert button runs the job: each everyday variant of a sound
// file (written by another program, edited by hand) converts, and to exactly what the unvaried file gives.
// Each job kind converts each unvaried file once, however many variants start from it.
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/app/jobs/JobKindInputs.h"
#include "tests/support/NamedEnum.h"

using namespace velmora;
using namespace velmora::testsupport;

namespace {

VELMORA_NAMED_ENUM(Variant,
    NoFinalLineEnd,
    BlankTrailingFieldsTrimmed,
    EmptyHeaderKey,
    BlanksAfterEveryLine,
    BlankAfterAFullContinuationLine,
    EndOfFileMarkOnItsOwnLine,
    EndOfFileMarkAfterTheLastLine,
    NamesThatReadAsUtf8Too,
    NamesThatTellNoCoding,
    TabAfterEveryLine,
    TabAfterTrimmedLines,
    EndOfFileMarksOnTheLastTwoLines,
    EndOfFileMarkLineInTheMiddle,
    LastRecordTrimmedWithoutLineEnd,
    TabAfterAFullContinuationLine,
    CrCrLfLineEnds,
    PaddingLinesAfterTheLastLine,
    FullWidthBlankLastLine
);

// Blanks from character column `from` (1-based) to the end of the line, keeping its length.
void blankFrom(std::string& line, std::size_t from) {
    if (line.size() >= from) line.replace(from - 1, std::string::npos, line.size() - from + 1, ' ');
}

std::string trimmedEnd(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The fields of a CSV line (no quoting in the catalogue files).
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// 﨑山 德山 增田 槇田 邊田 as Shift-JIS files hold them (﨑, 德 and 增 in their NEC-selected codes, as the
// data set writes them; iconv would give their IBM codes, which are no UTF-8).
const std::string kNamesThatReadAsUtf8Too = "\xED\x95\x8E\x52 \xED\x9E\x8E\x52 \xED\x81\x93\x63 \xEA\xA0\x93\x63 \xE7\xB2\x93\x63";

// 豐田 關山 邉本 in Shift-JIS: each reads as UTF-8 too, as an ideograph and an ASCII letter, and tells no
// coding on its own; the file's Japanese text decides.
const std::string kNamesThatTellNoCoding = "\xE6\xB2\x93\x63 \xE8\x90\x8E\x52 \xE7\xB3\x96\x7B";

// The line with every double-byte character as "XX" and every half-width kana as "X": the same columns,
// no Japanese text.
std::string withoutJapaneseText(const std::string& line) {
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            plain += line[i];
        } else if ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) {
            plain += "XX";
            ++i;
        } else {
            plain += 'X';
        }
    }
    return plain;
}

struct Case {
    JobKind job;
    Variant variant;
};

std::vector<Case> everyCase();

class SoundInputJobRun : public JobKindFixture, public ::testing::WithParamInterface<JobKind> {
protected:
    // Makes the sound input the variant starts from (both conversions read it): blank trailing fields
    // kept as blanks, which the trimmed variant must read alike.
    void prepare(JobKind kind, Variant variant) {
        if (variant == Variant::NamesThatTellNoCoding) {
            std::vector<std::string> lines = linesOf(readFile(input_));
            for (std::string& line : lines) line = withoutJapaneseText(line);
            writeBytes(input_, joined(lines));
            return;
        }
        if (variant == Variant::LastRecordTrimmedWithoutLineEnd) {
            std::vector<std::string> lines = linesOf(readFile(input_));
            // Fixed columns: the last record's Y and items blank (logged with code 10 and skipped). Delimited:
            // the last record kept aside, to come back cut short.
            if (kind == JobKind::PointFixed) blankFrom(lines.back(), 18);
            else cutRecord_ = lines.back(), lines.pop_back();
            writeBytes(input_, joined(lines));
            return;
        }
        if (variant != Variant::BlankTrailingFieldsTrimmed && variant != Variant::TabAfterTrimmedLines) return;
        std::vector<std::string> lines = linesOf(readFile(input_));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::string& line = lines[i];
            const std::string kindText = trimmedEnd(line.substr(0, 3));
            switch (kind) {
                case JobKind::PointFixed:
                    // Y and every item after it, in the third and the last record: logged (code 10), skipped.
                    if (i == 3 || i + 1 == lines.size()) blankFrom(line, 18);
                    break;
                case JobKind::Line:
                    // The node's counterpart columns (stored when numeric) and the ledger's items from 種別 on.
                    if (kindText == "N") blankFrom(line, 49);
                    if (kindText == "DS") blankFrom(line, 37);
                    break;
                case JobKind::Table: blankFrom(line, 29); break;  // 人数: Null
                case JobKind::Mesh: blankFrom(line, 27); break;   // 区分 and 予備: empty
                default: break;
            }
        }
        writeBytes(input_, joined(lines));
    }

    // Rewrites the sound input as the variant says, keeping every record it holds.
    void vary(const JobSetup& job, Variant variant) {
        const std::vector<std::string> lines = linesOf(readFile(input_));
        switch (variant) {
            case Variant::NoFinalLineEnd: {
                const std::string whole = joined(lines);
                writeBytes(input_, whole.substr(0, whole.size() - 2));
                return;
            }
            case Variant::BlankTrailingFieldsTrimmed: {
                // As an editor that strips trailing blanks saves it: lines end before their blank fields.
                std::vector<std::string> trimmed;
                for (const std::string& line : lines) trimmed.push_back(trimmedEnd(line));
                writeBytes(input_, joined(trimmed));
                return;
            }
            case Variant::EmptyHeaderKey: {
                // The selected row's header key left empty: every file of a header line is the item's.
                std::vector<std::string> rows = linesOf(readFile(program_.file("DataDBF.csv")));
                for (std::string& row : rows) {
                    std::vector<std::string> f = csvFields(row);
                    if (f.size() <= 9 || f[9] != job.key) continue;
                    f[9].clear();
                    row.clear();
                    for (std::size_t i = 0; i < f.size(); ++i) row += (i ? "," : "") + f[i];
                }
                writeBytes(program_.file("DataDBF.csv"), joined(rows));
                return;
            }
            case Variant::BlanksAfterEveryLine: {
                std::vector<std::string> padded = lines;
                for (std::string& line : padded) line += std::string(20, ' ');
                writeBytes(input_, joined(padded));
                return;
            }
            case Variant::BlankAfterAFullContinuationLine:
            case Variant::TabAfterAFullContinuationLine: {
                // Five vertices (80 bytes) on a line that is no record line.
                std::vector<std::string> padded = lines;
                const auto full = std::find_if(padded.begin(), padded.end(), [](const std::string& l) {
                    return l.size() == 80 && !std::isalpha(static_cast<unsigned char>(l[0]));
                });
                ASSERT_NE(full, padded.end()) << "the sound input has no full continuation line";
                *full += variant == Variant::TabAfterAFullContinuationLine ? '\t' : ' ';
                writeBytes(input_, joined(padded));
                return;
            }
            case Variant::EndOfFileMarkOnItsOwnLine:
                // The old end-of-file mark (0x1A), as DOS-era programs wrote it.
                writeBytes(input_, joined(lines) + "\x1A");
                return;
            case Variant::EndOfFileMarkAfterTheLastLine: {
                const std::string whole = joined(lines);
                writeBytes(input_, whole.substr(0, whole.size() - 2) + "\x1A");
                return;
            }
            case Variant::NamesThatTellNoCoding: {
                std::vector<std::string> named = lines;
                named.front() += (job.key.empty() ? " " : "  ") + kNamesThatTellNoCoding;
                writeBytes(input_, joined(named));
                return;
            }
            case Variant::TabAfterEveryLine:
            case Variant::TabAfterTrimmedLines: {
                // Trailing blanks and tabs are padding alike.
                std::vector<std::string> padded = lines;
                for (std::string& line : padded) {
                    if (variant == Variant::TabAfterTrimmedLines) line = trimmedEnd(line);
                    line += '\t';
                }
                writeBytes(input_, joined(padded));
                return;
            }
            case Variant::EndOfFileMarksOnTheLastTwoLines: writeBytes(input_, joined(lines) + "\x1A\r\n\x1A"); return;
            case Variant::EndOfFileMarkLineInTheMiddle: {
                // As a copy that joined two files left the first one's mark.
                std::vector<std::string> marked = lines;
                marked.insert(marked.begin() + static_cast<std::ptrdiff_t>(marked.size() / 2), "\x1A");
                writeBytes(input_, joined(marked));
                return;
            }
            case Variant::LastRecordTrimmedWithoutLineEnd: {
                // Trimmed by an editor that also dropped the last line end: a fixed-column record ends after
                // its X; a delimited one after its first two fields.
                std::string last;
                if (cutRecord_.empty()) {
                    last = trimmedEnd(lines.back());
                } else {
                    const std::vector<std::string> f = csvFields(cutRecord_);
                    last = f.at(0) + "," + f.at(1);
                }
                std::vector<std::string> kept = lines;
                if (cutRecord_.empty()) kept.pop_back();
                writeBytes(input_, joined(kept) + last);
                cutLine_ = static_cast<long>(kept.size()) + 1;
                return;
            }
            case Variant::CrCrLfLineEnds: {
                // A CR LF file copied once more in text mode.
                std::string whole;
                for (const std::string& line : lines) whole += line + "\r\r\n";
                writeBytes(input_, whole);
                return;
            }
            case Variant::PaddingLinesAfterTheLastLine:
                // Lines of blanks, tabs, full-width blanks (81 40) and marks that another tool added.
                writeBytes(input_, joined(lines) + "   \r\n\t\r\n\x81\x40 \x81\x40\r\n\x1A \r\n  ");
                return;
            case Variant::FullWidthBlankLastLine:
                writeBytes(input_, joined(lines) + "\x81\x40\x81\x40\x81\x40");
                return;
            case Variant::NamesThatReadAsUtf8Too: {
                // After the first line's own text (the header of a fixed-column file, the heading of a
                // delimited one: inside its last column's name, as a heading names every column once),
                // names whose Shift-JIS bytes are valid UTF-8 too.
                std::vector<std::string> named = lines;
                named.front() += (job.key.empty() ? " " : "  ") + kNamesThatReadAsUtf8Too;
                writeBytes(input_, joined(named));
                return;
            }
        }
    }

    JobRun convert(const JobSetup& job, const std::string& folder) const {
        fs::create_directories(program_.file("out/" + folder));
        return jobrun(job.arguments + " --answer no --out '" + program_.file("out/" + folder + "/result") + "' '" +
                      input_ + "'");
    }

    std::string cutRecord_;  // the delimited record LastRecordTrimmedWithoutLineEnd brings back cut short
    long cutLine_ = 0;       // the line it ends on

    std::map<std::string, std::string> outputs(const std::string& folder) const {
        return filesIn(program_.file("out/" + folder));
    }
};

bool applies(const Case& c) {
    switch (c.variant) {
        case Variant::NoFinalLineEnd: return true;
        // Fixed-column records only; the polygon library reads node records by their byte count.
        case Variant::BlankTrailingFieldsTrimmed:
        case Variant::TabAfterTrimmedLines: return c.job != JobKind::PointComma && c.job != JobKind::Area;
        // A delimited point file has no header line to hold a key.
        case Variant::EmptyHeaderKey: return c.job != JobKind::PointComma;
        // Padded lines are a variant of the area files' fixed columns, where entries of continuation lines
        // are counted per line.
        case Variant::BlanksAfterEveryLine:
        case Variant::BlankAfterAFullContinuationLine:
        case Variant::TabAfterAFullContinuationLine: return c.job == JobKind::Area;
        // Point records whose coordinates are missing are logged and skipped; other records have no such rule.
        case Variant::LastRecordTrimmedWithoutLineEnd: return c.job == JobKind::PointFixed || c.job == JobKind::PointComma;
        default: return true;
    }
}

// What the job's boxes said besides its closing question: "box: " lines, as jobrun prints them.
std::vector<std::string> notices(const std::string& output) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("box: ", 0) == 0 && line.find("追加しますか") == std::string::npos) found.push_back(line);
    return found;
}

TEST_P(SoundInputJobRun, ConvertsToWhatTheUnvariedFileGives) {
    const JobKind kind = GetParam();
    const JobSetup job = setUp(kind);
    const std::string catalogue = program_.file("DataDBF.csv");
    const std::string setUpInput = readFile(input_), setUpCatalogue = readFile(catalogue);
    // The folder of the unvaried file's output, by the bytes of the file the variant starts from: the
    // variants that start from the same file share its job.
    std::map<std::string, std::string> plainFolders;
    forEachCaseOf(everyCase(), &Case::job, kind, &Case::variant, [&](const Case& c) {
        writeBytes(input_, setUpInput);
        writeBytes(catalogue, setUpCatalogue);
        cutRecord_.clear();
        cutLine_ = 0;
        prepare(c.job, c.variant);
        const auto [plainFolder, unconverted] = plainFolders.try_emplace(readFile(input_), "plain" + std::to_string(plainFolders.size()));
        const std::string plain = plainFolder->second;
        if (unconverted) {
            const JobRun plainRun = convert(job, plain);
            ASSERT_THAT(plainRun.output, ::testing::EndsWith("result: success\n")) << plainRun.output;
            EXPECT_THAT(notices(plainRun.output), ::testing::IsEmpty()) << plainRun.output;
        }

        vary(job, c.variant);
        const std::set<std::string> before = programFolderNames();
        const std::string variedFolder = name(c.variant);
        const JobRun varied = convert(job, variedFolder);
        EXPECT_THAT(varied.output, ::testing::EndsWith("result: success\n")) << varied.output;
        EXPECT_EQ(outputs(variedFolder), outputs(plain)) << varied.output;
        EXPECT_EQ(programFolderNames(), before);
        if (c.variant != Variant::LastRecordTrimmedWithoutLineEnd) {
            EXPECT_THAT(notices(varied.output), ::testing::IsEmpty()) << varied.output;
            return;
        }
        // A last line without its line end may be where the file was cut: the box before the question says so.
        const std::string notice = input_ + " の " + std::to_string(cutLine_) + "行目は行末の改行がなく";
        ASSERT_THAT(notices(varied.output), ::testing::ElementsAre(::testing::HasSubstr(notice))) << varied.output;
        EXPECT_THAT(notices(varied.output).front(), ::testing::HasSubstr("ファイルが途中で切れている可能性があります。"));
        EXPECT_LT(varied.output.find(notice), varied.output.find("追加しますか"));
    });
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (JobKind j : {JobKind::PointFixed, JobKind::PointComma, JobKind::Line, JobKind::Table, JobKind::Mesh, JobKind::Area})
        for (Variant v : {Variant::NoFinalLineEnd, Variant::BlankTrailingFieldsTrimmed, Variant::EmptyHeaderKey,
                          Variant::BlanksAfterEveryLine, Variant::BlankAfterAFullContinuationLine,
                          Variant::EndOfFileMarkOnItsOwnLine, Variant::EndOfFileMarkAfterTheLastLine,
                          Variant::NamesThatReadAsUtf8Too, Variant::NamesThatTellNoCoding,
                          Variant::TabAfterEveryLine, Variant::TabAfterTrimmedLines,
                          Variant::TabAfterAFullContinuationLine,
                          Variant::EndOfFileMarksOnTheLastTwoLines,
                          Variant::EndOfFileMarkLineInTheMiddle, Variant::LastRecordTrimmedWithoutLineEnd,
                          Variant::CrCrLfLineEnds, Variant::PaddingLinesAfterTheLastLine,
                          Variant::FullWidthBlankLastLine})
            if (applies({j, v})) cases.push_back({j, v});
    return cases;
}

// Records whose only double-byte text is such a name convert to the names they hold: names that tell
// Shift-JIS as UTF-8 Hangul, and names that tell no coding at all.
class ShiftJisNamesJobRun : public JobKindFixture {};

TEST_F(ShiftJisNamesJobRun, RecordsWhoseOnlyDoubleByteTextIsANameThatReadsAsUtf8TooConvertToTheirNames) {
    struct Names {
        std::vector<std::string> utf8;
        std::string shiftJis;  // the same names, four bytes each, one blank between
    };
    const Names sets[] = {
        {{"﨑山", "德山", "增田", "槇田", "邊田"}, kNamesThatReadAsUtf8Too},
        {{"豐田", "關山", "邉本"}, kNamesThatTellNoCoding},
    };
    for (const Names& set : sets) {
        SCOPED_TRACE(set.utf8.front());
        writeCatalogue(program_.path(), {{CatalogKind::Attr, 3, "海水浴台帳", "W07", kBeachItems}});
        const auto cols = std::vector<gen::AttrGenColumn>{{4, 5, false}, {9, 20, false}, {29, 8, true}};
        std::vector<std::string> lines = {
            gen::attrHeaderLine({"", "W07", "", "2008", "1", static_cast<long>(set.utf8.size()) + 1})};
        for (std::size_t i = 0; i < set.utf8.size(); ++i) {
            std::string row = gen::attrTRow(cols, {"A000" + std::to_string(i + 1), "NAME", "1"});
            row.replace(row.find("NAME"), 4, set.shiftJis.substr(5 * i, 4));
            lines.push_back(row);
        }
        gen::writeLines(input_, lines);
        fs::remove_all(program_.file("out"));
        fs::create_directories(program_.file("out"));
        const JobRun run = jobrun("--kind attr --row 3 --answer no --out '" + program_.file("out/result") + "' '" + input_ + "'");
        ASSERT_THAT(run.output, ::testing::EndsWith("result: success\n")) << run.output;
        EXPECT_THAT(notices(run.output), ::testing::IsEmpty()) << run.output;
        EXPECT_EQ(fieldValues(ogrinfo(program_.file("out/result.dbf")), "名称"), set.utf8);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryJobKind, SoundInputJobRun, ::testing::ValuesIn(kindsOf(everyCase(), &Case::job)), KindName());

}  // namespace
