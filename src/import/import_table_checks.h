#pragma once

#include "platform/status.h"
#include "store/database.h"

namespace kestrane::import {

// Checks the import tables ECOLE, CLASSE, ELEVE, ITEM and VALITEM before they
// are appended to the campaign tables, so that a damaged or hostile set is
// refused before anything is written:
// - ELEVE has the pupils' NOM column;
// - in every column that a campaign table declares CHAR(n), no value is
//   longer than n characters (the campaign's export could not hold it);
// - in every column that a campaign table declares NUMERIC(n,d), every value
//   is a number that fits (a whole number when d is 0), never a text;
// - NO_CAMP and NO_OPER, which every appended row takes from the campaign and
//   the operation, are not read.
// The failure names the table, the column and the value, in French.
Status checkImportTables(store::Database& database);

}  // namespace kestrane::import
