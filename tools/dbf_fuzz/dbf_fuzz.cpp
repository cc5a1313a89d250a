// Feeds arbitrary bytes to the dBase reader and writer. The input is split in
// two: a .dbf file and its .dbt memo file; the first two bytes say where.
#include "dbase/dbf_table.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

using kestrane::dbase::DbfRecord;
using kestrane::dbase::DbfTable;

std::unique_ptr<QBuffer> bufferOf(const QByteArray& bytes) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

void exercise(DbfTable& table) {
    const qint64 records = std::min<qint64>(table.recordCount(), 2000);
    DbfRecord last;
    for (qint64 i = 0; i < records; ++i) {
        std::optional<DbfRecord> record = table.readRecord(i, nullptr);
        if (record) {
            last = std::move(*record);
        }
    }
    if (last.values.size() == table.fields().size() && table.appendRecord(last.values, nullptr)) {
        table.readRecord(table.recordCount() - 1, nullptr);
    }
    if (records > 0 && !table.fields().isEmpty()) {
        table.updateField(0, 0, QStringLiteral("x"), nullptr);
        table.markDeleted(records - 1, nullptr);
        table.readRecord(0, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));
    const qsizetype split = std::min<qsizetype>(input.size(), (data[0] << 8) | data[1]);
    std::optional<DbfTable> table = DbfTable::fromDevices(bufferOf(input.first(split)),
                                                          bufferOf(input.sliced(split)), "fuzz.dbf", nullptr);
    if (table) {
        exercise(*table);
    }
    return 0;
}
