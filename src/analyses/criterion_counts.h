#pragma once

#include "results/query_rows.h"

#include <array>

namespace kestrane::analyses {

// The largest number of values a criterion may have.
constexpr int kMaxValues = 50;

// The counts of one criterion's values: v[k + 1] is the count of value k
// (entry 0 unused), and total the count of the known values 1 to n - 1, the
// values the graph draws besides value 0 ("Non renseigné").
struct CriterionCounts {
    std::array<double, kMaxValues + 2> v{};
    double total = 0.0;
};

// Counts a criterion of `n` values (0 to n - 1) from its query result, rows
// of ITEM and nb_item in any order. Each row counts for the value it holds:
// a row whose value is null, empty, not whole, negative or n and above is
// left out and changes nothing else.
CriterionCounts countValues(const results::QueryRows& rows, int n);

}  // namespace kestrane::analyses
