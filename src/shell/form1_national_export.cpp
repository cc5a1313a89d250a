// "Export national" of the national-team pane: the selected campaign's three
// trimesters become the national result, copied to the exchange folder and
// sent with the server export dialog in national mode.
#include "shell/form1.h"

#include "exchange/form5.h"
#include "exchange/national_export.h"
#include "results/computation_progress_bar.h"
#include "results/results_pane.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace kestrane::shell {

// Computes the national result of the selected campaign, then opens the server export dialog in
// national mode to send it. prepareNationalResults() does the first part and returns an outcome;
// if that is not prepared, the reason is shown and no dialog opens. The results pane is told the
// national state in both cases. Progress and text appear in the national pane throughout.
void Form1::exporte_national() {
    commandGuard_->run([this] {
        const exchange::NationalExportOutcome outcome = prepareNationalResults();
        // Updated before the failure test, because the presence and year of the national result
        // are reported by the outcome even when the export is abandoned.
        resultsPane_->setNationalPresent(outcome.nationalPresent);
        resultsPane_->setNationalYear(outcome.nationalYear);
        if (!outcome.prepared) {
            nationalPane_->exportReport()->setText(QStringLiteral("Export des résultats nationaux abandonné."));
            widgets::MsgBox(
                this, QStringLiteral("ATTENTION"),
                QStringLiteral("L'export national est abandonné, rien n'a été envoyé.\n") + outcome.prepared.message(),
                widgets::MsgIcon::Exclamation);
            return;
        }
        exchange::Form5 dialog(
            variables_, true, ftpFlags_, passwords_, settings_, clock_.today(),
            [](const QString&, const QString&) {
                // In the campaign export this argument is the function that builds the set. A
                // national export has no set to build, so a request for one is answered with a
                // failure.
                return Status::failure(QStringLiteral("Un export national n'envoie que les fichiers nationaux."));
            },
            this);
        execModal(dialog);
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        nationalPane_->exportReport()->setText(QStringLiteral("Fin export"));
    });
}

// Holds the hourglass for the whole computation; it ends on return, before the caller opens a
// message or the dialog.
kestrane::exchange::NationalExportOutcome Form1::prepareNationalResults() {
    const widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
    import::WorkSession session = workSession();
    MainWindowUserPort user(this, *importPane_->report());
    exchange::NationalExportCalls calls;
    calls.report = [this](const QString& lines) {
        nationalPane_->exportReport()->setText(lines);
        // The computation occupies the event loop's thread, so the new text would not be painted
        // until the end without this call. Other waiting events are handled here too, in the
        // middle of the export.
        QCoreApplication::processEvents();
    };
    calls.progress = [this](results::TrimesterComputation::Progress kind) {
        results::advanceProgressBar(nationalPane_->exportProgress(), kind);
    };
    calls.resetProgress = [this] { nationalPane_->exportProgress()->setValue(0); };
    return exchange::exporte_national(
        session, user, {selectedCampaignNumber(), resultsPane_->campaignComments(), clock_.today()}, calls);
}

}  // namespace kestrane::shell
