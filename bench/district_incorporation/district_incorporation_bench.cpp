// Incorporates 100 generated district sets of 3,000 pupils each from the
// exchange tree ResuKRP/ into one campaign, in the real main window. Reports
// the whole incorporation and the mean time of the first and of the last ten
// districts, to show that a district does not get slower as the campaign
// grows. The sets are written once per run, outside the timing.
#include "exchange/downloaded_sets.h"
#include "import/district_incorporation.h"
#include "school_sets/district_set.h"
#include "shell/form1.h"
#include "store/database.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using namespace kestrane;

constexpr int kDistricts = 100;
constexpr int kPupils = 3000;
constexpr int kEnds = 10;  // districts averaged at each end
const QString kYearFolder = QStringLiteral("20052006_2");

Status writeSets(const QString& exchange) {
    for (int n = 1; n <= kDistricts; ++n) {
        tools::DistrictSetOptions options;
        options.seed = static_cast<quint32>(n);
        options.pupils = kPupils;
        options.campaign = n;
        options.district = QStringLiteral("CIRC%1").arg(n, 3, 10, QLatin1Char('0'));
        const QString folder = exchange + "/ResuKRP/" + options.district + '/' + kYearFolder;
        if (Status written = tools::writeDistrictSet(folder, options); !written) {
            return written;
        }
    }
    return Status::success();
}

bool prepareWork(const QString& work) {
    const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
    for (const QString& name : delivered.entryList(QDir::Files)) {
        if (!QFile::copy(delivered.filePath(name), QDir(work).filePath(name))) {
            return false;
        }
    }
    Result<std::shared_ptr<store::Database>> bdd = store::Database::open(QDir(work).filePath("BDD.MDB"));
    return bdd && (*bdd)
                      ->connection()
                      .executeScript(
                          "INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, 'Nationale', "
                          "'2006-03-20');")
                      .ok();
}

void BM_IncorporateDistricts(benchmark::State& state) {
    QTemporaryDir exchange;
    if (Status written = writeSets(exchange.path()); !written) {
        state.SkipWithError(qPrintable(written.message()));
        return;
    }
    double firstMs = 0;
    double lastMs = 0;
    double pupils = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        if (!prepareWork(work.path())) {
            state.SkipWithError("cannot prepare the work folder");
            return;
        }
        QDir::setCurrent(work.path());
        platform::InstallationSettings settings;
        settings.exchange_folder = exchange.path();
        settings.diskette_folder = work.filePath("disquette");
        platform::Clock clock;
        shell::Form1 window(settings, clock);
        window.show();
        QApplication::processEvents();
        window.variables().annee_trimestre = kYearFolder;
        QList<double> districtMs;
        QElapsedTimer district;
        import::IncorporationCalls calls;
        calls.chooseYearAndTrimester = [] {};
        calls.districtSets = [&settings](const QString& yearFolder) {
            const exchange::ExchangeFolder folder(settings.exchange_folder);
            QList<import::DistrictSetFolder> sets;
            for (const QString& name : exchange::resuKrpDistricts(folder)) {
                sets.append({name, exchange::downloadedSetFolder(folder, name, yearFolder)});
            }
            return sets;
        };
        calls.progressMaximum = [](int) {};
        // Each step starts the next district; the last one ends at 0.
        calls.progress = [&](int value) {
            if (district.isValid() && (value > 1 || value == 0) && districtMs.size() < kDistricts) {
                districtMs.append(static_cast<double>(district.nsecsElapsed()) / 1e6);
            }
            district.start();
        };
        calls.today = QDate(2006, 3, 20);
        state.ResumeTiming();
        window.close_dbf();
        const import::IncorporationOutcome outcome = import::incorpore_circonscriptions(window, calls);
        state.PauseTiming();
        if (outcome.merged != kDistricts || districtMs.size() != kDistricts) {
            state.SkipWithError("not every district was merged");
            return;
        }
        for (int n = 0; n < kEnds; ++n) {
            firstMs += districtMs[n] / kEnds;
            lastMs += districtMs[kDistricts - 1 - n] / kEnds;
        }
        pupils = static_cast<double>(window.dataSources().get(store::SourceId::C_ELEVE).recordset()->recordCount().value());
        window.close();
        state.ResumeTiming();
    }
    state.counters["first_districts_ms"] = firstMs / static_cast<double>(state.iterations());
    state.counters["last_districts_ms"] = lastMs / static_cast<double>(state.iterations());
    state.counters["pupils"] = pupils;
}
BENCHMARK(BM_IncorporateDistricts)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
