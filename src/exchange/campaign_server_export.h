#pragma once

#include "platform/status.h"
#include "results/trimester_computation.h"

#include <QDate>
#include <QString>

#include <functional>

namespace kestrane::import {
struct WorkSession;
}  // namespace kestrane::import
namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::exchange {

// What the export of a campaign to the server shows in its window while the
// district's results are prepared.
struct CampaignServerExportCalls {
    // The progress text, before each trimester; other events may run.
    std::function<void(const QString&)> progressText;
    // Each step of a trimester's computation.
    results::TrimesterComputation::ProgressFn progress;
};

// Writes the campaign's export set for the server into a folder made for this
// export alone, with the district identifier in its descriptor.
using CampaignSetBuilder = std::function<Status(const QString& folder, const QString& district)>;

// How the preparation of a campaign's export to the server ended.
struct CampaignServerExportOutcome {
    // The three trimester records are in KRP; otherwise why not, for the user.
    Status prepared;
    // Builds the export set that the server export sends: the campaign's
    // tables, krp.dbf and expcamp.txt. Empty when the preparation failed, so
    // that no set is sent without its three records.
    CampaignSetBuilder buildSet;
};

// "Exporter la campagne sélectionnée Vers Internet", before the server export
// dialog: computes trimesters 1 to 3 of the campaign `campaignNumber` and
// writes each record into KRP of the import folder, with ANNEE the school
// year of `today`, under the busy pointer of `user`. It stops at the first
// trimester that cannot be computed or written, leaving that trimester's row
// as it was. Either way the campaign is marked as changed, so that the results
// tab computes again on its next entry.
CampaignServerExportOutcome exporte_campagne_internet(import::WorkSession& session, program::UserPort& user,
                                                      const QString& campaignNumber, const QDate& today,
                                                      const CampaignServerExportCalls& calls);

}  // namespace kestrane::exchange
