#include "campaigns/campaign_commands.h"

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

QString currentLabel(store::DataSource& CAMPAGNE) {
    store::Recordset* rows = CAMPAGNE.recordset();
    if (!rows || !rows->hasCurrent()) {
        return {};
    }
    const Result<QVariant> label = rows->field(QStringLiteral("LIBELLE"));
    return label ? platform::displayText(*label) : QString();
}

}  // namespace

QString supprime_campagne(store::Database& database, store::DataSources& sources, program::UserPort& user,
                          const QString& number) {
    const program::BusyPointer busy(user);
    tellFailure(user, deleteCampaignRows(database, number));
    store::DataSource& CAMPAGNE = sources.get(store::SourceId::CAMPAGNE);
    const Status tablesRefreshed = sources.refreshCampaignTables();
    const Status campaignsRefreshed = CAMPAGNE.refresh(sources.engine());
    tellFailure(user, tablesRefreshed ? campaignsRefreshed : tablesRefreshed);
    for (store::SourceId id : {store::SourceId::VIEW_CAMP, store::SourceId::VIEW_RAPPORT}) {
        store::Recordset* view = sources.get(id).recordset();
        const Result<bool> requeried = view ? view->requery() : Result<bool>(false);
        tellFailure(user, requeried.status());
    }
    return currentLabel(CAMPAGNE);
}

void supprime_operation(store::Database& database, store::DataSources& sources, program::UserPort& user,
                        const QString& number) {
    const program::BusyPointer busy(user);
    tellFailure(user, deleteOperationRows(database, number));
    tellFailure(user, sources.refreshCampaignTables());
}

}  // namespace kestrane::campaigns
