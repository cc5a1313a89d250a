// Incorporates 100 generated district sets of 3,000 pupils each from the
// exchange tree ResuKRP/ into one campaign, in the real main window. Reports
// the whole incorporation and the mean time of the first and of the last ten
// districts, to show that a district does not get slower as the campaign
// grows. The sets are written once per run, outside the timing.
#include "bench_window.h"
#include "exchange/downloaded_sets.h"
#include "import/district_incorporation.h"
#include "import/work_session.h"
#include "school_sets/district_set.h"
#include "shell/form1.h"
#include "shell/main_window_user_port.h"
#include "widgets/import_report_list.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <optional>

#include <unistd.h>

namespace {

using namespace kestrane;

constexpr int kDistricts = 100;
constexpr int kPupils = 3000;
constexpr int kEnds = 10;  // districts averaged at each end
const QString kYearFolder = QStringLiteral("20052006_2");

// The sets are on the disk before the timing starts, so that the system's
// writing of them does not slow the first districts' commits.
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
    sync();
    return Status::success();
}

import::IncorporationCalls scriptedCalls(const QString& exchangeFolder, QList<double>& districtMs,
                                         QElapsedTimer& district){import::IncorporationCalls calls;
calls.chooseYearAndTrimester = [] { return std::optional<QString>(); };
calls.districtSets = [exchangeFolder](const QString& yearFolder) {
    const exchange::ExchangeFolder folder(exchangeFolder);
    QList<import::DistrictSetFolder> sets;
    for (const QString& name : exchange::resuKrpDistricts(folder)) {
        sets.append({name, exchange::downloadedSetFolder(folder, name, yearFolder)});
    }
    return sets;
};
calls.progressMaximum = [](int) {};
// Each step starts the next district; the last one ends at 0.
calls.progress = [&districtMs, &district](int value) {
    if (district.isValid() && (value > 1 || value == 0) && districtMs.size() < kDistricts) {
        districtMs.append(static_cast<double>(district.nsecsElapsed()) / 1e6);
    }
    district.start();
};
calls.today = QDate(2006, 3, 20);
return calls;
}  // namespace

void BM_IncorporateDistricts(benchmark::State& state) {
    QTemporaryDir exchange;
    if (Status written = writeSets(exchange.path()); !written) {
        state.SkipWithError(qPrintable(written.message()));
        return;
    }
    bench::StepTimes times("districts", kEnds);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<bench::BenchWindow> session;
        if (!bench::openWindow(state, session, QStringLiteral("Nationale"), QDate(2006, 3, 20), exchange.path())) {
            return;
        }
        session->window().variables().annee_trimestre = kYearFolder;
        QList<double> districtMs;
        QElapsedTimer district;
        shell::Form1& window = session->window();
        import::IncorporationCalls calls = scriptedCalls(exchange.path(), districtMs, district);
        calls.campaignNumber = window.selectedCampaignNumber();
        import::WorkSession work = window.workSession();
        shell::MainWindowUserPort user(&window, *window.findChild<widgets::ImportReportList*>(QStringLiteral("List4")));
        state.ResumeTiming();
        work.close_dbf();
        const import::IncorporationOutcome outcome = import::incorpore_circonscriptions(work, user, calls);
        state.PauseTiming();
        if (outcome.merged != kDistricts || districtMs.size() != kDistricts) {
            state.SkipWithError("not every district was merged");
            return;
        }
        times.addRun(districtMs, session->pupils());
        session.reset();
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_IncorporateDistricts)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
