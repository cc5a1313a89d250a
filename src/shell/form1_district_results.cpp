// The national team's district results: the district sets downloaded from the
// exchange server into the selected campaign or into the exchange tree, and
// the incorporation of the sets of that tree.
#include "shell/form1.h"

#include "exchange/downloaded_sets.h"
#include "import/district_results.h"
#include "import/form10.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"

#include <QProgressBar>

namespace kestrane::shell {

// Runs the three district-results commands, each through commandGuard_ with a new WorkSession and
// a user port that writes to the import pane's report. The import functions do the work and call
// back into the window through the bundle built by districtResultsCalls(), for the year dialog,
// the list of district folders and the progress bar. The two commands that change a campaign first
// need commandDatabase() to succeed, then pass their outcome to showDistrictResults() to refresh
// the screen.
void Form1::incorpore_dans_campagne() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] {
        import::WorkSession session = workSession();
        MainWindowUserPort user(this, *importPane_->report());
        // The session is passed by reference, and the import runs to its end before
        // showDistrictResults starts, so the year shown is the one the import left in the session.
        showDistrictResults(session, import::incorpore_dans_campagne(session, user, districtResultsCalls()));
    });
}

void Form1::importe_krp_dans_campagne() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] {
        import::WorkSession session = workSession();
        MainWindowUserPort user(this, *importPane_->report());
        showDistrictResults(session, import::importe_krp_dans_campagne(session, user, districtResultsCalls()));
    });
}

// Needs no commandDatabase() check and drops the result of the call, so neither the year nor the
// campaign lists are refreshed afterwards.
void Form1::recupere_krp_sur_disque() {
    commandGuard_->run([this] {
        import::WorkSession session = workSession();
        MainWindowUserPort user(this, *importPane_->report());
        import::recupere_krp_sur_disque(session, user, districtResultsCalls());
    });
}

void Form1::showDistrictResults(const import::WorkSession& session, const import::DistrictResultsOutcome& outcome) {
    resultsPane_->setNationalYear(session.nationalYear);
    if (outcome.campaignChanged) {
        maj_resu(selectedCampaignLabel());
        MajListOper();
    }
}

kestrane::import::DistrictResultsCalls Form1::districtResultsCalls() {
    kestrane::import::DistrictResultsCalls calls;
    calls.showServerImport = [this](bool mode_disque, std::function<void()> districtDownloaded) {
        return montre_form6({.mode_disque = mode_disque}, std::move(districtDownloaded));
    };
    auto& incorporation = calls.incorporation;
    incorporation.chooseYearAndTrimester = [this] {
        import::Form10 dialog(clock_.today(), variables_.decalage_annee, this);
        execModal(dialog);
        return dialog.annee_trimestre();
    };
    // Gives one entry per district that resuKrpDistricts finds, each with its folder for the
    // requested year; with no district the list is empty.
    incorporation.districtSets = [this](const QString& yearFolder) {
        const exchange::ExchangeFolder exchange(settings_.exchange_folder);
        QList<import::DistrictSetFolder> sets;
        for (const QString& district : exchange::resuKrpDistricts(exchange)) {
            sets.append({district, exchange::downloadedSetFolder(exchange, district, yearFolder)});
        }
        return sets;
    };
    incorporation.progressMaximum = [this](int maximum) {
        nationalPane_->incorporationProgress()->setMaximum(maximum);
    };
    incorporation.progress = [this](int value) { nationalPane_->incorporationProgress()->setValue(value); };
    // The campaign number and the date are fixed here, when the bundle is built, whereas the
    // callbacks read the window's state when they are called.
    incorporation.campaignNumber = selectedCampaignNumber();
    incorporation.today = clock_.today();
    return calls;
}

}  // namespace kestrane::shell
