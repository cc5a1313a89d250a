#pragma once

#include "platform/status.h"

namespace kestrane::store {

class Connection;

// Brings a database made by an earlier Kestrane to the form that the stock
// sqlite3 tool can check, dump and recover: no index orders text through the
// program's own collation any more. Such indexes were made by the result
// queries' planning, which makes them again in their new form, and by the
// stored queries' table for its unique names: the table is made again with
// every row in its order; any other such index is a failure.
// The columns keep the program's collation, so that the program's
// comparisons still fold case over all of Latin-1. Everything is done in one
// transaction: on failure nothing has changed, and the message says why in
// French. A database already in that form is not written.
Status rebuildIndexesOnStockCollations(const Connection& connection);

}  // namespace kestrane::store
