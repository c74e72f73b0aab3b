#pragma once
// A small file system of its own (tmpfs) mounted on a folder for the life of the object, so that a test can
// fill it up. Mounting needs root; elsewhere mounted() is false and the test skips.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace polygontest {

class SmallTmpfs {
public:
    SmallTmpfs(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        mounted_ = ::geteuid() == 0 &&
                   ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_ && ::umount(folder_.c_str()) != 0) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    // Makes the file system read-only from now on, as a stick whose switch is slid or a disk the system
    // remounts after an error; false when it could not.
    bool makeReadOnly() const {
        return mounted_ && ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Fills the file system with the file "filler" at its root until about `room` bytes stay free (tmpfs
    // gives out whole pages); removeFiller() frees them again.
    void leaveRoom(std::uintmax_t room) const {
        struct statvfs st;
        if (::statvfs(folder_.c_str(), &st) != 0) return;
        const std::uintmax_t free = static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string page(4096, 'f');
        for (std::uintmax_t n = 0; free > room && n + page.size() <= free - room; n += page.size()) filler << page;
    }
    void removeFiller() const { std::filesystem::remove(folder_ / "filler"); }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace polygontest
