// The export of one school year's campaign (a district of kYearPupils
// pupils, about 115,000 records in five dBase tables) from a work folder that
// keeps ten years, into a new folder each run.
#include "campaign_years.h"

#include "bench_folder.h"

#include "import/campaign_export.h"
#include "store/data_source.h"
#include "store/delivered_database.h"
#include "store/engine.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace kestrane::bench {
namespace {

constexpr int kYears = 10;

qint64 folderBytes(const QString& folder) {
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        bytes += file.size();
    }
    return bytes;
}

void BM_CampaignExport(benchmark::State& state) {
    const QString years = yearsWorkFolder(kYears);
    // The export stores its query in the database: it works on a copy.
    QTemporaryDir work(benchFolder(QStringLiteral("kestrane_years_bench")) + QStringLiteral("export-XXXXXX"));
    const QString database = work.filePath(QLatin1String(store::kDatabaseFileName));
    if (years.isEmpty() || !work.isValid() || !QFile::copy(years + QLatin1String(store::kDatabaseFileName), database)) {
        state.SkipWithError("the work folder cannot be prepared");
        return;
    }
    store::Engine engine;
    store::DataSource RQU_LIBRE{QStringLiteral("RQU_LIBRE")};
    RQU_LIBRE.setDatabaseName(database);
    RQU_LIBRE.setEnabled(true);
    if (!RQU_LIBRE.refresh(engine)) {
        state.SkipWithError("the database cannot be opened");
        return;
    }
    std::optional<QTemporaryDir> target;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        target.emplace(work.filePath(QStringLiteral("set-XXXXXX")));
        state.ResumeTiming();
        const Status exported = import::exportCampaignSet(
            RQU_LIBRE, {target->path(), QString::number(kYears), QStringLiteral("Année %1").arg(kYears),
                        QStringLiteral("NORD"), QDate(2026, 6, 30), work.path() + u'/'});
        if (!exported) {
            state.SkipWithError(qPrintable(exported.message()));
            return;
        }
        state.PauseTiming();
        bytes = folderBytes(target->path());
        state.ResumeTiming();
    }
    state.counters["set_MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(BM_CampaignExport)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace kestrane::bench
