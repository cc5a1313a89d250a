#include "dbase/dbf_table.h"

#include "dbase/dbf_table_impl.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane::dbase {

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

QString displayName(const QString& path) { return QDir::toNativeSeparators(path); }

std::unique_ptr<QFile> openFile(const QString& path, DbfTable::Access access, QString* error) {
    auto file = std::make_unique<QFile>(path);
    const QIODevice::OpenMode mode =
        (access == DbfTable::Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered |
        QIODevice::ExistingOnly;
    if (!file->open(mode)) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: %2").arg(displayName(path), file->errorString());
        }
        return nullptr;
    }
    return file;
}

QString memoPathFor(const QString& path) {
    const QFileInfo info(path);
    return platform::findNoCase(info.absolutePath(), info.completeBaseName() + QStringLiteral(".dbt"));
}

}  // namespace

bool DbfTable::Impl::fail(QString* error, const QString& fault) const {
    if (error != nullptr) {
        *error = QStringLiteral("%1: %2").arg(name, fault);
    }
    return false;
}

bool DbfTable::Impl::checkIndex(qint64 index, QString* error) const {
    if (index < 0 || index >= header.recordCount) {
        return fail(error,
                    QStringLiteral("there is no record %1 (the table has %2)").arg(index + 1).arg(header.recordCount));
    }
    return true;
}

bool DbfTable::Impl::fillChunk(qint64 index, QString* error) {
    const qint64 length = header.recordLength;
    const qint64 count = std::min(std::max<qint64>(1, kChunkBytes / length), header.recordCount - index);
    chunk.resize(count * length);
    chunkCount = 0;
    const qint64 position = header.headerLength + index * length;
    if (!device->seek(position) || device->read(chunk.data(), chunk.size()) != chunk.size()) {
        return fail(error, QStringLiteral("record %1 is cut short: the file ends before it").arg(index + 1));
    }
    chunkFirst = index;
    chunkCount = count;
    return true;
}

bool DbfTable::Impl::checkField(int field, QString* error) const {
    if (field < 0 || field >= header.fields.size()) {
        return fail(error, QStringLiteral("there is no field %1").arg(field + 1));
    }
    return true;
}

std::optional<QByteArrayView> DbfTable::Impl::record(qint64 index, QString* error) {
    if (!checkIndex(index, error)) {
        return std::nullopt;
    }
    if ((index < chunkFirst || index >= chunkFirst + chunkCount) && !fillChunk(index, error)) {
        return std::nullopt;
    }
    return QByteArrayView(chunk).sliced((index - chunkFirst) * header.recordLength, header.recordLength);
}

DbfTable::DbfTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

std::optional<DbfTable> DbfTable::fromDevices(std::unique_ptr<QIODevice> dbf, std::unique_ptr<QIODevice> memo,
                                              const QString& name, QString* error) {
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    QString fault;
    if (!readDbfHeader(dbf.get(), dbf->size(), &impl->header, &fault)) {
        impl->fail(error, fault);
        return std::nullopt;
    }
    impl->device = std::move(dbf);
    impl->codePage = CodePage(impl->header.languageDriver);
    if (impl->header.hasMemo()) {
        if (memo == nullptr) {
            impl->fail(error, QStringLiteral("the table has memo fields but its memo file (.dbt) is missing"));
            return std::nullopt;
        }
        impl->memo = DbtMemo::attach(std::move(memo), impl->header.dbase3Memo(), &fault);
        if (!impl->memo) {
            impl->fail(error, fault);
            return std::nullopt;
        }
    }
    return DbfTable(std::move(impl));
}

std::optional<DbfTable> DbfTable::open(const QString& path, Access access, QString* error) {
    std::unique_ptr<QFile> dbf = openFile(path, access, error);
    if (dbf == nullptr) {
        return std::nullopt;
    }
    std::unique_ptr<QFile> memo;
    const QString memoPath = memoPathFor(path);
    if (!memoPath.isEmpty()) {
        memo = openFile(memoPath, access, error);
        if (memo == nullptr) {
            return std::nullopt;
        }
    }
    return fromDevices(std::move(dbf), std::move(memo), displayName(path), error);
}

const QString& DbfTable::path() const { return d_->name; }
const QList<DbfField>& DbfTable::fields() const { return d_->header.fields; }
qint64 DbfTable::recordCount() const { return d_->header.recordCount; }
const CodePage& DbfTable::codePage() const { return d_->codePage; }
bool DbfTable::isWritable() const { return d_->device->isWritable(); }

int DbfTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < d_->header.fields.size(); ++i) {
        if (d_->header.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

std::optional<bool> DbfTable::isDeleted(qint64 index, QString* error) {
    const std::optional<QByteArrayView> bytes = d_->record(index, error);
    if (!bytes) {
        return std::nullopt;
    }
    return (*bytes)[0] == '*';
}

bool DbfTable::readCell(qint64 index, int field, DbfCell* cell, QString* error) {
    if (!d_->checkField(field, error)) {
        return false;
    }
    const std::optional<QByteArrayView> bytes = d_->record(index, error);
    return bytes && d_->decodeField(*bytes, index, field, cell, error);
}

bool DbfTable::Impl::decodeField(QByteArrayView record, qint64 index, int field, DbfCell* cell, QString* error) {
    const DbfField& descriptor = header.fields[field];
    QString fault;
    if (!decodeCell(descriptor, record.sliced(header.offsets[field], descriptor.length), cell, &fault)) {
        return fail(error, QStringLiteral("record %1: %2").arg(index + 1).arg(fault));
    }
    if (cell->kind != DbfCell::Kind::MemoBlock) {
        return true;
    }
    if (!memo->read(cell->integer, &memoBuffer, &fault)) {
        return fail(error, QStringLiteral("record %1, field %2: %3").arg(index + 1).arg(descriptor.name, fault));
    }
    cell->kind = DbfCell::Kind::Text;
    cell->text = memoBuffer;
    return true;
}

std::optional<DbfRecord> DbfTable::readRecord(qint64 index, QString* error) {
    const std::optional<QByteArrayView> bytes = d_->record(index, error);
    if (!bytes) {
        return std::nullopt;
    }
    DbfRecord result;
    result.deleted = (*bytes)[0] == '*';
    result.values.resize(d_->header.fields.size());
    QVariant* values = result.values.data();
    for (int field = 0; field < d_->header.fields.size(); ++field) {
        DbfCell cell;
        if (!d_->decodeField(*bytes, index, field, &cell, error)) {
            return std::nullopt;
        }
        // Built in place: appending or assigning a returned QVariant costs a
        // third of the read of a record.
        values[field].~QVariant();
        new (values + field) QVariant(cellToVariant(cell, d_->codePage));
    }
    return result;
}

}  // namespace kestrane::dbase
