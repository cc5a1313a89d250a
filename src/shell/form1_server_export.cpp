// The export of the selected campaign to the exchange server: the district's
// three trimester records, then the server export dialog.
#include "shell/form1.h"

#include "campaigns/campaign_pane.h"
#include "exchange/form5.h"
#include "import/campaign_export.h"
#include "platform/nocase_files.h"
#include "results/results_pane.h"
#include "shell/national_pane.h"
#include "widgets/command_guard.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <optional>

namespace kestrane::shell {

void Form1::exporte_campagne_internet() {
    commandGuard_->run([this] {
        if (!prepareDistrictResults()) {
            return;
        }
        variables_.saute_activation = true;
        campaignPane_->progressText()->clear();
        const QString number = selectedCampaignNumber();
        const QString krp = platform::findNoCase(variables_.rep_importe, QStringLiteral("krp.dbf"));
        exchange::Form5 dialog(
            variables_, false, ftpFlags_, passwords_, settings_, clock_.today(),
            [this, number, krp](const QString& folder, const QString& district) {
                return import::prepare_export(
                    sources_.get(store::SourceId::RQU_LIBRE),
                    {folder, number, number, district, clock_.today(), variables_.rep_travail},
                    krp.isEmpty() ? variables_.rep_importe + QStringLiteral("krp.dbf") : krp);
            },
            this);
        dialog.exec();
    });
}

bool Form1::prepareDistrictResults() {
    QLabel* Label44 = campaignPane_->progressText();
    QProgressBar* ProgressBar3 = campaignPane_->progressBar();
    std::optional<widgets::MousePointer> hourglass(std::in_place, widgets::PointerShape::Hourglass);
    variables_.export_en_cours = true;
    nationalPane_->exportProgress()->setValue(0);
    ProgressBar3->setValue(0);
    Status computed;
    for (int trimester = 1; trimester <= 3 && computed; ++trimester) {
        Label44->setText(QStringLiteral("Préparation des données Trimestre %1 en cours...").arg(trimester));
        QCoreApplication::processEvents();
        computed = resultsPane_->Edit_rapport(true, trimester);
    }
    variables_.export_en_cours = false;
    QCoreApplication::processEvents();
    ProgressBar3->setValue(0);
    hourglass.reset();
    variables_.campagne_modifiee = true;
    if (!computed) {
        Label44->clear();
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("L'export vers Internet est abandonné.\n") + computed.message(),
                        widgets::MsgIcon::Exclamation);
    }
    return computed.ok();
}

}  // namespace kestrane::shell
