/*
 * Points the three campaign views at one campaign. The order matters: VIEW_CAMP also needs a
 * level, which is read from the rows of VIEW_RAPPORT once that view is filtered. A failure skips
 * the steps after it, but the views already filtered stay on the new campaign.
 */
#include "campaigns/campaign_views.h"

#include "campaigns/campaign_lists.h"

#include "platform/common_helpers.h"
#include "store/query_helpers.h"
#include "store/recordset.h"

namespace kestrane::campaigns {

namespace {

// A level at which the selected campaign has pupils: that of the first
// pupil of VIEW_RAPPORT, or "CE2" when the campaign has none.
Result<QString> levelWithPupils(store::Recordset* pupils) {
    const QString none = QStringLiteral("CE2");
    if (!pupils) {
        return none;
    }
    const Result<bool> first = pupils->moveFirst();
    if (!first) {
        return first.status();
    }
    // A first pupil whose NIVEAU is blank or cannot be read also leads to "CE2", since fieldText
    // gives an empty text for a failed read.
    const QString niveau = *first ? platform::sup_blancs(fieldText(*pupils, QStringLiteral("NIVEAU"))) : QString();
    return niveau.isEmpty() ? none : niveau;
}

}  // namespace

Status filterCampaignViews(store::DataSources& sources, const QString& number) {
    Status filtered = store::DonneFiltre(sources.get(store::SourceId::VIEW_OPER), QStringLiteral("VIEW_OPER"),
                                         QStringLiteral("NUM_CAMP"), number);
    if (filtered) {
        filtered = store::DonneFiltre(sources.get(store::SourceId::VIEW_RAPPORT), QStringLiteral("VIEW_RAPPORT"),
                                      QStringLiteral("NUM_CAMP"), number);
    }
    if (filtered) {
        // Must follow the filtering of VIEW_RAPPORT; before it, the first pupil could belong to
        // the previously selected campaign. This also moves VIEW_RAPPORT to its first row.
        const Result<QString> level = levelWithPupils(sources.get(store::SourceId::VIEW_RAPPORT).recordset());
        filtered = level ? store::DonneFiltre2(sources.get(store::SourceId::VIEW_CAMP), QStringLiteral("VIEW_CAMP"),
                                               QStringLiteral("NUM_CAMP"), number, QStringLiteral("X_NIV"), *level)
                         : level.status();
    }
    return filtered;
}

}  // namespace kestrane::campaigns
