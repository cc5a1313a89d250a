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

// The setting kept in record `record` of the settings file (LumarIni) as the
// messages name it: "l'identifiant de la circonscription", "l'adresse du
// site", "le code d'accès", "le mot de passe".
QString settingName(int record);

// Why `account` may not go to a server: the first of its address, login and
// password that holds a control character, which would reach the server as
// a command of its own, named in a French sentence. Empty when all may go.
QString accountRefusal(const ServerAccount& account);

// The same sentence for a setting typed in a dialog, which is not saved.
QString settingRefusedAtSave(int record);

}  // namespace kestrane::exchange
