/*
 * Gathers the FTP account from the work folder's settings file, or from the installation's
 * settings when there is no such file, and words the refusals of values that hold control
 * characters. Reading and checking are separate: an account that was read has not been checked, so
 * a caller must ask for the refusal before it connects. The messages name the setting concerned
 * and never quote its value, which may be the password.
 */
#include "exchange/server_account.h"

#include "exchange/ftp_command.h"
#include "exchange/lumar_ini.h"
#include "exchange/settings_file.h"

#include <QStringList>

#include <utility>

namespace kestrane::exchange {

namespace {

const QString kControlCharacter = QStringLiteral("contient un caractère de contrôle (retour à la ligne, tabulation…)");

// The setting names start with a lower-case article; this lets them open a sentence, "l'adresse du
// site" becoming "L'adresse du site".
QString capitalised(QString text) {
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

}  // namespace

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
            // One cause can make several records fail with the same message, which is then told
            // once.
            if (!failures.contains(text.message())) {
                failures << text.message();
            }
            return QString();
        }
        return text->trimmed();
    };
    // Braces evaluate their items from left to right, so the failures are listed in the order
    // site, login, password. All three are read even when the first fails.
    ServerAccount account{read(LumarIni::kSite), read(LumarIni::kCodeAcces), read(LumarIni::kMotDePasse)};
    if (!failures.isEmpty()) {
        return Status::failure(failures.join(u'\n'));
    }
    return account;
}

QString settingName(int record) {
    switch (record) {
    case LumarIni::kIdentifiant:
        return QStringLiteral("l'identifiant de la circonscription");
    case LumarIni::kSite:
        return QStringLiteral("l'adresse du site");
    case LumarIni::kCodeAcces:
        return QStringLiteral("le code d'accès");
    default:
        // Any number other than the three above is named as the password, not just kMotDePasse.
        return QStringLiteral("le mot de passe");
    }
}

// Returns the refusal for the first value at fault in the order listed, or an empty text when none
// holds a control character. Empty values are not tested for as such.
QString accountRefusal(const ServerAccount& account) {
    const std::pair<int, const QString*> values[] = {{LumarIni::kSite, &account.site},
                                                     {LumarIni::kCodeAcces, &account.login},
                                                     {LumarIni::kMotDePasse, &account.motDePasse}};
    for (const auto& [record, value] : values) {
        if (holdsControlCharacter(*value)) {
            return capitalised(settingName(record)) + QStringLiteral(" des paramètres Internet ") + kControlCharacter +
                   QStringLiteral(" : la connexion est refusée, rien n'a été envoyé au serveur.");
        }
    }
    return {};
}

QString settingRefusedAtSave(int record) {
    return capitalised(settingName(record)) + u' ' + kControlCharacter +
           QStringLiteral(" : les paramètres n'ont pas été enregistrés.");
}

}  // namespace kestrane::exchange
