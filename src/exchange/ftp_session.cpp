/*
 * Carries a window's FTP commands to a worker thread and makes each call look synchronous while
 * events go on. A command call raises its flag in the shared FtpFlags, send numbers the command
 * and queues it, and wait runs events until the flag falls or echec_ftp rises. The worker's
 * outcome comes back as an event to received, which ends it through responseCompleted or
 * errorState. Abandoning works by number: cancel publishes the last number given out, and outcomes
 * up to it are dropped. ouvre_connexion_ftp must come before the first command, since it sets the
 * account and lowers echec_ftp.
 */
#include "exchange/ftp_session.h"

#include "exchange/ftp_listing.h"
#include "exchange/ftp_worker.h"
#include "exchange/server_account.h"
#include "exchange/server_encryption.h"
#include "exchange/server_layout.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <optional>
#include <utility>

namespace kestrane::exchange {

namespace {

// The session that holds the program's one connection.
FtpSession* activeSession = nullptr;

constexpr qsizetype kChunkSize = 1024;

// libcurl wants its global set-up before other use, so the constructor calls this before it starts
// the worker thread; later sessions find it done.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The window's message for a connection refused before anything was sent,
// which gives the reason even where the window's message gives no cause.
QString refusalMessage(FtpWindow window, int code, const QString& reason) {
    const QString message = messageErreurFtp(window, code, reason);
    return message.contains(reason) ? message : message + u'\n' + reason;
}

}  // namespace

// Numbers start at 1 and cancelledUpTo_ at 0, so the first command is not taken for a cancelled
// one. installationTls_ is read from access_ after the move and relies on access_ being declared
// before it. The worker has no parent, because Qt does not move an object with a parent to another
// thread.
FtpSession::FtpSession(FtpWindow window, FtpFlags& flags, FtpServerAccess access, QObject* parent)
    : QObject(parent),
      window_(window),
      flags_(flags),
      access_(std::move(access)),
      installationTls_(access_.tls),
      cancelledUpTo_(std::make_shared<std::atomic<quint64>>(0)) {
    initialiseCurlOnce();
    worker_ = new FtpWorker(cancelledUpTo_);
    worker_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("ftp"));
    thread_.start();
}

FtpSession::~FtpSession() {
    cancel();
    if (activeSession == this) {
        activeSession = nullptr;
    }
    thread_.quit();
    // The calls queued by send hold a bare pointer to this session and to the worker; both must
    // outlive the thread.
    thread_.wait();
    delete worker_;
}

void FtpSession::ouvre_connexion_ftp(const QString& site, const QString& login, const QString& motDePasse) {
    if (activeSession && activeSession != this) {
        activeSession->cancel();
        activeSession->quit();
    }
    activeSession = this;
    cancel();
    access_.host = site;
    access_.login = login;
    access_.password = motDePasse;
    // encryptionRefused may have switched the previous connection to clear text; that permission
    // does not pass to the next server.
    access_.tls = installationTls_;
    tlsRemembered_ = false;
    accountRefusal_ = accountRefusal({site, login, motDePasse});
    if (accountRefusal_.isEmpty()) {
        // The worker gets its own copy of the access, so later changes to access_ on this thread
        // do not touch it.
        QMetaObject::invokeMethod(
            worker_, [worker = worker_, access = access_] { worker->open(access); }, Qt::QueuedConnection);
    }
    folder_.clear();
    flags_.connexion_ftp = true;
    flags_.echec_ftp = false;
}

bool FtpSession::commande_liste(const QString& command, bool decoupe) {
    // Raised before sending, because send and refuse can end in errorState at once, which lowers
    // these flags again.
    flags_.liste_attendue = true;
    flags_.decoupe_liste = decoupe;
    const FtpCommand parsed = FtpCommand::parse(command);
    if (parsed.isListing()) {
        send(parsed);
    } else {
        refuse();
    }
    return wait(flags_.liste_attendue);
}

FtpSession::Entree FtpSession::entre_dossier(const QString& name) {
    refusAdmis_ = true;
    refuse_ = false;
    const bool entered = commande_liste(QStringLiteral("CD ") + name, false);
    refusAdmis_ = false;
    // Looked at first: a refused folder lowers liste_attendue without raising echec_ftp, so
    // commande_liste gives true for it as well.
    if (refuse_) {
        return Entree::Refuse;
    }
    return entered ? Entree::Entre : Entree::Arrete;
}

