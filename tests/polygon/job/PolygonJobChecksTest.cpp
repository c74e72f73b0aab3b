// The checks of a polygon job: refused arguments, the grouping of input files by data code, and the
// three refusals of the input files with their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "polygon/core/job/PolygonJob.h"
#include "tests/polygon/job/JobFiles.h"
#include "tests/polygon/job/RecordingJobUi.h"

namespace {

using namespace ostrand;
using namespace polygontest;

// Each case is one set of job arguments that run must refuse, with the result it is expected to
// return; what is only a label for the failure message.
struct ArgumentCase {
    const char* what;
    int data_id;
    // Each flag chooses between the real temporary path and nullptr for that argument.
    bool input, output, log;
    const char* mesh;
    const char* basin;
    JobResult expected;
};

// One instance of RefusesSilentlyWithoutLog runs per ArgumentCase listed in the instantiation
// below.
class ArgumentRefusal : public testing::TestWithParam<ArgumentCase> {};

// Every refused argument ends the job before any file is looked at: no box, no log file, counts untouched.
TEST_P(ArgumentRefusal, RefusesSilentlyWithoutLog) {
    const ArgumentCase& c = GetParam();
    TempFolder dir("job-args");
    const std::string input = grid_file(dir, "in", 3);
    const std::string output = dir.file("out.shp"), log = dir.file("job.log");
    RecordingJobUi ui;
    // The input file exists and holds item 3's data, so a refusal here comes from the arguments
    // alone, never from the file.
    PolygonJob job(c.data_id, c.input ? input.c_str() : nullptr, c.output ? output.c_str() : nullptr,
                   c.log ? log.c_str() : nullptr, c.mesh, c.basin, ui);
    // Every field starts at 7 so that any write by run would show; made is the field checked.
    PolygonStats stats{7, 7, 7, 7, 7};
    EXPECT_EQ(job.run(&stats), c.expected) << c.what;
    EXPECT_TRUE(ui.boxes.empty()) << c.what;
    EXPECT_FALSE(std::filesystem::exists(log)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.shp"))) << c.what;
    EXPECT_EQ(stats.made, 7) << c.what;
}

// The order of the cases pins the order of the checks: id 20 with an empty basin string is refused
// as BadDataId although input, output and log are all missing, so the data-id check comes first;
// the last case shows the input check coming before the mesh-list check. Cases are named case0 to
// case9 by position.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentRefusal,
    testing::Values(ArgumentCase{"unknown item", 11, true, true, true, "", nullptr, JobResult::BadDataId},
                    ArgumentCase{"negative item", -1, true, true, true, "", nullptr, JobResult::BadDataId},
                    ArgumentCase{"catchments without codes", 20, true, true, true, nullptr, nullptr,
                                 JobResult::BadDataId},
                    ArgumentCase{"catchments with empty codes before missing files", 20, false, false, false,
                                 nullptr, "", JobResult::BadDataId},
                    ArgumentCase{"no input", 3, false, true, true, "", nullptr, JobResult::NoInputFiles},
                    ArgumentCase{"no output", 3, true, false, true, "", nullptr, JobResult::NoOutputPath},
                    ArgumentCase{"no log", 3, true, true, false, "", nullptr, JobResult::NoLogPath},
                    ArgumentCase{"rural without mesh list", 3, true, true, true, nullptr, nullptr,
                                 JobResult::NoMeshCodes},
                    ArgumentCase{"resort without mesh list", 7, true, true, true, nullptr, nullptr,
                                 JobResult::NoMeshCodes},
                    ArgumentCase{"missing input wins over missing mesh list", 3, false, true, true, nullptr,
                                 nullptr, JobResult::NoInputFiles}),
    [](const testing::TestParamInfo<ArgumentCase>& i) { return "case" + std::to_string(i.index); });

// Ids 3 and 9 pass with an empty mesh string, ids 5, 8 and 10 pass with none, and ids 2, 4 and 6
// without a list fail with NoMeshCodes.
TEST(ArgumentChecks, MeshListRequiredOnlyWhereItNarrows) {
    TempFolder dir("job-mesh");
    const std::string out = dir.file("o.shp"), log = dir.file("l.log");
    struct Case {
        int id;
        const char* mesh;
        bool passes;
    } cases[] = {{3, "", true}, {9, "", true}, {5, nullptr, true}, {8, nullptr, true}, {10, nullptr, true},
                 {0, "533945", true}, {2, nullptr, false}, {4, nullptr, false}, {6, nullptr, false}};
    for (const Case& c : cases) {
        // The file carries the item's own data code and counts of 1, so the data-code check passes
        // and only the mesh rule decides the outcome.
        const std::string in = counts_file(dir, "f.txt", ostrand::find_layer_record(c.id)->code, 1, 1, 1);
        RecordingJobUi ui;
        PolygonJob job(c.id, in.c_str(), out.c_str(), log.c_str(), c.mesh, nullptr, ui);
        EXPECT_EQ(job.check_input(), c.passes) << c.id;
        if (c.passes) {
            EXPECT_EQ(job.layer.data_id, c.id);
            // The list is dropped for the items that do not narrow by mesh.
            const bool kept = c.id == 3 || c.id == 9;
            // For id 0 the list "533945" is given yet dropped, so mesh_codes is null for every
            // passing id but 3 and 9.
            EXPECT_EQ(job.mesh_codes != nullptr, kept) << c.id;
        } else {
            EXPECT_EQ(job.result, JobResult::NoMeshCodes);
        }
    }
}

// A job of data item 3 over the given comma list, checked only.
struct Checked {
    // Declared before job, so it is already built when job takes list.c_str() in the initializer
    // list.
    std::string list;
    // Declared before job for the same reason: job is constructed with a reference to it.
    RecordingJobUi ui;
    PolygonJob job;
    bool passed;
    Checked(int id, std::string files, std::deque<BoxAnswer> answers = {})
        : list(std::move(files)), job(id, list.c_str(), "/tmp/o.shp", "/tmp/o.log", "", nullptr, ui), passed(false) {
        // The answers must be in place before check_input, which may ask its question during the
        // check.
        ui.answers = std::move(answers);
        passed = job.check_input();
    }
    // The job was built from this object's list and ui, so copies are not allowed.
    Checked(const Checked&) = delete;
    // The log lines after the time stamp.
    std::vector<std::string> lines_after_start() const {
        // Drops the first two log entries and so expects at least two; begin() + 2 would pass
        // end() on a shorter log.
        return {job.log_lines.begin() + 2, job.log_lines.end()};
    }
};

TEST(InputChecks, AllMatchingGoesOnWithoutQuestion) {
    TempFolder dir("job-all");
    const std::string a = grid_file(dir, "a", 3), b = grid_file(dir, "b", 3);
    // The blanks around the comma are trimmed, so the kept paths equal a and b exactly.
    Checked c(3, a + " , " + b);
    ASSERT_TRUE(c.passed);
    EXPECT_TRUE(c.ui.boxes.empty());
    EXPECT_EQ(c.job.files, (std::vector<std::string>{a, b}));
    // With nothing set aside, the second group still gets a heading followed by a "none" line, and
    // the check ends with an empty line.
    EXPECT_EQ(c.lines_after_start(),
              (std::vector<std::string>{sj("> 入力ファイルのデータコードをチェックします。"),
                                        sj("[農業地域]に該当するファイル："), a, b,
                                        sj("[農業地域]に該当しないファイル："), sj("なし"), ""}));
}

// The note appended to a file whose data code is A13-60A, the code of item 4's grid file.
const std::string foreign = "（データコード「A13-60A」が[農業地域]のものではありません）";

TEST(InputChecks, GroupsFilesAndListsThem) {
    TempFolder dir("job-group");
    const std::string good = grid_file(dir, "good", 3);
    const std::string other = grid_file(dir, "other", 4);                           // A13-60A
    const std::string empty = counts_file(dir, "empty.txt", "A12-60A", 0, 0, 0);    // matches, counts 0
    const std::string missing = dir.file("missing.txt");
    // The list holds each of good and other twice, an empty piece between two commas, a matching
    // file whose counts are all 0, and a path that does not exist.
    const std::string list = good + "," + other + "," + good + "," + other + ",," + empty + "," + missing;
    Checked c(3, list, {BoxAnswer::Yes});
    ASSERT_TRUE(c.passed);
    // The second copy of good is not kept again, while the log below lists other once per
    // occurrence.
    EXPECT_EQ(c.job.files, std::vector<std::string>{good});
    // Unopenable entries are noted first, each path followed by the open-failure line; the empty
    // piece appears as an empty path, and later in the set-aside group as the bare note with no
    // path before it.
    EXPECT_EQ(c.lines_after_start(),
              (std::vector<std::string>{sj("> 入力ファイルのデータコードをチェックします。"),
                                        "", sj("ファイルが開けませんでした。"),
                                        missing, sj("ファイルが開けませんでした。"),
                                        sj("[農業地域]に該当するファイル："), good,
                                        sj("[農業地域]に該当しないファイル："), other + sj(foreign),
                                        other + sj(foreign), sj("（ファイルが開けませんでした）"),
                                        empty + sj("（レコード数が0です）"), missing + sj("（ファイルが開けませんでした）"),
                                        ""}));
    // One yes/no question, asked off the window, because the list mixes kept files with set-aside
    // ones.
    ASSERT_EQ(c.ui.boxes.size(), 1u);
    // The question names every file it would go on without, with why.
    EXPECT_EQ(c.ui.boxes[0].text, "[農業地域]以外のファイルが含まれます。\n[農業地域]のファイルのみを使って処理を続けますか？\n" +
                                      other + foreign + "\n" + other + foreign + "\n（ファイルが開けませんでした）\n" + empty +
                                      "（レコード数が0です）\n" + missing + "（ファイルが開けませんでした）");
    EXPECT_EQ(c.ui.boxes[0].caption, "メッセージ");
    EXPECT_EQ(c.ui.boxes[0].icon, BoxIcon::Question);
    EXPECT_TRUE(c.ui.boxes[0].yes_no);
    EXPECT_FALSE(c.ui.boxes[0].on_window);
}

// Three hundred files of another item: the question names ten and the log, which lists them all with why.
TEST(InputChecks, TheQuestionNamesTenFilesSetAsideAndTheLog) {
    TempFolder dir("job-many");
    const std::string good = grid_file(dir, "good", 3), other = grid_file(dir, "other", 4);
    std::string list = good;
    for (int i = 0; i < 300; ++i) list += "," + other;
    Checked c(3, list, {BoxAnswer::Yes});
    ASSERT_TRUE(c.passed);
    ASSERT_EQ(c.ui.boxes.size(), 1u);
    std::string named;
    for (int i = 0; i < 10; ++i) named += "\n" + other + foreign;
    EXPECT_EQ(c.ui.boxes[0].text, "[農業地域]以外のファイルが含まれます。\n[農業地域]のファイルのみを使って処理を続けますか？" +
                                      named + "\nほか290件\nすべてログファイル /tmp/o.log に記載しています。");
    // The log, unlike the box, names all 300.
    EXPECT_EQ(std::count(c.job.log_lines.begin(), c.job.log_lines.end(), other + sj(foreign)), 300);
}

// Answering No to the question makes check_input return false with UserDeclined.
TEST(InputChecks, DeclinedQuestionRefuses) {
    TempFolder dir("job-decline");
    Checked c(3, grid_file(dir, "good", 3) + "," + grid_file(dir, "other", 4), {BoxAnswer::No});
    EXPECT_FALSE(c.passed);
    EXPECT_EQ(c.job.result, JobResult::UserDeclined);
}

// With no matching file there is no question: an information box is shown instead and the job ends
// with NoMatchingFiles.
TEST(InputChecks, NoMatchingFileRefusesAndKeepsNothing) {
    TempFolder dir("job-none");
    const std::string other = grid_file(dir, "other", 4);
    Checked c(3, other);
    EXPECT_FALSE(c.passed);
    EXPECT_EQ(c.job.result, JobResult::NoMatchingFiles);
    ASSERT_EQ(c.ui.boxes.size(), 1u);
    EXPECT_EQ(c.ui.boxes[0].text,
              "[農業地域]に該当するファイルがありませんでした。\nファイル選択をやりなおしてください。\n" + other +
                  "（データコード「A13-60A」が[農業地域]のものではありません）");
    EXPECT_EQ(c.ui.boxes[0].icon, BoxIcon::Information);
    // Entry 0 is the check heading and entry 1 the matching heading, so entry 2 being "なし" shows
    // the matching group is empty.
    EXPECT_EQ(c.lines_after_start()[2], sj("なし"));
}

// Which header lines make a file one of the item's.
TEST(InputChecks, DataCodeRules) {
    // For item 8 both N03-07A and N03-99A match but N03-07B does not; the last two cases put
    // A09-02A at byte 13 (13 + 7 + 12 = 32 bytes versus 13 + 7 + 13 = 33), so the header line must
    // be longer than 32 bytes to match.
    TempFolder dir("job-codes");
    struct Case {
        int id;
        std::string header;
        bool matches;
    } cases[] = {
        {8, velmora::datagen::header_line("N03-07A", 2), true},
        {8, velmora::datagen::header_line("N03-99A", 2), true},
        {8, velmora::datagen::header_line("N03-07B", 2), false},
        {0, velmora::datagen::header_line("A09-02B", 2), false},
        {0, velmora::datagen::header_line("A09-02A", 2), true},
        {10, velmora::datagen::header_line("W09-50A", 2), true},
        {0, std::string(13, ' ') + "A09-02A" + std::string(12, ' '), false},  // exactly 32 bytes
        {0, std::string(13, ' ') + "A09-02A" + std::string(13, ' '), true},   // 33 bytes
    };
    // A counts line with nonzero counts, so the header alone decides each case.
    const std::string counts = velmora::datagen::counts_line(3, 0, 1, 1, 1);
    for (const Case& c : cases) {
        const std::string path = dir.file("f.txt");
        // The same path is rewritten for every case, with CRLF line ends.
        polygontest::write_file(path, c.header + "\r\n" + counts + "\r\n");
        Checked k(c.id, path);
        EXPECT_EQ(k.passed, c.matches) << c.header;
    }
}

// A counts line the makers cannot use sets its file aside with a note; one whose counts are all 0 is
// merely not of the item.
TEST(InputChecks, MalformedCountsLineSetsFileAside) {
    // The counts line is four 8-byte fields, a 16-byte gap and an 8-byte ledger field, 4 × 8 + 16
    // + 8 = 56 bytes, the length of the all-zero case.
    TempFolder dir("job-counts");
    const std::string good = grid_file(dir, "good", 3);
    const std::string header = velmora::datagen::header_line("A12-60A", 2) + "\r\n";
    const std::string gap(16, ' ');
    const std::string eight = "       8";
    struct Case {
        const char* what;
        std::string counts;  // without its line end; empty with no line at all
        bool aside;
    } cases[] = {
        {"no counts line", "", true},
        {"too short for the ledger count", "       3       1", true},
        {"letters as the link count", eight + eight + "     abc" + eight + gap + eight, true},
        {"a count followed by letters", eight + eight + "      4x" + eight + gap + eight, true},
        {"blank area count", eight + eight + eight + "        " + gap + eight, true},
        {"negative node count", eight + "      -1" + eight + eight + gap + eight, true},
        {"negative ledger count", eight + eight + eight + eight + gap + "      -2", true},
        // What no count holds: a sign, a full-width digit, a half-width katakana, a byte after the counts.
        {"a plus before the link count", eight + eight + "      +8" + eight + gap + eight, true},
        {"a full-width digit as the link count", eight + eight + "      \x82\x57" + eight + gap + eight, true},
        {"a half-width katakana as the area count", eight + eight + eight + "       \xB1" + gap + eight, true},
        {"a byte after the counts", eight + eight + eight + eight + gap + eight + " 8", true},
        {"blanks after the counts", eight + eight + eight + eight + gap + eight + "    ", false},
        {"areas without a ledger", eight + eight + eight + eight + gap + "       0", true},
        {"links only", eight + eight + eight + "       0" + gap + "       0", false},
        {"a ledger count cut by the line end", eight + eight + eight + eight + gap + "   8", false},
        {"all zero (not of the item, no note)", std::string(56, '0'), false},
    };
    // Each case pairs the file with a good one and answers Yes, so the job always goes on and only
    // the treatment of the second file varies.
    for (const Case& k : cases) {
        const std::string path = dir.file("counts.txt");
        polygontest::write_file(path, header + (k.counts.empty() ? "" : k.counts + "\r\n"));
        Checked c(3, good + "," + path, {BoxAnswer::Yes});
        ASSERT_TRUE(c.passed) << k.what;
        const std::vector<std::string> lines = c.lines_after_start();
        // A set-aside file is noted right after the check heading: its path, then the
        // unreadable-counts line.
        const bool noted = lines.size() > 2 && lines[1] == path && lines[2] == sj("ファイルのレコード数が読み取れませんでした。");
        EXPECT_EQ(noted, k.aside) << k.what;
        const bool kept = std::count(c.job.files.begin(), c.job.files.end(), path) == 1;
        // A file is kept only when its counts line is usable and not all zero; the all-zero file
        // is neither noted nor kept.
        EXPECT_EQ(kept, !k.aside && k.counts != std::string(56, '0')) << k.what;
    }

    // Nothing left: the job is refused as one without a file of its item.
    const std::string bad = dir.file("bad.txt");
    // Areas counted with a ledger count of 0 set the only file aside, leaving no file of the item.
    polygontest::write_file(bad, header + eight + eight + eight + eight + gap + "       0\r\n");
    Checked none(3, bad);
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.job.result, JobResult::NoMatchingFiles);
}

