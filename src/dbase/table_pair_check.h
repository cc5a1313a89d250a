#pragma once

#include "dbase/dbf_table.h"

#include <QString>

#include <optional>

namespace kestrane::dbase {

// Which file of a table and its memo file a check found at fault.
enum class DamagedHalf { None, Table, Memo };

struct CheckedTable {
    DamagedHalf damaged = DamagedHalf::None;
    std::optional<DbfTable> table;  // open for reading when nothing is damaged
};

// Opens the table at `path` for reading and checks it whole, as is done
// before a table received from elsewhere takes the place of another copy:
// its header as opening checks it, then its memo file (header and every memo
// a record points to, see DbfTable::checkMemoFile). A memo file missing or
// unreadable counts against the memo file once the table's header is sound.
CheckedTable checkTableWithMemo(const QString& path);

}  // namespace kestrane::dbase
