/*
 * Maps the field types to the column types written into SQLite table definitions and back, and
 * widens whole-number fields to a type that holds their digits; fieldFromDeclaredType accepts
 * exactly the four spellings declaredType writes, so a type read back from a file matches the one
 * written.
 */
#include "platform/db/FieldType.h"

#include <charconv>

#include "platform/errors/RunTimeError.h"

namespace velmora::db {

FieldType wholeNumberType(FieldType declared, int digits) {
    // The two steps chain: an Integer item of 10 digits becomes Long here and Double on the next
    // line.
    if (declared == FieldType::Integer && digits > 4) declared = FieldType::Long;
    if (declared == FieldType::Long && digits > 9) declared = FieldType::Double;
    return declared;
}

std::string declaredType(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Integer: return "SMALLINT";
    case FieldType::Long: return "INTEGER";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Text: return "TEXT(" + std::to_string(field.size) + ")";
    }
    return {};
}

std::optional<FieldDef> fieldFromDeclaredType(std::string name, std::string_view declared) {
    FieldDef f{std::move(name), FieldType::Long, 0};
    if (declared == "SMALLINT") f.type = FieldType::Integer;
    else if (declared == "INTEGER") f.type = FieldType::Long;
    else if (declared == "DOUBLE") f.type = FieldType::Double;
    else if (declared.starts_with("TEXT(") && declared.ends_with(")")) {
        // Strips the five bytes of "TEXT(" and the closing parenthesis; "TEXT()" leaves no digits,
        // which from_chars refuses, and "TEXT(4x)" stops short of the end and is refused too.
        std::string_view digits = declared.substr(5, declared.size() - 6);
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), f.size);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
        f.type = FieldType::Text;
    } else {
        return std::nullopt;
    }
    return f;
}

}  // namespace velmora::db
