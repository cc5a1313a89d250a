// The export of the selected campaign to the exchange server: the district's
// three trimester records, then the server export dialog.
#include "shell/form1.h"

#include "campaigns/campaign_pane.h"
#include "exchange/campaign_server_export.h"
#include "exchange/form5.h"
#include "results/computation_progress_bar.h"
#include "shell/import_pane.h"
#include "shell/main_window_user_port.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace kestrane::shell {

// Prepares the selected campaign for the exchange server, then opens the export dialog in campaign
// mode. exchange::exporte_campagne_internet reports its progress through callbacks to the campaign
// pane, and its outcome supplies the function the dialog uses to build the set. A failed
// preparation shows its reason and opens no dialog.
void Form1::exporte_campagne_internet() {
    commandGuard_->run([this] {
        QLabel* Label44 = campaignPane_->progressText();
        QProgressBar* ProgressBar3 = campaignPane_->progressBar();
        // The national pane's bar is also put back to 0, although this export advances only the
        // campaign pane's bar.
        nationalPane_->exportProgress()->setValue(0);
        ProgressBar3->setValue(0);
        exchange::CampaignServerExportCalls calls;
        calls.progressText = [Label44](const QString& text) {
            Label44->setText(text);
            // Lets the label repaint while the computation keeps the thread busy.
            QCoreApplication::processEvents();
        };
        calls.progress = [ProgressBar3](results::TrimesterComputation::Progress kind) {
            results::advanceProgressBar(ProgressBar3, kind);
        };
        import::WorkSession session = workSession();
        MainWindowUserPort user(this, *importPane_->report());
        const exchange::CampaignServerExportOutcome outcome =
            exchange::exporte_campagne_internet(session, user, selectedCampaignNumber(), clock_.today(), calls);
        // The bar and the text are cleared before the outcome is tested, so that they are reset
        // after a failure as well as a success.
        QCoreApplication::processEvents();
        ProgressBar3->setValue(0);
        Label44->clear();
        if (!outcome.prepared) {
            widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                            QStringLiteral("L'export vers Internet est abandonné.\n") + outcome.prepared.message(),
                            widgets::MsgIcon::Exclamation);
            return;
        }
        // The false selects campaign mode, where the national export passes true. The session and
        // the user port belong to the same block and so stay alive while the dialog runs.
        exchange::Form5 dialog(variables_, false, ftpFlags_, passwords_, settings_, clock_.today(), outcome.buildSet,
                               this);
        execModal(dialog);
    });
}

}  // namespace kestrane::shell
