#pragma once

#include "exchange/ftp_command.h"
#include "exchange/ftp_connection.h"
#include "exchange/ftp_errors.h"
#include "exchange/ftp_flags.h"

#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace kestrane::exchange {

class FtpWorker;

// The FTP session of one window's procedure: it sends one command at a time
// to the exchange server and waits for its end while the window's events go
// on, so that the window can be abandoned or closed meanwhile. The transfers
// themselves run on a worker thread; their ends are delivered on the window's
// thread as the states 12 (response completed) and 11 (error).
//
// Only one session of the program holds a connection: opening one cancels
// the connection of any other.
//
// With the TLS mode "try", a server that refuses encryption receives nothing
// until the user's settings, or the user, let the password and the files go
// to it in the clear; a server that offered TLS before is refused as a
// possible attack, without a question.
class FtpSession : public QObject {
    Q_OBJECT
public:
    // Asked on the window's thread, with the server's address, before the
    // password goes in the clear: true lets it go.
    using ClearConnectionQuestion = std::function<bool(const QString& server)>;

    // `access` gives the port, the TLS mode, the certificates and the limits;
    // its host, login and password are those of ouvre_connexion_ftp.
    FtpSession(FtpWindow window, FtpFlags& flags, FtpServerAccess access, QObject* parent = nullptr);
    ~FtpSession() override;

    // The question of the window. Without one, a server that refuses
    // encryption and was never answered for is refused.
    void setClearConnectionQuestion(ClearConnectionQuestion question) { clearQuestion_ = std::move(question); }

    // Ends what the connection was doing and sets the server and account of
    // the next commands, starting at the root where the login lands. Nothing
    // is sent: the connection opens with the first command. An account
    // holding a control character, which would reach the server as commands
    // of its own, opens no connection: each command then ends in error with
    // a message naming the setting.
    void ouvre_connexion_ftp(const QString& site, const QString& login, const QString& motDePasse);

    // Sends a listing command (DIR, CD, CDUP) and waits for its text, which
    // then stands in texte_liste() and, when `decoupe` is set, is split into
    // folder names (kept by the server import dialog only). False when the
    // connection ended in error, abandon or closing: send nothing more.
    bool commande_liste(const QString& command, bool decoupe);

    // How entre_dossier ended.
    enum class Entree {
        Entre,   // the folder is now the current one
        Refuse,  // the server would not enter it: no error, the connection goes on where it was
        Arrete,  // the connection ended, as when commande_liste gives false
    };

    // Sends "CD name" and waits, as commande_liste does, except that a server
    // refusing to enter the folder ends no connection and raises no error.
    Entree entre_dossier(const QString& name);

    // Sends a transfer command (MKDIR, PUT, GET, DELETE, RENAME) and waits for its
    // end; false as for commande_liste. A GET writes only into rep_reception.
    bool commande_transfert(const QString& command);

    // Whether the listing text holds `name` followed by "/" as a whole entry;
    // the server export dialog compares without regard to case.
    bool repertoire_present(const QString& name) const;

    // Ends the connection with QUIT, without waiting.
    void ferme_connexion_ftp();

    // The abandon button: the main window's always ends the connection; the
    // server export dialog's only while a connection is open. A pending wait
    // ends with false.
    void abandon();

    // The closing of a dialog: a pending wait ends with false and an open
    // connection ends with QUIT. True when a connection was open.
    bool fermeture();

    const QString& texte_liste() const { return texteListe_; }
    const QStringList& noms_repertoires() const { return nomsRepertoires_; }
    // The number and the text of the last error.
    int responseCode() const { return responseCode_; }
    const QString& responseInfo() const { return responseInfo_; }
    // The server folder the next command works in, from the root ("" at the root).
    QString dossierCourant() const { return folder_.join(u'/'); }

signals:
    // 11 when a command ended in error, 12 when its response is complete.
    void stateChanged(int state);
    void texteListeChanged(const QString& text);
    void nomsRepertoiresChanged(const QStringList& names);
    // The connection ended in error: the window shows `message` titled
    // "ATTENTION", then does what it does after an error.
    void erreur(const QString& message);

private:
    struct Reply;
    void send(const FtpCommand& command);
    void refuse();
    bool wait(const bool& flag);
    void received(quint64 sequence, const FtpOutcome& outcome, const FtpCommand& command);
    void errorState(int code, const QString& info);
    void errorState(int code, const QString& info, const QString& message);
    // The first command of a connection met a server that refuses encryption.
    void encryptionRefused(const FtpCommand& command);
    // Remembers, once a connection, that the server gave TLS.
    void encryptedConnectionMade();
    void responseCompleted(const FtpOutcome& outcome, const FtpCommand& command);
    void readListing(const QString& text);
    void cancel();
    void quit();
    bool localPathAllowed(const QString& localPath) const;

    FtpWindow window_;
    FtpFlags& flags_;
    FtpServerAccess access_;
    const platform::FtpTls installationTls_;
    ClearConnectionQuestion clearQuestion_;
    bool tlsRemembered_ = false;  // this connection's TLS is in the user's settings
    QString accountRefusal_;      // why the account of ouvre_connexion_ftp may not be sent
    QThread thread_;
    FtpWorker* worker_ = nullptr;
    std::shared_ptr<std::atomic<quint64>> cancelledUpTo_;
    quint64 sequence_ = 0;
    QStringList folder_;
    QString texteListe_;
    QStringList nomsRepertoires_;
    int responseCode_ = 0;
    QString responseInfo_;
    bool refusAdmis_ = false;  // while entre_dossier waits
    bool refuse_ = false;      // entre_dossier's folder was refused
};

}  // namespace kestrane::exchange
