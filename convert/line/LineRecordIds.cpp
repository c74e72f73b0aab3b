#include "convert/line/LineRecordIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "convert/core/ConversionLog.h"
#include "platform/errors/OutOfMemory.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"

namespace ModLine {

namespace {

constexpr const char* kRepeatedReason = "前の行と同じ内容のレコード（重複）";

const char* kindName(LineRecordIds::Kind k) {
    switch (k) {
        case LineRecordIds::Kind::Node: return "ノード";
        case LineRecordIds::Kind::Link: return "リンク";
        case LineRecordIds::Kind::Line: return "ライン";
        case LineRecordIds::Kind::Area: return "エリア";
    }
    return "";
}

// A text of up to eight digits as a number of base 11 whose digits are the text's digits plus one, so that
// "01" and "1" differ; false for any other text.
bool packDigits(std::string_view t, std::uint64_t& v) {
    if (t.size() > 8) return false;
    v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
        v = v * 11 + static_cast<std::uint64_t>(c - '0' + 1);
    }
    return true;
}

// The packed ids differ in a few low bits of each part: mixed whole, so that they spread over the table.
std::size_t slotOf(std::uint64_t key, std::size_t mask) {
    key ^= key >> 30;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 27;
    key *= 0x94D049BB133111EBull;
    key ^= key >> 31;
    return static_cast<std::size_t>(key) & mask;
}

}  // namespace

void RecordDigest::add(std::string_view line) {
    // Eight bytes a step: every record of a line file passes here.
    const auto mix = [this](std::uint64_t w) {
        hash_ = (hash_ ^ w) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 32;
    };
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, line.data() + i, line.size() - i);
    // The line's length ends it: "ab" + "c" is not "a" + "bc", nor a line with blanks after it.
    mix(tail);
    mix(line.size());
}

LineRecordIds::Scope::Scope(const std::string& path) {
    lineRecordIds().startFile(path);
}

void LineRecordIds::Free::operator()(Slot* p) const { std::free(p); }

LineRecordIds::Scope::~Scope() {
    LineRecordIds& ids = lineRecordIds();
    ids.active_ = false;
    ids.clearIds();
}

void LineRecordIds::clearIds() {
    runs_ = {};
    runOf_ = {};
    lastRun_ = ~0ull;
    slots_.reset();
    slotCount_ = held_ = 0;
    others_.clear();
}

void LineRecordIds::startFile(const std::string& path) {
    active_ = true;
    path_ = path;
    clearIds();
    repeated_ = firstRepeated_ = 0;
    lastRepeat_ = false;
}

LineRecordIds::Met* LineRecordIds::meet(Kind what, std::string_view mesh, std::string_view serial, const Met& here) {
    std::uint64_t m = 0, n = 0;
    if (!packDigits(mesh, m) || !packDigits(serial, n)) {
        const std::string id = std::string(kindName(what)) + " " + std::string(mesh) + " " + std::string(serial);
        const auto [it, added] = others_.try_emplace(id, here);
        return added ? nullptr : &it->second;
    }
    // Eight base-11 digits fit in 28 bits: serial, mesh and kind (two bits) never overlap.
    return meetInRun((static_cast<std::uint64_t>(what) << 62) | (m << 32), static_cast<std::uint32_t>(n + 1), here);
}

LineRecordIds::Met* LineRecordIds::meetInRun(std::uint64_t run, std::uint32_t serial, const Met& here) {
    if (run != lastRun_) {
        const auto [it, added] = runOf_.try_emplace(run, static_cast<std::uint32_t>(runs_.size()));
        if (added) runs_.emplace_back();
        lastRun_ = run;
        lastRunIndex_ = it->second;
    }
    std::vector<Entry>& entries = runs_[lastRunIndex_];
    if (entries.empty() || serial > entries.back().serial) {
        entries.push_back({serial, here});
        return nullptr;
    }
    // A longer text of digits is the larger number, as a serial without leading zeros is: the run is in
    // the ids' order.
    const auto at = std::lower_bound(entries.begin(), entries.end(), serial,
                                     [](const Entry& a, std::uint32_t k) { return a.serial < k; });
    if (at->serial == serial) return &at->met;
    return meetInTable({run | serial, here});
}

LineRecordIds::Met* LineRecordIds::meetInTable(const Slot& s) {
    if ((held_ + 1) * 2 > slotCount_) {
        std::size_t count = 1024;
        while (count < 2 * (held_ + 1)) count *= 2;
        Slot* fresh = static_cast<Slot*>(std::calloc(count, sizeof(Slot)));
        if (!fresh) throw velmora::errors::AllocationFailed(count * sizeof(Slot));
        std::unique_ptr<Slot[], Free> old(fresh);
        std::swap(old, slots_);
        const std::size_t oldCount = std::exchange(slotCount_, count);
        const std::size_t mask = count - 1;
        for (std::size_t o = 0; o < oldCount; ++o)
            if (old[o].key != 0) {
                std::size_t i = slotOf(old[o].key, mask);
                while (slots_[i].key != 0) i = (i + 1) & mask;
                slots_[i] = old[o];
            }
    }
    const std::size_t mask = slotCount_ - 1;
    for (std::size_t i = slotOf(s.key, mask);; i = (i + 1) & mask) {
        if (slots_[i].key == s.key) return &slots_[i].met;
        if (slots_[i].key == 0) {
            slots_[i] = s;
            ++held_;
            return nullptr;
        }
    }
}

bool LineRecordIds::first(Kind what, std::string_view mesh, std::string_view serial, std::uint64_t digest, long line) {
    lastRepeat_ = false;
    if (!active_) return true;
    mesh = velmora::text::trimBlanks(mesh);
    serial = velmora::text::trimBlanks(serial);
    const Met* earlier = meet(what, mesh, serial, Met{line, digest});
    if (!earlier) return true;
    if (earlier->digest != digest)
        throw velmora::RunTimeError(velmora::err::InputRefused,
                                    "入力ファイル " + path_ + " の " + std::to_string(line) + "行目のレコードは" +
                                        std::to_string(earlier->line) + "行目と同じ" + kindName(what) + "（" +
                                        std::string(mesh) + " " + std::string(serial) + "）で内容が異なります。");
    velmora::modCommon::LogSkippedRecord(path_, line, kRepeatedReason);
    if (repeated_++ == 0) firstRepeated_ = line;
    lastRepeat_ = true;
    return false;
}

void LineRecordIds::endFile() {
    velmora::modCommon::TellSkippedRecords(path_, firstRepeated_, repeated_, kRepeatedReason);
}

LineRecordIds& lineRecordIds() {
    static LineRecordIds ids;
    return ids;
}

}  // namespace ModLine
