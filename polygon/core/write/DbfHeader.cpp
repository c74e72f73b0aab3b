/*
 * Writes a dBASE table of ledger records. A header records the time of writing, the record count,
 * the lengths and the Shift_JIS language driver byte. After it come 32-byte field descriptors and
 * the 0x0D terminator. Each ledger text then becomes one record: a blank deletion flag, followed
 * by fields cut from the text's fixed columns. Each field is padded to its output width, and 0x1A
 * ends the file. The field table is chosen by data id.
 */
#include "polygon/core/write/DbfHeader.h"

#include <algorithm>
#include <cstring>

#include "platform/text/Cp932.h"
#include "platform/text/DbaseField.h"
#include "platform/text/DbaseNumber.h"
#include "polygon/core/base/TextUtil.h"

namespace ostrand {

// Names longer than 11 bytes are cut; the type goes to byte 11, the length to byte 16 and the
// decimals to byte 17.
DbfFieldDescriptor make_field_descriptor(const std::string& name, char type, int length, int decimals) {
    DbfFieldDescriptor d;
    std::memcpy(d.bytes, name.data(), std::min<std::size_t>(name.size(), 11));
    d.bytes[11] = static_cast<std::uint8_t>(type);
    d.bytes[16] = static_cast<std::uint8_t>(length);
    d.bytes[17] = static_cast<std::uint8_t>(decimals);
    return d;
}

void write_field_descriptor(BinaryFile& out, const DbfFieldDescriptor& d) { out.write(d.bytes, sizeof d.bytes); }

DbfHeader::DbfHeader(std::int32_t count) : record_count(count) {
    const LocalTime t = local_now();
    date[0] = static_cast<std::uint8_t>(t.year - 1900);
    date[1] = static_cast<std::uint8_t>(t.month);
    date[2] = static_cast<std::uint8_t>(t.day);
    // reserved begins at header byte 12, so index 17 is byte 29, dBASE's language driver byte.
    reserved[29 - 12] = kDbfLanguageDriverSjis;
}

void DbfHeader::add_field(const FieldSpec& output) {
    fields.push_back(make_field_descriptor(output.name, output.type, output.a, output.b));
    update_record_length();
}

void DbfHeader::update_record_length() {
    // The 1 counts each record's deletion-flag byte ahead of its fields.
    int length = 1;
    for (const DbfFieldDescriptor& d : fields) length += d.bytes[16];
    record_length = static_cast<std::uint16_t>(length);
}

void DbfHeader::write(BinaryFile& out) {
    // The date is taken again at write time, so the file carries when it was written, not when the
    // header was made.
    const LocalTime t = local_now();
    date[0] = static_cast<std::uint8_t>(t.year - 1900);
    date[1] = static_cast<std::uint8_t>(t.month);
    date[2] = static_cast<std::uint8_t>(t.day);
    // Each descriptor takes 32 bytes, the fixed header 32 and the terminator 1: three fields give
    // 129.
    header_length = static_cast<std::uint16_t>(32 * fields.size() + 33);
    out.put_byte(version);
    out.write(date, 3);
    out.put_le32(record_count);
    out.put_le16(header_length);
    out.put_le16(record_length);
    out.write(reserved, sizeof reserved);
    for (const DbfFieldDescriptor& d : fields) write_field_descriptor(out, d);
    out.put_byte(0x0D);
}

namespace {

// One field value of a ledger record, exactly `width` bytes.
void append_field(std::string& rec, const std::string& text, const AttrFieldMap& map) {
    const std::size_t a = static_cast<std::size_t>(map.source.a);
    const std::size_t w = static_cast<std::size_t>(map.output.a);
    // A text that ends before the source column yields an all-blank field of the output width.
    if (text.size() <= a) {
        rec.append(w, ' ');
        return;
    }
    // Only what the text holds is taken: a source column of 10, a width of 5 and a 12-byte text
    // give 2 bytes.
    const std::size_t n = std::min(static_cast<std::size_t>(map.source.b), text.size() - a);
    std::string v = text.substr(a, n);
    // Character fields are trimmed; every other type is read as an integer and rewritten in
    // decimal.
    if (map.output.type == 'C') trim(v);
    else v = std::to_string(read_integer(text.data() + a, text.data() + a + n));
    // Every field map's width holds whatever its source columns can hold (DataItemsTest): a value that
    // does not fit is no value of the file's columns, and is refused rather than written as another.
    thread_local std::string cell;
    // On refusal, the attribute number is read from bytes 3 to 12 of the text.
    if (velmora::text::dbaseCell(map.output.type, static_cast<int>(w), map.output.b, v, cell) != velmora::text::DbaseCell::Value)
        throw velmora::text::toCp932(velmora::text::unfitNumberText(
            "属性番号" + std::to_string(read_integer(text.data() + 3, text.data() + std::min<std::size_t>(text.size(), 13))) +
                "のレコード",
            velmora::text::fromCp932(map.output.name), velmora::text::fromCp932(v), static_cast<int>(w)));
    rec += cell;
    // Blank padding fills the field to exactly w bytes, keeping every record at record_length.
    rec.append(w - cell.size(), ' ');
}

}  // namespace

void write_attr_table(const std::string& output_path, int data_id, const std::map<AttrNo, std::string>& attr_records) {
    OutputFiles out;
    // commit() follows only a complete table, so a throw leaves the output uncommitted.
    write_attr_table(output_path, data_id, attr_records, out);
    out.commit();
}

void write_attr_table(const std::string& output_path, int data_id, const std::map<AttrNo, std::string>& attr_records,
                      OutputFiles& out) {
    const AttrFieldTable* table = find_attr_field_table(data_id);
    // An unknown data id fails before any file is created.
    if (!table) throw std::string("Invalid data id. KsPolygonMaker::save_dbf()");
    BinaryFile& file = out.create(remove_extension(output_path) + ".dbf");
    // The map is ordered by AttrNo, so records go out in attribute-number order.
    DbfHeader header(static_cast<std::int32_t>(attr_records.size()));
    for (const AttrFieldMap& f : table->fields) header.add_field(f.output);
    header.write(file);
    std::string rec;
    for (const auto& [number, text] : attr_records) {
        // A blank deletion flag marks the record as live.
        rec.assign(1, ' ');
        for (const AttrFieldMap& f : table->fields) append_field(rec, text, f);
        file.write(rec);
    }
    file.put_byte(0x1A);
}

}  // namespace ostrand
