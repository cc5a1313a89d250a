// Time of a flat sort of three criteria (a pupil's result, a pupil's social
// category, the teacher's experience) on a national campaign of 1,000,000
// pupils in a database of 4,000,000, queries and graph included, and of the
// drawing of each kind of graph with 17 sets of 8 points. The database is
// built once into $KESTRANE_BENCH_DIR (default: the system's temporary
// folder) and kept.
#include "../../tests/results/pupil_rows.h"
#include "analyses/flat_sort.h"
#include "analyses/flat_sort_graph.h"
#include "analyses/flat_sort_tables.h"
#include "campaign_database.h"
#include "chartstate/graph/graph.h"
#include "results/data_source_query_runner.h"

#include <benchmark/benchmark.h>

using namespace kestrane;

namespace {

constexpr int kNarrativeTrimester1 = 1;
constexpr int kSocialCategory = 16;
constexpr int kTeacherExperience = 14;

void BM_FlatSortThreeCriteriaNational(benchmark::State& state) {
    const QString folder = bench::campaignDatabase(QStringLiteral("national"), 4, 1000000);
    store::Engine engine;
    store::DataSource RQU_LIBRE(QStringLiteral("RQU_LIBRE"));
    if (folder.isEmpty() || !results::testing::openDataSource(engine, RQU_LIBRE, folder)) {
        state.SkipWithError("cannot build the benchmark database");
        return;
    }
    const analyses::FlatSortTables tables = analyses::FlatSortTables::filled();
    graph::Graph graph;
    analyses::FlatSortGraph filler(graph, tables);
    results::DataSourceQueryRunner runner(RQU_LIBRE);
    analyses::FlatSort flatSort(runner, filler, tables);
    for (auto _ : state) {
        const Status done =
            flatSort.run({kNarrativeTrimester1, kTeacherExperience, kSocialCategory}, 2, QStringLiteral("CM1"));
        if (!done || graph.legendEntries().size() != 5) {
            state.SkipWithError("the flat sort failed");
            return;
        }
    }
}

// GraphType in the benchmark's argument; 17 sets of 8 points drawn at the
// size of the tab's graph.
void BM_DrawSeventeenSetsOfEightPoints(benchmark::State& state) {
    graph::Graph graph;
    graph.setNumPoints(8);
    graph.setNumSets(17);
    for (int set = 1; set <= 17; ++set) {
        graph.setThisSet(set);
        for (int point = 1; point <= 8; ++point) {
            graph.setGraphData(1000.0 * ((set * 7 + point * 3) % 11 + 1));
            graph.setColorData(point);
            graph.setLabelText(QStringLiteral("Profession libérale %1").arg(point));
        }
    }
    for (int point = 1; point <= 8; ++point) {
        graph.setLegendText(QStringLiteral("12,50% /  %1").arg(point * 1000));
    }
    graph.setGraphType(static_cast<int>(state.range(0)));
    graph.setDrawMode(graph::Graph::kDraw);
    for (auto _ : state) {
        QImage picture = graph.renderImage(QSize(500, 350));
        benchmark::DoNotOptimize(picture);
    }
}

}  // namespace

BENCHMARK(BM_FlatSortThreeCriteriaNational)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawSeventeenSetsOfEightPoints)->DenseRange(1, 11)->Unit(benchmark::kMillisecond);
