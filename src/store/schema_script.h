#pragma once

#include <QString>

namespace kestrane::store {

// The SQL script that makes a new BDD.MDB: the local and campaign tables, their
// indexes and the delivered stored queries (built from schema.sql).
QString schemaScript();

}  // namespace kestrane::store
