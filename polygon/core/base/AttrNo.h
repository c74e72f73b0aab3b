#pragma once
// The attribute number (属性番号) that ties an area file's areas to their ledger record: ten columns of
// digits, so it is held in 64 bits. The administrative-boundary item keeps its prefecture and
// municipality codes in the last five digits, so sound numbers stand above 2^31.
#include <cstdint>

namespace ostrand {

using AttrNo = std::int64_t;

}  // namespace ostrand
