/*
 * Runs the count query of each selected criterion in turn and hands its rows to the output, which
 * collects them as sets and draws them once at the end.
 */
#include "analyses/flat_sort.h"

#include "analyses/flat_sort_tables.h"

namespace kestrane::analyses {

FlatSort::FlatSort(results::ResultQueryRunner& runner, FlatSortOutput& graph, const FlatSortTables& tables)
    : runner_(runner), graph_(graph), tables_(tables) {}

Status FlatSort::run(const QList<int>& criteria, const QVariant& campaign, const QString& level,
                     const std::function<void()>& betweenCriteria) {
    const int count = static_cast<int>(criteria.size());
    for (int k = 0; k < count; ++k) {
        const int n = criteria.at(k);
        const Result<results::QueryRows> rows =
            runner_.run(tables_.requetes_tri[static_cast<std::size_t>(n)], campaign, level);
        if (!rows) {
            graph_.clear();
            return rows.status();
        }
        // Every criterion counts the same pupils: none for the first, none at all.
        if (k == 0 && rows->rows.isEmpty()) {
            graph_.showNoPupils();
            return Status::success();
        }
        if (k == 0) {
            graph_.maj_data(n, count, *rows);
        } else {
            // Sets are numbered from 1 by place in the selection, not by criterion: criteria 3 and
            // 8 become sets 1 and 2.
            graph_.ajout_data(n, k + 1, *rows);
        }
        if (betweenCriteria) {
            betweenCriteria();
        }
    }
    graph_.draw();
    return Status::success();
}

}  // namespace kestrane::analyses
