#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::store {

// What the start-up did with the work folder's database.
struct DatabaseStartup {
    // Failure when there is no BDD.MDB that the program can open; its message
    // says why and what the user can do.
    Status usable;
    // What the user must be told although the database can be used: a copy
    // that was restored, a damaged or read-only database, a failed
    // compaction. Empty when there is nothing to say.
    QString notice;
};

// Readies `workFolder`/BDD.MDB at start-up; no connection to it may be open.
// BDD.MDB, BDD2.MDB and BDD.BAK are found in any case.
// 0. A BDD.MDB that is a symbolic link to a missing file is reported; nothing
//    is created or restored in its place.
// 1. A missing BDD.MDB is restored from a complete BDD2.MDB (left by an
//    interrupted compaction), else from BDD.BAK; a new database is created
//    only when none of the three files is there.
// 2. A read-only BDD.MDB is reported and left alone; one too damaged to be
//    opened is reported, naming the backup.
// 3. Otherwise the database is compacted (compact_bdd); one that its check
//    finds damaged is reported, naming the backup, and not compacted.
DatabaseStartup startWorkDatabase(const QString& workFolder);

// Compacts `workFolder`/BDD.MDB, keeping the previous file as BDD.BAK: it is
// copied compacted into BDD2.MDB (VACUUM INTO, the path bound as a value)
// while another thread checks it whole (checkSoundness), so that a damaged
// database is never compacted over its backup; the copy must pass SQLite's
// quick check, then it takes the place of BDD.MDB and only then does the
// previous file become BDD.BAK. BDD.MDB is never missing meanwhile: an
// interruption leaves either file in place. Leftovers of an earlier
// compaction are removed first. On failure BDD.MDB and BDD.BAK are left as
// they were.
// A BDD.MDB that is a symbolic link is compacted where its file lies and the
// link is left as it is: the copy and the backup are made beside that file,
// named after it (for a link to circo.mdb: circo2.mdb and circo.BAK).
// The copy of a database made by an earlier Kestrane is brought to the form
// that the stock sqlite3 tool can check (rebuildIndexesOnStockCollations), so
// that BDD.BAK keeps the earlier file. When that fails, the copy keeps the
// earlier form and the compaction goes on: the failure returned then only
// tells that the database was compacted but not brought to the new form.
Status compact_bdd(const QString& workFolder);

}  // namespace kestrane::store
