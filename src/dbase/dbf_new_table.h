#pragma once

#include "dbase/dbf_field.h"
#include "platform/status.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace kestrane::dbase {

// A new table written in one pass, for a table made whole at once (an
// export): each record is encoded as it comes and the records go to the disk
// in large blocks; the header, with the record count, is written once, when
// the table is whole. The file is written beside its name and takes it only
// in finish(), so a symbolic link bearing the name is replaced, never written
// through, and a table dropped before finish() leaves no file and the former
// one as it was. Text is in Windows-1252 (language driver 0x03), as
// DbfTable::create writes it; with memo fields, a dBase IV memo file is made
// beside it the same way and replaces every case variant of its name.
class NewDbfTable {
public:
    // Starts the table at `path` with `fields`, refused as DbfTable::create
    // refuses them.
    static Result<NewDbfTable> start(const QString& path, const QList<DbfField>& fields);

    NewDbfTable(NewDbfTable&&) noexcept;
    NewDbfTable& operator=(NewDbfTable&&) noexcept;
    ~NewDbfTable();

    // Appends a record of `values` in field order, by the rules of
    // DbfTable::appendRecord: a value that does not fit its field is refused
    // and nothing of the record is kept.
    Status append(const QVariantList& values);

    qint64 recordCount() const;

    // Writes the header and the end mark, then puts the memo file (if any)
    // and the table in place. When the memo file is in place but the table
    // could not be, the caller removes what it wants gone.
    Status finish();

private:
    struct Impl;
    explicit NewDbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace kestrane::dbase