bool FtpSession::commande_transfert(const QString& command) {
    flags_.commande_en_cours = true;
    const FtpCommand parsed = FtpCommand::parse(command);
    const bool transfer = parsed.kind == FtpCommand::Kind::Mkdir || parsed.kind == FtpCommand::Kind::Put ||
                          parsed.kind == FtpCommand::Kind::Get || parsed.kind == FtpCommand::Kind::Delete ||
                          parsed.kind == FtpCommand::Kind::Rename;
    if (transfer && (parsed.kind != FtpCommand::Kind::Get || localPathAllowed(parsed.localPath))) {
        send(parsed);
    } else {
        refuse();
    }
    return wait(flags_.commande_en_cours);
}

bool FtpSession::repertoire_present(const QString& name) const {
    return exchange::repertoire_present(texteListe_, name, window_ == FtpWindow::Form5);
}

void FtpSession::ferme_connexion_ftp() {
    cancel();
    quit();
    flags_.connexion_ftp = false;
}

void FtpSession::abandon() {
    if (window_ != FtpWindow::Form1 && !flags_.connexion_ftp) {
        return;
    }
    flags_.connexion_ftp = false;
    // The cancelled command's outcome will be dropped and so lowers no flag; this is what ends a
    // pending wait.
    flags_.echec_ftp = true;
    cancel();
    quit();
}

bool FtpSession::fermeture() {
    flags_.phase_transfert = 0;
    flags_.echec_ftp = true;
    const bool wasOpen = flags_.connexion_ftp;
    if (wasOpen) {
        cancel();
        quit();
        flags_.connexion_ftp = false;
    }
    return wasOpen;
}

