#pragma once
// The coding of a dBASE table's texts (names and values): what its .cpg says (any letter case of the
// extension; UTF-8, CP932 and the code pages other GIS programs write), else its language driver byte, else
// CP932, the coding of the data set and of every table this program writes.
#include <string>
#include <string_view>

#include <QByteArray>

namespace velmora::map {

class DbaseTextCoding {
public:
    // The coding of the table at dbfPath, whose header holds languageDriver (byte 29; shapelib's
    // iLanguageDriver).
    DbaseTextCoding(const std::string& dbfPath, int languageDriver);
    // The coding a .cpg's text (or, when it says nothing, a language driver byte) names.
    static DbaseTextCoding named(std::string_view cpg, int languageDriver);

    // A text of the table as UTF-8. A byte sequence the coding does not hold becomes U+FFFD.
    std::string decode(std::string_view raw) const;
    // The coding's name as Qt knows it ("CP932" for the program's own codec, "UTF-8", "windows-1252", ...).
    const QByteArray& name() const { return name_; }

private:
    explicit DbaseTextCoding(QByteArray name) : name_(std::move(name)) {}
    QByteArray name_;
};

}  // namespace velmora::map
