#pragma once

#include "platform/status.h"
#include "store/data_source.h"
#include "store/database.h"

#include <QDate>
#include <QString>

namespace kestrane::campaigns {

// True when a campaign bears `label`, compared without regard to case (é = É),
// other than the campaign numbered `exceptNumber` (0: none excepted).
Result<bool> labelTaken(store::Database& database, const QString& label, qint64 exceptNumber = 0);

// The number of a new campaign: 1 when CAMPAGNE is empty, else the largest
// NO_CAMP plus 1, read through the scratch query RQU_LIBRE of `RQU_LIBRE`.
Result<qint64> nextCampaignNumber(store::DataSource& CAMPAGNE, store::DataSource& RQU_LIBRE);

// Adds the campaign row through the data source CAMPAGNE and leaves it on
// that row (the last one).
Status addCampaign(store::DataSource& CAMPAGNE, qint64 number, const QDate& day, const QString& label);

// Deletes a campaign with the VIDE_ queries (NUM_CAMP = `number`), or an
// operation with the SUPOPER_ queries (NUM_OPER = `number`), in their order,
// as one transaction: on failure nothing is deleted.
Status deleteCampaignRows(store::Database& database, const QString& number);
Status deleteOperationRows(store::Database& database, const QString& number);

}  // namespace kestrane::campaigns
