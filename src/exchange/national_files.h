#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::exchange {

// Copies NATIONAL.DBF and NATIONAL.DBT of the import folder `importFolder`
// (names in any case) to the exchange folder `exchangeFolder`, where the
// server export in national mode sends them. Both are first copied into a
// folder of their own inside the exchange folder and take the place of the
// previous pair only once both copies are whole; on failure the previous
// pair is left as it was and the message says why.
Status copie_fichiers_nationaux(const QString& importFolder, const QString& exchangeFolder);

}  // namespace kestrane::exchange
