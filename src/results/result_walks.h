#pragma once

#include "results/query_rows.h"

#include <QString>

#include <array>
#include <optional>

namespace kestrane::results {

// The pupils of one level and test by result category 0 (not taken) to 4.
struct CategoryCounts {
    std::array<qint64, 5> counts{};
    qint64 total = 0;  // pupils whose category is 0 to 4
    QString niveau;    // NIVEAU of the first row in ascending ITEM order
};

// Reads a distribution result (ITEM, nb_item, NIVEAU). Rows whose ITEM is
// empty or not a category 0 to 4 are left out; every count starts at 0.
CategoryCounts categoryWalk(const QueryRows& rows);

// The pupils of one level who took all three tests, by their number of weak
// results.
struct WeakCounts {
    std::array<std::optional<qint64>, 4> counts{};  // r weak results: NB_FAIBLES r + 1; nullopt: no row
    qint64 sum = 0;
};

// Reads a weak-results result (compte, NB_FAIBLES). The row NB_FAIBLES 0
// (a test not taken) and rows outside 0 to 4 are left out.
WeakCounts weakWalk(const QueryRows& rows);

}  // namespace kestrane::results
