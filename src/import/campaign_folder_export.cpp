/*
 * Leads the user through exporting one campaign to a folder and reports how it ended. The
 * questions come first and the write last, so a refusal at any of them reaches abandon with
 * nothing yet written. The district name gathered on the way becomes part of what is handed to
 * exportCampaignSet.
 */
#include "import/campaign_folder_export.h"

#include "import/campaign_export.h"
#include "import/work_session.h"
#include "platform/common_helpers.h"
#include "program/user_port.h"

#include <optional>

namespace kestrane::import {

namespace {

const QString kTitle = QStringLiteral("Message");

CampaignFolderExportOutcome abandon(program::UserPort& user) {
    user.trace(QStringLiteral("Abandon de la procédure !!!"));
    user.message(kTitle, QStringLiteral("La procédure est abandonnées"));
    return CampaignFolderExportOutcome::Abandoned;
}

// Asks until a name other than blanks is typed; nullopt when the user
// cancels the prompt.
std::optional<QString> askDistrictName(program::UserPort& user) {
    for (;;) {
        std::optional<QString> name = user.askText(QStringLiteral("Identification de l'expéditeur"),
                                                   QStringLiteral("Donnez le nom de votre circonscription !"));
        // Blanks are removed only for the test: "  Nord " comes back with its blanks, while "   "
        // prompts again. A cancelled prompt is caught first, so *name is read only when there is a
        // value.
        if (!name || !platform::sup_blancs(*name).isEmpty()) {
            return name;
        }
        user.message(kTitle, QStringLiteral("Vous devez saisir le nom de votre circonscription !"));
    }
}

}  // namespace

CampaignFolderExportOutcome exporte_campagne_disquette(WorkSession& session, program::UserPort& user,
                                                       const FolderChoice& choice, const QString& campaignNumber,
                                                       const QString& label, const QDate& today) {
    if (choice.abandon_dialogue) {
        return abandon(user);
    }
    // The question is put only for drive A:, in either case of the letter; with another drive the
    // && stops before it.
    if (choice.lecteur_source.toUpper() == u"A:" &&
        !user.question(QStringLiteral("Importation"),
                       QStringLiteral("Insérez une disquette vierge et formatée dans le lecteur A:"))) {
        return abandon(user);
    }
    const std::optional<QString> district = askDistrictName(user);
    if (!district) {
        return abandon(user);
    }
    std::optional<program::BusyPointer> busy(std::in_place, user);
    const Status exported =
        exportCampaignSet(session.sources.get(store::SourceId::RQU_LIBRE),
                          {choice.rep_choisi, campaignNumber, label, *district, today, session.variables.rep_travail});
    // The pointer is ended by hand, before the result is told, instead of lasting through the
    // dialogues until the function returns.
    busy.reset();
    if (!exported) {
        user.trace(QStringLiteral("Abandon de la procédure !!!"));
        user.failure(kTitle, QStringLiteral("L'exportation de la campagne a échoué :\n") + exported.message());
        return CampaignFolderExportOutcome::Failed;
    }
    user.trace(QStringLiteral("Fin de la procédure exportation campagne!"));
    user.message(kTitle, QStringLiteral("La procédure s'est déroulée avec succès !"));
    return CampaignFolderExportOutcome::Exported;
}

}  // namespace kestrane::import
