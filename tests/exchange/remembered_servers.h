#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace kestrane::exchange {

// The user's own settings, where the exchange servers' encryption is
// remembered (never the work folder nor the installation's file).
inline QVariant rememberedForServer(int port, const QString& key) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Kestrane", "Kestrane")
        .value(QStringLiteral("ftp_servers/127.0.0.1/%1/%2").arg(port).arg(key));
}

// Forgets every server, so that a test starts as a new user would.
inline void forgetRememberedServers() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Kestrane", "Kestrane").remove("ftp_servers");
}

}  // namespace kestrane::exchange
