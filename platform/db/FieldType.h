#pragma once
// The field types of the work databases and how each is declared in the SQLite file, so that a database
// opened again knows its fields' types and sizes without any side table.
#include <optional>
#include <string>
#include <string_view>

namespace velmora::db {

enum class FieldType {
    Integer,  // 16-bit signed whole number
    Long,     // 32-bit signed whole number
    Double,   // 64-bit floating point
    Text,     // text of at most `size` characters (CP932 bytes, a double-byte character counts once)
};

struct FieldDef {
    std::string name;  // UTF-8
    FieldType type = FieldType::Long;
    int size = 0;      // characters, for Text only; other types ignore it
};

// The field type that holds every whole number of `digits` columns (a minus sign among them) for an item
// declared `declared`: the declared type where its range holds them all (Integer up to 4 digits, Long up to
// 9), else the next wider one (Long, then Double, whose whole numbers are exact to 15 digits). A value the
// layout's columns allow is never refused as beyond its field's type: a 10-digit attribute number above
// 2^31 is stored as it stands. Other types are returned as they are.
FieldType wholeNumberType(FieldType declared, int digits);

// "SMALLINT", "INTEGER", "DOUBLE" or "TEXT(size)".
std::string declaredType(const FieldDef& field);
// The type and size of a declared type written by declaredType; nullopt for anything else.
std::optional<FieldDef> fieldFromDeclaredType(std::string name, std::string_view declared);

}  // namespace velmora::db
