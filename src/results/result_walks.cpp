/*
 * Reduces the rows of two grouped queries to fixed arrays of pupil counts, one indexed by result
 * category, the other by number of weak results. Both walks pass each row's key through
 * smallWhole, which drops rows they cannot place, and add counts up, so repeated keys accumulate.
 */
#include "results/result_walks.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kestrane::results {

namespace {

// The whole number 0..4 that `value` holds, if any.
std::optional<int> smallWhole(const QVariant& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // NaN fails the comparison with its own floor, so it is rejected along with fractions before
    // the cast.
    if (!ok || number != std::floor(number) || number < 0 || number > 4) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// The row that comes first in ascending order of ITEM, an empty ITEM first.
int firstInItemOrder(const QueryRows& rows) {
    const auto key = [&rows](int row) {
        const QVariant item = rows.value(row, QStringLiteral("ITEM"));
        return item.isNull() ? -std::numeric_limits<double>::infinity() : item.toDouble();
    };
    int first = 0;
    for (int row = 1; row < rows.rows.size(); ++row) {
        if (key(row) < key(first)) {
            first = row;
        }
    }
    return first;
}

qint64 countOf(const QVariant& value) { return value.isNull() ? 0 : value.toLongLong(); }

}  // namespace

CategoryCounts categoryWalk(const QueryRows& rows) {
    CategoryCounts result;
    for (int row = 0; row < rows.rows.size(); ++row) {
        if (const std::optional<int> category = smallWhole(rows.value(row, QStringLiteral("ITEM")))) {
            const qint64 count = countOf(rows.value(row, QStringLiteral("nb_item")));
            result.counts.at(static_cast<std::size_t>(*category)) += count;
            result.total += count;
        }
    }
    // This row may be one the counts left out, such as one with an empty ITEM.
    result.niveau = rows.value(firstInItemOrder(rows), QStringLiteral("NIVEAU")).toString();
    return result;
}

WeakCounts weakWalk(const QueryRows& rows) {
    WeakCounts result;
    for (int row = 0; row < rows.rows.size(); ++row) {
        const std::optional<int> weak = smallWhole(rows.value(row, QStringLiteral("NB_FAIBLES")));
        if (!weak || *weak == 0) {
            continue;
        }
        const qint64 count = countOf(rows.value(row, QStringLiteral("compte")));
        // The index is one less than NB_FAIBLES: 3 means two weak results, stored at index 2.
        auto& cell = result.counts.at(static_cast<std::size_t>(*weak - 1));
        // value_or starts a cell at its first row, so an empty cell still differs from a zero
        // count.
        cell = cell.value_or(0) + count;
        result.sum += count;
    }
    return result;
}

}  // namespace kestrane::results
