#pragma once

#include "platform/status.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrane::program {
class UserPort;
}  // namespace kestrane::program

namespace kestrane::import {

struct WorkSession;

// One district's downloaded set: the district and the folder of its set for
// the chosen year folder in the exchange tree (which may not exist).
struct DistrictSetFolder {
    QString district;
    QString folder;
};

// What the incorporation asks of its window, and the campaign and day it
// works with.
struct IncorporationCalls {
    // Shows the year and trimester dialog, modal, and returns the year folder
    // answered; none when it was closed without an answer.
    std::function<std::optional<QString>()> chooseYearAndTrimester;
    // The districts of the exchange tree, in order, with their set folders
    // for `yearFolder`.
    std::function<QList<DistrictSetFolder>(const QString& yearFolder)> districtSets;
    // ProgressBar4's maximum and value.
    std::function<void(int maximum)> progressMaximum;
    std::function<void(int value)> progress;
    QString campaignNumber;  // the campaign that receives the sets
    QDate today;
};

// How an incorporation ended.
struct IncorporationOutcome {
    int merged = 0;         // districts merged into the campaign, replacements included; when any
                            // was, the window shows the campaign and its operations again
    QStringList notMerged;  // districts whose set folder was empty, whose set was incomplete or could not be merged
    Status reopened;        // the import tables' final opening
};

// The most characters an operation label holds, as a text column of the
// campaign database does.
inline constexpr qsizetype kMaxOperationLabelLength = 255;

// The most characters of a district name that an operation label holds: a
// server folder name is never longer, a district named by a set's descriptor
// may be.
inline constexpr qsizetype kMaxDistrictLengthInLabel = 64;

// The name under which a downloaded district set is merged: the set's own
// name, then the district (its first kMaxDistrictLengthInLabel characters)
// and the year folder, by which a set incorporated again into the same
// campaign is recognised ("12 (NORD, 20052006_2)"). The set's own name is cut
// so that the operation label holds at most kMaxOperationLabelLength
// characters.
QString districtSetName(const QString& setName, const QString& district, const QString& yearFolder);

// How a downloaded district set was taken into the selected campaign.
enum class DistrictSetEnd {
    Merged,   // merged, in place of an earlier incorporation when the user chose so
    Skipped,  // already incorporated, and the user chose to keep the earlier incorporation
};

// Merges the district set whose files the import folder holds into the
// campaign `campaignNumber`, the import tables being closed: reads its descriptor
// expcamp.txt, opens the import tables and merges them (fusionne_campagne)
// under districtSetName with `district`, or with the descriptor's district
// when `district` is empty. When the campaign already holds operations of
// that district and year folder (told by their labels), the user is asked
// whether to replace them: Yes deletes them and merges the set in the same
// transaction, No merges nothing; either way a line of the import report
// says so. Failure, with nothing merged and nothing replaced, when the
// descriptor cannot be read, a table was defective (open_dbf replaced the
// files by their templates), the set fails checkDistrictSet (the failure
// names the set and why) or the merge fails. The tables are left open.
Result<DistrictSetEnd> mergeDownloadedSet(WorkSession& session, program::UserPort& user, const QString& campaignNumber,
                                          const QString& district, const QString& yearFolder, const QDate& today);

// incorpore_circonscriptions: merges into the campaign of `calls`, one district
// after the other, every downloaded set of the year folder annee_trimestre
// (asked for with the year and trimester dialog while it is empty) found in
// the exchange tree. Each set is copied into the import folder (its seven
// files only) and merged as one operation, or in place of the campaign's
// earlier incorporation of it as mergeDownloadedSet asks. Every district gets
// a line in the import report: merged, or not and why, and the next district
// goes on. One without a set folder for that year, or left out by the user's
// answer, is passed over; one whose set folder holds no file (a download that
// kept nothing), whose set lacks one of the seven files, or whose merge
// fails, is not merged. A report line says when no district was merged. What
// a download stopped part-way left in the import folder and the set folders
// goes first. Expects the import tables closed and leaves them open. The
// messages, the questions, the busy pointer and the import report go through
// `user`.
IncorporationOutcome incorpore_circonscriptions(WorkSession& session, program::UserPort& user,
                                                const IncorporationCalls& calls);

}  // namespace kestrane::import
