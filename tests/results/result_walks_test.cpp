/*
 * Checks the two walks that turn query rows into the figures of the results. Small builders make
 * QueryRows with the expected column names, categoryWalk gathers counts by category with a total
 * and a title level, and weakWalk gathers counts by number of weak results with a sum. Rows whose
 * key is empty or out of range must not reach the counts or the totals.
 */
#include "results/result_walks.h"

#include <gtest/gtest.h>

namespace kestrane::results {
namespace {

QueryRows categoryRows(const QList<std::pair<QVariant, int>>& rows, const QString& niveau = "CE2") {
    QueryRows result;
    result.columns = {"ITEM", "nb_item", "NIVEAU"};
    for (const auto& [item, count] : rows) {
        result.rows << QVariantList{item, count, niveau};
    }
    return result;
}

// The pairs are given as weak number, then count, but the row puts the count first to match its
// column order.
QueryRows weakRows(const QList<std::pair<QVariant, int>>& rows) {
    QueryRows result;
    result.columns = {"compte", "NB_FAIBLES"};
    for (const auto& [weak, count] : rows) {
        result.rows << QVariantList{count, weak};
    }
    return result;
}

TEST(ResultWalksTest, CategoryWalk) {
    // The total covers only the rows that were counted. In the "outside 0..4" case, items -1, 7
    // and 2.5 are dropped, which leaves 1 + 2 = 3.
    const struct {
        const char* name;
        QueryRows rows;
        std::array<qint64, 5> counts;
        qint64 total;
    } cases[] = {
        {"every category", categoryRows({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}), {1, 2, 3, 4, 5}, 15},
        {"missing categories stay 0", categoryRows({{1, 7}}), {0, 7, 0, 0, 0}, 7},
        {"empty item left out", categoryRows({{QVariant(), 9}, {2, 1}}), {0, 0, 1, 0, 0}, 1},
        {"only empty items", categoryRows({{QVariant(), 9}}), {0, 0, 0, 0, 0}, 0},
        {"outside 0..4 left out", categoryRows({{-1, 3}, {0, 1}, {4, 2}, {7, 5}, {2.5, 4}}), {1, 0, 0, 0, 2}, 3},
        {"any order", categoryRows({{4, 2}, {0, 1}, {3, 3}}), {1, 0, 0, 3, 2}, 6},
        {"no row", categoryRows({}), {0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CategoryCounts counts = categoryWalk(c.rows);
        EXPECT_EQ(counts.counts, c.counts);
        EXPECT_EQ(counts.total, c.total);
    }
}

TEST(ResultWalksTest, TitleLevelComesFromTheFirstRowInItemOrder) {
    QueryRows rows = categoryRows({{3, 1}});
    // An empty item sorts before every number, so its row gives the level although it is left out
    // of the counts. The text is taken as it stands, with its case and trailing space.
    rows.rows << QVariantList{QVariant(), 1, "ce2 "} << QVariantList{1, 1, "CE2"};
    EXPECT_EQ(categoryWalk(rows).niveau, "ce2 ");
    // Index 1 is the row with the empty item; without it, item 1 comes first.
    rows.rows.removeAt(1);
    EXPECT_EQ(categoryWalk(rows).niveau, "CE2");
}

TEST(ResultWalksTest, WeakWalk) {
    using Counts = std::array<std::optional<qint64>, 4>;
    // The count for weak number n goes to index n - 1, and a number without a row stays empty
    // rather than 0. With {0, 1}, {1, 3}, {4, 1}, index 0 gets 3, index 3 gets 1 and the sum is 4,
    // because weak number 0 is not counted. The 40000 case exceeds a signed 16-bit integer.
    const struct {
        const char* name;
        QueryRows rows;
        Counts counts;
        qint64 sum;
    } cases[] = {
        {"all rows", weakRows({{0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}), {1, 2, 3, 4}, 10},
        {"only not taken", weakRows({{0, 12}}), {}, 0},
        {"single row", weakRows({{2, 40000}}), {std::nullopt, 40000, std::nullopt, std::nullopt}, 40000},
        {"a row missing", weakRows({{0, 1}, {1, 3}, {4, 1}}), {3, std::nullopt, std::nullopt, 1}, 4},
        {"outside 0..4 left out",
         weakRows({{5, 8}, {QVariant(), 2}, {-1, 3}, {3, 2}}),
         {std::nullopt, std::nullopt, 2, std::nullopt},
         2},
        {"no row", weakRows({}), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WeakCounts weak = weakWalk(c.rows);
        EXPECT_EQ(weak.counts, c.counts);
        EXPECT_EQ(weak.sum, c.sum);
    }
}

}  // namespace
}  // namespace kestrane::results
