// Cost of the trimester result record: the three trimesters of a campaign of
// 1,000,000 pupils computed as a national run does, with and without storing
// each complete computation in national.dbf, and the storing of one row on
// its own. The database is built once into $KESTRANE_BENCH_DIR (default: the
// system's temporary folder) and kept.
#include "../../tests/results/pupil_rows.h"
#include "bench_folder.h"
#include "results/data_source_query_runner.h"
#include "results/result_record_writer.h"
#include "results/trimester_computation.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>

using namespace kestrane;

namespace {

constexpr int kPupils = 1000000;
constexpr int kBatch = 100000;
const QStringList kComments = {QStringLiteral("Résultats nationaux du trimestre"), QStringLiteral("Vitesse de lecture"),
                               QStringLiteral("Niveaux de performance")};

// The folder of a database holding campaign 1 of kPupils pupils and of a
// national.dbf of three rows; built when its marker is missing. Empty on
// failure.
QString preparedFolder() {
    const QString folder = bench::benchFolder(QStringLiteral("kestrane_record_bench"));
    if (QFileInfo::exists(folder + QStringLiteral("built"))) {
        return folder;
    }
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    store::Engine engine;
    std::shared_ptr<store::Database> database = results::testing::newDatabase(engine, folder);
    for (int first = 0; database && first < kPupils; first += kBatch) {
        const auto pupils =
            results::testing::generatedPupils(1, kBatch, {0, 1, 2}, static_cast<std::uint32_t>(first + 17));
        if (!results::testing::insertPupils(*database, pupils, 75, 1 + first / 75)) {
            return QString();
        }
    }
    QFile marker(folder + QStringLiteral("built"));
    const bool ok = database && results::testing::newResultTable(folder + QStringLiteral("national.dbf"), true) &&
                    marker.open(QIODevice::WriteOnly);
    return ok ? folder : QString();
}

// The three trimesters of campaign 1, each stored in national.dbf when
// `record` is set, as the national export does.
void threeTrimesters(benchmark::State& state, bool record) {
    const QString folder = preparedFolder();
    store::Engine engine;
    store::DataSource RQU_LIBRE(QStringLiteral("RQU_LIBRE"));
    if (folder.isEmpty() || !results::testing::openDataSource(engine, RQU_LIBRE, folder)) {
        state.SkipWithError("cannot build the benchmark database");
        return;
    }
    results::DataSourceQueryRunner runner(RQU_LIBRE);
    const results::ResultQueryTexts texts;
    const results::TrimesterComputation computation(runner, texts);
    for (auto _ : state) {
        for (int trimsel = 1; trimsel <= 3; ++trimsel) {
            const auto figures = computation.compute(1, trimsel);
            if (!figures || !figures->levelsWithoutPupils.isEmpty()) {
                state.SkipWithError("the computation failed");
                return;
            }
            if (record && !results::writeResultRecord(
                              folder + QStringLiteral("national.dbf"), results::ResultTable::NATIONAL, trimsel,
                              results::resultRecordValues(20052006, figures->record, kComments))) {
                state.SkipWithError("the record could not be stored");
                return;
            }
        }
    }
}

void BM_ThreeTrimesters(benchmark::State& state) { threeTrimesters(state, false); }

void BM_ThreeTrimestersRecorded(benchmark::State& state) { threeTrimesters(state, true); }

// One row stored on its own: what recording adds to each computation.
void BM_StoreOneRow(benchmark::State& state) {
    const QString folder = preparedFolder();
    results::TrimesterRecord record;
    record.means[0] = {2.25, 1.5, 3.0};
    record.shares[0] = std::array<double, 5>{12.5, 25, 33.33, 20.17, 9};
    record.weakCounts[0] = {10, 9, 0, 20};
    const results::RecordValues values = results::resultRecordValues(20052006, record, kComments);
    for (auto _ : state) {
        if (folder.isEmpty() || !results::writeResultRecord(folder + QStringLiteral("national.dbf"),
                                                            results::ResultTable::NATIONAL, 2, values)) {
            state.SkipWithError("the record could not be stored");
            return;
        }
    }
}

}  // namespace

BENCHMARK(BM_StoreOneRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeTrimesters)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThreeTrimestersRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);
