/*
 * Computes one trimester by running its queries in four sections (means, distributions, speed,
 * weak results) that share one Run. Each section writes display texts or charts and the matching
 * values of the record into the Run's results. The distributions also find the levels without
 * pupils, which the weak results and the final clearing of means charts depend on, so they must
 * run before both. Any failed query ends the computation and its partial results are dropped.
 */
#include "results/trimester_computation.h"

#include "results/chart_figures.h"
#include "results/result_cells.h"
#include "results/result_walks.h"
#include "results/trimester_queries.h"

namespace kestrane::results {

namespace {

std::size_t at(int index) { return static_cast<std::size_t>(index); }

}  // namespace

// The state of one call.
struct TrimesterComputation::Run {
    QVariant campaign;
    QString prefix;
    QString label;
    ProgressFn progress;
    TrimesterResults results;

    // The progress function is optional, and calling an empty std::function would throw.
    void step(Progress kind) const {
        if (progress) {
            progress(kind);
        }
    }
};

TrimesterComputation::TrimesterComputation(ResultQueryRunner& runner, const ResultQueryTexts& texts,
                                           const QLocale& locale)
    : runner_(runner), texts_(texts), locale_(locale) {}

Result<TrimesterResults> TrimesterComputation::compute(const QVariant& campaign, int trimsel,
                                                       const ProgressFn& progress) const {
    if (trimsel < 1 || trimsel > 3) {
        return Status::failure(QStringLiteral("Trimestre %1 inconnu.").arg(trimsel));
    }
    // Starting from cleared results lets the sections skip what has no data: the skipped cells and
    // charts keep their empty look.
    Run run{campaign, trimesterPrefix(trimsel), trimesterLabel(trimsel), progress, clearedResults()};

    // The runner receives the work and also the list of queries it will ask for. Both come from
    // the same builder functions, which keeps the list in step with the sections.
    const Status status =
        runner_.runTogether([this, &run] { return sections(run); }, trimesterQueries(texts_, run.prefix), run.campaign);
    if (!status) {
        return status;
    }
    return run.results;
}

// Means are computed before it is known which levels have pupils, so their charts are cleared at
// the end rather than skipped.
Status TrimesterComputation::sections(Run& run) const {
    if (Status status = meansSection(run); !status) {
        return status;
    }
    if (Status status = distributionSection(run); !status) {
        return status;
    }
    if (Status status = speedSection(run); !status) {
        return status;
    }
    if (Status status = weakSection(run); !status) {
        return status;
    }
    // A level without pupils has no means to show, not means of 0.
    for (int l : run.results.levelsWithoutPupils) {
        run.results.meansCharts.at(at(l)) = clearedChart(kMeansTemplate, kTestCount);
    }
    return Status::success();
}

// The level is empty except for the weak-results queries, whose text is the same for every level.
Result<QueryRows> TrimesterComputation::query(const Run& run, const ResultQuery& query) const {
    return runner_.run(query.jetSql, run.campaign, query.level);
}

Status TrimesterComputation::meansSection(Run& run) const {
    for (int l = 0; l < kLevelCount; ++l) {
        std::array<double, kTestCount> means{};
        for (int t = 0; t < kTestCount; ++t) {
            const auto rows = query(run, meansQuery(texts_, run.prefix, l, t));
            if (!rows) {
                return rows.status();
            }
            const QVariant mean = rows->value(0, QStringLiteral("moyenne"));
            // A null mean counts as 0 in the record as well as in the chart.
            means.at(at(t)) = mean.isNull() ? 0.0 : mean.toDouble();
        }
        run.results.record.means.at(at(l)) = means;
        run.results.meansCharts.at(at(l)) = meansChartFigures(l, means, run.label, locale_);
        run.step(Progress::Step);
    }
    return Status::success();
}

// The three distributions of a level count the same pupils: the first one
// without a row tells that the level has none, and its charts stay empty.
Status TrimesterComputation::distributionSection(Run& run) const {
    for (int v = 0; v < kDistributionChartCount; ++v) {
        const auto rows = query(run, distributionQuery(texts_, run.prefix, v));
        if (!rows) {
            return rows.status();
        }
        const int l = v / kTestCount;
        if (rows->rows.isEmpty()) {
            // Up to three charts of a level can be without rows, and the level must be listed
            // once.
            if (!run.results.levelsWithoutPupils.contains(l)) {
                run.results.levelsWithoutPupils.append(l);
            }
        } else {
            // Chart v = 7 belongs to level 2 and test 1.
            const CategoryCounts counts = categoryWalk(*rows);
            run.results.record.shares.at(at(v)) = categoryShares(counts);
            run.results.distributionCharts.at(at(v)) =
                distributionChartFigures(v % kTestCount, counts, run.label, locale_);
        }
        run.step(Progress::Step);
    }
    return Status::success();
}

// Works in two passes, because each cell's percentage needs the total of its level and test: first
// the 9 totals, then the 18 cells.
Status TrimesterComputation::speedSection(Run& run) const {
    std::array<qint64, kDistributionChartCount> eleves_vitesse{};
    for (int k = 1; k <= kDistributionChartCount; ++k) {
        const auto rows = query(run, speedTotalQuery(texts_, run.prefix, k));
        if (!rows) {
            return rows.status();
        }
        eleves_vitesse.at(at(k - 1)) = rows->value(0, QStringLiteral("nb_vit")).toLongLong();
        run.step(Progress::Step);
    }
    for (int i = 0; i < kSpeedCellCount; ++i) {
        const int l = i / 6;
        const int t = i % 3;
        const auto rows = query(run, speedCellQuery(texts_, run.prefix, i));
        if (!rows) {
            return rows.status();
        }
        // Cell 11 is level 1, test 2, so it divides by total 3 * 1 + 2 = 5. The class plays no
        // part: cells 8 and 11 share that total.
        const qint64 total = eleves_vitesse.at(at(3 * l + t));
        // Guards the division by a zero total and also treats a cell without a row as empty.
        const bool counted = total > 0 && !rows->rows.isEmpty();
        const qint64 count = rows->value(0, QStringLiteral("nb_vit")).toLongLong();
        run.results.speedCells.at(at(i)) = counted ? percentCellText(count, total, locale_) : kEmptyCell;
        // Both classes of a level and test write this one slot, and the later cell stays: for slot
        // 5, cell 11 replaces cell 8. The order of the loop therefore decides what is recorded.
        run.results.record.speedShares.at(at(3 * l + t)) =
            counted ? static_cast<double>(count) * 100.0 / static_cast<double>(total) : 0.0;
        run.step(Progress::CappedStep);
    }
    return Status::success();
}

Status TrimesterComputation::weakSection(Run& run) const {
    for (int l = 0; l < kLevelCount; ++l) {
        const auto rows = query(run, weakQuery(texts_, run.prefix, l));
        if (!rows) {
            return rows.status();
        }
        // The query has already run, so its failure is still reported for a level without pupils;
        // only its figures are left out.
        if (run.results.levelsWithoutPupils.contains(l)) {
            continue;
        }
        const WeakCounts weak = weakWalk(*rows);
        const int b = 10 * l;
        for (int r = 0; r < 4; ++r) {
            // A missing count is recorded as 0 but leaves its two cells cleared, which keeps it
            // apart from a counted 0.
            const std::optional<qint64> count = weak.counts.at(at(r));
            run.results.record.weakCounts.at(at(l)).at(at(r)) = count.value_or(0);
            if (count) {
                // Level 1 with 3 weak results fills cells 16 (count) and 17 (percentage of the
                // level's sum).
                run.results.weakCells.at(at(b + 2 * r)) = QString::number(*count);
                run.results.weakCells.at(at(b + 2 * r + 1)) = percentCellText(*count, weak.sum, locale_);
            }
        }
        run.results.weakCells.at(at(b + 8)) = QString::number(weak.sum);
    }
    return Status::success();
}

}  // namespace kestrane::results
