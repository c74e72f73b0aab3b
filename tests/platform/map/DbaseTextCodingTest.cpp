// The coding of a table's texts: what a .cpg says as GIS programs write it, else the language driver byte,
// else CP932 (the data set's coding and this program's own tables, which carry byte 0x13).
#include <gtest/gtest.h>

#include "platform/map/DbaseTextCoding.h"

namespace velmora::map {
namespace {

TEST(DbaseTextCoding, TheCpgThenTheLanguageDriverThenCp932) {
    struct Case {
        const char* cpg;
        int driver;
        const char* raw;
        const char* shown;
    };
    const Case cases[] = {
        {"UTF-8", 0x00, "\xE5\xAF\x8C\xE5\xA3\xAB", "富士"},
        {"utf8\r\n", 0x57, "\xE5\xAF\x8C\xE5\xA3\xAB", "富士"},  // the .cpg wins over the byte
        {"65001", 0x00, "\xE5\xAF\x8C\xE5\xA3\xAB", "富士"},
        {"CP932", 0x00, "\x95\x78\x8E\x6D", "富士"},
        {"932", 0x57, "\x95\x78\x8E\x6D", "富士"},
        {"SJIS", 0x00, "\x95\x78\x8E\x6D", "富士"},
        {"1252", 0x00, "Z\xFCrich", "Zürich"},
        {"ISO-8859-1", 0x00, "Z\xFCrich", "Zürich"},
        {"88591", 0x00, "Z\xFCrich", "Zürich"},
        {"", 0x57, "Z\xFCrich", "Zürich"},         // no .cpg: the language driver byte
        {"", 0x13, "\x95\x78\x8E\x6D", "富士"},     // our own tables
        {"", 0x00, "\x95\x78\x8E\x6D", "富士"},     // neither: CP932
        {"no such coding", 0x00, "\x95\x78\x8E\x6D", "富士"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cpg) + " / " + std::to_string(c.driver));
        EXPECT_EQ(DbaseTextCoding::named(c.cpg, c.driver).decode(c.raw), c.shown);
    }
}

}  // namespace
}  // namespace velmora::map
