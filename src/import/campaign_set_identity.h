#pragma once

#include "platform/status.h"

#include <QList>
#include <QString>

#include <functional>

namespace kestrane::store {
class Database;
}  // namespace kestrane::store

namespace kestrane::import {

// The name under which a complete campaign set is merged: the exported
// campaign's label, then its district in brackets ("Nord (Évry)"), by which
// a set imported again into the same campaign is recognised. A set without a
// district is named by its label alone. The district keeps its first
// kMaxDistrictLengthInLabel characters and the label is cut so that the
// operation label holds at most kMaxOperationLabelLength characters.
QString campaignSetName(const QString& label, const QString& district);

// The operations of `campaign` whose labels `matches`, in their order.
Result<QList<qint64>> operationsLabelled(store::Database& database, qint64 campaign,
                                         const std::function<bool(const QString&)>& matches);

// The operations of `campaign` whose labels are that of the merge of the set
// `setName` (see mergeOperationLabel), compared without regard to case, in
// their order.
Result<QList<qint64>> operationsMerging(store::Database& database, qint64 campaign, const QString& setName);

// "opération N° 5", or "opérations N° 5, 7" for several.
QString operationNumbersText(const QList<qint64>& operations);

}  // namespace kestrane::import
