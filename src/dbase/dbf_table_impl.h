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
    DbfHeader header;
    CodePage codePage;
    QByteArray chunk;  // records chunkFirst .. chunkFirst + chunkCount - 1
    qint64 chunkFirst = 0;
    qint64 chunkCount = 0;
    QByteArray memoBuffer;

    bool fail(QString* error, const QString& fault) const;
    bool checkIndex(qint64 index, QString* error) const;
    // The bytes of record `index`, valid until the next read or write.
    std::optional<QByteArrayView> record(qint64 index, QString* error);
    bool fillChunk(qint64 index, QString* error);
    // Writes `bytes` at `position` of record `index` and keeps the cache true.
    bool writeInRecord(qint64 index, int position, const QByteArray& bytes, QString* error);
    bool writeHeaderDateAndCount(QString* error);
    bool encodeField(int field, const QVariant& value, QByteArray* bytes, QString* error);
};

}  // namespace kestrane::dbase
