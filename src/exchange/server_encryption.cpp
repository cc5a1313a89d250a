/*
 * Stores, per server and port, what is known of its encryption, and words the sentences shown to
 * the user about it. The object holds only its group key: each call opens the settings anew, which
 * is why the remember methods can be const, and the temporary QSettings writes a change out when
 * it is destroyed.
 */
#include "exchange/server_encryption.h"

#include <QSettings>

namespace kestrane::exchange {

namespace {

const QString kOfferedTls = QStringLiteral("/offered_tls");
const QString kClearAllowed = QStringLiteral("/clear_allowed");

// The user's settings, never the work folder's nor the installation's.
QSettings userSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kestrane"),
                     QStringLiteral("Kestrane"));
}

}  // namespace

// Trimming and lower-casing make "Depot " and "depot" one server: on port 21 both give
// "ftp_servers/depot/21", while another port has its own entries.
ServerEncryptionMemory::ServerEncryptionMemory(const QString& host, int port)
    : group_(QStringLiteral("ftp_servers/%1/%2").arg(host.trimmed().toLower()).arg(port)) {}

// A server without an entry reads as false, the value toBool gives for an invalid QVariant.
bool ServerEncryptionMemory::offeredTls() const { return userSettings().value(group_ + kOfferedTls).toBool(); }

void ServerEncryptionMemory::rememberTls() const { userSettings().setValue(group_ + kOfferedTls, true); }

std::optional<bool> ServerEncryptionMemory::clearAllowed() const {
    const QVariant answer = userSettings().value(group_ + kClearAllowed);
    // A stored false is a valid answer and is returned as a refusal; nullopt is kept for a missing
    // entry.
    if (!answer.isValid()) {
        return std::nullopt;
    }
    return answer.toBool();
}

void ServerEncryptionMemory::rememberClearAllowed(bool allowed) const {
    userSettings().setValue(group_ + kClearAllowed, allowed);
}

QString clearConnectionQuestion(const QString& server) {
    return QStringLiteral(
               "La connexion au serveur %1 n'est pas chiffrée : le mot de passe et les fichiers y passeront en "
               "clair. Continuer ?")
        .arg(server);
}

QString clearConnectionDeclined(const QString& server) {
    return QStringLiteral(
               "La connexion au serveur %1 n'est pas chiffrée : le mot de passe ne lui a pas été envoyé, comme "
               "vous l'avez choisi.")
        .arg(server);
}

QString encryptionWithdrawn(const QString& server) {
    return QStringLiteral(
               "Le serveur %1 proposait jusqu'ici une connexion chiffrée et ne la propose plus : il peut s'agir "
               "d'une attaque. Le mot de passe ne lui a pas été envoyé.")
        .arg(server);
}

}  // namespace kestrane::exchange
