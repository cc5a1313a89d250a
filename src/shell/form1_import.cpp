// The school import, started by "Importer données Ecole".
#include "shell/form1.h"

#include "import/form3.h"
#include "import/school_import.h"
#include "shell/import_pane.h"
#include "store/import_files.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"

namespace kestrane::shell {

void Form1::importe_ecoles() {
    if (!commandDatabase()) {
        return;
    }
    commandGuard_->run([this] {
        import::SchoolImportCalls calls;
        calls.chooseArchive = [this] { return chooseFolder(import::ChooserMode::SchoolArchive); };
        calls.chooseSchools = [this](const import::DescriptorTables& tables, int count) {
            import::Form3 selection(this);
            for (int n = 1; n <= count; ++n) {
                selection.addSchool(tables, n);
            }
            execModal(selection);
            return selection.choice();
        };
        calls.clearReport = [this] { importPane_->report()->clear(); };
        calls.copie_fichiers_dbf = [this] { return store::copie_fichiers_dbf(variables_.rep_travail); };
        calls.today = [this] { return clock_.today(); };
        import::importe_ecoles(*this, descriptorTables_, calls);
    });
}

}  // namespace kestrane::shell
