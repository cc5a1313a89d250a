#include "analyses/criterion_counts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrane::analyses {

namespace {

// The value of a row's ITEM when it is one of 0 to n - 1.
std::optional<int> knownValue(const QVariant& item, int n) {
    if (item.isNull() || item.toString().trimmed().isEmpty()) {
        return std::nullopt;
    }
    bool number = false;
    const double value = item.toDouble(&number);
    if (!number || value != std::floor(value) || value < 0 || value >= n) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

CriterionCounts countValues(const results::QueryRows& rows, int n) {
    CriterionCounts counts;
    n = std::clamp(n, 0, kMaxValues);
    for (int row = 0; row < rows.rows.size(); ++row) {
        const std::optional<int> value = knownValue(rows.value(row, QStringLiteral("ITEM")), n);
        if (!value) {
            continue;
        }
        const double count = rows.value(row, QStringLiteral("nb_item")).toDouble();
        // One group a value; should a value come twice, its counts add up.
        counts.v[static_cast<std::size_t>(*value + 1)] += count;
        if (*value != 0) {
            counts.total += count;
        }
    }
    return counts;
}

}  // namespace kestrane::analyses
