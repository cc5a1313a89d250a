/*
 * Opens dBase tables and reads their records through a cache of consecutive ones. open() finds the
 * files and hands them to fromDevices(), which checks the header and attaches the memo file. Reads
 * then take a record's bytes from the cache, or have record() refill it through fillChunk(), and
 * decodeField() turns a slice of those bytes into a cell, following memo references. The cache is
 * shared with the writing half of the class, so changes waiting in it must be flushed before it is
 * refilled.
 */
#include "dbase/dbf_table.h"

#include "dbase/dbf_table_impl.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane::dbase {

namespace {

// Target size of the record cache: with records of 100 bytes, 2621 of them are read at a time.
constexpr qint64 kChunkBytes = 256 * 1024;

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

Result<std::unique_ptr<QFile>> openFile(const QString& path, DbfTable::Access access) {
    auto file = std::make_unique<QFile>(path);
    // ExistingOnly keeps a read-write open from creating an empty file when the path is wrong.
    // Unbuffered avoids a second cache under the record cache and sends writes straight to the
    // system.
    const QIODevice::OpenMode mode =
        (access == DbfTable::Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered |
        QIODevice::ExistingOnly;
    if (!file->open(mode)) {
        return Status::failure(
            (access == DbfTable::Access::ReadWrite
                 ? QStringLiteral("Le fichier %1 ne peut pas être ouvert pour être modifié. Vérifiez qu'il existe, "
                                  "qu'il n'est pas protégé en écriture et qu'aucun autre programme ne le bloque.")
                 : QStringLiteral("Le fichier %1 ne peut pas être ouvert. Vérifiez qu'il existe et que vous avez le "
                                  "droit de le lire."))
                .arg(displayName(path)) +
            QStringLiteral("\nDétail technique : ") + file->errorString());
    }
    return file;
}

// Path of the memo file beside the table, whatever the case of its name, or an empty string when
// there is none: "a.b.dbf" is matched with "a.b.dbt".
QString memoPathFor(const QString& path) {
    const QFileInfo info(path);
    return platform::findNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".dbt"));
}

}  // namespace

Status DbfTable::Impl::damaged(const QString& fault) const {
    return Status::failure(
        QStringLiteral("Le fichier %1 est endommagé : %2. Remplacez-le par une copie en bon état.").arg(name, fault));
}

Status DbfTable::Impl::refused(const QString& fault) const {
    return Status::failure(
        QStringLiteral("Un enregistrement n'a pas été écrit dans le fichier %1 : %2.").arg(name, fault));
}

Status DbfTable::Impl::writeFailed(const QString& what, const QString& detail) const {
    return Status::failure(QStringLiteral("L'écriture %1 dans le fichier %2 a échoué. Vérifiez qu'il reste de la place "
                                          "sur le disque et que le fichier n'est pas protégé en écriture.\n"
                                          "Détail technique : %3")
                               .arg(what, name, detail));
}

// Indexes are 0-based but messages count from 1: index 10 in a table of 10 records is reported as
// record 11 out of 10.
Status DbfTable::Impl::checkIndex(qint64 index) const {
    if (index < 0 || index >= header.recordCount) {
        return Status::failure(QStringLiteral("Le fichier %1 n'a pas d'enregistrement %2 : il en compte %3.")
                                   .arg(name)
                                   .arg(index + 1)
                                   .arg(header.recordCount));
    }
    return Status::success();
}

// Loads the cache with records starting at `index`, which the caller has already checked. Views of
// the former contents are no longer valid afterwards.
Status DbfTable::Impl::fillChunk(qint64 index) {
    // Deferred changes exist only in the cache, so they would be lost if it were overwritten
    // before being written out.
    if (Status flushed = flushWrites(); !flushed) {
        return flushed;
    }
    const qint64 length = header.recordLength;
    // At least one record is loaded even if it is longer than the cache's target size, and never
    // more than remain. With 100-byte records, index 1000 of 3000 loads 2000 records, not 2621.
    const qint64 count = std::min(std::max<qint64>(1, kChunkBytes / length), header.recordCount - index);
    chunk.resize(count * length);
    // The cache counts as empty until the read succeeds; otherwise a failed read would leave
    // partly overwritten bytes passing for the former records.
    chunkCount = 0;
    // With a header of 97 bytes and records of 20, record 3 starts at byte 157.
    const qint64 position = header.headerLength + index * length;
    if (!device->seek(position) || device->read(chunk.data(), chunk.size()) != chunk.size()) {
        return damaged(
            QStringLiteral("l'enregistrement %1 est tronqué, le fichier s'arrête avant sa fin").arg(index + 1));
    }
    chunkFirst = index;
    chunkCount = count;
    return Status::success();
}

