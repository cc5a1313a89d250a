// "Export national" of the national-team pane: the selected campaign's three
// trimesters become the national result, copied to the exchange folder and
// sent with the server export dialog in national mode.
#include "shell/form1.h"

#include "exchange/form5.h"
#include "exchange/national_files.h"
#include "results/results_pane.h"
#include "widgets/command_guard.h"
#include "widgets/hourglass.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <optional>

namespace kestrane::shell {

void Form1::exporte_national() {
    commandGuard_->run([this] {
        if (!prepareNationalResults()) {
            return;
        }
        variables_.saute_activation = true;
        variables_.mode_national = true;
        exchange::Form5 dialog(
            variables_, ftpFlags_, passwords_, settings_, clock_.today(),
            [](const QString&, const QString&) {
                return Status::failure(QStringLiteral("Un export national n'envoie que les fichiers nationaux."));
            },
            this);
        dialog.exec();
        widgets::Hourglass hourglass;
        Label38->setText(QStringLiteral("Fin export"));
    });
}

bool Form1::prepareNationalResults() {
    const auto stop = [this](const QString& why) {
        Label38->setText(QStringLiteral("Export des résultats nationaux abandonné."));
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("L'export national est abandonné, rien n'a été envoyé.\n") + why,
                        widgets::MsgIcon::Exclamation);
        return false;
    };
    if (!variables_.presence_national) {
        return stop(
            QStringLiteral("Le répertoire d'importation ne contient pas de fichier NATIONAL.DBF où "
                           "enregistrer les résultats nationaux."));
    }
    std::optional<widgets::Hourglass> hourglass(std::in_place);
    ProgressBar2->setValue(0);
    QString progress = QStringLiteral("Export des résultats nationaux...");
    Status computed;
    for (int trimester = 1; trimester <= 3 && computed; ++trimester) {
        progress += QStringLiteral("\nCalcul du Trimestre %1").arg(trimester);
        Label38->setText(progress);
        QCoreApplication::processEvents();
        computed = resultsPane_->Edit_rapport(true, trimester);
    }
    ProgressBar2->setValue(0);
    // The results tab now shows trimester 3, whatever its option says.
    variables_.campagne_modifiee = true;
    if (!computed) {
        hourglass.reset();
        return stop(computed.message());
    }
    close_dbf();
    Label38->setText(progress + QStringLiteral("\nCopie du calcul sur le disque pour export vers Internet..."));
    const Status copied = exchange::copie_fichiers_nationaux(variables_.rep_importe, settings_.exchange_folder);
    QCoreApplication::processEvents();
    const Status reopened = open_dbf();
    hourglass.reset();
    if (!copied) {
        return stop(copied.message());
    }
    if (!reopened) {
        return stop(reopened.message());
    }
    return true;
}

}  // namespace kestrane::shell