// Neither line is read further than the longest line of an area file (1024 bytes).
TEST(InputChecks, OverlongLinesSetTheFileAside) {
    // The byte limit applies to each line on its own: a line over 1024 bytes before its CRLF is
    // refused, one of exactly 1024 is read.
    TempFolder dir("job-overlong");
    const std::string good = grid_file(dir, "good", 3);
    const std::string header = velmora::datagen::header_line("A12-60A", 2);
    const std::string counts = velmora::datagen::counts_line(3, 0, 1, 1, 1);
    const std::string no_ends = dir.file("no-ends.txt"), long_counts = dir.file("long-counts.txt");
    const std::string longest = dir.file("longest.txt");
    // The header is followed by 3,000,000 blanks and no line end, so its line never ends within
    // the limit.
    polygontest::write_file(no_ends, header + std::string(3000000, ' '));
    // The counts line is padded to 1025 bytes before its CRLF, one over the limit.
    polygontest::write_file(long_counts, header + "\r\n" + counts + std::string(1025 - counts.size(), ' ') + "\r\n");
    polygontest::write_file(longest, header + std::string(1024 - header.size(), ' ') + "\r\n" + counts +
                                         std::string(1024 - counts.size(), ' ') + "\r\n");
    Checked c(3, good + "," + no_ends + "," + long_counts + "," + longest, {BoxAnswer::Yes});
    ASSERT_TRUE(c.passed);
    // Only longest, with both lines exactly 1024 bytes, is kept beside good, in list order.
    EXPECT_EQ(c.job.files, (std::vector<std::string>{good, longest}));
    const std::vector<std::string> lines = c.lines_after_start();
    // Only the overlong counts line earns the counts note; the overlong header instead puts
    // no_ends in the set-aside group, found by a prefix match since its reason follows the path.
    EXPECT_EQ(lines[1], long_counts);
    EXPECT_EQ(lines[2], sj("ファイルのレコード数が読み取れませんでした。"));
    // Among the other files, with why.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(no_ends, 0) == 0; }),
              lines.end());
}

