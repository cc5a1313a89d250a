/*
 * Turns the rows of the CAMPAGNE and VIEW_OPER recordsets into plain text items for the list
 * widgets. The two readers walk the caller's own recordset, so its current row moves while they
 * run; they then put it back and keep the outcome of that move in `returned`, beside the items.
 * The cells are read through fieldText, so an unreadable field gives an empty cell and does not
 * stop the reading.
 */
#include "campaigns/campaign_lists.h"

#include "platform/common_helpers.h"
#include "store/recordset.h"

namespace kestrane::campaigns {

QString fieldText(const store::Recordset& rows, const QString& field) {
    const Result<QVariant> value = rows.field(field);
    return value ? platform::displayText(*value) : QString();
}

QString currentCampaignLabel(const store::Recordset* CAMPAGNE) {
    return CAMPAGNE && CAMPAGNE->hasCurrent() ? fieldText(*CAMPAGNE, QStringLiteral("LIBELLE")) : QString();
}

QString campaignLabel(store::Recordset* CAMPAGNE, const QString& number) {
    bool numbered = false;
    // Text that is not a whole number, such as "12a" or an empty text, leaves `numbered` false,
    // and CAMPAGNE is then not moved.
    const qint64 wanted = platform::sup_blancs(number).toLongLong(&numbered);
    if (!CAMPAGNE || !numbered) {
        return {};
    }
    const Result<bool> found = CAMPAGNE->findFirst(QStringLiteral("NO_CAMP = ?"), {wanted});
    return found && *found ? currentCampaignLabel(CAMPAGNE) : QString();
}

Result<CampaignRows> readCampaignRows(store::Recordset* CAMPAGNE) {
    CampaignRows rows;
    if (!CAMPAGNE || !CAMPAGNE->hasCurrent()) {
        return rows;
    }
    // Taken before the loop moves the cursor: the raw value serves to find the row again
    // afterwards, its text goes to the caller.
    const Result<QVariant> current = CAMPAGNE->field(QStringLiteral("NO_CAMP"));
    if (!current) {
        return current.status();
    }
    rows.currentNumber = platform::displayText(*current);
    for (bool more = CAMPAGNE->moveFirst().ok(); more && CAMPAGNE->hasCurrent(); more = CAMPAGNE->moveNext().ok()) {
        rows.items.append({fieldText(*CAMPAGNE, QStringLiteral("NO_CAMP")),
                           fieldText(*CAMPAGNE, QStringLiteral("LIBELLE")),
                           fieldText(*CAMPAGNE, QStringLiteral("DATE"))});
    }
    rows.returned = CAMPAGNE->findFirst(QStringLiteral("NO_CAMP = ?"), {*current}).status();
    return rows;
}

OperationRows readOperationRows(store::Recordset* VIEW_OPER) {
    OperationRows rows;
    if (!VIEW_OPER || !VIEW_OPER->requery().ok()) {
        return rows;
    }
    // Added up in single precision, as the operation list has always shown it.
    float pupils = 0;
    for (bool more = true; more && VIEW_OPER->hasCurrent(); more = VIEW_OPER->moveNext().ok()) {
        rows.items.append(
            {fieldText(*VIEW_OPER, QStringLiteral("NO_OPER")), fieldText(*VIEW_OPER, QStringLiteral("DATE")),
             fieldText(*VIEW_OPER, QStringLiteral("NB_ELEVE")), fieldText(*VIEW_OPER, QStringLiteral("LIBELLE"))});
        if (const Result<QVariant> count = VIEW_OPER->field(QStringLiteral("NB_ELEVE")); count) {
            // A null count converts to 0 and so leaves the total unchanged.
            pupils += count->toFloat();
        }
    }
    rows.pupils = double(pupils);
    // With no rows there is no first row to go back to, so `returned` keeps its initial value.
    if (!rows.items.isEmpty()) {
        rows.returned = VIEW_OPER->moveFirst().status();
    }
    return rows;
}

}  // namespace kestrane::campaigns
