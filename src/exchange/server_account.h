#pragma once

#include "exchange/password_store.h"
#include "platform/installation_settings.h"
#include "platform/status.h"

#include <QString>

namespace kestrane::exchange {

// The server address, login and password the exchange procedures connect with.
struct ServerAccount {
    QString site;
    QString login;
    QString motDePasse;
};

// Records 2, 3 and 4 of the settings file of `workFolder`, without their
// blanks; the installation's defaults when the file is missing (nothing is
// written). Fails with the reasons, one a line, when a record cannot be read.
Result<ServerAccount> readServerAccount(const QString& workFolder, PasswordStore& passwords,
                                        const platform::InstallationSettings& installation);

}  // namespace kestrane::exchange
