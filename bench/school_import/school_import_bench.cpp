// Imports a generated district of 100 schools (about 6,000 pupils) into one
// campaign through the school import procedures, with the dialogs answered
// by code, in the real main window. Reports the whole import and the time of
// the first and of the last five schools, to show that a school does not get
// slower as the campaign grows.
#include "import/import_report.h"
#include "import/school_import.h"
#include "school_sets/school_archive.h"
#include "shell/form1.h"
#include "shell/import_files.h"
#include "store/database.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using namespace kestrane;

constexpr int kSchools = 100;
constexpr int kEnds = 5;  // schools averaged at each end of the district

bool copyDelivered(const QString& work) {
    const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
    for (const QString& name : delivered.entryList(QDir::Files)) {
        if (!QFile::copy(delivered.filePath(name), QDir(work).filePath(name))) {
            return false;
        }
    }
    Result<std::shared_ptr<store::Database>> bdd = store::Database::open(QDir(work).filePath("BDD.MDB"));
    return bdd &&
           (*bdd)
               ->connection()
               .executeScript("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (1, 'District', '2005-11-20');")
               .ok();
}

import::SchoolImportCalls scriptedCalls(shell::Form1& window, const QString& archive){
    program::ModuleVariables& variables = window.variables();
import::SchoolImportCalls calls;
calls.chooseArchive = [&variables, archive] {
    variables.rep_choisi = QFileInfo(archive).absolutePath();
    variables.fichier_choisi = QFileInfo(archive).fileName();
};
calls.chooseSchools = [&variables](const import::DescriptorTables&, int count) {
    variables.abandon_dialogue = false;
    for (int n = 1; n <= count; ++n) {
        variables.ecoles_choisies[n] = true;
    }
};
calls.ask = [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("Ecole")); };
calls.message = [](const QString&, const QString&) {};
calls.clearReport = [&window] { window.findChild<import::ImportReport*>(QStringLiteral("List4"))->clear(); };
calls.busyPointer = [](bool) {};
calls.copie_fichiers_dbf = [&variables] { return shell::copie_fichiers_dbf(variables.rep_travail); };
calls.today = [] { return QDate(2005, 11, 20); };
return calls;
}  // namespace

void BM_ImportDistrict(benchmark::State& state) {
    QTemporaryDir archives;
    tools::DistrictOptions options;
    options.schools = kSchools;
    const Result<QStringList> paths = tools::writeDistrict(archives.path(), options);
    if (!paths) {
        state.SkipWithError(qPrintable(paths.message()));
        return;
    }
    // Means over the first and the last few schools, over every run.
    double firstMs = 0;
    double lastMs = 0;
    double pupils = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        if (!copyDelivered(work.path())) {
            state.SkipWithError("cannot prepare the work folder");
            return;
        }
        QDir::setCurrent(work.path());
        platform::InstallationSettings settings;
        settings.exchange_folder = work.filePath("_expvey");
        settings.diskette_folder = work.filePath("disquette");
        platform::Clock clock;
        shell::Form1 window(settings, clock);
        window.show();
        // The window's first layout and paint are not part of the first school.
        QApplication::processEvents();
        import::DescriptorTables tables;
        QList<double> schoolMs;
        state.ResumeTiming();
        for (const QString& archive : *paths) {
            QElapsedTimer timer;
            timer.start();
            import::importe_ecoles(window, tables, scriptedCalls(window, archive));
            schoolMs.append(timer.nsecsElapsed() / 1e6);
        }
        state.PauseTiming();
        for (int n = 0; n < kEnds; ++n) {
            firstMs += schoolMs[n] / kEnds;
            lastMs += schoolMs[kSchools - 1 - n] / kEnds;
        }
        pupils =
            static_cast<double>(window.dataSources().get(store::SourceId::C_ELEVE).recordset()->recordCount().value());
        window.close();
        state.ResumeTiming();
    }
    state.counters["first_schools_ms"] = firstMs / static_cast<double>(state.iterations());
    state.counters["last_schools_ms"] = lastMs / static_cast<double>(state.iterations());
    state.counters["pupils"] = pupils;
}
BENCHMARK(BM_ImportDistrict)->Unit(benchmark::kSecond)->Iterations(3);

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
