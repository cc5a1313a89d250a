/*
 * Carries out the deletions and the renaming asked for by the campaign window, and brings the open
 * data sources back in line with the database. Store failures go to the user through tellFailure,
 * while a label that is not allowed is returned as a refusal for the window to tell. The deletions
 * go on to the reading steps even after a failure.
 */
#include "campaigns/campaign_commands.h"

#include "campaigns/campaign_label.h"
#include "campaigns/campaign_lists.h"
#include "campaigns/campaign_records.h"
#include "platform/common_helpers.h"
#include "store/data_sources.h"
#include "store/recordset.h"

namespace kestrane::campaigns {

namespace {

void tellFailure(program::UserPort& user, const Status& status) {
    if (!status) {
        user.failure(QStringLiteral("ATTENTION"), status.message());
    }
}

RenameOutcome refused(const QString& why) { return {RenameEnd::Refused, why}; }

// Tells the failure at once, so a caller that gets Failed has nothing left to tell.
RenameOutcome failed(program::UserPort& user, const Status& status) {
    tellFailure(user, status);
    return {RenameEnd::Failed, {}};
}

// Works on the row the recordset is on, so the caller must have found it first. Each step runs
// only if the one before succeeded, and a failure at any of them cancels the pending edit.
Status storeLabel(store::Recordset& rows, const QString& label) {
    Status saved = rows.edit();
    if (saved) {
        saved = rows.setField(QStringLiteral("LIBELLE"), label);
    }
    if (saved) {
        saved = rows.update();
    }
    if (!saved) {
        rows.cancelUpdate();
    }
    return saved;
}

}  // namespace

QString supprime_campagne(store::Database& database, store::DataSources& sources, program::UserPort& user,
                          const QString& number) {
    const program::BusyPointer busy(user);
    tellFailure(user, deleteCampaignRows(database, number));
    store::DataSource& CAMPAGNE = sources.get(store::SourceId::CAMPAGNE);
    const Status tablesRefreshed = sources.refreshCampaignTables();
    const Status campaignsRefreshed = CAMPAGNE.refresh(sources.engine());
    // Both refreshes have run by now; if both failed, only the first failure is told.
    tellFailure(user, tablesRefreshed ? campaignsRefreshed : tablesRefreshed);
    for (store::SourceId id : {store::SourceId::VIEW_CAMP, store::SourceId::VIEW_RAPPORT}) {
        store::Recordset* view = sources.get(id).recordset();
        // A source without a recordset has nothing to run again and counts as a success, so no
        // message appears.
        const Result<bool> requeried = view ? view->requery() : Result<bool>(false);
        tellFailure(user, requeried.status());
    }
    return currentCampaignLabel(CAMPAGNE.recordset());
}

void supprime_operation(store::Database& database, store::DataSources& sources, program::UserPort& user,
                        const QString& number) {
    const program::BusyPointer busy(user);
    tellFailure(user, deleteOperationRows(database, number));
    tellFailure(user, sources.refreshCampaignTables());
}

RenameOutcome renameCampaign(store::Database& database, store::DataSources& sources, program::UserPort& user,
                             qint64 number, const QString& newText) {
    switch (checkCampaignLabel(newText)) {
    case LabelFault::Empty:
        return refused(QStringLiteral("Vous devez saisir un libellé non vide"));
    case LabelFault::ForbiddenCharacter:
        return refused(forbiddenCharacterMessage());
    case LabelFault::None:
        break;
    }
    store::DataSource& CAMPAGNE = sources.get(store::SourceId::CAMPAGNE);
    store::Recordset* rows = CAMPAGNE.recordset();
    if (!rows) {
        return failed(user, Status::failure(QStringLiteral("La campagne n° %1 est introuvable.").arg(number)));
    }
    const Result<bool> found = rows->findFirst(QStringLiteral("NO_CAMP = ?"), {number});
    // A search that failed and one that found no row both end here: the first passes on its own
    // status, the second gets a message with the campaign's number.
    if (!found || !*found) {
        return failed(user, found ? Status::failure(QStringLiteral("La campagne n° %1 est introuvable.").arg(number))
                                  : found.status());
    }
    // `number` is passed so that the campaign's own label does not count as taken, for instance
    // when only its letter case changes.
    const Result<bool> taken = labelTaken(database, newText, number);
    if (!taken) {
        return failed(user, taken.status());
    }
    if (*taken) {
        return refused(labelTakenMessage());
    }
    if (Status stored = storeLabel(*rows, newText); !stored) {
        return failed(user, stored);
    }
    // The label is already stored here, so a failed refresh is told but the outcome remains
    // Renamed.
    tellFailure(user, CAMPAGNE.refresh(sources.engine()));
    return {};
}

}  // namespace kestrane::campaigns
