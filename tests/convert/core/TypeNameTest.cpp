#include <gtest/gtest.h>

#include "convert/core/CatalogueRules.h"

namespace velmora::catalogue {
namespace {

// Every writer's field of a checked item: a number field holds every value its width allows (99999 in an
// Integer of 5 digits), a text type is a text.
TEST(TypeNames, MapToWorkTableTypesAndDbaseLetters) {
    struct Case {
        const char* name;
        long width;
        db::FieldType field;
        const char* letter;
    };
    const Case cases[] = {
        {"Integer", 4, db::FieldType::Integer, "N"}, {"Integer", 5, db::FieldType::Long, "N"},
        {"Long", 9, db::FieldType::Long, "N"},       {"Long", 10, db::FieldType::Double, "N"},
        {"Text", 254, db::FieldType::Text, "C"},     {"Text1", 10, db::FieldType::Text, "C"},
        {"Text2", 2, db::FieldType::Text, "C"},      {"Text3", 1, db::FieldType::Text, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.width);
        EXPECT_EQ(workFieldType(c.name, c.width), c.field);
        EXPECT_STREQ(dbaseLetter(c.name), c.letter);
    }
}

}  // namespace
}  // namespace velmora::catalogue
