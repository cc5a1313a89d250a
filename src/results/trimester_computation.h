#pragma once

#include "results/query_rows.h"
#include "results/result_query_texts.h"
#include "results/trimester_results.h"

#include <QLocale>

#include <functional>

namespace kestrane::results {

// The district results of one trimester of a campaign, computed by the fixed
// result queries (Edit_rapport without its display): three means charts,
// nine distribution charts, the speed grid, the weak-results grid and the
// values of the trimester's result record.
class TrimesterComputation {
public:
    enum class Progress {
        Step,        // one step done (means chart, distribution chart, speed total)
        CappedStep,  // one step done, the bar held at 100 at most (speed cell)
    };
    using ProgressFn = std::function<void(Progress)>;

    // `runner` and `texts` must outlive the computation.
    TrimesterComputation(ResultQueryRunner& runner, const ResultQueryTexts& texts, const QLocale& locale = QLocale());

    // Computes trimester `trimsel` (1 to 3) of the campaign `campaign` (its
    // number, as the campaign field gives it), reporting each of the 39
    // steps to `progress`. Every level is computed: a level without pupils
    // (its distributions have no row) is named in the result, with empty
    // charts and "_" cells. Failure when a query fails or trimsel is outside
    // 1 to 3.
    Result<TrimesterResults> compute(const QVariant& campaign, int trimsel, const ProgressFn& progress = {}) const;

private:
    struct Run;

    Status sections(Run& run) const;
    Status meansSection(Run& run) const;
    Status distributionSection(Run& run) const;
    Status speedSection(Run& run) const;
    Status weakSection(Run& run) const;
    Result<QueryRows> query(const Run& run, const ResultQuery& query) const;

    ResultQueryRunner& runner_;
    const ResultQueryTexts& texts_;
    QLocale locale_;
};

}  // namespace kestrane::results
