/*
 * Reads, checks, builds and writes the header at the start of a dBase table. Reading goes from the
 * 32-byte prefix, which gives the lengths, to the field descriptors, and ends by comparing the
 * declared records with the file's size. The order matters, as the descriptors can be read only
 * within a plausible header length, and the size check divides by a record length that the
 * descriptors have confirmed. Building and writing use the same layout, so field offsets are
 * computed the same way for a new table as for one read from disk.
 */
#include "dbase/dbf_header.h"

#include <QIODevice>
#include <QSet>
#include <QtEndian>

namespace kestrane::dbase {

namespace {

bool knownVersion(std::uint8_t version) {
    return version == DbfHeader::kPlainVersion || version == DbfHeader::kDbase3MemoVersion ||
           version == DbfHeader::kDbase4MemoVersion;
}

// Widths this reader can decode; the wider limits of other writers for text
// and numbers are accepted, the fixed widths are not.
QString readFieldFault(const DbfField& field) {
    switch (field.type) {
    case 'C':
        return QString();
    case 'N':
    case 'F':
        // The decimals must be fewer than the width. This is looser than the rule for new tables,
        // which also keeps room for a digit before the point.
        return field.decimals < field.length ? QString() : QStringLiteral("a plus de décimales que sa largeur");
    case 'D':
        return field.length == 8 ? QString() : QStringLiteral("est une date de largeur %1, et non 8").arg(field.length);
    case 'L':
        return field.length == 1 ? QString()
                                 : QStringLiteral("est une valeur logique de largeur %1, et non 1").arg(field.length);
    case 'M':
        return field.length == 10 ? QString()
                                  : QStringLiteral("est un mémo de largeur %1, et non 10").arg(field.length);
    default:
        return QStringLiteral("est d'un type inconnu (0x%1)").arg(quint8(field.type), 2, 16, QLatin1Char('0'));
    }
}

Status parseDescriptor(const char* bytes, int index, DbfField* field) {
    // The name takes up to 11 bytes and ends at the first zero byte, if there is one; qstrnlen
    // keeps a name without it from running into the type byte.
    const QByteArray rawName(bytes, static_cast<int>(qstrnlen(bytes, 11)));
    field->name = QString::fromLatin1(rawName).trimmed();
    // A lower-case type letter is accepted and stored in upper case, c (99) becoming C (67), so
    // that later code compares capitals only.
    field->type = static_cast<char>(bytes[11] >= 'a' && bytes[11] <= 'z' ? bytes[11] - 32 : bytes[11]);
    // Read as unsigned, since a width above 127 would be negative in a signed char.
    field->length = static_cast<unsigned char>(bytes[16]);
    // Byte 17 is ignored for text, so whatever it holds does not appear as decimals.
    field->decimals = field->type == 'C' ? 0 : static_cast<unsigned char>(bytes[17]);
    if (field->name.isEmpty()) {
        return Status::failure(QStringLiteral("la description du champ %1 n'a pas de nom").arg(index + 1));
    }
    // A field without width is refused for every type, including text, which readFieldFault
    // accepts without a test.
    if (field->length == 0) {
        return Status::failure(QStringLiteral("le champ %1 a une largeur de 0").arg(field->name));
    }
    const QString typeFault = readFieldFault(*field);
    return typeFault.isEmpty() ? Status::success()
                               : Status::failure(QStringLiteral("le champ %1 %2").arg(field->name, typeFault));
}

Status parseDescriptors(const QByteArray& bytes, DbfHeader* header) {
    QSet<QString> names;
    int position = DbfHeader::kPrefixSize;
    // Starts at 1 because the deletion flag takes byte 0 of a record.
    int recordLength = 1;
    while (true) {
        // The bytes end where the declared header does, so running out of them means that the
        // terminator was not found.
        if (position >= bytes.size()) {
            return Status::failure(QStringLiteral("les descriptions des champs dépassent les %1 octets de l'en-tête")
                                       .arg(header->headerLength));
        }
        if (bytes[position] == '\x0D') {
            break;
        }
        // The descriptor must lie whole inside the header before parseDescriptor reads from its
        // raw pointer.
        if (position + DbfHeader::kDescriptorSize > bytes.size()) {
            return Status::failure(QStringLiteral("la description du champ %1 dépasse les %2 octets de l'en-tête")
                                       .arg(header->fields.size() + 1)
                                       .arg(header->headerLength));
        }
        DbfField field;
        if (Status parsed = parseDescriptor(bytes.constData() + position, int(header->fields.size()), &field);
            !parsed) {
            return parsed;
        }
        if (names.contains(field.name.toUpper())) {
            return Status::failure(QStringLiteral("le nom de champ %1 figure deux fois").arg(field.name));
        }
        names.insert(field.name.toUpper());
        // The offset is the sum of the widths before this field, plus the flag. Widths of 10 and 5
        // give offsets 1 and 11 and a total of 16.
        header->offsets.append(recordLength);
        recordLength += field.length;
        header->fields.append(field);
        position += DbfHeader::kDescriptorSize;
    }
    if (header->fields.isEmpty()) {
        return Status::failure(QStringLiteral("l'en-tête ne décrit aucun champ"));
    }
    // A shorter declared record would leave the last fields outside it. As there is at least one
    // field, of width 1 or more, passing this test also means a record length of at least 2, which
    // checkSize needs for its division.
    if (recordLength > header->recordLength) {
        return Status::failure(
            QStringLiteral("l'en-tête annonce des enregistrements de %1 octets mais les champs en occupent %2")
                .arg(header->recordLength)
                .arg(recordLength));
    }
    return Status::success();
}

Status parsePrefix(const QByteArray& prefix, DbfHeader* header) {
    const auto* bytes = reinterpret_cast<const uchar*>(prefix.constData());
    header->version = bytes[0];
    if (!knownVersion(header->version)) {
        return Status::failure(QStringLiteral("ce n'est pas une table dBase III ou IV (octet de version 0x%1)")
                                   .arg(header->version, 2, 16, QLatin1Char('0')));
    }
    // The numbers are little-endian in the file whatever the machine. The unsigned 32-bit count
    // goes into a qint64, so a large one does not turn negative.
    header->recordCount = qFromLittleEndian<quint32>(bytes + 4);
    header->headerLength = qFromLittleEndian<quint16>(bytes + 8);
    header->recordLength = qFromLittleEndian<quint16>(bytes + 10);
    header->languageDriver = bytes[29];
    // The smallest header is the 32-byte prefix and the terminator, 33 bytes. This also keeps the
    // length of the second read in readDbfHeader above zero.
    if (header->headerLength < DbfHeader::kPrefixSize + 1) {
        return Status::failure(
            QStringLiteral("la longueur d'en-tête annoncée (%1 octets) est trop petite").arg(header->headerLength));
    }
    return Status::success();
}

Status checkSize(const DbfHeader& header, qint64 fileSize) {
    if (header.headerLength > fileSize) {
        return Status::failure(QStringLiteral("l'en-tête annonce %1 octets mais le fichier n'en contient que %2")
                                   .arg(header.headerLength)
                                   .arg(fileSize));
    }
    // The division drops a partial record or an end mark after the last one. A file of 1000 bytes
    // with a header of 97 and records of 16 has room for 903 / 16, that is 56 records.
    const qint64 room = (fileSize - header.headerLength) / header.recordLength;
    if (header.recordCount > room) {
        return Status::failure(
            QStringLiteral("l'en-tête annonce %1 enregistrements mais le fichier n'en contient que %2")
                .arg(header.recordCount)
                .arg(room));
    }
    return Status::success();
}

}  // namespace

// Goes by the fields and not by the version byte, so newDbfHeader can use it to choose the
// version.
bool DbfHeader::hasMemo() const {
    for (const DbfField& field : fields) {
        if (field.type == 'M') {
            return true;
        }
    }
    return false;
}

// Clears the result first, since parsing appends to its lists. After a failure the header may be
// partly filled and must not be used.
Status readDbfHeader(QIODevice* device, qint64 fileSize, DbfHeader* header) {
    *header = DbfHeader();
    if (!device->seek(0)) {
        return Status::failure(QStringLiteral("l'en-tête ne peut pas être lu"));
    }
    const QByteArray prefix = device->read(DbfHeader::kPrefixSize);
    if (prefix.size() < DbfHeader::kPrefixSize) {
        return Status::failure(
            QStringLiteral("le fichier est trop court pour contenir un en-tête dBase (%1 octets)").arg(fileSize));
    }
    if (Status parsed = parsePrefix(prefix, header); !parsed) {
        return parsed;
    }
    // Tested before the second read, so that an overlong declared header gets its own message
    // instead of the one for a truncated read. checkSize returns at its first test here, before
    // the division by a record length not yet checked.
    if (header->headerLength > fileSize) {
        return checkSize(*header, fileSize);
    }
    const QByteArray bytes = prefix + device->read(header->headerLength - DbfHeader::kPrefixSize);
    if (bytes.size() < header->headerLength) {
        return Status::failure(QStringLiteral("l'en-tête est tronqué"));
    }
    if (Status parsed = parseDescriptors(bytes, header); !parsed) {
        return parsed;
    }
    return checkSize(*header, fileSize);
}

// Takes the fields as they are; validateNewFields is what bounds them. Within its limits, 255
// fields give a header of 8193 bytes and a record of at most 64771, and both fit the 16-bit
// lengths of the file.
DbfHeader newDbfHeader(const QList<DbfField>& fields, std::uint8_t languageDriver) {
    DbfHeader header;
    header.fields = fields;
    header.languageDriver = languageDriver;
    header.version = header.hasMemo() ? DbfHeader::kDbase4MemoVersion : DbfHeader::kPlainVersion;
    // The last 1 is the terminator: two fields make 32 + 64 + 1 = 97 bytes.
    header.headerLength = DbfHeader::kPrefixSize + DbfHeader::kDescriptorSize * int(fields.size()) + 1;
    header.recordLength = 1;
    for (const DbfField& field : fields) {
        header.offsets.append(header.recordLength);
        header.recordLength += field.length;
    }
    return header;
}

QByteArray headerDateAndCount(QDate today, qint64 recordCount) {
    QByteArray bytes(7, '\0');
    // The year is stored as one byte counted from 1900, so 2024 gives 124; years outside 1900 to
    // 2155 are held at the nearest limit.
    bytes[0] = static_cast<char>(qBound(0, today.year() - 1900, 255));
    bytes[1] = static_cast<char>(today.month());
    bytes[2] = static_cast<char>(today.day());
    // Offset 3 here is byte 4 of the header, where parsePrefix reads the count.
    qToLittleEndian<quint32>(static_cast<quint32>(recordCount), bytes.data() + 3);
    return bytes;
}

QByteArray serializeDbfHeader(const DbfHeader& header, QDate today) {
    // Filling with zeros also pads the names and sets the bytes not written below.
    QByteArray bytes(header.headerLength, '\0');
    bytes[0] = static_cast<char>(header.version);
    bytes.replace(1, 7, headerDateAndCount(today, header.recordCount));
    qToLittleEndian<quint16>(static_cast<quint16>(header.headerLength), bytes.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(header.recordLength), bytes.data() + 10);
    bytes[29] = static_cast<char>(header.languageDriver);
    for (int i = 0; i < header.fields.size(); ++i) {
        const DbfField& field = header.fields[i];
        char* descriptor = bytes.data() + DbfHeader::kPrefixSize + DbfHeader::kDescriptorSize * i;
        // Ten bytes at most, so that the eleventh stays zero and ends the name.
        const QByteArray name = field.name.toLatin1().left(10);
        memcpy(descriptor, name.constData(), static_cast<size_t>(name.size()));
        descriptor[11] = field.type;
        // Widths above 127 keep their bit pattern in the char and are read back as unsigned by
        // parseDescriptor.
        descriptor[16] = static_cast<char>(field.length);
        descriptor[17] = static_cast<char>(field.decimals);
    }
    bytes[header.headerLength - 1] = '\x0D';
    return bytes;
}

}  // namespace kestrane::dbase
