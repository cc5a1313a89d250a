// "Export national" of the national-team pane: the selected campaign's three
// trimesters become the national result, copied to the exchange folder and
// sent with the server export dialog in national mode.
#include "shell/form1.h"

#include "exchange/form5.h"
#include "exchange/national_files.h"
#include "platform/nocase_files.h"
#include "results/results_pane.h"
#include "shell/national_pane.h"
#include "store/import_files.h"
#include "widgets/command_guard.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <optional>

namespace kestrane::shell {

namespace {

bool nationalFilePresent(const program::ModuleVariables& variables) {
    return platform::existsNoCase(variables.rep_importe, QStringLiteral("NATIONAL.DBF"));
}

}  // namespace

void Form1::exporte_national() {
    commandGuard_->run([this] {
        if (!prepareNationalResults()) {
            return;
        }
        variables_.saute_activation = true;
        exchange::Form5 dialog(
            variables_, true, ftpFlags_, passwords_, settings_, clock_.today(),
            [](const QString&, const QString&) {
                return Status::failure(QStringLiteral("Un export national n'envoie que les fichiers nationaux."));
            },
            this);
        dialog.exec();
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        nationalPane_->exportReport()->setText(QStringLiteral("Fin export"));
    });
}

bool Form1::prepareNationalResults() {
    const auto stop = [this](const QString& why) {
        nationalPane_->exportReport()->setText(QStringLiteral("Export des résultats nationaux abandonné."));
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("L'export national est abandonné, rien n'a été envoyé.\n") + why,
                        widgets::MsgIcon::Exclamation);
        return false;
    };
    std::optional<widgets::MousePointer> hourglass(std::in_place, widgets::PointerShape::Hourglass);
    const bool tableMade = !variables_.presence_national && !nationalFilePresent(variables_);
    if (!variables_.presence_national) {
        if (const Status attached = attachNationalTable(tableMade); !attached) {
            hourglass.reset();
            return stop(attached.message());
        }
    }
    nationalPane_->exportProgress()->setValue(0);
    QString progress = QStringLiteral("Export des résultats nationaux...");
    Status computed;
    for (int trimester = 1; trimester <= 3 && computed; ++trimester) {
        progress += QStringLiteral("\nCalcul du Trimestre %1").arg(trimester);
        nationalPane_->exportReport()->setText(progress);
        QCoreApplication::processEvents();
        computed = resultsPane_->Edit_rapport(true, trimester);
    }
    nationalPane_->exportProgress()->setValue(0);
    // The results tab now shows trimester 3, whatever its option says.
    variables_.campagne_modifiee = true;
    if (!computed) {
        QString why = computed.message();
        if (tableMade) {
            why += withdrawNationalTable();
        }
        hourglass.reset();
        return stop(why);
    }
    resultsPane_->setNationalPresent(true);
    close_dbf();
    nationalPane_->exportReport()->setText(
        progress + QStringLiteral("\nCopie du calcul sur le disque pour export vers Internet..."));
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

Status Form1::attachNationalTable(bool make) {
    close_dbf();
    if (make) {
        if (Status made = store::createNationalTable(variables_.rep_travail); !made) {
            // A failure to open them again is told there.
            static_cast<void>(reopenImportTables(false));
            return made;
        }
    }
    variables_.presence_national = true;
    Status attached = init_liaison();
    if (attached) {
        attached = open_dbf();
    }
    if (!attached && make) {
        return Status::failure(attached.message() + withdrawNationalTable());
    }
    return attached;
}

QString Form1::withdrawNationalTable() {
    QString year = resultsPane_->nationalYear();
    const QString why = importTables_.withdrawNationalTable(year);
    resultsPane_->setNationalYear(year);
    return why;
}

}  // namespace kestrane::shell
