#pragma once
// An enumeration of a test's cases declared together with the names its values go by in parameterised
// test names and traces, so that a value added to the list is named without a second list to keep in step:
//   VELMORA_NAMED_ENUM(Kind, Point, Table, Mesh);   name(Kind::Table) == "Table"
// Values take no initialisers: the value i is named by the i-th name of the list.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::testsupport {

// The i-th name of a list "A, B, C" as the preprocessor writes a macro's arguments; "?" past its end.
inline std::string nthName(std::string_view list, std::size_t i) {
    for (std::size_t n = 0;; ++n) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\n')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\n')) item.remove_suffix(1);
        if (n == i) return item.empty() ? "?" : std::string(item);
        if (comma == std::string_view::npos) return "?";
        list.remove_prefix(comma + 1);
    }
}

}  // namespace velmora::testsupport

#define VELMORA_NAMED_ENUM(Type, ...)                                                             \
    enum class Type { __VA_ARGS__ };                                                              \
    [[maybe_unused]] inline std::string name(Type value) {                                        \
        return ::velmora::testsupport::nthName(#__VA_ARGS__, static_cast<std::size_t>(value));   \
    }
