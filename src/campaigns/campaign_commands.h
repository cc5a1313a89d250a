#pragma once

#include "program/user_port.h"

#include <QString>

namespace kestrane::store {
class Database;
class DataSources;
}  // namespace kestrane::store

namespace kestrane::campaigns {

// Deletes campaign `number` with every row of its schools (one transaction:
// on failure nothing is deleted), then reads the campaign tables, CAMPAGNE
// and OPERATION again and re-runs VIEW_CAMP and VIEW_RAPPORT, each tried
// whatever the others gave. Runs under the busy pointer; every failure is
// told through `user` under "ATTENTION". Returns the label of the campaign
// CAMPAGNE is now on, which the window selects; empty when none remains.
QString supprime_campagne(store::Database& database, store::DataSources& sources, program::UserPort& user,
                          const QString& number);

// Deletes import operation `number` with its rows (one transaction), then
// reads the campaign tables and OPERATION again and re-runs VIEW_OPER. Runs
// under the busy pointer; every failure is told through `user` under
// "ATTENTION".
void supprime_operation(store::Database& database, store::DataSources& sources, program::UserPort& user,
                        const QString& number);

// How a renaming of a campaign ended.
enum class RenameEnd {
    Renamed,  // the row holds the new label: the window selects the campaign again under it
    Refused,  // the label is not allowed: the window tells `refusal` and puts the old text back
    Failed,   // the store failed; the user was told
};

struct RenameOutcome {
    RenameEnd end = RenameEnd::Renamed;
    QString refusal;
};

// Gives campaign `number` the label `newText`, exactly as typed, blanks
// included: refused when it is empty without its blanks, holds a character
// that cannot be in a label or is already another campaign's (compared
// without regard to case). The row is found in CAMPAGNE, which is read again
// afterwards. A store failure is told through `user` under "ATTENTION".
RenameOutcome renameCampaign(store::Database& database, store::DataSources& sources, program::UserPort& user,
                             qint64 number, const QString& newText);

}  // namespace kestrane::campaigns
