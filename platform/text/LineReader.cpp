#include "platform/text/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/errors/RunTimeError.h"
#include "platform/text/TextCoding.h"

namespace velmora::text {

namespace {

// The position of the first CR or LF in [from, end), or end: eight bytes tested at a time.
std::size_t lineEndFrom(const char* base, std::size_t from, std::size_t end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    constexpr std::uint64_t kCr = kOnes * '\r', kLf = kOnes * '\n';
    auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    std::size_t i = from;
    for (; i + 8 <= end; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, base + i, 8);
        if (hasZeroByte(word ^ kCr) || hasZeroByte(word ^ kLf)) break;
    }
    for (; i < end; ++i)
        if (base[i] == '\n' || base[i] == '\r') return i;
    return end;
}

// Blanks, tabs, full-width blanks (CP932 81 40) and end marks: what a line of no data may hold.
bool isPaddingOnly(std::string_view line) {
    if (line.empty()) return false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\x1A') continue;
        if (c == '\x81' && i + 1 < line.size() && line[i + 1] == '\x40') {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

// A CR runs into the CRs and the LF after it when they end the line together (CR CR LF, as a file whose
// CR LF went through a text-mode copy once more holds it). Looked for this far at most.
constexpr std::size_t kLongestCrRun = 8;

// The reader whose position error boxes name, and the position a reader left when it was closed
// before its end.
thread_local const LineReader* tCurrent = nullptr;
thread_local std::optional<ReadPosition> tLeft;

}  // namespace

std::optional<ReadPosition> lastReadPosition() {
    if (tCurrent) return ReadPosition{tCurrent->path(), tCurrent->lineNumber(), tCurrent->lineEnded()};
    return tLeft;
}

bool lastLineUnended() {
    if (tCurrent) return !tCurrent->lineEnded();
    return tLeft && !tLeft->lineEnded;
}

void forgetReadPosition() {
    tCurrent = nullptr;
    tLeft.reset();
}

ReadPositionKept::ReadPositionKept() : current_(tCurrent), left_(tLeft) {}

ReadPositionKept::~ReadPositionKept() {
    tCurrent = current_;
    tLeft = left_;
}

std::string positionText(const ReadPosition& at) {
    if (at.line <= 0) return at.path;
    return at.path + " の " + std::to_string(at.line) + "行目";
}

void LineReader::open(const std::string& path, Accept accept, std::uint64_t from) {
    close();
    // Not blocking in open(): a named pipe without a writer would wait there for good.
    const int fd = ::open(path.c_str(), O_RDONLY | (accept == Accept::RegularFile ? O_NONBLOCK : 0) | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // Error boxes name this file, not where another reader stood (a job reads several files at
        // once: an input and its item layout file).
        tCurrent = nullptr;
        tLeft = ReadPosition{path, 0};
        if (e == ENOENT) throw RunTimeError(err::FileNotFound, "File not found");
        throw RunTimeError(err::PathFileAccessError, "Path/File access error");
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (accept == Accept::RegularFile && !S_ISREG(st.st_mode))) {
        ::close(fd);
        throw RunTimeError(err::InputRefused, "入力ファイル " + path + " は通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなど）。");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (from > 0 && ::lseek(fd, static_cast<off_t>(from), SEEK_SET) < 0) {
        ::close(fd);
        throw RunTimeError(err::PathFileAccessError, "Path/File access error");
    }
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        ::close(fd);
        throw RunTimeError(err::PathFileAccessError, "Path/File access error");
    }
    buf_.resize(1 << 16);
    pos_ = len_ = 0;
    eof_ = false;
    ended_ = false;
    lineNumber_ = 0;
    lastDataLine_ = 0;
    coding_ = Told::Nothing;
    lineEnded_ = true;
    readBytes_ = from;
    lineStart_ = from;
    notPaddingAt_ = 0;
    path_ = path;
    tCurrent = this;
    tLeft.reset();
}

void LineReader::close() {
    if (file_) {
        if (tCurrent == this) {
            tCurrent = nullptr;
            // Reading broken off (before next() told the end, even on the last line) keeps its place
            // for the error box that follows.
            if (ended_) tLeft.reset();
            else tLeft = ReadPosition{path_, lineNumber_, lineEnded_};
        }
        std::fclose(file_);
    }
    file_ = nullptr;
}

void LineReader::finish() {
    ended_ = true;
    close();
}

void LineReader::refuseLine(const char* what) const {
    throw RunTimeError(err::InputRefused, "入力ファイル " + positionText({path_, lineNumber_}) + what);
}

bool LineReader::fill() {
    if (eof_ || !file_) return false;
    if (pos_ > 0) {
        std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (len_ == buf_.size()) buf_.resize(buf_.size() * 2);
    std::size_t got = std::fread(buf_.data() + len_, 1, buf_.size() - len_, file_);
    if (got == 0) {
        if (std::ferror(file_)) throw RunTimeError(err::DeviceIoError, "Device I/O error");
        eof_ = true;
        return false;
    }
    len_ += got;
    readBytes_ += got;
    return true;
}

bool LineReader::atEnd() {
    if (ended_) return true;
    if (pos_ < len_) return false;
    return !fill();
}

bool LineReader::next(std::string& line) {
    if (!next(line, kLongestLine)) return false;
    if (line.size() > kLongestLine)
        refuseLine(("が長すぎます（" + std::to_string(kLongestLine) + "バイトを超えています）。").c_str());
    // Once a line has shown the file to be Shift-JIS, CP932 text is all a line must be.
    if (coding_ == Told::ShiftJis && isCp932Text(line)) return true;
    switch (lineCoding(line)) {
        case LineCoding::Plain: return true;
        case LineCoding::ShiftJis: coding_ = Told::ShiftJis; return true;
        case LineCoding::Either:
            // The lines before told nothing: the file decides, once.
            if (coding_ == Told::Nothing) coding_ = scanFileCoding();
            if (coding_ == Told::ShiftJis) return true;
            [[fallthrough]];
        case LineCoding::Utf8: refuseLine("はUTF-8の文字で書かれています。Shift-JIS（CP932）のファイルを指定してください。");
        case LineCoding::NotCp932: refuseLine("にShift-JIS（CP932）ではない文字があります。");
    }
    return true;
}

LineReader::Told LineReader::scanFileCoding() const {
    // What the lines that read either way weigh, for a file where no line tells.
    ReadingWeights weights;
    const auto tells = [&weights](std::string_view line) {
        switch (lineCoding(line)) {
            case LineCoding::ShiftJis: return Told::ShiftJis;
            case LineCoding::Utf8: return Told::Utf8;
            case LineCoding::Either: {
                const ReadingWeights w = readingWeights(line);
                weights.shiftJis += w.shiftJis;
                weights.utf8 += w.utf8;
                return Told::Nothing;
            }
            default: return Told::Nothing;
        }
    };
    // Read beside the reader (pread leaves its place alone); a file that cannot be read so (a pipe) tells
    // nothing more.
    const int fd = ::fileno(file_);
    std::vector<char> chunk(1 << 16);
    std::string line;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
        for (const char c : std::string_view(chunk.data(), static_cast<std::size_t>(n))) {
            if (c == '\r' || c == '\n') {
                if (const Told t = tells(line); t != Told::Nothing) return t;
                line.clear();
            } else if (line.size() <= kLongestLine) {
                line.push_back(c);
            }
        }
    }
    if (const Told t = tells(line); t != Told::Nothing) return t;
    // Every line with double-byte text reads either way: the reading that gives more running Japanese
    // text wins, a tie going to the data set's own coding.
    return weights.utf8 > weights.shiftJis ? Told::Utf8 : Told::ShiftJis;
}

bool LineReader::next(std::string& line, std::size_t limit) {
    for (;;) {
        if (!readLine(line, limit)) return false;
        if (line.size() > limit) return true;
        if (isPaddingOnly(line)) {
            // Padding another tool added after the last line (blank lines, an end mark) is no line at all:
            // line counts agree with the file's header, and a cut last record stays the last line.
            if (restIsPadding()) {
                --lineNumber_;
                lineEnded_ = true;
                ended_ = true;
                return false;
            }
            // Files joined by copying keep each part's end mark on a line of its own: no data, but a line
            // that messages about the lines after it still count.
            if (line.find_first_not_of('\x1A') == std::string::npos) continue;
            // A line of blanks inside the file reads as the empty line it shows, whichever blanks it holds.
            line.clear();
            return true;
        }
        if (!line.empty() && line.back() == '\x1A' && (atEnd() || restIsPadding()))
            line.erase(line.find_last_not_of('\x1A') + 1);
        if (!line.empty()) lastDataLine_ = lineNumber_;
        return true;
    }
}

bool LineReader::restIsPadding() {
    const std::uint64_t here = readBytes_ - (len_ - pos_);
    if (notPaddingAt_ >= here) return false;
    // An end mark, a blank or a line end at a time; a full-width blank is two bytes, which a chunk's edge
    // may part.
    bool halfBlank = false;
    const auto padding = [&](std::string_view bytes, std::uint64_t at) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (halfBlank) {
                halfBlank = false;
                if (c == '\x40') continue;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A') {
                continue;
            } else if (c == '\x81') {
                halfBlank = true;
                continue;
            }
            notPaddingAt_ = at + i;
            return false;
        }
        return true;
    };
    if (!padding(std::string_view(buf_.data() + pos_, len_ - pos_), here)) return false;
    if (eof_) return !halfBlank;
    // Beyond what the buffer holds: read beside the reader (pread leaves its place alone). A file that
    // cannot be read so (a pipe) is taken to hold more.
    const int fd = ::fileno(file_);
    std::vector<char> chunk(1 << 16);
    for (std::uint64_t at = readBytes_;;) {
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return !halfBlank;
        if (!padding(std::string_view(chunk.data(), static_cast<std::size_t>(n)), at)) return false;
        at += static_cast<std::uint64_t>(n);
    }
}

