// A catalogue item's field as the readers take its value: a
// double-byte or half-width katakana character in a number is refused as no number, with digits beside it
// or none (a full-width digit is no mark that stands for none); a code item may hold a name instead of
// digits, whatever characters it is written in, and keeps it as its text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "convert/core/RecordFields.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Conversions.h"
#include "platform/text/Cp932.h"

using namespace velmora;
using velmora::modCommon::ItemKind;

namespace {

// The value taken, or the refusal's text (UTF-8).
struct Taken {
    std::optional<std::string> value;
    std::string refusal;
};

template <class Read>
Taken take(Read read) {
    try {
        return {std::string(read()), {}};
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), err::InputRefused);
        return {std::nullopt, e.what()};
    }
}

struct Case {
    const char* what;
    const char* field;    // UTF-8, the field, from column 4 of the record
    ItemKind kind;
    const char* value;    // nullptr: refused
    const char* refusal;  // the refusal's words from the field's column
};

}  // namespace

TEST(RecordFields, ADoubleByteCharacterInANumberIsRefusedAndACodeMayHoldAName) {
    const Case cases[] = {
        {"digits", "  1947", ItemKind::Number, "  1947", ""},
        {"a mark", " *****", ItemKind::Number, "*****", ""},
        {"full-width digits alone", "１９４７", ItemKind::Number, nullptr, "4桁目からの値「１９４７」が数値ではありません。"},
        {"half-width katakana alone", "    ｱ ", ItemKind::Number, nullptr, "4桁目からの値「ｱ」が数値ではありません。"},
        {"a full-width digit among digits", "  19４", ItemKind::Number, nullptr, "4桁目からの値「19４」が数値ではありません。"},
        {"a code of digits", "013101", ItemKind::Code, "013101", ""},
        {"a code named in kanji", "東京都", ItemKind::Code, "東京都", ""},
        {"a code in full-width digits", "０１３１", ItemKind::Code, "０１３１", ""},
        {"a code of digits and a full-width one", "01310１", ItemKind::Code, nullptr, "4桁目からの値「01310１」が数値ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string field = text::toCp932(c.field);
        const std::string record = "P  " + field + "   ";
        const long width = static_cast<long>(field.size());
        // The value the readers take from the field they cut, trimmed of its blanks.
        const Taken t = take([&] { return modCommon::TrimmedItemValue(field, 4, width, c.kind, record.size()); });
        if (c.value) {
            ASSERT_TRUE(t.value) << t.refusal;
            EXPECT_EQ(text::fromCp932(*t.value), text::trimBlanks(c.value));
        } else {
            EXPECT_FALSE(t.value);
            EXPECT_NE(t.refusal.find(std::string("の") + c.refusal), std::string::npos) << t.refusal;
        }
    }
}
