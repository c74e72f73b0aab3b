/*
 * Writes a binary output through a stdio stream built on the given descriptor, with a 64 KiB
 * buffer. Each failure closes the stream and throws OutputFailure carrying errno, which is read
 * before the cleanup can change it. After a failure or a close the stream pointer is null, so any
 * further write or sync throws.
 */
#include "polygon/core/write/BinaryFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/OutputFailure.h"

namespace ostrand {

using velmora::files::OutputFailure;
using velmora::files::OutputStep;

BinaryFile::BinaryFile(int fd, std::string shown) : shown_(std::move(shown)) {
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // Read before close() can overwrite it; the descriptor is closed here because no stream
        // owns it yet.
        const int error = errno;
        ::close(fd);
        throw OutputFailure(OutputStep::Create, shown_, error);
    }
    // setvbuf must come before any I/O on the stream.
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

BinaryFile::~BinaryFile() {
    // Errors are ignored here; only close() reports a failed final flush.
    if (file_) std::fclose(file_);
}

void BinaryFile::fail() {
    const int error = errno;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    throw OutputFailure(OutputStep::Write, shown_, error);
}

void BinaryFile::write(const void* data, std::size_t n) {
    if (!file_) fail();
    // The unlocked write skips the stream's lock, so one BinaryFile must not be written from two
    // threads at once.
    if (n != 0 && fwrite_unlocked(data, 1, n, file_) != n) fail();
}

void BinaryFile::put_be32(std::int32_t v) {
    char b[4];
    store_be32(b, v);
    write(b, 4);
}

void BinaryFile::put_le32(std::int32_t v) {
    char b[4];
    store_le32(b, v);
    write(b, 4);
}

void BinaryFile::put_le16(std::uint16_t v) {
    // Low byte first: 0x1234 is written as 34 12.
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    write(b, 2);
}

void BinaryFile::put_le_double(double v) {
    char b[8];
    store_le_double(b, v);
    write(b, 8);
}

void BinaryFile::sync() {
    if (!file_) fail();
    // fflush only hands the data to the system; fsync waits until the device holds it.
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) fail();
}

void BinaryFile::close() {
    if (!file_) return;
    std::FILE* f = file_;
    // Cleared first, so a throw below leaves nothing for the destructor to close twice.
    file_ = nullptr;
    const bool flushed = std::fflush(f) == 0;
    const int error = errno;
    const bool closed = std::fclose(f) == 0;
    // The flush's errno is kept when it failed; otherwise the reason comes from fclose.
    if (!flushed || !closed) throw OutputFailure(OutputStep::Write, shown_, flushed ? errno : error);
}

}  // namespace ostrand
