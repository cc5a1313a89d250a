// The export of the selected campaign to a folder or diskette, and the import
// of a complete campaign from a folder.
#include "shell/form1.h"

#include "campaigns/campaign_pane.h"
#include "import/campaign_folder_export.h"
#include "import/campaign_import.h"
#include "import/form11.h"
#include "import/work_session.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "store/import_files.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"

#include <QPushButton>

namespace kestrane::shell {

void Form1::connectCampaignTransfers() {
    campaignPane_->setButtonEnabled(4, true);
    campaignPane_->setButtonEnabled(5, true);
    QPushButton* import = importPane_->campaignImportButton();
    import->setEnabled(true);
    connect(import, &QPushButton::clicked, this, &Form1::importe_campagne_complete);
}

kestrane::import::FolderChoice Form1::chooseFolder(import::ChooserMode mode) {
    import::Form11 chooser(mode, settings_.diskette_folder, this);
    execModal(chooser);
    return chooser.choice();
}

void Form1::exporte_campagne_disquette() {
    commandGuard_->run([this] { exportSelectedCampaign(); });
}

void Form1::exportSelectedCampaign() {
    const import::FolderChoice choice = chooseFolder(import::ChooserMode::ExportFolder);
    import::WorkSession session = workSession();
    MainWindowUserPort user(this, *importPane_->report());
    import::exporte_campagne_disquette(session, user, choice, selectedCampaignNumber(), selectedCampaignLabel(),
                                       clock_.today());
}

void Form1::importe_campagne_complete() {
    if (commandDatabase() && !noCampaignRow()) {
        commandGuard_->run([this] { importCompleteCampaign(); });
    }
}

void Form1::importCompleteCampaign() {
    importPane_->report()->clear();
    const import::FolderChoice choice = chooseFolder(import::ChooserMode::CampaignFolder);
    const auto copyTemplates = [this] { return store::copie_fichiers_dbf(variables_.rep_travail); };
    import::WorkSession session = workSession();
    MainWindowUserPort user(this, *importPane_->report());
    const import::CampaignImportOutcome imported =
        import::importCampaignFolder(session, user, choice, selectedCampaignNumber(), clock_.today(), copyTemplates);
    resultsPane_->setNationalYear(session.nationalYear);
    if (imported == import::CampaignImportOutcome::Merged) {
        maj_resu(selectedCampaignLabel());
        MajListOper();
    }
}

}  // namespace kestrane::shell
