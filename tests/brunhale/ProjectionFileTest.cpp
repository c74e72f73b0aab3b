// A .prj that cannot be written: the failure names the output's own file, never the temporary written
// in its place, and the system's reason.
#include <gtest/gtest.h>

#include "brunhale/Failure.h"
#include "brunhale/ProjectionFile.h"

using namespace velmora::brunhale;

TEST(ProjectionFile, AFailureNamesTheOutputAndTheReason) {
    const struct {
        const char* what;
        const char* written;
        const char* message;
    } cases[] = {
        {"no folder for the temporary", "/nonexistent-folder/.0123456789abcdef-1.prj",
         "cannot create /out/park.prj: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            writeProjectionFile(c.written, "/out/park.prj", 2000);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.code(), ExitCode::NotWritable) << c.what;
            EXPECT_STREQ(f.what(), c.message) << c.what;
        }
    }
}
