// Feeds arbitrary bytes to the dBase reader and writer, and to the SQLite
// module over them. The input is split in two: a .dbf file and its .dbt memo
// file; the first two bytes say where.
#include "dbase/dbf_module.h"
#include "dbase/dbf_table.h"

#include <sqlite3.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

using kestrane::Result;
using kestrane::dbase::DbfRecord;
using kestrane::dbase::DbfTable;

std::unique_ptr<QBuffer> bufferOf(const QByteArray& bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

void exercise(DbfTable& table) {
    (void)table.checkMemoFile();
    const qint64 records = std::min<qint64>(table.recordCount(), 2000);
    DbfRecord last;
    for (qint64 i = 0; i < records; ++i) {
        Result<DbfRecord> record = table.readRecord(i);
        if (record) {
            last = std::move(*record);
        }
    }
    // Only a crash or a memory fault matters here, not whether each call succeeds.
    if (last.values.size() == table.fields().size() && table.appendRecord(last.values)) {
        (void)table.readRecord(table.recordCount() - 1);
    }
    if (records > 0 && !table.fields().isEmpty()) {
        (void)table.updateField(0, 0, QStringLiteral("x"));
        (void)table.markDeleted(records - 1);
        (void)table.readRecord(0);
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

void runSql(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(statement);
}

// The same files through the "dbf" module: a scan, an update, an insert and a
// delete.
void exerciseModule(const QByteArray& dbf, const QByteArray& dbt) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("fuzz.dbf");
    writeFile(path, dbf);
    writeFile(dir.filePath("fuzz.dbt"), dbt);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    auto attachments = std::make_shared<kestrane::dbase::DbfAttachments>();
    attachments->bind("T", path);
    if (!kestrane::dbase::registerDbfModule(db, attachments)) {
        sqlite3_close(db);
        return;
    }
    runSql(db, "CREATE VIRTUAL TABLE temp.T USING dbf");
    runSql(db, "SELECT * FROM T");
    runSql(db, "UPDATE T SET rowid = rowid WHERE rowid = 0");
    runSql(db, "INSERT INTO T SELECT * FROM T WHERE rowid = 1");
    runSql(db, "DELETE FROM T WHERE rowid = 2");
    runSql(db, "SELECT * FROM T WHERE rowid = 3");
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));
    const qsizetype split = std::min<qsizetype>(input.size(), (data[0] << 8) | data[1]);
    Result<DbfTable> table =
        DbfTable::fromDevices(bufferOf(input.first(split)), bufferOf(input.sliced(split)), "fuzz.dbf");
    if (table) {
        exercise(*table);
        exerciseModule(input.first(split), input.sliced(split));
    }
    return 0;
}
