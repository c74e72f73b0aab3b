/*
 * Checks the fixed tables of data items against known rows: layer records found by data id, the
 * field tables that map fixed columns of a ledger line to dBASE fields, and the message texts.
 * Names and texts are held as CP932 bytes, so each one is turned into UTF-8 with fromCp932 before
 * it is compared with a literal.
 */
#include <gtest/gtest.h>

#include "platform/text/Cp932.h"
#include "polygon/core/base/DataItems.h"

using namespace ostrand;
using velmora::text::fromCp932;

// The cases spread over ids 0 to 10 and 20. Ids 9 and 10 carry the same name and code but are
// separate rows, and each must still be found by its own number.
TEST(LayerRecords, LookupTakesTheFirstRowWithTheNumber) {
    struct Case {
        int id;
        const char* name;
        const char* code;
    } cases[] = {
        {0, "都市計画区域", "A09-02A"}, {3, "農業地域", "A12-60A"},         {8, "行政界・海岸線", "N03-XXA"},
        {20, "流域界・非集水域", "W12-52A"}, {9, "湖沼", "W09-50A"},     {10, "湖沼", "W09-50A"},
    };
    for (const Case& c : cases) {
        const LayerRecord* r = find_layer_record(c.id);
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(fromCp932(r->name), c.name);
        EXPECT_EQ(r->code, c.code);
    }
    // 11 lies between the ids of the table and -1 lies below them, so the lookup gives null rather
    // than a neighbouring row.
    EXPECT_EQ(find_layer_record(11), nullptr);
    EXPECT_EQ(find_layer_record(-1), nullptr);
    ASSERT_EQ(layer_records().size(), 12u);
    // Row 9 holds id 20, so the list is not in id order and a lookup cannot use the id as an
    // index.
    EXPECT_EQ(layer_records()[9].data_id, 20);  // stands before 9 and 10
}

TEST(AttrFieldTables, EveryTableBeginsWithTheAttributeNumberAndNamesFitDbase) {
    ASSERT_EQ(attr_field_tables().size(), 12u);
    // Each pair is a data id and its field count; with the size check above, all twelve tables are
    // covered.
    const int counts[][2] = {{0, 4}, {1, 4}, {2, 4}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 8}, {8, 7}, {9, 5}, {10, 5}, {20, 3}};
    for (const auto& [id, count] : counts) {
        const AttrFieldTable* t = find_attr_field_table(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->count(), count) << id;
        const AttrFieldMap& first = t->fields[0];
        EXPECT_EQ(fromCp932(first.output.name), "属性番号");
        // The attribute number is read from ledger column 3 over 10 bytes, which are the ten
        // digits after "DA " in a line such as "DA 0000000012". It is written as a 12-wide number.
        EXPECT_EQ(first.source.a, 3);
        EXPECT_EQ(first.source.b, 10);
        EXPECT_EQ(first.output.type, 'N');
        EXPECT_EQ(first.output.a, 12);
        // dBASE field names hold at most 10 bytes, and a CP932 name counts bytes, so the
        // four-character first name takes 8.
        for (const AttrFieldMap& f : t->fields) EXPECT_LE(f.output.name.size(), 10u) << id;
    }
    EXPECT_EQ(find_attr_field_table(11), nullptr);
}

// A value the ledger's columns allow always fits its field: a number of b digits (a minus sign before them)
// in its N field, a text of b bytes in its C field. The writer refuses what does not fit, so nothing a
// sound file holds may be refused.
TEST(AttrFieldTables, EveryFieldHoldsWhateverItsSourceColumnsHold) {
    for (const AttrFieldTable& t : attr_field_tables())
        for (const AttrFieldMap& f : t.fields) {
            SCOPED_TRACE(std::to_string(t.data_id) + " " + fromCp932(f.output.name));
            EXPECT_TRUE(f.output.type == 'N' || f.output.type == 'C');
            // A number field needs b digits plus one byte for a minus sign, so the attribute
            // number with b = 10 needs at least 11 places and has 12.
            EXPECT_GE(f.output.a, f.source.b + (f.output.type == 'N' ? 1 : 0));
        }
}

TEST(AttrFieldTables, ResortItemKeepsItsOwnFieldOrder) {
    const AttrFieldTable* t = find_attr_field_table(7);
    ASSERT_NE(t, nullptr);
    const char* names[] = {"属性番号", "都道府県CD", "区分", "地区番号", "指定年月日", "構想名", "地区名", "面積"};
    ASSERT_EQ(t->fields.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(fromCp932(t->fields[i].output.name), names[i]);
    EXPECT_EQ(t->fields[2].source.a, 13);
    EXPECT_EQ(t->fields[2].source.b, 3);
    EXPECT_EQ(t->fields[5].output.type, 'C');
    EXPECT_EQ(t->fields[5].output.a, 50);
}

TEST(AttrFieldTables, LakeItemsShareTheirFields) {
    const AttrFieldTable* a = find_attr_field_table(9);
    const AttrFieldTable* b = find_attr_field_table(10);
    ASSERT_EQ(a->fields.size(), b->fields.size());
    for (std::size_t i = 0; i < a->fields.size(); ++i) {
        EXPECT_EQ(a->fields[i].output.name, b->fields[i].output.name);
        EXPECT_EQ(a->fields[i].source.a, b->fields[i].source.a);
    }
}

TEST(PolygonMessages, TextsAndTheirLineFeeds) {
    EXPECT_EQ(fromCp932(message_text(msg_link_has_no_node)), "リンクにノードがないためこのリンク情報は使いません。");
    EXPECT_EQ(fromCp932(message_text(msg_area_too_few_nodes)),
              "エリアを構成するノードが3点未満であるためポリゴンが作成できません。");
    // These three texts end in a line feed, unlike the ones compared whole in this test.
    EXPECT_EQ(message_text(msg_attr_not_saved).back(), '\n');
    EXPECT_EQ(message_text(msg_attr_may_be_incomplete).back(), '\n');
    EXPECT_EQ(message_text(msg_repair_ok).back(), '\n');
    EXPECT_EQ(fromCp932(message_text(msg_repair_failed)), "修正できませんでした。");
}
