#pragma once

#include "dbase/dbf_attachments.h"
#include "platform/status.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace kestrane::dbase {

// Registers the virtual-table module "dbf" on `db`. A table
//   CREATE VIRTUAL TABLE [temp.]"NAME" USING dbf
// reads and writes the dBase file that `attachments` binds to NAME:
// - columns in field order, named as the fields; N without decimals and L
//   (0/1) are INTEGER, other N and F REAL, C and M TEXT (trailing blanks
//   removed), D TEXT 'YYYY-MM-DD'; blank numbers, dates and memos are NULL;
// - the rowid is the record's 0-based position; deleted records are skipped;
// - SELECT reads the file; UPDATE rewrites the changed fields in place;
//   INSERT appends (an explicit rowid is refused); DELETE marks the record
//   deleted. Values follow DbfTable::appendRecord: a text longer than its
//   field or a number wider than its field fails the statement and nothing
//   of that row is written. Writes reach the file at once and are not undone
//   by a ROLLBACK.
// The file is opened when a statement starts using the table and closed when
// no statement uses it any more, so between statements it may be replaced on
// disk; a replacement with different fields fails with an error until the
// table is dropped and created again. DROP TABLE never touches the file.
// The module keeps `attachments` alive as long as `db`.
// Fails, with SQLite's words as the technical detail, when it refuses the
// registration.
Status registerDbfModule(sqlite3* db, std::shared_ptr<DbfAttachments> attachments);

// Whether `message`, the error of an SQLite call made on this thread, is the
// last one a dBase table of this module gave SQLite: a French text written
// for the user, to be shown as it is rather than as SQLite's own words.
bool isDbfTableMessage(const QString& message);

}  // namespace kestrane::dbase
