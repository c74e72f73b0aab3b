// Linked into every test executable: its temporary files go to the build's own temporary folder, which
// the suite checks is left empty, and Qt's run-time folder is set so Qt makes none of its own there.
// Qt's settings (the file dialogs' history of folders and their sort order, in QtProject.conf) go to a
// folder of this process's own, made here and removed at exit: no test writes the user's ~/.config, and no
// test opens a dialog the way another one left it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class OwnSettingsFolder {
public:
    OwnSettingsFolder() {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~OwnSettingsFolder() {
        // A forked child that ends through exit() leaves its parent's folder alone.
        if (::getpid() != owner_) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    pid_t owner_ = ::getpid();
    std::filesystem::path folder_ = std::filesystem::path(VELMORA_TEST_CONFIG_DIR) / std::to_string(owner_);
};

const bool environmentSet = [] {
    ::setenv("TMPDIR", VELMORA_TEST_TMPDIR, 1);
    ::setenv("XDG_RUNTIME_DIR", VELMORA_TEST_RUNTIME_DIR, 1);
    return true;
}();

const OwnSettingsFolder settingsFolder;

}  // namespace
