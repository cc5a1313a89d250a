#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::platform {

enum class FtpTls { Try, Require, None };

// The settings of one installation, kept by its administrator in an INI file:
// $KESTRANE_CONFIG when set, else /etc/kestrane/kestrane.conf. A missing file
// or key gives the default; a bad value gives the default and a warning.
struct InstallationSettings {
    QString exchange_folder;   // default $HOME/_expvey
    QString diskette_folder;   // default $HOME/disquette, shown as the drive "A:"
    QString access_code_hash;  // hex SHA-256 of access_code_salt followed by the code
    QString access_code_salt;
    QString ftp_server;
    QString ftp_login;
    QString ftp_password;
    int ftp_port = 21;
    FtpTls ftp_tls = FtpTls::Try;
    QString ftp_ca_file;  // certificates trusted besides the system's, for a server of the district's own

    // Path of the settings file this installation reads.
    static QString configPath();

    // Reads `path`; `warnings` receives one line per value that was refused.
    static InstallationSettings load(const QString& path, QStringList* warnings = nullptr);

    // The national-team access code's hash as stored in the settings file.
    static QString hashAccessCode(const QString& salt, const QString& code);

    // True when a hash is configured and `code`, compared exactly, hashes to it.
    bool accessCodeMatches(const QString& code) const;
};

}  // namespace kestrane::platform
