#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::store {

class Connection;

// Gives the database the indexes that the result queries over VIEW_CAMP and
// VIEW_RAPPORT read, and records the planner statistics that make SQLite
// choose the plan they were made for: a campaign's classes first (those of
// the level asked for picked out as the index is read), then their pupils,
// every value read from the indexes. The narrower
// join keys stay: a query that must read the table rows anyway goes through
// them and keeps their order (school, class, then entry). The statistics describe a national database, so that the
// plan does not depend on how much a database holds (with SQLite's default
// guesses it may start from every pupil of the campaign instead).
// A database already prepared is left unwritten; a read-only one is left as
// it is, and so is one whose planned indexes an earlier Kestrane made on the
// program's collation, until the compaction brings it to its new form.
// Idempotent; the changes are made in one transaction.
Status prepareQueryPlanning(const Connection& connection);

// True when `name` is one of the indexes that prepareQueryPlanning makes.
bool isPlannedIndex(const QString& name);

}  // namespace kestrane::store
