/*
 * Names a campaign set and finds the operations that came from merging it. Recognition rests on
 * text alone: the name is cut and trimmed by one rule, so the label stored by a merge equals the
 * label sought later. Changing that rule could leave earlier labels unmatched.
 */
#include "import/campaign_set_identity.h"

#include "import/campaign_merge.h"
#include "import/district_incorporation.h"
#include "platform/common_helpers.h"
#include "store/database.h"

#include <QStringList>

#include <algorithm>

namespace kestrane::import {

QString campaignSetName(const QString& label, const QString& district) {
    const QString place = platform::sup_blancs(platform::sup_blancs(district).left(kMaxDistrictLengthInLabel));
    const QString suffix = place.isEmpty() ? QString() : QStringLiteral(" (") + place + u')';
    // mergeOperationLabel of an empty name is the bare prefix "Campagne : ", 11 characters. With
    // district "Évry" the suffix " (Évry)" takes 7, leaving kMaxOperationLabelLength - 18 for the
    // label.
    const qsizetype room = kMaxOperationLabelLength - mergeOperationLabel(QString()).size() - suffix.size();
    // A negative count would make QString::left return the whole label, hence the floor of 0.
    return platform::sup_blancs(platform::sup_blancs(label).left(std::max<qsizetype>(room, 0))) + suffix;
}

Result<QList<qint64>> operationsLabelled(store::Database& database, qint64 campaign,
                                         const std::function<bool(const QString&)>& matches) {
    Result<store::Statement> query = database.connection().prepare(
        QStringLiteral("SELECT NO_OPER, LIBELLE FROM OPERATION WHERE NO_CAMP = ?1 ORDER BY NO_OPER"));
    if (!query) {
        return query.status();
    }
    if (Status bound = query->bind(1, campaign); !bound) {
        return bound;
    }
    QList<qint64> operations;
    Status status;
    while (query->step(&status)) {
        if (matches(query->value(1).toString())) {
            operations.append(query->value(0).toLongLong());
        }
    }
    // The loop also ends on an error, so without this check a partial list would pass for a
    // complete one.
    if (!status) {
        return status;
    }
    return operations;
}

Result<QList<qint64>> operationsMerging(store::Database& database, qint64 campaign, const QString& setName) {
    const QString label = mergeOperationLabel(setName);
    return operationsLabelled(database, campaign, [&label](const QString& operationLabel) {
        return operationLabel.compare(label, Qt::CaseInsensitive) == 0;
    });
}

QString operationNumbersText(const QList<qint64>& operations) {
    QStringList numbers;
    for (const qint64 operation : operations) {
        numbers << QString::number(operation);
    }
    // An empty list would give the singular words with no number, so callers test for it first.
    return (operations.size() > 1 ? QStringLiteral("opérations N° ") : QStringLiteral("opération N° ")) +
           numbers.join(QStringLiteral(", "));
}

}  // namespace kestrane::import
