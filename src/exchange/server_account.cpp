#include "exchange/server_account.h"

#include "exchange/lumar_ini.h"
#include "exchange/settings_file.h"

#include <QStringList>

namespace kestrane::exchange {

Result<ServerAccount> readServerAccount(const QString& workFolder, PasswordStore& passwords,
                                        const platform::InstallationSettings& installation) {
    if (!SettingsFile::exists(workFolder)) {
        return ServerAccount{installation.ftp_server, installation.ftp_login, installation.ftp_password};
    }
    const SettingsFile settings(workFolder, passwords, installation.ftp_password);
    QStringList failures;
    const auto read = [&](int record) {
        const Result<QString> text = settings.lit_enreg_ini(record);
        if (!text) {
            if (!failures.contains(text.message())) {
                failures << text.message();
            }
            return QString();
        }
        return text->trimmed();
    };
    ServerAccount account{read(LumarIni::kSite), read(LumarIni::kCodeAcces), read(LumarIni::kMotDePasse)};
    if (!failures.isEmpty()) {
        return Status::failure(failures.join(u'\n'));
    }
    return account;
}

}  // namespace kestrane::exchange
