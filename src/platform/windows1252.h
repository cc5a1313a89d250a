#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kestrane::platform {

// Decodes Windows-1252 bytes. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of the same
// value, so that every byte string survives a decode/encode round trip.
QString fromWindows1252(QByteArrayView bytes);

// Encodes text as Windows-1252; a character the code page cannot hold becomes '?'.
QByteArray toWindows1252(QStringView text);

// Encodes text in a code page of one byte per character: `encodeChar` gives
// the byte of a UTF-16 unit, or -1 when the code page lacks it. Characters
// the code page lacks, a surrogate pair included, become '?'.
template <typename EncodeChar>
QByteArray encodeSingleByte(QStringView text, EncodeChar encodeChar) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            bytes.append('?');
            continue;
        }
        const int code = encodeChar(ch.unicode());
        bytes.append(code < 0 ? '?' : static_cast<char>(code));
    }
    return bytes;
}

}  // namespace kestrane::platform
