#pragma once

#include "store/status.h"

#include <QString>

namespace kestrane::store {

// Compacts `workFolder`/BDD.MDB at start-up, keeping the previous file as
// BDD.BAK:
// 1. when BDD.MDB is missing but BDD2.MDB is there (the last rename of an
//    interrupted compaction), BDD2.MDB becomes BDD.MDB again;
// 2. every case variant of a leftover BDD2.MDB is removed;
// 3. BDD.MDB must be the store's database and pass an integrity check;
// 4. it is copied compacted into BDD2.MDB (VACUUM INTO, the path bound as a
//    value), BDD.BAK is removed, BDD.MDB becomes BDD.BAK, BDD2.MDB becomes
//    BDD.MDB; when the last rename fails, BDD.BAK is renamed back.
// Every failure returns a message and leaves a usable BDD.MDB as it was (or
// the recovered one). No connection to BDD.MDB may be open meanwhile.
Status compact_bdd(const QString& workFolder);

}  // namespace kestrane::store
