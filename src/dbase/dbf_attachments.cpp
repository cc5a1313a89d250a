/*
 * Keeps the bindings in a hash whose key is upper-cased on insertion, lookup and removal alike,
 * and reads a bound file's fields on demand.
 */
#include "dbase/dbf_attachments.h"

#include "dbase/dbf_table.h"

namespace kestrane::dbase {

void DbfAttachments::bind(const QString& tableName, const QString& path) { paths_.insert(tableName.toUpper(), path); }

void DbfAttachments::unbind(const QString& tableName) { paths_.remove(tableName.toUpper()); }

QString DbfAttachments::pathOf(const QString& tableName) const { return paths_.value(tableName.toUpper()); }

Result<QList<DbfField>> DbfAttachments::attachedFields(const QString& tableName) const {
    const QString path = pathOf(tableName);
    if (path.isEmpty()) {
        return Status::failure(QStringLiteral("Aucun fichier dBase n'est rattaché à la table %1.").arg(tableName));
    }
    // The file is opened anew on each call and nothing is cached, so a rebinding or a changed
    // header shows in the next call.
    Result<DbfTable> table = DbfTable::open(path, DbfTable::Access::ReadOnly);
    if (!table) {
        return table.status();
    }
    return table->fields();
}

void DbfAttachments::setTextCollation(const QString& collation) { collation_ = collation; }

}  // namespace kestrane::dbase
