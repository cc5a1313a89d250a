/*
 * Readies a campaign in two stages before the server dialog opens. The first, run at once,
 * computes the trimester records and stores them through the session's RQU_LIBRE source. The
 * second is only packed into a callable, which the server export runs later with the folder and
 * district it has by then. The callable is made only when the first stage succeeds.
 */
#include "exchange/campaign_server_export.h"

#include "import/campaign_export.h"
#include "import/work_session.h"
#include "platform/nocase_files.h"
#include "program/user_port.h"
#include "results/trimester_records.h"

namespace kestrane::exchange {

namespace {

QString preparationText(int trimsel) {
    return QStringLiteral("Préparation des données Trimestre %1 en cours...").arg(trimsel);
}

Status storeDistrictRecords(import::WorkSession& session, const QString& campaignNumber, const QDate& today,
                            const CampaignServerExportCalls& calls) {
    const results::TrimesterRecordsWork work{
        QVariant(campaignNumber), results::ResultTable::KRP, session.variables.rep_importe, today, {}};
    return results::storeTrimesterRecords(
        session.sources.get(store::SourceId::RQU_LIBRE), work,
        [&calls](int trimsel) {
            // Calling an empty std::function throws, so a caller that wants no text may leave this
            // one unset.
            if (calls.progressText) {
                calls.progressText(preparationText(trimsel));
            }
        },
        calls.progress);
}

CampaignSetBuilder setBuilder(import::WorkSession& session, const QString& campaignNumber, const QDate& today) {
    // The builder keeps a pointer to the session's source and copies of the strings, so the
    // session must outlive it.
    store::DataSource* RQU_LIBRE = &session.sources.get(store::SourceId::RQU_LIBRE);
    const QString rep_importe = session.variables.rep_importe;
    const QString found = platform::findNoCase(rep_importe, QStringLiteral("krp.dbf"));
    // When no case variant is found, the plain name is joined without a separator, so rep_importe
    // has to end with one.
    const QString krp = found.isEmpty() ? rep_importe + QStringLiteral("krp.dbf") : found;
    const QString rep_travail = session.variables.rep_travail;
    return [RQU_LIBRE, campaignNumber, today, rep_travail, krp](const QString& folder, const QString& district) {
        return import::prepare_export(*RQU_LIBRE,
                                      {folder, campaignNumber, campaignNumber, district, today, rep_travail}, krp);
    };
}

}  // namespace

CampaignServerExportOutcome exporte_campagne_internet(import::WorkSession& session, program::UserPort& user,
                                                      const QString& campaignNumber, const QDate& today,
                                                      const CampaignServerExportCalls& calls) {
    CampaignServerExportOutcome outcome;
    {
        program::BusyPointer busy(user);
        outcome.prepared = storeDistrictRecords(session, campaignNumber, today, calls);
    }
    // Set even on failure: a stop at trimester 3 leaves rows 1 and 2 already rewritten.
    session.variables.campagne_modifiee = true;
    if (outcome.prepared) {
        outcome.buildSet = setBuilder(session, campaignNumber, today);
    }
    return outcome;
}

}  // namespace kestrane::exchange
