#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace kestrane::dbase {

// The character set of a table's text, chosen by the language driver byte of
// its header. The school programs write 0x03 (Windows-1252); the DOS code pages
// 437 and 850 are read for tables of older installations. Every other byte is
// read as Windows-1252.
class CodePage {
public:
    static constexpr std::uint8_t kWindows1252Driver = 0x03;

    explicit CodePage(std::uint8_t languageDriver = kWindows1252Driver);

    std::uint8_t languageDriver() const { return driver_; }

    // Decodes bytes of this code page; every byte maps to one character.
    QString decode(QByteArrayView bytes) const;

    // Encodes text; a character the code page cannot hold becomes '?'.
    QByteArray encode(QStringView text) const;

private:
    std::uint8_t driver_;
    const char16_t* highTable_;  // code points of bytes 0x80..0xFF; null for Windows-1252
};

}  // namespace kestrane::dbase
