#pragma once

#include "analyses/flat_sort_output.h"
#include "platform/status.h"
#include "results/query_rows.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace kestrane::analyses {

struct FlatSortTables;

// The flat sort of the selected criteria: each criterion's count query run
// afresh on VIEW_CAMP for one campaign and level, set 1 of the graph the
// first criterion, the others the following sets, then the graph drawn.
class FlatSort {
public:
    // Everything given must outlive the flat sort.
    FlatSort(results::ResultQueryRunner& runner, FlatSortOutput& graph, const FlatSortTables& tables);

    // Runs the criteria `criteria` (numbers 1 to 17, in list order) of
    // campaign `campaign` at level `level` ("CE2", "CM1" or "CM2").
    // `betweenCriteria`, when given, runs after each criterion (to let the
    // window repaint). With no criterion the graph is drawn again unchanged;
    // when the campaign has no pupil at the level, the graph is emptied and
    // says so. The first query that fails ends the flat sort: the graph is
    // cleared and the failure returned.
    Status run(const QList<int>& criteria, const QVariant& campaign, const QString& level,
               const std::function<void()>& betweenCriteria = {});

private:
    results::ResultQueryRunner& runner_;
    FlatSortOutput& graph_;
    const FlatSortTables& tables_;
};

}  // namespace kestrane::analyses
