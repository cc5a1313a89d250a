#pragma once

#include "platform/status.h"
#include "results/trimester_results.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace kestrane::results {

// The two tables that hold a trimester's result record: KRP (the district's
// own results, sent with its campaign) and NATIONAL (the national results,
// with the three comments in its memo file).
enum class ResultTable { KRP, NATIONAL };
// Its file name as the program writes it: "KRP.DBF" or "NATIONAL.DBF".
QString resultTableFile(ResultTable table);

// The field values of one result record, by field name.
using RecordValues = QList<std::pair<QString, QVariant>>;

// ANNEE as a number: the school year of `today`, for example 20052006 from
// 1 September 2005 to 31 August 2006.
qint64 schoolYearNumber(const QDate& today);

// Every value of a trimester's row: ANNEE, then per test and level the mean,
// the four category shares, the share not taken and the speed share, then
// the weak-result counts per level; the three comments (COMM_GLOB,
// COMM_VIT, COMM_PERF) when `comments` holds them. A level and test without
// counted pupil gets 0 as its shares, so that no earlier campaign's shares
// stay in the row.
RecordValues resultRecordValues(qint64 annee, const TrimesterRecord& record, const QStringList& comments = {});

// Writes `values` into row `trimsel` (1 to 3, records marked deleted not
// counted) of the result table file at `path`, read afresh. Every value is
// checked against its field (present, of a number or memo type, fitting its
// width and decimals, a comment in the file's characters) before the first
// is written, so that a refused value leaves the row as it was. Failure, with
// a message for the user, when the file cannot be read or written, has no
// such row, or refuses a value.
Status writeResultRecord(const QString& path, ResultTable table, int trimsel, const RecordValues& values);

}  // namespace kestrane::results
