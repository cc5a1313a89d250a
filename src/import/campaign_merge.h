#pragma once

#include "platform/status.h"
#include "store/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kestrane::program {
struct ModuleVariables;
}  // namespace kestrane::program

namespace kestrane::store {
class DataSources;
}  // namespace kestrane::store

namespace kestrane::import {

// The numbers a merge gave the rows it appended.
struct CampaignMerge {
    qint64 operation = 0;     // the new OPERATION row's NO_OPER
    qint64 schoolOffset = 0;  // added to every merged school number
    qint64 pupils = 0;        // rows of the import table ELEVE, the operation's NB_ELEVE
};

// The label of the operation that records the merge of the set `setName`.
QString mergeOperationLabel(const QString& setName);

// Merges the rows of the import tables ECOLE, CLASSE, ELEVE, ITEM and VALITEM
// of `database` into the campaign `campaign`, as one new operation dated
// `today` and labelled "Campagne : " and the set's name trimmed of blanks.
// The operation number is the largest NO_OPER plus 1; every merged school
// number is shifted by the campaign's largest NO_ECOLE plus 1 (1 when the
// campaign has no school). Only the rows this merge appends are renumbered,
// whatever NO_CAMP and NO_OPER the set carries. The import tables are left
// with NO_CAMP 0 in every row. The operations `replaced` are deleted first
// (their rows in the campaign tables and their OPERATION rows), so that the
// set takes their place. All in one transaction: on failure the campaign
// tables and OPERATION are as they were, the replaced operations included.
Result<CampaignMerge> mergeCampaignSet(store::Database& database, qint64 campaign, const QString& setName,
                                       const QDate& today, const QList<qint64>& replaced = {});

// fusionne_campagne: merges the import tables into the campaign
// `campaignNumber` (see mergeCampaignSet), refreshes the campaign tables'
// data sources and sets campagne_modifiee; showing the campaign again is left
// to the caller. Failure, with nothing merged and nothing replaced, when no
// campaign is given or the merge fails.
Status fusionne_campagne(store::DataSources& sources, program::ModuleVariables& variables,
                         const QString& campaignNumber, const QString& setName, const QDate& today,
                         const QList<qint64>& replaced = {});

}  // namespace kestrane::import
