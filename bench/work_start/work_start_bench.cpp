// The start of the program on a work folder that keeps one, five and ten
// school years: the work database is checked and compacted, keeping the
// previous file as its backup. Each run starts from a copy of the database
// made outside the timing, as the previous run of the program left it.
#include "campaign_years.h"

#include "bench_folder.h"

#include "store/compaction.h"
#include "store/delivered_database.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace kestrane::bench {
namespace {

void BM_Start(benchmark::State& state) {
    const QString years = yearsWorkFolder(static_cast<int>(state.range(0)));
    if (years.isEmpty()) {
        state.SkipWithError("the work folder cannot be built");
        return;
    }
    const QString database = years + QLatin1String(store::kDatabaseFileName);
    std::optional<QTemporaryDir> work;
    for (auto _ : state) {
        state.PauseTiming();
        work.emplace(benchFolder(QStringLiteral("kestrane_years_bench")) + QStringLiteral("start-XXXXXX"));
        if (!work->isValid() || !QFile::copy(database, work->filePath(QLatin1String(store::kDatabaseFileName)))) {
            state.SkipWithError("the database cannot be copied");
            return;
        }
        state.ResumeTiming();
        const store::DatabaseStartup started = store::startWorkDatabase(work->path());
        if (!started.usable || !started.notice.isEmpty()) {
            state.SkipWithError(qPrintable(started.usable ? started.notice : started.usable.message()));
            return;
        }
    }
    state.counters["database_MB"] = static_cast<double>(QFileInfo(database).size()) / 1e6;
}

BENCHMARK(BM_Start)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace kestrane::bench
