/*
 * Reads the installation's INI file into a plain structure and checks access codes against the
 * hash it holds. load() goes on whatever it finds: an absent or blank key takes its default
 * silently, while a port or TLS mode it cannot accept takes the default and adds a warning when
 * the caller gave a list.
 */
#include "platform/installation_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kestrane::platform {

namespace {

QString homeFolder(const QString& name) { return QDir::homePath() + u'/' + name; }

int readPort(const QSettings& ini, QStringList* warnings) {
    const QString text = ini.value(QStringLiteral("ftp_port")).toString().trimmed();
    if (text.isEmpty()) {
        return 21;
    }
    bool ok = false;
    const int port = text.toInt(&ok);
    // Accepts 1 to 65535: "2121" is kept, while "0", "70000" and "21x" give 21 and a warning.
    if (ok && port > 0 && port < 65536) {
        return port;
    }
    if (warnings) {
        warnings->append(QStringLiteral("ftp_port « %1 » invalide : 21 est utilisé").arg(text));
    }
    return 21;
}

FtpTls readTls(const QSettings& ini, QStringList* warnings) {
    // Lower-cased first, so "Require" and "require" mean the same.
    const QString text = ini.value(QStringLiteral("ftp_tls")).toString().trimmed().toLower();
    if (text.isEmpty() || text == u"try") {
        return FtpTls::Try;
    }
    if (text == u"require") {
        return FtpTls::Require;
    }
    if (text == u"none") {
        return FtpTls::None;
    }
    if (warnings) {
        warnings->append(QStringLiteral("ftp_tls « %1 » invalide : try est utilisé").arg(text));
    }
    return FtpTls::Try;
}

}  // namespace

QString InstallationSettings::configPath() {
    const QString fromEnvironment = qEnvironmentVariable("KESTRANE_CONFIG");
    // A variable set to nothing counts as unset.
    return fromEnvironment.isEmpty() ? QStringLiteral("/etc/kestrane/kestrane.conf") : fromEnvironment;
}

InstallationSettings InstallationSettings::load(const QString& path, QStringList* warnings) {
    InstallationSettings settings;
    // Only a file that exists but cannot be read is reported; an absent one is normal and gives
    // the defaults.
    if (QFileInfo::exists(path) && !QFileInfo(path).isReadable() && warnings) {
        warnings->append(QStringLiteral("%1 ne peut pas être lu").arg(path));
    }
    const QSettings ini(path, QSettings::IniFormat);
    const auto text = [&ini](const char* key, const QString& fallback = {}) {
        const QString value = ini.value(QLatin1String(key)).toString().trimmed();
        return value.isEmpty() ? fallback : value;
    };
    settings.exchange_folder = text("exchange_folder", homeFolder(QStringLiteral("_expvey")));
    settings.diskette_folder = text("diskette_folder", homeFolder(QStringLiteral("disquette")));
    // hashAccessCode() writes its hex digits in lower case and the comparison is exact, so a hash
    // stored in capitals must be lowered.
    settings.access_code_hash = text("access_code_hash").toLower();
    settings.access_code_salt = text("access_code_salt");
    settings.ftp_server = text("ftp_server");
    settings.ftp_login = text("ftp_login");
    // Read without trimming, unlike the other texts, since blanks may belong to the password.
    settings.ftp_password = ini.value(QStringLiteral("ftp_password")).toString();
    settings.ftp_port = readPort(ini, warnings);
    settings.ftp_tls = readTls(ini, warnings);
    settings.ftp_ca_file = text("ftp_ca_file");
    return settings;
}

QString InstallationSettings::hashAccessCode(const QString& salt, const QString& code) {
    // Salt and code are joined with nothing between them: "ab" and "12" hash as "ab12".
    const QByteArray digest = QCryptographicHash::hash((salt + code).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

bool InstallationSettings::accessCodeMatches(const QString& code) const {
    // Without a configured hash no code matches, not even an empty one.
    return !access_code_hash.isEmpty() && hashAccessCode(access_code_salt, code) == access_code_hash;
}

}  // namespace kestrane::platform
