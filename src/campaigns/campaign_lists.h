#pragma once

#include "platform/status.h"

#include <QList>
#include <QString>

namespace kestrane::store {
class Recordset;
}  // namespace kestrane::store

namespace kestrane::campaigns {

// The value of `field` on the current row of `rows` as the lists show it;
// empty when it cannot be read.
QString fieldText(const store::Recordset& rows, const QString& field);

// The label of the campaign CAMPAGNE is on; empty when it is on none or is
// not open.
QString currentCampaignLabel(const store::Recordset* CAMPAGNE);

// The label of campaign `number` (a NO_CAMP as the campaign fields show it),
// CAMPAGNE left on its row; empty, CAMPAGNE on any row, when it holds no such
// campaign or is not open.
QString campaignLabel(store::Recordset* CAMPAGNE, const QString& number);

// One line of the campaign list.
struct CampaignItem {
    QString number;
    QString label;
    QString date;
};

// One line of the operation list.
struct OperationItem {
    QString number;
    QString date;
    QString pupils;
    QString label;
};

// The campaign list as CAMPAGNE holds it.
struct CampaignRows {
    QList<CampaignItem> items;  // in CAMPAGNE's order
    QString currentNumber;      // NO_CAMP of the row CAMPAGNE was on; empty when on none
    // Why CAMPAGNE could not be brought back to that row; success when it was.
    Status returned;
};

// Reads every campaign of `CAMPAGNE`, then brings it back to the row it was
// on; none while it is not open or is on no row. Fails, having read nothing,
// when the number of that row cannot be read.
Result<CampaignRows> readCampaignRows(store::Recordset* CAMPAGNE);

// The operation list of the selected campaign as VIEW_OPER holds it.
struct OperationRows {
    QList<OperationItem> items;  // in VIEW_OPER's order
    double pupils = 0;           // NB_ELEVE of every operation added up
    // Why VIEW_OPER could not be brought back to its first row; success when
    // it was.
    Status returned;
};

// Reads `VIEW_OPER` anew, then every operation it holds, and brings it back
// to its first row; none while it is not open, cannot be read anew or holds
// no operation.
OperationRows readOperationRows(store::Recordset* VIEW_OPER);

}  // namespace kestrane::campaigns
