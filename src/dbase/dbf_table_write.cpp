/*
 * Creates dBase tables and changes their records on disk, in the table file and, for memo fields,
 * in the memo file beside it. A changed value is first turned into the bytes of its cell, then
 * writeInRecord puts those bytes either straight into the file or, when writes are deferred, into
 * the chunk of records held in memory. The chunk, its dirty range and the pending header flag are
 * shared state that flushWrites brings to the file. The header's date and record count are written
 * after the records they describe.
 */
#include "dbase/dbf_table.h"

#include "dbase/dbf_table_impl.h"
#include "platform/file_replacement.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kestrane::dbase {

namespace {

// Both texts go through a single arg call, so a path that happens to contain "%2" is not taken for
// the second placeholder.
QString cannotCreate(const QString& path, const QString& detail) {
    return QStringLiteral(
               "Le fichier %1 ne peut pas être créé. Vérifiez qu'il reste de la place sur le disque et que "
               "vous avez le droit d'écrire dans son dossier.\nDétail technique : %2")
        .arg(QDir::toNativeSeparators(path), detail);
}

// Puts a file of `bytes` in place of whatever bears the name `path`, a
// symbolic link included, which is replaced rather than written through.
Status replaceWith(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!platform::replaceFileBytes(path, bytes, reason)) {
        return Status::failure(cannotCreate(path, reason));
    }
    return Status::success();
}

// The memo takes its name from the table's, so the table "STOCK.DBF" gets "STOCK.DBT". The new
// file is put in place first; only then are files dealt with whose names differ from it by case
// alone, since on a case-sensitive disk they would otherwise stay beside it as rival memo files.
Status writeEmptyMemo(const QFileInfo& info) {
    const QString name = newMemoFileName(info.fileName());
    const QString path = info.absoluteDir().filePath(name);
    if (Status written = replaceWith(path, DbtMemo::emptyFile(info.completeBaseName())); !written) {
        return written;
    }
    if (!platform::removeOtherCaseVariants(info.absolutePath(), name)) {
        return Status::failure(QStringLiteral("Le fichier mémo %1 ne peut pas être remplacé. Vérifiez qu'aucun autre "
                                              "programme ne l'utilise et qu'il n'est pas protégé en écriture.")
                                   .arg(QDir::toNativeSeparators(path)));
    }
    return Status::success();
}

}  // namespace

Result<DbfTable> DbfTable::create(const QString& path, const QList<DbfField>& fields) {
    // The fields are checked before the disk is touched, so a refused list leaves a file already
    // at this path as it was.
    if (Status valid = validateNewFields(fields); !valid) {
        return Status::failure(QStringLiteral("Le fichier %1 ne peut pas être créé : %2.")
                                   .arg(QDir::toNativeSeparators(path), valid.message()));
    }
    const DbfHeader header = newDbfHeader(fields, CodePage::kWindows1252Driver);
    // A table without records is its header followed directly by the end mark 0x1A. The first
    // appendRecord writes over that mark.
    if (Status written = replaceWith(path, serializeDbfHeader(header, QDate::currentDate()) + '\x1A'); !written) {
        return written;
    }
    // The memo file must exist before open is called below, because a table whose header declares
    // a memo field is opened together with it.
    if (header.hasMemo()) {
        if (Status written = writeEmptyMemo(QFileInfo(path)); !written) {
            return written;
        }
    }
    return open(path, Access::ReadWrite);
}

// Rewrites only the date and the record count, which follow the version byte at offset 0. The
// bytes last written are kept in headerWritten, so a second change on the same day that adds no
// record costs no header write. They are remembered only after a successful write, so a failed one
// is tried again at the next call.
Status DbfTable::Impl::writeHeaderDateAndCount() {
    const QByteArray bytes = headerDateAndCount(QDate::currentDate(), header.recordCount);
    if (bytes == headerWritten) {
        return Status::success();
    }
    if (!device->seek(1) || device->write(bytes) != bytes.size()) {
        return writeFailed(QStringLiteral("de l'en-tête"), device->errorString());
    }
    headerWritten = bytes;
    return Status::success();
}

