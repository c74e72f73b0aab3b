// A mesh record's items cut by byte as the catalogue places them: a double-byte character across an item's
// edge is a record shifted by a byte put in or taken out before it, refused naming file, line and the
// edge's column; a sound record's items pass whole.
#include <gtest/gtest.h>

#include <string>

#include "convert/core/ConversionRoutines.h"
#include "convert/core/RecordFields.h"
#include "convert/mesh/MeshRecordShape.h"
#include "platform/errors/RunTimeError.h"
#include "platform/text/Cp932.h"

using namespace velmora;

namespace {

struct Case {
    const char* what;
    std::string record;  // UTF-8, turned into CP932
    long start, width;   // the item's byte columns
    modCommon::ItemKind kind;
    long refusedAt;  // the column the refusal names; 0: the item passes
};

}  // namespace

TEST(MeshRecordShape, ADoubleByteCharacterAcrossAnItemsEdgeIsAShiftedRecord) {
    const Case cases[] = {
        {"a text of whole characters", "M  12魚好", 6, 4, modCommon::ItemKind::Text, 0},
        {"a text padded", "M  12魚  ", 6, 4, modCommon::ItemKind::Text, 0},
        {"a character across the text's end", "M  120魚好", 6, 4, modCommon::ItemKind::Text, 10},
        {"a character across the text's start", "M  1魚好 ", 6, 4, modCommon::ItemKind::Text, 6},
        {"the record ending inside the text", "M  12魚", 6, 4, modCommon::ItemKind::Text, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = text::toCp932(c.record);
        const std::string_view cut = modCommon::MidByteSjis(record, c.start, c.width);
        if (c.refusedAt == 0) {
            EXPECT_NO_THROW(ModMesh::ChkSingleByteItem(record, cut, c.start, c.width, c.kind));
            continue;
        }
        try {
            ModMesh::ChkSingleByteItem(record, cut, c.start, c.width, c.kind);
            ADD_FAILURE() << "not refused";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), err::InputRefused);
            EXPECT_NE(std::string(e.what()).find("の" + std::to_string(c.refusedAt) + "桁目で2バイト文字が項目の境目をまたいでいます"),
                      std::string::npos) << e.what();
        }
    }
}
