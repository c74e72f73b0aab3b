/*
 * Picks the text coding of a dBASE table and decodes its cells to UTF-8. The constructor reads the
 * .cpg beside the table and hands its text to named(), which turns it into a coding name Qt knows
 * or, when the .cpg says nothing usable, falls back to the header's language driver byte. decode()
 * then converts each cell with that name, using the program's own CP932 converter instead of Qt
 * when the name is CP932.
 */
#include "platform/map/DbaseTextCoding.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

#include "platform/text/Cp932.h"

namespace velmora::map {

namespace {

// named() and decode() compare against this exact spelling, so every path to CP932 must return
// this constant.
const QByteArray kCp932 = "CP932";

// The language driver bytes of dBASE headers and the code pages they stand for.
QByteArray languageDriverCoding(int id) {
    switch (id) {
    case 0x01: return "IBM437";
    case 0x02: return "IBM850";
    case 0x03: case 0x58: case 0x59: return "windows-1252";
    case 0x13: case 0x7B: return kCp932;
    case 0x26: case 0x65: return "IBM866";
    case 0x4D: case 0x7A: return "GBK";
    case 0x4E: case 0x79: return "windows-949";
    case 0x4F: case 0x78: return "Big5";
    case 0x50: case 0x7C: return "windows-874";
    case 0x57: return "ISO-8859-1";
    case 0x7D: return "windows-1255";
    case 0x7E: return "windows-1256";
    case 0xC8: return "windows-1250";
    case 0xC9: return "windows-1251";
    case 0xCA: return "windows-1254";
    case 0xCB: return "windows-1253";
    case 0xCC: return "windows-1257";
    // Any byte not listed here reads as CP932.
    default: return kCp932;
    }
}

// A .cpg holds a coding's name ("UTF-8", "CP1252", "ISO-8859-1"), a code page's number ("1252", "936") or an
// ISO 8859 part as digits ("88591").
QByteArray cpgCoding(QByteArray text) {
    // Trimmed and upper-cased first, so " utf-8\n" matches "UTF-8"; a blank .cpg gives an empty
    // name and the language driver decides.
    text = text.trimmed().toUpper();
    if (text.isEmpty()) return {};
    if (text == "UTF-8" || text == "UTF8" || text == "65001") return "UTF-8";
    if (text == "932" || text == "CP932" || text == "SJIS" || text == "SHIFT_JIS" || text == "SHIFT-JIS" ||
        text == "WINDOWS-31J" || text == "MS932")
        return kCp932;
    bool number = false;
    const int page = text.toInt(&number);
    // "88591" is a number that starts with 8859 and is longer than four digits, so it becomes
    // "ISO-8859-1".
    if (number && text.startsWith("8859") && text.size() > 4) return "ISO-8859-" + text.mid(4);
    // A bare number takes the CP path: "1252" becomes "CP1252" and then "windows-1252".
    if (number) text = "CP" + QByteArray::number(page);
    if (text.startsWith("CP") && text.size() > 2) {
        const int cp = text.mid(2).toInt(&number);
        if (number && (cp == 874 || (cp >= 1250 && cp <= 1258))) return "windows-" + QByteArray::number(cp);
        if (number && cp == 936) return "GBK";
        if (number && cp == 949) return "windows-949";
        if (number && cp == 950) return "Big5";
        // Other numbered pages, e.g. "CP437" to "IBM437", are returned unchecked; named() replaces
        // one Qt lacks with CP932, not with the language driver's coding.
        if (number) return "IBM" + QByteArray::number(cp);
    }
    // A name that is no code page is kept only if Qt can decode it; otherwise the result is empty
    // and the language driver decides.
    return QStringDecoder(text.constData()).isValid() ? text : QByteArray();
}

// The .cpg beside a table: its base name and ".cpg" in any letter case.
QByteArray cpgText(const std::string& dbfPath) {
    const QFileInfo dbf(QString::fromStdString(dbfPath));
    // completeBaseName drops only the last extension: "a.b.dbf" looks for "a.b.cpg".
    const QString base = dbf.completeBaseName() + QStringLiteral(".cpg");
    const QDir folder = dbf.dir();
    // Names are compared without case, so "X.CPG" beside "X.dbf" counts; a match that does not
    // open is passed over and the listing goes on.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(base, Qt::CaseInsensitive) == 0) {
            QFile file(folder.filePath(name));
            // A code page's name is a few bytes; a larger file is not one.
            if (file.open(QIODevice::ReadOnly)) return file.read(256);
        }
    return {};
}

}  // namespace

DbaseTextCoding::DbaseTextCoding(const std::string& dbfPath, int languageDriver)
    : DbaseTextCoding(named(cpgText(dbfPath).toStdString(), languageDriver)) {}

DbaseTextCoding DbaseTextCoding::named(std::string_view cpg, int languageDriver) {
    QByteArray name = cpgCoding(QByteArray(cpg.data(), static_cast<qsizetype>(cpg.size())));
    if (name.isEmpty()) name = languageDriverCoding(languageDriver);
    // CP932 needs no Qt check because decode() never hands it to Qt.
    if (name != kCp932 && !QStringDecoder(name.constData()).isValid()) name = kCp932;
    return DbaseTextCoding(std::move(name));
}

std::string DbaseTextCoding::decode(std::string_view raw) const {
    if (name_ == kCp932) return text::fromCp932(raw);
    // A fresh decoder per call, so no state carries from one cell to the next.
    QStringDecoder decoder(name_.constData());
    const QString decoded = decoder(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())));
    return decoded.toStdString();
}

}  // namespace velmora::map
