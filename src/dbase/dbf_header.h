#pragma once

#include "dbase/dbf_field.h"
#include "platform/status.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

class QIODevice;

namespace kestrane::dbase {

// The fixed part and the field descriptors of a .dbf file.
struct DbfHeader {
    static constexpr int kPrefixSize = 32;
    static constexpr int kDescriptorSize = 32;
    static constexpr std::uint8_t kPlainVersion = 0x03;
    static constexpr std::uint8_t kDbase3MemoVersion = 0x83;
    static constexpr std::uint8_t kDbase4MemoVersion = 0x8B;

    std::uint8_t version = kPlainVersion;
    std::uint8_t languageDriver = 0x03;
    qint64 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    QList<DbfField> fields;
    QList<int> offsets;  // of each field inside a record; byte 0 is the deletion flag

    bool hasMemo() const;
    // Memo blocks of a dBase III table end with 0x1A; others carry a length.
    bool dbase3Memo() const { return version == kDbase3MemoVersion; }
};

// Reads and checks the header from the start of `device`, whose size is
// `fileSize`: version, lengths, descriptors inside the declared header, record
// length equal to the fields' widths, and every declared record inside the
// file. A failure says what is wrong, in a French phrase
// without the file name, capital or full stop.
Status readDbfHeader(QIODevice* device, qint64 fileSize, DbfHeader* header);

// A header for `fields` with no record, its offsets and lengths computed; the
// version says whether a dBase IV memo file goes with it.
DbfHeader newDbfHeader(const QList<DbfField>& fields, std::uint8_t languageDriver);

// The bytes of `header` up to and including the 0x0D terminator, dated `today`.
QByteArray serializeDbfHeader(const DbfHeader& header, QDate today);

// Bytes 1..7 of a header: the date of the last change and the record count.
QByteArray headerDateAndCount(QDate today, qint64 recordCount);

}  // namespace kestrane::dbase