bool LineReader::readLine(std::string& line, std::size_t limit) {
    if (!file_) return false;
    if (ended_) return false;
    std::size_t scanFrom = pos_;
    for (;;) {
        const char* base = buf_.data();
        const std::size_t end = len_ - pos_ > limit ? pos_ + limit + 1 : len_;
        if (const std::size_t i = lineEndFrom(base, scanFrom, end); i < end) {
            const char c = base[i];
            // The CRs after a CR (and the LF after them) at the end of the buffer may belong to this
            // line end: read on before deciding. fill() moves the unread bytes to the front even when it
            // finds the end of the file, so the CR is looked for again where it now stands (and at the
            // end, it ends the line).
            std::size_t crs = 0;
            if (c == '\r')
                while (i + 1 + crs < len_ && crs < kLongestCrRun && buf_[i + 1 + crs] == '\r') ++crs;
            if (c == '\r' && i + 1 + crs == len_ && !eof_) {
                std::size_t rel = i - pos_;
                fill();
                scanFrom = pos_ + rel;
                goto rescan;
            }
            lineStart_ = readBytes_ - (len_ - pos_);
            line.assign(buf_.data() + pos_, i - pos_);
            pos_ = i + 1;
            // CR LF, and CR CR LF: one line end. CRs that no LF follows end a line each (CR-only files).
            if (c == '\r' && pos_ + crs < len_ && buf_[pos_ + crs] == '\n') pos_ += crs + 1;
            ++lineNumber_;
            lineEnded_ = true;
            return true;
        }
        if (end < len_) {
            lineStart_ = readBytes_ - (len_ - pos_);
            line.assign(buf_.data() + pos_, limit + 1);
            pos_ = end;
            ++lineNumber_;
            lineEnded_ = false;
            return true;
        }
        {
            std::size_t rel = len_ - pos_;
            if (!fill()) {
                if (pos_ >= len_) return ended_ = true, false;
                lineStart_ = readBytes_ - (len_ - pos_);
                line.assign(buf_.data() + pos_, len_ - pos_);
                pos_ = len_;
                ++lineNumber_;
                // A DOS-era file closes its last line with the end-of-file mark instead.
                lineEnded_ = !line.empty() && line.back() == '\x1A';
                return true;
            }
            scanFrom = pos_ + rel;
        }
    rescan:;
    }
}

}  // namespace velmora::text
