#pragma once

#include "platform/status.h"
#include "results/trimester_results.h"

#include <QStringList>

#include <array>

namespace kestrane::results {

// One trimester's row of the national result table, as read from its file.
// Indexes: level l, test t, 3l + t for a level and test.
struct NationalRecord {
    // T_LM: mean result of each level and test.
    std::array<std::array<double, kTestCount>, kLevelCount> means{};
    // T_LC1 to T_LC4 then T_LNF: percent in categories 1 to 4, then not taken.
    std::array<std::array<double, kCategoryGroups>, kDistributionChartCount> shares{};
    // T_LV: percent of the pupils with a speed class whose class is "acceptables".
    std::array<double, kDistributionChartCount> speedShares{};
    // L_0FB to L_3FB: pupils with 0, 1, 2, 3 weak results.
    std::array<std::array<qint64, 4>, kLevelCount> weakCounts{};
    // COMM_GLOB, COMM_VIT, COMM_PERF as plain text (empty when blank).
    QStringList comments;
};

// Reads row `trimsel` (1 to 3) of the national result file at `path` (a
// file that comes from the exchange server). The file must be a readable
// dBase table of at least three rows (records marked deleted not counted),
// holding every field of the record, a number in each figure and a whole
// number in each count. Failure, with a message for the user, otherwise.
Result<NationalRecord> readNationalRecord(const QString& path, int trimsel);

}  // namespace kestrane::results
