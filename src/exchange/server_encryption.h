#pragma once

#include <QString>

#include <optional>

namespace kestrane::exchange {

// What the user's own settings remember of one exchange server's encryption,
// whatever the work folder: that the server once offered TLS, and whether the
// user let the password and files go to it in the clear. The entries are
// kept under "ftp_servers/<host>/<port>" of the user's Kestrane settings
// ($XDG_CONFIG_HOME/Kestrane/Kestrane.ini, by default
// ~/.config/Kestrane/Kestrane.ini).
class ServerEncryptionMemory {
public:
    ServerEncryptionMemory(const QString& host, int port);

    // Whether a connection to the server was ever made over TLS.
    bool offeredTls() const;
    void rememberTls() const;

    // The user's answer to the question about sending in the clear; nullopt
    // while the question was never answered.
    std::optional<bool> clearAllowed() const;
    void rememberClearAllowed(bool allowed) const;

private:
    QString group_;
};

// The question asked, titled "ATTENTION", before the password and the files
// go in the clear to `server`, which refuses encryption.
QString clearConnectionQuestion(const QString& server);

// Why nothing was sent to `server`, which refuses encryption: the user did
// not let the password go in the clear.
QString clearConnectionDeclined(const QString& server);

// Why nothing was sent to `server`, which offered TLS before and refuses it
// now, as a man in the middle would.
QString encryptionWithdrawn(const QString& server);

}  // namespace kestrane::exchange
