/*
 * Builds a zip archive in memory. Each add appends a local header, the name and the data to body_
 * and remembers an Entry; finish copies body_ and appends the central directory made from those
 * entries, then the end record. putShared reads the timestamp both in add and in finish, so call
 * setTimestamp before the first entry, or local and central headers will disagree.
 */
#include "school_sets/zip_writer.h"

#include <QtEndian>

#include <array>

namespace kestrane::tools {

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint16 kVersion = 20;
// The high byte 3 means Unix and tells readers to take the upper half of the external attributes
// as a file mode, which the symlink entries depend on.
constexpr quint16 kMadeByUnix = (3 << 8) | kVersion;
constexpr quint32 kRegularFile = 0100644;
constexpr quint32 kSymlink = 0120777;

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint16 dosTime(const QTime& t) {
    // Seconds are stored in steps of two, so an odd second is lost. Noon gives 12 << 11 = 24576.
    return static_cast<quint16>((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

// The year has seven bits counted from 1980, so dates must lie in 1980 to 2107. 1 January 2005
// gives 25 * 512 + 32 + 1 = 12833.
quint16 dosDate(const QDate& d) { return static_cast<quint16>(((d.year() - 1980) << 9) | (d.month() << 5) | d.day()); }

}  // namespace

quint32 crc32(const QByteArray& data) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count. Empty data gives 0 after the final
    // inversion.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc = table[(crc ^ static_cast<quint8>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void ZipWriter::addFile(const QString& name, const QByteArray& data) { add(name, data, kRegularFile); }

void ZipWriter::addSymlink(const QString& name, const QString& target) { add(name, target.toUtf8(), kSymlink); }

// The fields the local and central headers share: version needed, flags,
// method (stored), time, date, crc, both sizes, name length, extra length.
void ZipWriter::putShared(QByteArray& out, const Entry& entry) const {
    put16(out, kVersion);
    put16(out, 0);
    put16(out, 0);
    put16(out, dosTime(timestamp_.time()));
    put16(out, dosDate(timestamp_.date()));
    put32(out, entry.crc);
    put32(out, static_cast<quint32>(entry.data.size()));
    put32(out, static_cast<quint32>(entry.data.size()));
    // Counts UTF-8 bytes, not characters, and must fit 16 bits.
    put16(out, static_cast<quint16>(entry.name.size()));
    put16(out, 0);
}

void ZipWriter::add(const QString& name, const QByteArray& data, quint32 unixMode) {
    // The offset is taken before the header is appended, so it points at the entry's signature.
    // After a first entry with a 9-byte name and 100 bytes of data, the next offset is 30 + 9 +
    // 100 = 139.
    Entry entry{name.toUtf8(), data, crc32(data), unixMode << 16, static_cast<quint32>(body_.size())};
    put32(body_, kLocalSignature);
    putShared(body_, entry);
    body_.append(entry.name);
    body_.append(data);
    entries_.append(entry);
}

QByteArray ZipWriter::finish() const {
    QByteArray out = body_;
    const auto directoryStart = static_cast<quint32>(out.size());
    for (const Entry& entry : entries_) {
        put32(out, kCentralSignature);
        put16(out, kMadeByUnix);
        putShared(out, entry);
        put16(out, 0);
        put16(out, 0);
        put16(out, 0);
        put32(out, entry.externalAttributes);
        put32(out, entry.offset);
        out.append(entry.name);
    }
    // Measured before the end record is appended, so that it covers the directory entries only.
    const auto directorySize = static_cast<quint32>(out.size()) - directoryStart;
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    // Written twice, as the entries on this disk and in total, which are equal in a single-part
    // archive.
    put16(out, static_cast<quint16>(entries_.size()));
    put16(out, static_cast<quint16>(entries_.size()));
    put32(out, directorySize);
    put32(out, directoryStart);
    put16(out, 0);
    return out;
}

}  // namespace kestrane::tools
