#include "dbase/table_pair_check.h"

#include "dbase/dbf_header.h"

#include <QFile>

namespace kestrane::dbase {

CheckedTable checkTableWithMemo(const QString& path) {
    QFile file(path);
    DbfHeader header;
    if (!file.open(QIODevice::ReadOnly) || !readDbfHeader(&file, file.size(), &header)) {
        return {DamagedHalf::Table, std::nullopt};
    }
    // The table's own header is sound: what keeps it from opening is its memo file.
    Result<DbfTable> table = DbfTable::open(path, DbfTable::Access::ReadOnly);
    if (!table || !table->checkMemoFile()) {
        return {DamagedHalf::Memo, std::nullopt};
    }
    return {DamagedHalf::None, std::move(*table)};
}

}  // namespace kestrane::dbase
