#include "dbase/dbf_table.h"

#include "dbase/dbf_table_impl.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane::dbase {

namespace {

bool setError(QString* error, const QString& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// The memo file takes the case of the table's extension: ".DBF" goes with
// ".DBT", anything else with ".dbt".
QString memoNameFor(const QFileInfo& info) {
    const QString extension = info.suffix() == QStringLiteral("DBF") ? QStringLiteral(".DBT") : QStringLiteral(".dbt");
    return info.completeBaseName() + extension;
}

bool writeEmptyMemo(const QFileInfo& info, QString* error) {
    const QString name = memoNameFor(info);
    if (!platform::removeNoCase(info.absolutePath(), name)) {
        return setError(
            error,
            QStringLiteral("%1: cannot replace the memo file %2").arg(QDir::toNativeSeparators(info.filePath()), name));
    }
    QFile memo(info.absoluteDir().filePath(name));
    if (!memo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !DbtMemo::writeEmpty(&memo, info.completeBaseName())) {
        return setError(error,
                        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(memo.fileName()), memo.errorString()));
    }
    return true;
}

}  // namespace

std::optional<DbfTable> DbfTable::create(const QString& path, const QList<DbfField>& fields, QString* error) {
    QString fault;
    if (!validateNewFields(fields, &fault)) {
        setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), fault));
        return std::nullopt;
    }
    const DbfHeader header = newDbfHeader(fields, CodePage::kWindows1252Driver);
    {
        QFile file(path);
        const QByteArray bytes = serializeDbfHeader(header, QDate::currentDate()) + '\x1A';
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            setError(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
            return std::nullopt;
        }
    }
    if (header.hasMemo() && !writeEmptyMemo(QFileInfo(path), error)) {
        return std::nullopt;
    }
    return open(path, Access::ReadWrite, error);
}

bool DbfTable::Impl::writeHeaderDateAndCount(QString* error) {
    const QByteArray bytes = headerDateAndCount(QDate::currentDate(), header.recordCount);
    if (!device->seek(1) || device->write(bytes) != bytes.size()) {
        return fail(error, QStringLiteral("cannot write the header: %1").arg(device->errorString()));
    }
    return true;
}

bool DbfTable::Impl::writeInRecord(qint64 index, int position, const QByteArray& bytes, QString* error) {
    const qint64 offset = header.headerLength + index * header.recordLength + position;
    if (!device->seek(offset) || device->write(bytes) != bytes.size()) {
        return fail(error, QStringLiteral("cannot write record %1: %2").arg(index + 1).arg(device->errorString()));
    }
    if (index >= chunkFirst && index < chunkFirst + chunkCount) {
        chunk.replace((index - chunkFirst) * header.recordLength + position, bytes.size(), bytes);
    }
    return writeHeaderDateAndCount(error);
}

bool DbfTable::Impl::encodeField(int field, const QVariant& value, QByteArray* bytes, QString* error) {
    const DbfField& descriptor = header.fields[field];
    QString fault;
    if (descriptor.type != 'M') {
        return encodeCell(descriptor, value, codePage, bytes, &fault) ? true : fail(error, fault);
    }
    const QString text = value.isNull() ? QString() : value.toString();
    qint64 block = 0;
    if (!text.isEmpty() && !memo->append(codePage.encode(text), &block, &fault)) {
        return fail(error, QStringLiteral("field %1: %2").arg(descriptor.name, fault));
    }
    *bytes = encodeMemoReference(block);
    return true;
}

bool DbfTable::Impl::encodeRecord(const QVariantList& values, QByteArray* record, QString* error) {
    *record = QByteArray(header.recordLength, ' ');
    QList<int> memoFields;
    for (int field = 0; field < header.fields.size(); ++field) {
        QByteArray bytes;
        if (header.fields[field].type == 'M') {
            memoFields.append(field);
            continue;
        }
        if (!encodeField(field, values[field], &bytes, error)) {
            return false;
        }
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    for (int field : memoFields) {
        QByteArray bytes;
        if (!encodeField(field, values[field], &bytes, error)) {
            return false;
        }
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    return true;
}

bool DbfTable::appendRecord(const QVariantList& values, QString* error) {
    const QList<DbfField>& fields = d_->header.fields;
    if (values.size() != fields.size()) {
        return d_->fail(error,
                        QStringLiteral("a record needs %1 values, not %2").arg(fields.size()).arg(values.size()));
    }
    if (!isWritable()) {
        return d_->fail(error, QStringLiteral("the table is open for reading only"));
    }
    QByteArray record;
    if (!d_->encodeRecord(values, &record, error)) {
        return false;
    }
    const qint64 index = d_->header.recordCount;
    const qint64 offset = d_->header.headerLength + index * d_->header.recordLength;
    if (!d_->device->seek(offset) || d_->device->write(record + '\x1A') != record.size() + 1) {
        return d_->fail(error, QStringLiteral("cannot append a record: %1").arg(d_->device->errorString()));
    }
    d_->header.recordCount = index + 1;
    return d_->writeHeaderDateAndCount(error);
}

bool DbfTable::updateField(qint64 index, int field, const QVariant& value, QString* error) {
    if (!d_->checkIndex(index, error)) {
        return false;
    }
    if (!d_->checkField(field, error)) {
        return false;
    }
    if (!isWritable()) {
        return d_->fail(error, QStringLiteral("the table is open for reading only"));
    }
    QByteArray bytes;
    return d_->encodeField(field, value, &bytes, error) &&
           d_->writeInRecord(index, d_->header.offsets[field], bytes, error);
}

bool DbfTable::markDeleted(qint64 index, QString* error) {
    if (!d_->checkIndex(index, error)) {
        return false;
    }
    if (!isWritable()) {
        return d_->fail(error, QStringLiteral("the table is open for reading only"));
    }
    return d_->writeInRecord(index, 0, QByteArray(1, '*'), error);
}

}  // namespace kestrane::dbase
