// Imports a generated district of 100 schools (about 6,000 pupils) into one
// campaign through the school import procedures, with the dialogs answered
// by code, in the real main window. Reports the whole import and the time of
// the first and of the last five schools, to show that a school does not get
// slower as the campaign grows.
#include "bench_window.h"
#include "import/school_import.h"
#include "school_sets/school_archive.h"
#include "shell/form1.h"
#include "store/import_files.h"
#include "widgets/import_report_list.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

using namespace kestrane;

constexpr int kSchools = 100;
constexpr int kEnds = 5;  // schools averaged at each end of the district

// The user as the real main window's import reaches it, answered by code:
// messages are dropped, the school name asked for is "Ecole", the pointer
// stays; the lines go to the window's import report.
class ScriptedUser : public program::UserPort {
public:
    explicit ScriptedUser(widgets::ImportReportList& report) : report_(report) {}

    void message(const QString&, const QString&) override {}
    void failure(const QString&, const QString&) override {}
    bool question(const QString&, const QString&) override { return true; }
    std::optional<QString> askText(const QString&, const QString&) override { return QStringLiteral("Ecole"); }
    void setBusy(bool) override {}
    void trace(const QString& line) override { report_.trace(line); }

private:
    widgets::ImportReportList& report_;
};

kestrane::import::FolderChoice archiveChoice(const QString& archive) {
    return {QString(), QFileInfo(archive).absolutePath(), QFileInfo(archive).fileName(), false};
}

kestrane::import::SchoolImportCalls scriptedCalls(const QString& rep_travail) {
    import::SchoolImportCalls calls;
    calls.chooseSchools = [](const import::DescriptorTables&, int count) {
        import::SchoolChoice all;
        for (int n = 1; n <= count; ++n) {
            all.ecoles_choisies[n] = true;
        }
        return std::optional(all);
    };
    calls.copie_fichiers_dbf = [rep_travail] { return store::copie_fichiers_dbf(rep_travail); };
    return calls;
}

void BM_ImportDistrict(benchmark::State& state) {
    QTemporaryDir archives;
    tools::DistrictOptions options;
    options.schools = kSchools;
    const Result<QStringList> paths = tools::writeDistrict(archives.path(), options);
    if (!paths) {
        state.SkipWithError(qPrintable(paths.message()));
        return;
    }
    bench::StepTimes times("schools", kEnds);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<bench::BenchWindow> session;
        if (!bench::openWindow(state, session, QStringLiteral("District"), QDate(2005, 11, 20))) {
            return;
        }
        shell::Form1& window = session->window();
        auto* report = window.findChild<widgets::ImportReportList*>(QStringLiteral("List4"));
        ScriptedUser user(*report);
        import::WorkSession work = window.workSession();
        const import::SchoolImportCalls calls = scriptedCalls(window.variables().rep_travail);
        import::DescriptorTables tables;
        QList<double> schoolMs;
        state.ResumeTiming();
        for (const QString& archive : *paths) {
            QElapsedTimer timer;
            timer.start();
            report->clear();
            import::importe_ecoles(work, user, tables, archiveChoice(archive),
                                   {window.selectedCampaignNumber(), QDate(2005, 11, 20)}, calls);
            schoolMs.append(timer.nsecsElapsed() / 1e6);
        }
        state.PauseTiming();
        times.addRun(schoolMs, session->pupils());
        session.reset();
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_ImportDistrict)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
