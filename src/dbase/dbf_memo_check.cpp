/*
 * Walks through the memo references of the table's records and checks that each one leads to a
 * whole memo, stopping at the first fault.
 */
#include "dbase/dbf_cell.h"
#include "dbase/dbf_table.h"
#include "dbase/dbf_table_impl.h"

namespace kestrane::dbase {

Status DbfTable::checkMemoFile() {
    // A table opened without a memo file has nothing to check.
    if (!d_->memo) {
        return Status::success();
    }
    const auto damagedMemo = [this](const QString& fault) {
        return Status::failure(
            QStringLiteral("Le fichier %1 est endommagé : %2. Remplacez-le par une copie en bon état.")
                .arg(d_->memoName, fault));
    };
    // The memo file's own header is checked before its blocks are looked up.
    if (Status header = d_->memo->checkHeader(); !header) {
        return damagedMemo(header.message());
    }
    // The deletion flag is not consulted here, so the memos of deleted records are checked too.
    for (qint64 index = 0; index < d_->header.recordCount; ++index) {
        const Result<QByteArrayView> bytes = d_->record(index);
        if (!bytes) {
            return bytes.status();
        }
        for (int field = 0; field < d_->header.fields.size(); ++field) {
            const DbfField& descriptor = d_->header.fields[field];
            if (descriptor.type != 'M') {
                continue;
            }
            DbfCell cell;
            if (Status decoded =
                    decodeCell(descriptor, bytes->sliced(d_->header.offsets[field], descriptor.length), &cell);
                !decoded) {
                // A reference that cannot be decoded is damage to the table, whereas a reference
                // to a bad block is reported against the memo file. Record numbers in messages
                // start at 1.
                return d_->damaged(QStringLiteral("à l'enregistrement %1, %2").arg(index + 1).arg(decoded.message()));
            }
            // A blank reference decodes to Null and has no block to check.
            if (cell.kind != DbfCell::Kind::MemoBlock) {
                continue;
            }
            if (Status whole = d_->memo->checkWhole(cell.integer); !whole) {
                return damagedMemo(QStringLiteral("à l'enregistrement %1, champ %2, %3")
                                       .arg(index + 1)
                                       .arg(descriptor.name, whole.message()));
            }
        }
    }
    return Status::success();
}

}  // namespace kestrane::dbase