TEST(InputChecks, MixedYearsOfAdministrativeAreas) {
    TempFolder dir("job-years");
    const std::string y7 = grid_file(dir, "y7", 8, 1, 1, "N03-07A");
    const std::string y7b = grid_file(dir, "y7b", 8, 1, 1, "N03-07A");
    const std::string y8 = grid_file(dir, "y8", 8, 1, 1, "N03-08A");
    // A file of another year whose counts are all 0 does not match, yet its year still counts.
    const std::string y8empty = counts_file(dir, "y8e.txt", "N03-08A", 0, 0, 0);

    // Two files of the same year, N03-07A, pass together.
    Checked same(8, y7 + "," + y7b);
    EXPECT_TRUE(same.passed);

    // Both mixes fail with MixedYears, the second although the N03-08A file would otherwise only
    // fail to match for its zero counts.
    for (const std::string& list : {y7 + "," + y8, y7 + "," + y8empty}) {
        Checked mixed(8, list);
        EXPECT_FALSE(mixed.passed);
        EXPECT_EQ(mixed.job.result, JobResult::MixedYears);
        ASSERT_EQ(mixed.ui.boxes.size(), 1u);
        EXPECT_EQ(mixed.ui.boxes[0].text, "[行政界・海岸線]で作成年度の異なるデータが混在しています\n"
                                          "同一の作成年度のファイルのみを選択してください。");
    }
}