// Neither index nor position is checked here: callers must have validated both. Position counts
// from the start of the record, where byte 0 is the deletion flag and the fields follow at
// header.offsets.
Status DbfTable::Impl::writeInRecord(qint64 index, int position, const QByteArray& bytes) {
    if (deferWrites) {
        // The chunk covers records chunkFirst to chunkFirst + chunkCount - 1. A record outside it
        // has to be loaded first, as a deferred change is made on the copy in memory.
        if (index < chunkFirst || index >= chunkFirst + chunkCount) {
            if (Status filled = fillChunk(index); !filled) {
                return filled;
            }
        }
        chunk.replace((index - chunkFirst) * header.recordLength + position, bytes.size(), bytes);
        // The dirty range is one span from the lowest to the highest changed record, with -1
        // meaning none. Changing records 12 and then 15 gives 12 to 15, and the untouched 13 and
        // 14 are written back with them.
        dirtyFirst = dirtyFirst < 0 ? index : std::min(dirtyFirst, index);
        dirtyLast = std::max(dirtyLast, index);
        headerPending = true;
        return Status::success();
    }
    const qint64 offset = header.headerLength + index * header.recordLength + position;
    if (!device->seek(offset) || device->write(bytes) != bytes.size()) {
        return writeFailed(QStringLiteral("de l'enregistrement %1").arg(index + 1), device->errorString());
    }
    // The chunk is brought into line only once the file has taken the bytes, so that a later read
    // from memory gives what is on disk.
    if (index >= chunkFirst && index < chunkFirst + chunkCount) {
        chunk.replace((index - chunkFirst) * header.recordLength + position, bytes.size(), bytes);
    }
    return writeHeaderDateAndCount();
}

// Writes the whole dirty span with one seek and one write, then the header if a deferred change
// asked for it. With records of 50 bytes and a dirty range of 12 to 15, it cuts 200 bytes out of
// the chunk. If the write fails the range is kept, so the changes are still known to be unwritten.
Status DbfTable::Impl::flushWrites() {
    if (dirtyFirst >= 0) {
        const qint64 length = header.recordLength;
        const QByteArray records = chunk.mid((dirtyFirst - chunkFirst) * length, (dirtyLast - dirtyFirst + 1) * length);
        if (!device->seek(header.headerLength + dirtyFirst * length) || device->write(records) != records.size()) {
            return writeFailed(QStringLiteral("des enregistrements %1 à %2").arg(dirtyFirst + 1).arg(dirtyLast + 1),
                               device->errorString());
        }
        dirtyFirst = -1;
        dirtyLast = -1;
    }
    if (headerPending) {
        headerPending = false;
        return writeHeaderDateAndCount();
    }
    return Status::success();
}

// Turns a value into the bytes stored in the record. For a memo field this already writes to the
// memo file: the text is appended there and the cell receives only its block number. Replacing a
// memo therefore adds a new one and leaves the old text in its blocks.
Status DbfTable::Impl::encodeField(int field, const QVariant& value, QByteArray* bytes) {
    const DbfField& descriptor = header.fields[field];
    if (descriptor.type != 'M') {
        Status encoded = encodeCell(descriptor, value, codePage, bytes);
        return encoded ? encoded : refused(encoded.message());
    }
    const QString text = value.isNull() ? QString() : value.toString();
    qint64 block = 0;
    // A null or empty text stores no memo and leaves the reference at block 0, which can't be a
    // memo since it holds the memo file's header.
    if (!text.isEmpty()) {
        const Result<qint64> appended = memo->append(codePage.encode(text));
        if (!appended) {
            return writeFailed(QStringLiteral("du mémo du champ %1").arg(descriptor.name), appended.message());
        }
        block = *appended;
    }
    *bytes = encodeMemoReference(block);
    return Status::success();
}