Status DbfTable::Impl::checkField(int field) const {
    if (field < 0 || field >= header.fields.size()) {
        return Status::failure(QStringLiteral("Le fichier %1 n'a pas de champ numéro %2 : il en compte %3.")
                                   .arg(name)
                                   .arg(field + 1)
                                   .arg(header.fields.size()));
    }
    return Status::success();
}

// Returns a view into the cache, without copying. Since a refill starts at the requested record,
// reading forwards costs one read per cacheful, but reading backwards refills the cache at each
// step before its start.
Result<QByteArrayView> DbfTable::Impl::record(qint64 index) {
    if (Status valid = checkIndex(index); !valid) {
        return valid;
    }
    if (index < chunkFirst || index >= chunkFirst + chunkCount) {
        if (Status filled = fillChunk(index); !filled) {
            return filled;
        }
    }
    // With the cache starting at record 1000 and records of 20 bytes, record 1003 is the slice at
    // byte 60.
    return QByteArrayView(chunk).sliced((index - chunkFirst) * header.recordLength, header.recordLength);
}

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

// Takes ownership of both devices; `dbf` must not be null. A memo device given for a table without
// memo fields is closed and dropped on return.
Result<DbfTable> DbfTable::fromDevices(std::unique_ptr<QIODevice> dbf, std::unique_ptr<QIODevice> memo,
                                       const QString& name) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    // The header comes first because the code page, the need for a memo file and the memo format
    // are all taken from it.
    if (Status read = readDbfHeader(dbf.get(), dbf->size(), &impl->header); !read) {
        return impl->damaged(read.message());
    }
    impl->device = std::move(dbf);
    impl->codePage = CodePage(impl->header.languageDriver);
    if (impl->header.hasMemo()) {
        if (memo == nullptr) {
            return Status::failure(
                QStringLiteral("Le fichier mémo (.dbt) qui accompagne le fichier %1 est introuvable. "
                               "Placez-le à côté de lui, sous le même nom, puis recommencez.")
                    .arg(name));
        }
        Result<DbtMemo> attached = DbtMemo::attach(std::move(memo), impl->header.dbase3Memo());
        if (!attached) {
            return impl->damaged(attached.message());
        }
        impl->memo = std::move(*attached);
        // Derives a memo name for messages, following the case of the table's suffix: "A.DBF"
        // gives "A.DBT", "a.dbf" gives "a.dbt", and "a" gives "a.dbt".
        const QString suffix = QFileInfo(name).suffix();
        impl->memoName = suffix.isEmpty() ? name + QStringLiteral(".dbt")
                                          : name.chopped(suffix.size()) +
                                                (suffix.isUpper() ? QStringLiteral("DBT") : QStringLiteral("dbt"));
    }
    return DbfTable(std::move(impl));
}

// A memo file found beside the table is opened with the same access before the header is read, so
// one that cannot be opened fails the call even if the table has no memo fields. None being found
// is left for fromDevices() to judge.
Result<DbfTable> DbfTable::open(const QString& path, Access access) {
    Result<std::unique_ptr<QFile>> dbf = openFile(path, access);
    if (!dbf) {
        return dbf.status();
    }
    std::unique_ptr<QFile> memo;
    const QString memoPath = memoPathFor(path);
    if (!memoPath.isEmpty()) {
        Result<std::unique_ptr<QFile>> opened = openFile(memoPath, access);
        if (!opened) {
            return opened.status();
        }
        memo = std::move(*opened);
    }
    Result<DbfTable> table = fromDevices(std::move(*dbf), std::move(memo), displayName(path));
    // The file actually found may differ in case from the name that fromDevices() derived.
    if (table && !memoPath.isEmpty()) {
        table->d_->memoName = displayName(memoPath);
    }
    return table;
}

