// The server import dialog and the national results fetched from the exchange
// server.
#include "shell/form1.h"

#include "exchange/form6.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "widgets/command_guard.h"
#include "widgets/import_report_list.h"
#include "widgets/message_box.h"

namespace kestrane::shell {

// Runs the server import dialog for both district and national results, and connects it to the
// window through hooks. The answer is read after the dialog closes, and a year it returns is kept
// in variables_. importe_resultats_nationaux() closes the import tables around that dialog and
// reopens them through reopenImportTables(), which also refreshes the year shown.
kestrane::import::ServerImportAnswer Form1::montre_form6(exchange::ServerImportMode mode,
                                                         std::function<void()> districtDownloaded) {
    exchange::Form6Hooks hooks;
    hooks.trace = [this](const QString& line) { importPane_->report()->trace(line); };
    hooks.open_dbf = [this] { reopenImportTables(false); };
    hooks.nationalDownloaded = [this] {
        variables_.presence_national = true;
        resultsPane_->setNationalPresent(true);
    };
    // Without a caller's function the hook stays unset, as in the national import, which passes an
    // empty one.
    if (districtDownloaded) {
        hooks.districtDownloaded = [this, handOver = std::move(districtDownloaded)](const QString& yearFolder) {
            // The year must be stored first: handOver takes no argument, so variables_ is where
            // the code it calls can find the folder just downloaded.
            variables_.annee_trimestre = yearFolder;
            handOver();
        };
    }
    exchange::Form6 dialog(mode, variables_, ftpFlags_, passwords_, settings_, clock_, std::move(hooks), this);
    execModal(dialog);
    const import::ServerImportAnswer answer{dialog.abandon_dialogue(), dialog.import_tous(), dialog.annee_trimestre()};
    // An empty year, as when none was chosen, must not erase the one already stored.
    if (!answer.annee_trimestre.isEmpty()) {
        variables_.annee_trimestre = answer.annee_trimestre;
    }
    return answer;
}

void Form1::importe_resultats_nationaux() {
    commandGuard_->run([this] {
        if (widgets::MsgBox(this, QStringLiteral("Importation"),
                            QStringLiteral("Vous allez IMPORTER les résultats Nationaux venant d'INTERNET sur votre "
                                           "poste informatique.\nVous devez être déjà connecté à INTERNET\n"
                                           "Voulez-vous continuer ?"),
                            widgets::MsgIcon::Question, widgets::MsgButtons::YesNo) != widgets::MsgAnswer::Yes) {
            return;
        }
        // The tables are closed before the download, so both paths after the dialog have to reopen
        // them: without attaching when abandoned, with attaching otherwise.
        workSession().close_dbf();
        if (montre_form6({.mode_national = true}, {}).abandon_dialogue) {
            widgets::MsgBox(this, QStringLiteral("Message"), QStringLiteral("L'importation a été abadonnée !"));
            reopenImportTables(false);
            return;
        }
        // The error has already been shown by reopenImportTables, so only the success message is
        // skipped.
        if (!reopenImportTables(true)) {
            return;
        }
        widgets::MsgBox(this, QStringLiteral("Message"),
                        QStringLiteral("La procédure d'importation s'est déroulée avec succès !"));
    });
}

bool Form1::reopenImportTables(bool attach) {
    import::WorkSession session = workSession();
    // With attach, init_liaison must succeed before the tables are opened; if it fails, open_dbf
    // is skipped and the year on screen stays as it was. Without attach, the success value leads
    // straight to the opening.
    Status reopened = attach ? session.importTables.init_liaison() : Status::success();
    if (reopened) {
        reopened = session.open_dbf();
        resultsPane_->setNationalYear(session.nationalYear);
    }
    if (!reopened) {
        showStoreError(reopened);
    }
    return reopened.ok();
}

}  // namespace kestrane::shell
