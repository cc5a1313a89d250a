#pragma once

#include "platform/status.h"

namespace kestrane::store {

class Connection;

// What SQLite's integrity check proves of a database, proven at the cost of
// reading the file a few times from one end to the other: its quick check
// (every page, b-tree and record, and the NOT NULL and CHECK constraints),
// then that every index holds exactly the entries of its table's rows
// (indexAgreement). SQLite's integrity check searches each index once for
// each row, which costs several times as much on a database of many years.
// A failure says, in French, that the database is damaged and SQLite's
// first finding.
Status checkSoundness(const Connection& connection);

// Every index holds one entry for each row of its table, with the row's
// values, and no other: for each index, its entries read in index order and
// the table's rows give the same count and the same order-free 64-bit digest
// of (row number, indexed values). A table without row numbers, or with an
// index on an expression or on part of the table, gets SQLite's integrity
// check of that table instead.
Status indexAgreement(const Connection& connection);

}  // namespace kestrane::store