const QString& DbfTable::path() const { return d_->name; }
const QList<DbfField>& DbfTable::fields() const { return d_->header.fields; }
qint64 DbfTable::recordCount() const { return d_->header.recordCount; }
const CodePage& DbfTable::codePage() const { return d_->codePage; }
bool DbfTable::isWritable() const { return d_->device->isWritable(); }

// If two fields have the same name apart from case, the first one is returned.
int DbfTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < d_->header.fields.size(); ++i) {
        if (d_->header.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

Result<bool> DbfTable::isDeleted(qint64 index) {
    // The cached path skips building a Result, which matters when a scan asks this for each
    // record.
    if (const char* cached = d_->cachedRecord(index)) {
        return cached[0] == '*';
    }
    const Result<QByteArrayView> bytes = d_->record(index);
    if (!bytes) {
        return bytes.status();
    }
    return (*bytes)[0] == '*';
}

Status DbfTable::readCell(qint64 index, int field, DbfCell* cell) {
    // cachedRecord() checks only the record index, so the field must be checked here before
    // decodeField() uses it. A bad field falls through to checkField(), which makes the error.
    if (const char* cached = field >= 0 && field < d_->header.fields.size() ? d_->cachedRecord(index) : nullptr) {
        return d_->decodeField(QByteArrayView(cached, d_->header.recordLength), index, field, cell);
    }
    if (Status valid = d_->checkField(field); !valid) {
        return valid;
    }
    const Result<QByteArrayView> bytes = d_->record(index);
    if (!bytes) {
        return bytes.status();
    }
    return d_->decodeField(*bytes, index, field, cell);
}

// Decodes straight from the record's bytes, without checking `field`, which callers must have
// done. For a memo the first decoding yields just a block number, and the text is then fetched
// from the memo file.
Status DbfTable::Impl::decodeField(QByteArrayView record, qint64 index, int field, DbfCell* cell) {
    const DbfField& descriptor = header.fields[field];
    if (Status decoded = decodeCell(descriptor, record.sliced(header.offsets[field], descriptor.length), cell);
        !decoded) {
        return damaged(QStringLiteral("à l'enregistrement %1, %2").arg(index + 1).arg(decoded.message()));
    }
    if (cell->kind != DbfCell::Kind::MemoBlock) {
        return Status::success();
    }
    // fromDevices() refuses a table that needs a memo file and has none, so `memo` is set here.
    if (Status read = memo->read(cell->integer, &memoBuffer); !read) {
        return damaged(
            QStringLiteral("à l'enregistrement %1, champ %2, %3").arg(index + 1).arg(descriptor.name, read.message()));
    }
    cell->kind = DbfCell::Kind::Text;
    // The text points into memoBuffer, which the next memo read overwrites; a caller that keeps it
    // must copy it first.
    cell->text = memoBuffer;
    return Status::success();
}

// Deleted records are read like the others and only flagged. One field that cannot be decoded
// fails the whole record.
Result<DbfRecord> DbfTable::readRecord(qint64 index) {
    const Result<QByteArrayView> bytes = d_->record(index);
    if (!bytes) {
        return bytes.status();
    }
    DbfRecord result;
    result.deleted = (*bytes)[0] == '*';
    result.values.resize(d_->header.fields.size());
    // The pointer stays valid through the loop because the list already has its final size.
    QVariant* values = result.values.data();
    for (int field = 0; field < d_->header.fields.size(); ++field) {
        DbfCell cell;
        if (Status decoded = d_->decodeField(*bytes, index, field, &cell); !decoded) {
            return decoded;
        }
        // Built in place: appending or assigning a returned QVariant costs a
        // third of the read of a record.
        values[field].~QVariant();
        // The conversion must happen before the next field is decoded, as a later memo in the same
        // record reuses the buffer behind this cell's text.
        new (values + field) QVariant(cellToVariant(cell, d_->codePage));
    }
    return result;
}

}  // namespace kestrane::dbase
