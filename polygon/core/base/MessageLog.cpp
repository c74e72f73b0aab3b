/*
 * Appends pieces to a pending line buffer and moves it into the bound list on flush. The richer
 * add_* calls build on add_numbered and add_area with the line left open, then end it themselves.
 */
#include "polygon/core/base/MessageLog.h"

#include "polygon/core/base/TextUtil.h"

namespace ostrand {

namespace {

std::string zero_filled(AttrNo number) {
    std::string s = std::to_string(number);
    // For example, 42 becomes "000042"; longer numbers are kept whole.
    if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
    return s;
}

}  // namespace

void MessageLog::flush_line() {
    if (!lines_) return;
    // The buffer is cleared after the move so the next line starts from a defined empty state.
    lines_->push_back(std::move(buf_));
    buf_.clear();
}

void MessageLog::add(const std::string& message) {
    if (!lines_) return;
    buf_ += message;
    flush_line();
}

void MessageLog::add_numbered(AttrNo number, const std::string& message, bool end) {
    if (!lines_) return;
    buf_ += '[';
    buf_ += zero_filled(number);
    buf_ += ']';
    buf_ += message;
    if (end) flush_line();
}

void MessageLog::add_area(AttrNo number, const std::string& message, int serial, bool end) {
    if (!lines_) return;
    // Passing end=false keeps the line open, so the serial lands on the same line.
    add_numbered(number, message, false);
    buf_ += sjis("エリア一連番号=");
    buf_ += std::to_string(serial);
    if (end) flush_line();
}

void MessageLog::add_area_link(AttrNo number, const std::string& message, int serial, const std::string& mesh_code,
                               int link_no) {
    if (!lines_) return;
    add_area(number, message, serial, false);
    buf_ += sjis("/リンクメッシュコード=");
    buf_ += mesh_code;
    buf_ += sjis("/リンク番号=");
    buf_ += std::to_string(link_no);
    flush_line();
}

void MessageLog::add_discontinuity(AttrNo number, int gaps, const std::string& tail, int serial) {
    if (!lines_) return;
    add_area(number, sjis("エリアを構成するリンク間の不連続ヶ所が") + std::to_string(gaps) + tail, serial, true);
}

}  // namespace ostrand
