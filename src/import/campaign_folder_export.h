#pragma once

#include "import/folder_choice.h"

#include <QDate>
#include <QString>

namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::import {

struct WorkSession;

// How an export of a campaign to a folder ended.
enum class CampaignFolderExportOutcome { Exported, Abandoned, Failed };

// exporte_campagne_disquette: exports the campaign `campaignNumber`, named
// `label`, into the folder the chooser answered (`choice`). When the drive
// is the diskette, the user is asked to insert a blank one; then the name of
// the district is asked until one other than blanks is typed, and kept as
// typed. The set is written (exportCampaignSet) under the busy pointer.
// Abandoning the chooser, the diskette or the name writes nothing. Every
// ending is told through `user` and written to the import report, a failure
// with the reason.
CampaignFolderExportOutcome exporte_campagne_disquette(WorkSession& session, program::UserPort& user,
                                                       const FolderChoice& choice, const QString& campaignNumber,
                                                       const QString& label, const QDate& today);

}  // namespace kestrane::import
