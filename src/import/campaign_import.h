#pragma once

#include "import/folder_choice.h"
#include "platform/status.h"

#include <QDate>
#include <QString>

#include <functional>

namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::import {

struct WorkSession;

// How an import of a complete campaign ended. Merged: the campaign received a
// new operation, and the window shows the campaign and its operations again.
enum class CampaignImportOutcome { Merged, Abandoned, Failed };

// The import of a complete campaign from the folder that the chooser answered
// (`choice`; abandoned when it was), into the campaign `campaignNumber`: reads and shows the
// descriptor expcamp.txt for confirmation, replaces the import folder's dBase
// files by the folder's (never NATIONAL), reopens the import tables and
// merges them (fusionne_campagne) under campaignSetName. When the campaign
// already holds imports of the same set, the user is asked whether the merge
// replaces them (in its own transaction) or nothing is imported. Every step
// is written to the import report
// and the messages, the question and the busy pointer go through `user`.
// `copie_fichiers_dbf` restores missing import files from their templates
// before the tables are reopened after an abandon. Every way out leaves the
// import tables open, unless a missing import file could not be restored:
// that is told and the tables stay closed. A failure merges nothing.
CampaignImportOutcome importCampaignFolder(WorkSession& session, program::UserPort& user, const FolderChoice& choice,
                                           const QString& campaignNumber, const QDate& today,
                                           const std::function<Status()>& copie_fichiers_dbf);

}  // namespace kestrane::import
