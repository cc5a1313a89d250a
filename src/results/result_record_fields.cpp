/*
 * Builds the column names of a trimester's result record by joining test and level names with
 * fixed suffixes; the record writer looks its fields up by these names, so both must spell them as
 * the table does.
 */
#include "results/result_record_fields.h"

#include "results/trimester_results.h"

namespace kestrane::results {

namespace {

QString levelTestPrefix(int level, int test) { return testName(test).toUpper() + u'_' + levelName(level); }

}  // namespace

QString meanFieldName(int level, int test) { return levelTestPrefix(level, test) + u'M'; }

QString shareFieldName(int level, int test, int group) {
    // The order is that of the share groups, so index 4 gives NF.
    const char* const suffixes[kCategoryGroups] = {"C1", "C2", "C3", "C4", "NF"};
    return levelTestPrefix(level, test) + QLatin1String(suffixes[group]);
}

QString speedFieldName(int level, int test) { return levelTestPrefix(level, test) + u'V'; }

QString weakCountFieldName(int level, int r) { return levelName(level) + QStringLiteral("_%1FB").arg(r); }

const QStringList& commentFieldNames() {
    static const QStringList names = {QStringLiteral("COMM_GLOB"), QStringLiteral("COMM_VIT"),
                                      QStringLiteral("COMM_PERF")};
    return names;
}

}  // namespace kestrane::results
