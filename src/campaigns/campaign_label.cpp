/*
 * Decides whether a typed text may be a campaign's label and supplies the messages for a refusal.
 */
#include "campaigns/campaign_label.h"

#include "platform/common_helpers.h"

namespace kestrane::campaigns {

// Emptiness is judged on what sup_blancs leaves, the characters on the label as typed; the
// emptiness test comes first.
LabelFault checkCampaignLabel(const QString& label) {
    if (platform::sup_blancs(label).isEmpty()) {
        return LabelFault::Empty;
    }
    static const QString forbidden = QStringLiteral("\\:/\"'|.");
    for (const QChar c : label) {
        if (forbidden.contains(c)) {
            return LabelFault::ForbiddenCharacter;
        }
    }
    return LabelFault::None;
}

QString forbiddenCharacterMessage() {
    return QStringLiteral("Vous devez saisir un libellé sans les caractères suivants : / ' \\ | \" .");
}

QString labelTakenMessage() { return QStringLiteral("Une autre campagne porte déjà ce libellé."); }

}  // namespace kestrane::campaigns
