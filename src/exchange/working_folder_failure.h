#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::exchange {

// The failure of a working folder that an exchange could not make inside a
// folder of the user's: `what` says which folder and what could not be done,
// then what the user can do before `retry` again, then the system's own words
// on their own line.
inline Status workingFolderFailure(const QString& what, const QString& retry, const QString& detail) {
    return Status::failure(what +
                           QStringLiteral("\nVérifiez que ce dossier existe, que vous avez le droit d'y écrire et "
                                          "que le disque n'est pas plein, puis recommencez ") +
                           retry + QStringLiteral(".\nDétail technique : ") + detail);
}

}  // namespace kestrane::exchange
