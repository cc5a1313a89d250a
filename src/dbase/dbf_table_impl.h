#pragma once

#include "dbase/code_page.h"
#include "dbase/dbf_header.h"
#include "dbase/dbf_table.h"
#include "dbase/dbt_memo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <memory>
#include <optional>

namespace kestrane::dbase {

// State shared by the reading and the writing halves of DbfTable.
struct DbfTable::Impl {
    std::unique_ptr<QIODevice> device;
    std::optional<DbtMemo> memo;
    QString name;
    QString memoName;  // the memo file as errors show it
    DbfHeader header;
    CodePage codePage;
    QByteArray chunk;  // records chunkFirst .. chunkFirst + chunkCount - 1
    qint64 chunkFirst = 0;
    qint64 chunkCount = 0;
    QByteArray memoBuffer;
    QByteArray headerWritten;  // the header's date and count as this handle last wrote them
    bool deferWrites = false;
    qint64 dirtyFirst = -1;  // records of the cache changed but not yet written, or -1
    qint64 dirtyLast = -1;
    bool headerPending = false;

    // Failures for the user, naming the table, from a fault told as a French
    // phrase without capital or full stop: the file is damaged, a record was
    // not written, or a write failed (`what`, "de l'en-tête" say, and the
    // system's own words, shown apart as the technical detail).
    Status damaged(const QString& fault) const;
    Status refused(const QString& fault) const;
    Status writeFailed(const QString& what, const QString& detail) const;
    Status checkIndex(qint64 index) const;
    Status checkField(int field) const;
    Status checkWritable() const;
    // Field `field` of record `index` exists and the file may be written.
    Status checkWritableCell(qint64 index, int field) const;
    // The bytes of record `index`, valid until the next read or write.
    Result<QByteArrayView> record(qint64 index);
    // The bytes of record `index` when the cache holds them, else null: most
    // reads, taken without making a Status for a failure that cannot occur.
    const char* cachedRecord(qint64 index) const {
        if (index < chunkFirst || index >= chunkFirst + chunkCount || index >= header.recordCount) {
            return nullptr;
        }
        return chunk.constData() + (index - chunkFirst) * header.recordLength;
    }
    Status fillChunk(qint64 index);
    // Field `field` of `record` (record `index`), a memo read into memoBuffer.
    // A memo read does not disturb the record cache, so `record` stays valid.
    Status decodeField(QByteArrayView record, qint64 index, int field, DbfCell* cell);
    // Writes `bytes` at `position` of record `index` and keeps the cache true.
    Status writeInRecord(qint64 index, int position, const QByteArray& bytes);
    // Writes today's date and the record count into the header, unless this
    // handle already wrote the same bytes (a series of updates in one day).
    Status writeHeaderDateAndCount();
    // Writes the records of the cache that deferred writes changed, then the header.
    Status flushWrites();
    Status encodeField(int field, const QVariant& value, QByteArray* bytes);
    // A whole record, deletion flag blank; memos are stored last, once every
    // other value is known to fit.
    Status encodeRecord(const QVariantList& values, QByteArray* record);
};

}  // namespace kestrane::dbase
