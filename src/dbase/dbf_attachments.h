#pragma once

#include "dbase/dbf_field.h"
#include "platform/status.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kestrane::dbase {

// Which .dbf file each attached table stands for, so that no path ever enters
// SQL text: the store binds a table name to a path, then runs
//   CREATE VIRTUAL TABLE temp."ECOLE" USING dbf
// and the module (see dbf_module.h) looks the name up here. Table names are
// compared without regard to case. A table reads its binding when it is
// created or connected; a later bind takes effect for tables created after it.
class DbfAttachments {
public:
    // Binds `tableName` to the dBase file at `path`, replacing an earlier binding.
    void bind(const QString& tableName, const QString& path);

    void unbind(const QString& tableName);

    // The bound path, or an empty string.
    QString pathOf(const QString& tableName) const;

    // The field descriptors (name, dBase type, width, decimals) of the file
    // bound to `tableName`, read from its header now, so that the store can
    // keep the column types for later exports. Fails when the name is unbound
    // or the file cannot be read.
    Result<QList<DbfField>> attachedFields(const QString& tableName) const;

    // A collation declared on every text column of the tables created after
    // this call (the store's case-folding collation); empty for none. It must
    // be registered on the connection before the tables are used.
    void setTextCollation(const QString& collation);
    const QString& textCollation() const { return collation_; }

private:
    QHash<QString, QString> paths_;  // by upper-case table name
    QString collation_;
};

}  // namespace kestrane::dbase
