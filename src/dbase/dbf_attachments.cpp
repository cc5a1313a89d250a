#include "dbase/dbf_attachments.h"

#include "dbase/dbf_table.h"

namespace kestrane::dbase {

void DbfAttachments::bind(const QString& tableName, const QString& path) { paths_.insert(tableName.toUpper(), path); }

void DbfAttachments::unbind(const QString& tableName) { paths_.remove(tableName.toUpper()); }

QString DbfAttachments::pathOf(const QString& tableName) const { return paths_.value(tableName.toUpper()); }

std::optional<QList<DbfField>> DbfAttachments::attachedFields(const QString& tableName, QString* error) const {
    const QString path = pathOf(tableName);
    if (path.isEmpty()) {
        if (error != nullptr) {
            *error = QStringLiteral("no dBase file is bound to the table %1").arg(tableName);
        }
        return std::nullopt;
    }
    std::optional<DbfTable> table = DbfTable::open(path, DbfTable::Access::ReadOnly, error);
    if (!table) {
        return std::nullopt;
    }
    return table->fields();
}

void DbfAttachments::setTextCollation(const QString& collation) { collation_ = collation; }

}  // namespace kestrane::dbase