void FtpSession::send(const FtpCommand& command) {
    if (!accountRefusal_.isEmpty()) {
        errorState(kFtpCommandRefused, accountRefusal_, refusalMessage(window_, kFtpCommandRefused, accountRefusal_));
        return;
    }
    // The number ties the outcome to this command. The folder is copied along with it, so the
    // worker does not read folder_ while this thread changes it.
    const quint64 sequence = ++sequence_;
    QMetaObject::invokeMethod(
        worker_,
        [worker = worker_, session = this, sequence, command, folder = folder_] {
            const FtpOutcome outcome = worker->run(sequence, command, folder);
            QMetaObject::invokeMethod(
                session, [session, sequence, outcome, command] { session->received(sequence, outcome, command); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void FtpSession::refuse() { errorState(kFtpCommandRefused, ftpErrorText(kFtpCommandRefused)); }

// The flag is a reference into flags_, so a change made by an event handler is seen on the next
// turn. errorState lowers the flag too, hence the second test of echec_ftp in the result.
bool FtpSession::wait(const bool& flag) {
    while (flag && !flags_.echec_ftp) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return !flag && !flags_.echec_ftp;
}

void FtpSession::received(quint64 sequence, const FtpOutcome& outcome, const FtpCommand& command) {
    // After command 5 is cancelled, cancelledUpTo_ is 5: its late outcome stops here, while
    // command 6 passes both tests.
    if (sequence != sequence_ || sequence <= *cancelledUpTo_) {
        return;
    }
    if (outcome.ok) {
        // The worker answers CDUP without using the connection, so its success says nothing about
        // encryption.
        if (command.kind != FtpCommand::Kind::Cdup) {
            encryptedConnectionMade();
        }
        responseCompleted(outcome, command);
    } else if (outcome.code == CURLE_USE_SSL_FAILED && access_.tls == platform::FtpTls::Try) {
        encryptionRefused(command);
    } else if (refusAdmis_ && command.kind == FtpCommand::Kind::Cd && outcome.code == CURLE_REMOTE_ACCESS_DENIED) {
        responseCode_ = outcome.code;
        responseInfo_ = outcome.info;
        refuse_ = true;
        flags_.liste_attendue = false;
    } else {
        errorState(outcome.code, outcome.info);
    }
}

void FtpSession::encryptedConnectionMade() {
    // The order matters: in clear text the exchange is not reached, so tlsRemembered_ is set only
    // for a connection with TLS, and the settings are written once for it.
    if (access_.tls == platform::FtpTls::None || std::exchange(tlsRemembered_, true)) {
        return;
    }
    ServerEncryptionMemory(access_.host, access_.port).rememberTls();
}

void FtpSession::encryptionRefused(const FtpCommand& command) {
    const QString server = access_.host;
    const ServerEncryptionMemory memory(access_.host, access_.port);
    if (memory.offeredTls()) {
        const QString reason = encryptionWithdrawn(server);
        errorState(CURLE_USE_SSL_FAILED, reason, refusalMessage(window_, CURLE_USE_SSL_FAILED, reason));
        return;
    }
    std::optional<bool> allowed = memory.clearAllowed();
    if (!allowed && clearQuestion_) {
        // Events may run while the question is open, so the number is kept to notice a newer
        // command or a cancel. The answer is stored before that check and so is remembered even if
        // the window has closed.
        const quint64 asked = sequence_;
        allowed = clearQuestion_(server);
        memory.rememberClearAllowed(*allowed);
        if (asked != sequence_ || asked <= *cancelledUpTo_) {
            // The window was closed or the transfer abandoned meanwhile.
            return;
        }
    }
    // Without a stored answer and without a question set, the value is empty and counts as a no.
    if (!allowed.value_or(false)) {
        const QString reason = clearConnectionDeclined(server);
        errorState(CURLE_USE_SSL_FAILED, reason, refusalMessage(window_, CURLE_USE_SSL_FAILED, reason));
        return;
    }
    // Nothing of the command reached the server: it goes again on a new
    // connection in the clear.
    access_.tls = platform::FtpTls::None;
    // Queued ahead of the command, so that the worker has replaced its connection when the command
    // runs.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, access = access_] { worker->open(access); }, Qt::QueuedConnection);
    // The caller's flag is still up, so its wait simply goes on until this second attempt, under a
    // new number, ends.
    send(command);
}

void FtpSession::errorState(int code, const QString& info) {
    errorState(code, info, messageErreurFtp(window_, code, info));
}

void FtpSession::errorState(int code, const QString& info, const QString& message) {
    responseCode_ = code;
    responseInfo_ = info;
    emit stateChanged(11);
    if (window_ == FtpWindow::Form9) {
        texteListe_ = ligneErreurMiseAJour(code, info);
        emit texteListeChanged(texteListe_);
    }
    emit erreur(message);
    // Lowered after the signals, so a slot connected directly can still see which kind of command
    // was waiting.
    flags_.liste_attendue = false;
    flags_.commande_en_cours = false;
    flags_.decoupe_liste = false;
    flags_.echec_ftp = true;
}

void FtpSession::responseCompleted(const FtpOutcome& outcome, const FtpCommand& command) {
    // folder_ moves only here, after success, so a failed CD leaves it as it was. From A/B,
    // entering C gives A/B/C and CDUP then gives A/B; at the root CDUP changes nothing.
    switch (command.kind) {
    case FtpCommand::Kind::Cd:
        folder_.append(outcome.name);
        break;
    case FtpCommand::Kind::CdFromRoot:
        folder_ = QStringList{outcome.name};
        break;
    case FtpCommand::Kind::Cdup:
        if (!folder_.isEmpty()) {
            folder_.removeLast();
        }
        break;
    default:
        break;
    }
    emit stateChanged(12);
    if (!flags_.liste_attendue) {
        flags_.commande_en_cours = false;
        return;
    }
    // CD and CDUP bring no entries, so they leave an empty listing text behind.
    readListing(command.kind == FtpCommand::Kind::Dir ? listingText(outcome.entries, command.remoteName) : QString());
    if (flags_.decoupe_liste) {
        flags_.decoupe_liste = false;
        const QStringList names = decoupe_liste(texteListe_, window_ == FtpWindow::Form6);
        if (window_ == FtpWindow::Form6) {
            nomsRepertoires_ = names;
            emit nomsRepertoiresChanged(nomsRepertoires_);
        }
    }
    // If the window was abandoned during readListing, echec_ftp is up and wait gives false
    // although the listing arrived.
    flags_.liste_attendue = false;
}

// Takes the text in pieces and runs events between them: 2500 characters go as 1024, 1024 and 452.
// texteListe_ keeps the previous text until the whole is ready.
void FtpSession::readListing(const QString& text) {
    QString whole;
    qsizetype at = 0;
    QString chunk = text.mid(at, kChunkSize);
    QCoreApplication::processEvents();
    while (!chunk.isEmpty()) {
        whole += chunk;
        at += chunk.size();
        chunk = text.mid(at, kChunkSize);
        QCoreApplication::processEvents();
    }
    texteListe_ = whole;
    emit texteListeChanged(texteListe_);
}

void FtpSession::cancel() { *cancelledUpTo_ = sequence_; }

// Queued calls run in order, so the close comes after the commands sent before it; callers cancel
// first so that those end early.
void FtpSession::quit() {
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { worker->close(); }, Qt::QueuedConnection);
}

bool FtpSession::localPathAllowed(const QString& localPath) const {
    if (flags_.rep_reception.isEmpty()) {
        return false;
    }
    // With "/data/in/" as reception folder, "/data/in/A.TXT" passes, since cleanPath drops the
    // trailing slash; "/data/in/sub/A.TXT" does not, as the folder must be the same one.
    const QFileInfo target(localPath);
    return isSafeListedName(target.fileName()) &&
           QDir::cleanPath(target.absolutePath()) ==
               QDir::cleanPath(QFileInfo(flags_.rep_reception).absoluteFilePath());
}

}  // namespace kestrane::exchange
