#pragma once

#include "results/query_rows.h"
#include "results/result_query_texts.h"

#include <QList>

namespace kestrane::results {

// The result queries of one trimester, rewritten for its field prefix
// ("T1_" to "T3_"); levels l, tests t and indexes as in the sections of the
// computation.

// Mean result of level l and test t.
ResultQuery meansQuery(const ResultQueryTexts& texts, const QString& prefix, int l, int t);
// Result categories of distribution chart v = 3l + t.
ResultQuery distributionQuery(const ResultQueryTexts& texts, const QString& prefix, int v);
// Pupils having a speed class, total k = 1 to 9 (3l + t + 1).
ResultQuery speedTotalQuery(const ResultQueryTexts& texts, const QString& prefix, int k);
// Pupils of speed cell i = 0 to 17.
ResultQuery speedCellQuery(const ResultQueryTexts& texts, const QString& prefix, int i);
// Weak results of level l.
ResultQuery weakQuery(const ResultQueryTexts& texts, const QString& prefix, int l);

// All 48 in the order in which a whole computation runs them: the means, the
// distributions, the speed totals, the speed cells, the weak results.
QList<ResultQuery> trimesterQueries(const ResultQueryTexts& texts, const QString& prefix);

}  // namespace kestrane::results