// Expects exactly one value for each field, which appendRecord checks beforehand. The record
// starts as spaces, so its first byte, the deletion flag, reads as not deleted.
Status DbfTable::Impl::encodeRecord(const QVariantList& values, QByteArray* record) {
    *record = QByteArray(header.recordLength, ' ');
    QList<int> memoFields;
    for (int field = 0; field < header.fields.size(); ++field) {
        QByteArray bytes;
        if (header.fields[field].type == 'M') {
            memoFields.append(field);
            continue;
        }
        if (Status encoded = encodeField(field, values[field], &bytes); !encoded) {
            return encoded;
        }
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    // Memo fields come last because encoding them writes to the memo file. A value refused in an
    // ordinary field thus ends the call before any memo text has been added for a record that will
    // not exist.
    for (int field : memoFields) {
        QByteArray bytes;
        if (Status encoded = encodeField(field, values[field], &bytes); !encoded) {
            return encoded;
        }
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    return Status::success();
}

Status DbfTable::appendRecord(const QVariantList& values) {
    const QList<DbfField>& fields = d_->header.fields;
    if (values.size() != fields.size()) {
        return d_->refused(
            QStringLiteral("un enregistrement a %1 valeurs, et non %2").arg(fields.size()).arg(values.size()));
    }
    if (Status writable = d_->checkWritable(); !writable) {
        return writable;
    }
    QByteArray record;
    if (Status encoded = d_->encodeRecord(values, &record); !encoded) {
        return encoded;
    }
    // The new record goes straight to the file and not through the chunk, so earlier deferred
    // changes are written out first.
    if (Status flushed = d_->flushWrites(); !flushed) {
        return flushed;
    }
    const qint64 index = d_->header.recordCount;
    const qint64 offset = d_->header.headerLength + index * d_->header.recordLength;
    // The record lands on the old end mark and brings a new one. With a header of 97 bytes and 4
    // records of 30, the offset is 97 + 4 * 30 = 217 and 31 bytes are written. The count is raised
    // only afterwards, so a failed write leaves the header without the record.
    if (!d_->device->seek(offset) || d_->device->write(record + '\x1A') != record.size() + 1) {
        return d_->writeFailed(QStringLiteral("d'un nouvel enregistrement"), d_->device->errorString());
    }
    d_->header.recordCount = index + 1;
    return d_->writeHeaderDateAndCount();
}

Status DbfTable::Impl::checkWritable() const {
    return device->isWritable() ? Status::success() : refused(QStringLiteral("il est ouvert en lecture seule"));
}

Status DbfTable::Impl::checkWritableCell(qint64 index, int field) const {
    if (Status valid = checkIndex(index); !valid) {
        return valid;
    }
    if (Status valid = checkField(field); !valid) {
        return valid;
    }
    return checkWritable();
}

Status DbfTable::updateField(qint64 index, int field, const QVariant& value) {
    if (Status valid = d_->checkWritableCell(index, field); !valid) {
        return valid;
    }
    QByteArray bytes;
    // For a memo field the text is in the memo file before the record is made to point to it.
    if (Status encoded = d_->encodeField(field, value, &bytes); !encoded) {
        return encoded;
    }
    return d_->writeInRecord(index, d_->header.offsets[field], bytes);
}

// Gives the bytes of a value so that a caller can encode it once and pass them to writeField for
// many records. Memo fields are refused, as the same bytes would make all those records share one
// block.
Result<QByteArray> DbfTable::encodeValue(int field, const QVariant& value) {
    if (Status valid = d_->checkField(field); !valid) {
        return valid;
    }
    if (Status writable = d_->checkWritable(); !writable) {
        return writable;
    }
    if (d_->header.fields[field].type == 'M') {
        return d_->refused(QStringLiteral("le champ %1 est un mémo, dont chaque enregistrement a son propre bloc")
                               .arg(d_->header.fields[field].name));
    }
    QByteArray bytes;
    if (Status encoded = d_->encodeField(field, value, &bytes); !encoded) {
        return encoded;
    }
    return bytes;
}

Status DbfTable::writeField(qint64 index, int field, const QByteArray& bytes) {
    if (Status valid = d_->checkWritableCell(index, field); !valid) {
        return valid;
    }
    // The length is the only thing checked about the bytes. A longer value would run into the next
    // field, and a shorter one would leave the end of the old value in place.
    if (bytes.size() != d_->header.fields[field].length) {
        return d_->refused(QStringLiteral("le champ %1 a %2 octets, et non %3")
                               .arg(d_->header.fields[field].name)
                               .arg(d_->header.fields[field].length)
                               .arg(bytes.size()));
    }
    return d_->writeInRecord(index, d_->header.offsets[field], bytes);
}

Status DbfTable::markDeleted(qint64 index) {
    if (Status valid = d_->checkIndex(index); !valid) {
        return valid;
    }
    if (Status writable = d_->checkWritable(); !writable) {
        return writable;
    }
    // Deletion only sets the flag byte at the start of the record. The record keeps its place and
    // its data, and the record count does not change.
    return d_->writeInRecord(index, 0, QByteArray(1, '*'));
}

// Only the mode changes here and nothing is written, so changes already held in the chunk still
// need flushWrites.
void DbfTable::setDeferredWrites(bool deferred) { d_->deferWrites = deferred; }

Status DbfTable::flushWrites() { return d_->flushWrites(); }

}  // namespace kestrane::dbase
