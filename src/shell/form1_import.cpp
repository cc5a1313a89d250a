// The school import, started by "Importer données Ecole".
#include "shell/form1.h"

#include "campaigns/campaign_lists.h"
#include "import/form3.h"
#include "import/school_import.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "store/import_files.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"

namespace kestrane::shell {

// Imports school data into the database. Once commandDatabase() succeeds, importSchools() runs
// under commandGuard_: it asks for the archive, then import::importe_ecoles does the work and
// calls back for the choice of schools and the copy of the template files. The year and, if the
// campaign changed, the lists are refreshed from its outcome.
void Form1::importe_ecoles() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] { importSchools(); });
}

void Form1::importSchools() {
    importPane_->report()->clear();
    const import::FolderChoice archive = chooseFolder(import::ChooserMode::SchoolArchive);
    import::SchoolImportCalls calls;
    calls.chooseSchools = [this](const import::DescriptorTables& tables, int count) {
        import::Form3 selection(this);
        // Schools are numbered from 1: a count of 3 adds schools 1, 2 and 3, and a count of 0
        // leaves the selection empty.
        for (int n = 1; n <= count; ++n) {
            selection.addSchool(tables, n);
        }
        execModal(selection);
        return selection.choice();
    };
    calls.copie_fichiers_dbf = [this] { return store::copie_fichiers_dbf(variables_.rep_travail); };
    import::WorkSession session = workSession();
    MainWindowUserPort user(this, *importPane_->report());
    const import::SchoolImportOutcome imported = import::importe_ecoles(
        session, user, descriptorTables_, archive, {selectedCampaignNumber(), clock_.today()}, calls);
    // Set whether or not the campaign changed, and only after the import, which works on this same
    // session.
    resultsPane_->setNationalYear(session.nationalYear);
    if (imported.campaignChanged) {
        maj_resu(campaigns::currentCampaignLabel(sources_.get(store::SourceId::CAMPAGNE).recordset()));
        MajListOper();
    }
}

}  // namespace kestrane::shell
