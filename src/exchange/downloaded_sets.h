#pragma once

#include "exchange/server_layout.h"

#include <QStringList>

namespace kestrane::exchange {

// The districts whose downloaded sets the exchange tree ResuKRP/ may hold: its
// folders in name order, without regard to case. A name unfit for a path
// (isSafeListedName) is left out, as it is when downloading. None when the
// tree does not exist.
QStringList resuKrpDistricts(const ExchangeFolder& exchange);

// The folder of `district`'s set of `yearFolder` in the exchange tree, with a
// trailing '/', found in whatever case it exists; empty when either name is
// unfit for a path.
QString downloadedSetFolder(const ExchangeFolder& exchange, const QString& district, const QString& yearFolder);

// Removes the folder of `district`'s set of `yearFolder`, then the district's
// folder, from the exchange tree, each only when it is empty: a download
// that kept nothing of a district leaves no folder of it behind.
void removeEmptySetFolders(const ExchangeFolder& exchange, const QString& district, const QString& yearFolder);

}  // namespace kestrane::exchange