// The list's pieces are trimmed as UTF-8: "ā@" holds the bytes 0x81 0x40 of a CP932 ideographic space,
// and an ideographic space (U+3000) inside a name stays; blanks around the pieces go.
TEST(InputChecks, PathListIsTrimmedAsUtf8) {
    TempFolder dir("job-utf8");
    // The name's bytes C4 81 40 read as UTF-8 are "ā" and "@", so a trim that treated 0x81 0x40 as
    // a blank would cut the name.
    const std::string macron = grid_file(dir, "\xC4\x81@", 3);
    const std::string inner = grid_file(dir, "a\xE3\x80\x80" "b", 3);
    // A leading ideographic space and blank, a tab before the comma and a trailing ideographic
    // space are all trimmed; the one inside inner's name is not.
    Checked c(3, "\xE3\x80\x80 " + macron + "\t, " + inner + "\xE3\x80\x80");
    ASSERT_TRUE(c.passed);
    EXPECT_EQ(c.job.files, (std::vector<std::string>{macron, inner}));
}

TEST(InputChecks, PathsAreWrittenToTheLogInCp932) {
    TempFolder dir("job-paths");
    const std::string jp = grid_file(dir, "日本", 3);
    // The file is never created, so it is listed with the open-failure note.
    const std::string emoji = dir.file("x\xF0\x9F\x98\x80y.txt");  // a character CP932 cannot hold
    Checked c(3, jp + "," + emoji, {BoxAnswer::Yes});
    ASSERT_TRUE(c.passed);
    const std::vector<std::string> lines = c.lines_after_start();
    // In the log the character CP932 cannot hold becomes "?", and the unopenable path is noted
    // before the groups, so it is entry 1 and jp, under the matching heading, is entry 4.
    EXPECT_EQ(lines[1], dir.file("x?y.txt"));
    EXPECT_EQ(lines[4], sj(jp));
}

}  // namespace
