/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80 to 0x9F; elsewhere
 * byte and code point are equal. Decoding indexes the table and encoding searches it backwards, so
 * both directions stay consistent.
 */
#include "platform/windows1252.h"

#include <array>

namespace kestrane::platform {

namespace {

// Code points of bytes 0x80..0x9F; the unassigned bytes map to themselves.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t decodeByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

int encodeChar(char16_t ch) {
    // U+0080 to U+009F are left to the search: U+0081 is found at index 1 and gives 0x81, while
    // U+0080 is not in the table and gives -1.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return ch;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without the cast, a signed char would turn bytes from 0x80 up into negative values.
        text[i] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

QByteArray toWindows1252(QStringView text) { return encodeSingleByte(text, encodeChar); }

}  // namespace kestrane::platform
