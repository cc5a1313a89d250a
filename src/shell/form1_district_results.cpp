// The national team's district results: the district sets downloaded from the
// exchange server into the selected campaign or into the exchange tree, and
// the incorporation of the sets of that tree.
#include "shell/form1.h"

#include "exchange/downloaded_sets.h"
#include "import/district_results.h"
#include "import/form10.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"

#include <QProgressBar>

namespace kestrane::shell {

void Form1::incorpore_dans_campagne() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] { import::incorpore_dans_campagne(*this, districtResultsCalls()); });
}

void Form1::importe_krp_dans_campagne() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] { import::importe_krp_dans_campagne(*this, districtResultsCalls()); });
}

void Form1::recupere_krp_sur_disque() {
    commandGuard_->run([this] { import::recupere_krp_sur_disque(*this, districtResultsCalls()); });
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
    incorporation.today = clock_.today();
    return calls;
}

}  // namespace kestrane::shell
