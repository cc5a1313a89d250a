#pragma once

#include "platform/status.h"
#include "results/result_record_writer.h"
#include "results/trimester_computation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace kestrane::store {
class DataSource;
}  // namespace kestrane::store

namespace kestrane::results {

// What the three trimester records of a campaign are computed from and where
// they are written.
struct TrimesterRecordsWork {
    QVariant campaign;                     // the campaign's number
    ResultTable table = ResultTable::KRP;  // KRP: the district's export; NATIONAL: the national result
    QString rep_importe;                   // the import folder holding the table, with its trailing '/'
    QDate today;                           // ANNEE is its school year
    QStringList comments;                  // COMM_GLOB, COMM_VIT, COMM_PERF, written into NATIONAL only
};

// Told that trimester `trimsel` (1 to 3) is about to be computed.
using TrimesterStarted = std::function<void(int trimsel)>;

// Writes a complete computation of trimester `trimsel` into its row of the
// work's table (krp.dbf or national.dbf of the import folder, found whatever
// the case of its name); ANNEE from the work's day.
Status storeTrimesterRecord(const TrimesterRecordsWork& work, int trimsel, const TrimesterRecord& record);

// Computes trimesters 1 to 3 of the work's campaign in turn with the result
// queries on RQU_LIBRE and writes each one's record. Stops at the first
// trimester that fails, with a message for the user: a query that fails, a
// level without pupils (nothing of that trimester is written, so that no
// caller sends a row that was not), a table that is missing or refuses a
// value. `started` is told of each trimester before its computation,
// `progress` of each of its steps.
Status storeTrimesterRecords(store::DataSource& RQU_LIBRE, const TrimesterRecordsWork& work,
                             const TrimesterStarted& started = {},
                             const TrimesterComputation::ProgressFn& progress = {});

}  // namespace kestrane::results
