#pragma once

#include "dbase/code_page.h"
#include "dbase/dbf_cell.h"
#include "dbase/dbf_field.h"
#include "platform/status.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QIODevice;

namespace kestrane::dbase {

// One record as Qt values, in field order: C and M as QString (trailing
// blanks removed), N without decimals as qlonglong, other numbers as double,
// D as QDate, L as bool; a blank number, date, logical or memo is a null
// QVariant. `deleted` is the record's deletion mark.
struct DbfRecord {
    QVariantList values;
    bool deleted = false;
};

// A dBase III/IV table (.dbf) with its memo file (.dbt, found beside it
// without regard to case). The header and every declared length are checked
// when the table opens; each record, field and memo is checked again as it is
// read, so a damaged or hostile file gives an error naming the file and the
// fault, never a crash, an over-read or a huge allocation.
//
// Reads go through a cache of consecutive records; writes go straight to the
// file. Changes made meanwhile by another writer to records already cached
// are seen after opening the table again.
//
// Every failure's message is a French text for the user naming the file
// (with its path), what went wrong and what can be done.
class DbfTable {
public:
    enum class Access { ReadOnly, ReadWrite };

    // Opens the table at `path`. A table with memo fields needs its .dbt.
    static Result<DbfTable> open(const QString& path, Access access);

    // Creates the table at `path` with `fields` and no record, text in
    // Windows-1252 (language driver 0x03); with memo fields, also an empty
    // dBase IV memo file beside it, replacing every case variant of its name.
    // Each file is written beside its name and renamed over it: a symbolic
    // link bearing the name is replaced, never written through, and a file
    // that cannot be written leaves the former one as it was. The rows come
    // later, into the new files: a set of tables that must replace a former
    // one whole is made in a folder of its own, then moved in. The result is
    // open for reading and writing. A table made whole at once, as an export
    // makes it, is written faster by NewDbfTable.
    static Result<DbfTable> create(const QString& path, const QList<DbfField>& fields);

    // Reads a table from open devices (read-write if it is to be changed);
    // `memo` may be null for a table without memo fields. `name` stands for
    // the path in errors. For tests and the fuzz target.
    static Result<DbfTable> fromDevices(std::unique_ptr<QIODevice> dbf, std::unique_ptr<QIODevice> memo,
                                        const QString& name);

    DbfTable(DbfTable&&) noexcept;
    DbfTable& operator=(DbfTable&&) noexcept;
    ~DbfTable();

    // The path given to open or create, as errors show it.
    const QString& path() const;
    const QList<DbfField>& fields() const;
    // Index of the field named `name` without regard to case, or -1.
    int fieldIndex(const QString& name) const;
    // Records in the file, deleted ones included.
    qint64 recordCount() const;
    const CodePage& codePage() const;
    bool isWritable() const;

    // Checks the memo file, as opening checks the table, before it is relied
    // on whole (a file received from elsewhere): its header, then every memo
    // that a record points to, read to its end. Success for a table without
    // memo fields. A fault of the memo file names the memo file, one of the
    // table's records names the table.
    Status checkMemoFile();

    // Record `index` (0-based, deleted ones included).
    Result<DbfRecord> readRecord(qint64 index);
    Result<bool> isDeleted(qint64 index);

    // One field of record `index` without the Qt conversion, for fast paths.
    // A memo comes back as Text. `cell.text` stays valid until the next call
    // on this table.
    Status readCell(qint64 index, int field, DbfCell* cell);

    // Appends a record of `values` in field order (see DbfRecord; text for a
    // number or date is parsed, see encodeCell). A text longer than its field
    // and a number wider than its field are refused, nothing being written.
    // The header's count and the end mark follow.
    Status appendRecord(const QVariantList& values);

    // Replaces field `field` of record `index` in place, by the rules of
    // appendRecord. A memo gets a new block; an empty or null memo text
    // clears the reference.
    Status updateField(qint64 index, int field, const QVariant& value);

    // The bytes that updateField writes for `value` into field `field`, by
    // its rules, for writeField to give many records the same value without
    // encoding it for each. A memo field is refused, as each record's memo
    // has a block of its own.
    Result<QByteArray> encodeValue(int field, const QVariant& value);

    // Writes `bytes` made by encodeValue into field `field` of record `index`,
    // as updateField does.
    Status writeField(qint64 index, int field, const QByteArray& bytes);

    // Marks record `index` deleted; it stays in the file.
    Status markDeleted(qint64 index);

    // While deferred, updates and deletion marks are kept in the record cache
    // and written a cache's worth at a time (a long series of updates then
    // costs a few writes instead of one per record); reads see them at once.
    // flushWrites() writes what is kept; it must be called before the table
    // is dropped, as nothing kept is written then.
    void setDeferredWrites(bool deferred);
    Status flushWrites();

private:
    struct Impl;
    explicit DbfTable(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace kestrane::dbase
