// The engine's heap: a piece that grows keeps its bytes, whether it moves between the pool and malloc or
// grows inside malloc (the index sorter's buffer doubles up to megabytes); memory the system refuses it
// ends the work as memory running out, not as an engine error.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "DbTestFolder.h"
#include "platform/db/Transaction.h"
#include "platform/errors/OutOfMemory.h"

namespace {

class EngineMemory : public DbTest {};

TEST_F(EngineMemory, APieceGrownAcrossEverySizeKeepsItsBytes) {
    // Opening a database installs the heap before the engine's first use.
    velmora::db::Database db = velmora::db::Database::create(file("xxtmpLineDabaDB.mdb"));
    unsigned char* p = nullptr;
    std::size_t filled = 0;
    // Small (malloc), a cache page (pool), larger than a pooled piece (malloc), then megabytes.
    for (const std::size_t size : std::vector<std::size_t>{100, 4096, 4200, 200000, 3u << 20, 9u << 20}) {
        p = static_cast<unsigned char*>(sqlite3_realloc64(p, size));
        ASSERT_NE(p, nullptr) << size;
        ASSERT_GE(sqlite3_msize(p), size);
        for (std::size_t i = 0; i < filled; ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7 + 1)) << "byte " << i << " after growing to " << size;
        for (std::size_t i = filled; i < size; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
        filled = size;
    }
    // Shrinking keeps the piece where it is.
    EXPECT_EQ(sqlite3_realloc64(p, 50), p);
    sqlite3_free(p);
}

// How the load in a child under a small address-space limit ended.
enum LoadEnd { RanOutOfMemory = 0, RanOutWithoutSize = 2, EngineError = 3, OtherAllocation = 4, NoFailure = 5 };

// A load whose page cache outgrows what the address space has left: the engine's refused mapping comes
// back as errors::AllocationFailed with the size the system refused.
TEST_F(EngineMemory, MemoryTheSystemRefusesEndsTheLoadAsMemoryRunningOut) {
#ifdef VELMORA_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for an address-space limit";
#endif
    const std::string path = file("xxtmpLineDabaDB.mdb");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (24u << 20);
        const rlimit limit{room, room};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(NoFailure);
        using namespace velmora::db;
        try {
            Database db = Database::create(path);
            TableDef rows("行");
            for (const char* name : {"A", "B", "C", "D"}) rows.field(name, FieldType::Text, 250);
            db.createTable(rows);
            Transaction load(db);
            const std::string text(250, 'x');
            Appender& a = db.appender("行");
            for (int row = 0; row < 200000; ++row) {
                a.newRow();
                for (const char* name : {"A", "B", "C", "D"}) a.set(name, text);
                a.save();
            }
        } catch (const velmora::errors::AllocationFailed& e) {
            ::_exit(e.bytes() > 0 ? RanOutOfMemory : RanOutWithoutSize);
        } catch (const velmora::RunTimeError&) {
            ::_exit(EngineError);
        } catch (const std::bad_alloc&) {
            ::_exit(OtherAllocation);
        }
        ::_exit(NoFailure);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), RanOutOfMemory);
}

}  // namespace
