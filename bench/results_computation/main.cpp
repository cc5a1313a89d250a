// Time of one trimester's results (Edit_rapport without drawing) on a
// district campaign of 5,000 pupils and on a national campaign of 1,000,000
// pupils in a database of 4,000,000, with the queries read on one thread and
// on as many as the program uses. The databases are built once into
// $KESTRANE_BENCH_DIR (default: the system's temporary folder) and kept.
#include "../../tests/results/pupil_rows.h"
#include "campaign_database.h"
#include "results/parallel_query_runner.h"
#include "results/trimester_computation.h"
#include "store/reading_threads.h"

#include <benchmark/benchmark.h>

using namespace kestrane;

namespace {

void computeTrimester(benchmark::State& state, const QString& name, int campaigns, int pupils) {
    const QString folder = bench::campaignDatabase(name, campaigns, pupils);
    store::Engine engine;
    store::DataSource RQU_LIBRE(QStringLiteral("RQU_LIBRE"));
    if (folder.isEmpty() || !results::testing::openDataSource(engine, RQU_LIBRE, folder)) {
        state.SkipWithError("cannot build the benchmark database");
        return;
    }
    results::ParallelQueryRunner runner(RQU_LIBRE, static_cast<int>(state.range(0)));
    const results::ResultQueryTexts texts;
    const results::TrimesterComputation computation(runner, texts);
    const int campaign = campaigns == 1 ? 1 : 2;
    for (auto _ : state) {
        auto figures = computation.compute(campaign, 2);
        if (!figures || !figures->levelsWithoutPupils.isEmpty()) {
            state.SkipWithError("the computation failed");
            return;
        }
        benchmark::DoNotOptimize(figures);
    }
}

void BM_District5000(benchmark::State& state) { computeTrimester(state, QStringLiteral("district"), 1, 5000); }

void BM_National1MillionAmong4(benchmark::State& state) {
    computeTrimester(state, QStringLiteral("national"), 4, 1000000);
}

}  // namespace

// Time is the wall-clock time; CPU is the time of every thread of the
// process, which a busy machine changes less.
BENCHMARK(BM_District5000)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(store::ReadingThreads::available())
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_National1MillionAmong4)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(store::ReadingThreads::available())
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);
