#include "exchange/ftp_connection.h"

#include "exchange/ftp_errors.h"
#include "platform/file_replacement.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <poll.h>

#include <algorithm>

namespace kestrane::exchange {

namespace {

// A transfer slower than this for the access's slow-transfer time is stopped.
constexpr long kSlowTransferBytesPerSecond = 1024;
// How long the server's answer to QUIT is awaited before the connection is
// closed all the same.
constexpr long kQuitAnswerSeconds = 2;
// Larger than libcurl's default, so that a large upload costs fewer reads.
constexpr long kUploadBufferBytes = 256L << 10;
// The answer of a server that ends the control connection, as it does once
// the connection has stayed idle too long.
constexpr long kServiceClosing = 421;

CURL* curlOf(void* handle) { return static_cast<CURL*>(handle); }

struct ListingSink {
    QByteArray text;
    qint64 limit = 0;
    bool tooLong = false;
};

size_t appendToListing(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<ListingSink*>(target);
    if (sink->text.size() + qint64(size * count) > sink->limit) {
        sink->tooLong = true;
        return 0;
    }
    sink->text.append(data, qsizetype(size * count));
    return size * count;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

struct DownloadSink {
    platform::FileReplacement* file;
    qint64 limit;    // the size the server announced, else the access's cap
    bool announced;  // whether `limit` is the size the server announced
    qint64 written = 0;
    bool tooLarge = false;
};

size_t writeToFile(char* data, size_t size, size_t count, void* target) {
    auto* sink = static_cast<DownloadSink*>(target);
    const qint64 length = qint64(size * count);
    if (sink->written + length > sink->limit) {
        sink->tooLarge = true;
        return 0;
    }
    sink->written += length;
    return sink->file->write(data, length) == length ? size * count : 0;
}

// The failure of a file whose size is not the one the server gives for it.
FtpOutcome notTheAnnouncedSize() {
    return FtpOutcome::failure(
        CURLE_PARTIAL_FILE,
        QStringLiteral("Le fichier reçu n'a pas la taille annoncée par le serveur : il n'a pas été conservé."));
}

// The failure of a received file that the disk refused, with the system's words.
FtpOutcome notWritten(const QString& systemWords) {
    return FtpOutcome::failure(CURLE_WRITE_ERROR,
                               ftpErrorText(CURLE_WRITE_ERROR) +
                                   QStringLiteral(" Vérifiez qu'il reste de la place sur le disque et que vous avez le "
                                                  "droit d'y écrire.\nDétail technique : ") +
                                   systemWords);
}

size_t readFromFile(char* data, size_t size, size_t count, void* source) {
    const qint64 read = static_cast<QFile*>(source)->read(data, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// Whether the request moved any byte of data, which makes a timeout a
// transfer too slow rather than a silent server.
bool movedData(CURL* curl) {
    curl_off_t received = 0;
    curl_off_t sent = 0;
    return curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK &&
           curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent) == CURLE_OK && (received > 0 || sent > 0);
}

int checkCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return (*static_cast<std::function<bool()>*>(cancelled))() ? 1 : 0;
}

// "try" asks for TLS as "require" does: a server that refuses it ends the
// request before the login, and the session decides whether the password may
// go in the clear.
long sslMode(platform::FtpTls tls) { return tls == platform::FtpTls::None ? CURLUSESSL_NONE : CURLUSESSL_ALL; }

}  // namespace

struct FtpConnection::Request {
    QByteArray url;
    bool listing = false;
    QList<QByteArray> postCommands;  // sent once the folder is entered, instead of a transfer
    QFile* upload = nullptr;
    DownloadSink* download = nullptr;
    ListingSink received;
};

FtpServerAccess FtpServerAccess::fromInstallation(const platform::InstallationSettings& settings) {
    FtpServerAccess access;
    access.port = settings.ftp_port;
    access.tls = settings.ftp_tls;
    access.caFile = settings.ftp_ca_file;
    return access;
}

FtpConnection::FtpConnection(FtpServerAccess access, std::function<bool()> cancelled)
    : access_(std::move(access)), cancelled_(std::move(cancelled)) {}

FtpConnection::~FtpConnection() { close(); }

void FtpConnection::close() {
    if (handle_) {
        sayQuit();
        curl_easy_cleanup(curlOf(handle_));
        handle_ = nullptr;
    }
}

void FtpConnection::sayQuit() {
    CURL* curl = curlOf(handle_);
    curl_socket_t kept = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &kept) != CURLE_OK || kept == CURL_SOCKET_BAD) {
        return;
    }
    pollfd waiting{kept, POLLIN, 0};
    if (poll(&waiting, 1, 0) != 0) {
        // The server has closed the connection or is closing it: its last
        // words, or its end, are all there is to read.
        return;
    }
    setCommonOptions(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url({}).constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kQuitAnswerSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kQuitAnswerSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kQuitAnswerSeconds);
    curl_slist* quit = curl_slist_append(nullptr, "QUIT");
    curl_easy_setopt(curl, CURLOPT_QUOTE, quit);
    // Whatever the answer, or none, the connection ends next.
    curl_easy_perform(curl);
    curl_slist_free_all(quit);
}

QByteArray FtpConnection::url(const QStringList& folder, const QString& name) const {
    QByteArray host = QUrl::toAce(access_.host);
    if (host.isEmpty()) {
        host = access_.host.toUtf8();
    }
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    QByteArray text = "ftp://" + host + ':' + QByteArray::number(access_.port) + '/';
    for (const QString& part : folder) {
        text += QUrl::toPercentEncoding(part) + '/';
    }
    return text + QUrl::toPercentEncoding(name);
}

FtpOutcome FtpConnection::perform(Request& request) {
    FtpOutcome outcome = performOnce(request);
    if (outcome.ok || !keptConnectionWasClosed()) {
        return outcome;
    }
    // The server ended the connection kept since the last request, as it
    // does once its idle time has passed: the request goes again, once, on a
    // new connection, and only its own failure is reported.
    close();
    request.received.text.clear();
    if (request.upload && !request.upload->seek(0)) {
        return FtpOutcome::failure(CURLE_READ_ERROR, ftpErrorText(CURLE_READ_ERROR));
    }
    return performOnce(request);
}

bool FtpConnection::keptConnectionWasClosed() const {
    if (!handle_) {
        return false;
    }
    CURL* curl = curlOf(handle_);
    long newConnections = 0;
    long responseCode = 0;
    curl_off_t received = 0;
    curl_off_t sent = 0;
    if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &newConnections) != CURLE_OK ||
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode) != CURLE_OK ||
        curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received) != CURLE_OK ||
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent) != CURLE_OK) {
        return false;
    }
    if (newConnections != 0 || received != 0 || sent != 0) {
        return false;
    }
    return responseCode == kServiceClosing || lastResult_ == CURLE_SEND_ERROR || lastResult_ == CURLE_RECV_ERROR ||
           lastResult_ == CURLE_GOT_NOTHING;
}

FtpOutcome FtpConnection::performOnce(Request& request) {
    if (!handle_) {
        handle_ = curl_easy_init();
        if (!handle_) {
            return FtpOutcome::failure(CURLE_FAILED_INIT, ftpErrorText(CURLE_FAILED_INIT));
        }
    }
    CURL* curl = curlOf(handle_);
    setCommonOptions(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(access_.requestLimitSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(access_.requestLimitSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kSlowTransferBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(access_.slowTransferSeconds));
    // The receive buffer keeps libcurl's size. libcurl keeps its place in it
    // from one request to the next of a kept connection, and a size set again
    // after each reset may move it: an answer already waiting when a request
    // sends no command (the server's 421, found on entering the folder the
    // connection is in) would be read through the place freed.
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);

    curl_slist* postCommands = nullptr;
    if (request.listing) {
        if (!plainListing_) {
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToListing);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request.received);
    } else if (request.upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, request.upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.upload->size()));
    } else if (request.download) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.download);
        // The sink, not libcurl, stops at the size the server announced:
        // libcurl would take a shorter file as whole.
        curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.download->limit));
    } else {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        for (const QByteArray& text : request.postCommands) {
            postCommands = curl_slist_append(postCommands, text.constData());
        }
        if (postCommands) {
            curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postCommands);
        }
    }
    const CURLcode result = curl_easy_perform(curl);
    lastResult_ = result;
    curl_slist_free_all(postCommands);
    if (result == CURLE_OK) {
        return {};
    }
    if (request.download && request.download->tooLarge) {
        return request.download->announced
                   ? notTheAnnouncedSize()
                   : FtpOutcome::failure(CURLE_FILESIZE_EXCEEDED, ftpErrorText(CURLE_FILESIZE_EXCEEDED));
    }
    if (request.received.tooLong) {
        return FtpOutcome::failure(CURLE_FILESIZE_EXCEEDED,
                                   QStringLiteral("La liste des fichiers envoyée par le serveur est trop longue."));
    }
    if (result == CURLE_OPERATION_TIMEDOUT && movedData(curl)) {
        return FtpOutcome::failure(result, QStringLiteral("Le transfert a été arrêté : moins de 1 Ko par seconde "
                                                          "pendant %1 secondes.")
                                               .arg(access_.slowTransferSeconds));
    }
    return FtpOutcome::failure(result, ftpErrorText(result));
}

void FtpConnection::setCommonOptions(void* handle) const {
    CURL* curl = curlOf(handle);
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies the texts it is given.
    curl_easy_setopt(curl, CURLOPT_USERNAME, access_.login.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, access_.password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, sslMode(access_.tls));
    if (!access_.caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, access_.caFile.toLocal8Bit().constData());
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

FtpOutcome FtpConnection::list(const QStringList& folder) {
    Request request{url(folder), true, {}, nullptr, nullptr, {{}, access_.maxListingBytes, false}};
    FtpOutcome outcome = perform(request);
    if (!outcome.ok && !plainListing_ && outcome.code == CURLE_FTP_COULDNT_RETR_FILE) {
        // A server without machine listings gets the plain listing from now on.
        plainListing_ = true;
        request.received.text.clear();
        outcome = perform(request);
    }
    if (outcome.ok) {
        const QString text = QString::fromUtf8(request.received.text);
        outcome.entries = plainListing_ ? parsePlainListing(text) : parseMachineListing(text);
    }
    return outcome;
}

FtpOutcome FtpConnection::resolve(const QStringList& folder, const QString& name, bool wantFolder) {
    FtpOutcome listing = list(folder);
    if (!listing.ok) {
        return listing;
    }
    for (const FtpEntry& entry : listing.entries) {
        if (entry.folder == wantFolder && entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            listing.name = entry.name;
            return listing;
        }
    }
    listing.name = name;
    return listing;
}

FtpOutcome FtpConnection::enter(const QStringList& folder, const QString& name) {
    Request request{url(QStringList(folder) << name), false, {}, nullptr, nullptr, {}};
    FtpOutcome outcome = perform(request);
    if (outcome.ok || outcome.code != CURLE_REMOTE_ACCESS_DENIED) {
        outcome.name = name;
        return outcome;
    }
    // The server may spell the folder in other letters.
    const FtpOutcome found = resolve(folder, name, true);
    const QString spelled = found.ok ? found.name : name;
    if (spelled != name) {
        request.url = url(QStringList(folder) << spelled);
        outcome = perform(request);
    }
    outcome.name = spelled;
    if (!outcome.ok && outcome.code == CURLE_REMOTE_ACCESS_DENIED) {
        outcome.info = refusedFolderText((QStringList(folder) << spelled).join(u'/'));
    }
    return outcome;
}

FtpOutcome FtpConnection::command(const QStringList& folder, const QList<QByteArray>& commands) {
    Request request{url(folder), false, commands, nullptr, nullptr, {}};
    return perform(request);
}

FtpOutcome FtpConnection::makeFolder(const QStringList& folder, const QString& name) {
    FtpOutcome outcome = command(folder, {"MKD " + name.toUtf8()});
    outcome.name = name;
    return outcome;
}

FtpOutcome FtpConnection::upload(const QStringList& folder, const QString& name, const QString& localPath) {
    QFile file(localPath);
    if (!QFileInfo(localPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        return FtpOutcome::failure(CURLE_READ_ERROR, ftpErrorText(CURLE_READ_ERROR));
    }
    const FtpOutcome found = resolve(folder, name, false);
    if (!found.ok) {
        return found;
    }
    Request request{url(folder, found.name), false, {}, &file, nullptr, {}};
    FtpOutcome outcome = perform(request);
    outcome.name = found.name;
    if (!outcome.ok) {
        return outcome;
    }
    // A transfer the server cut short may still be answered as complete.
    qint64 stored = -1;
    if (const FtpOutcome sized = announcedSize(folder, found.name, stored); !sized.ok) {
        return sized;
    }
    if (stored >= 0 && stored != file.size()) {
        return FtpOutcome::failure(CURLE_UPLOAD_FAILED,
                                   QStringLiteral("Le fichier %1 n'est pas arrivé entier sur le serveur.").arg(name));
    }
    return outcome;
}

FtpOutcome FtpConnection::remove(const QStringList& folder, const QString& name) {
    const FtpOutcome found = resolve(folder, name, false);
    if (!found.ok) {
        return found;
    }
    FtpOutcome outcome = command(folder, {"DELE " + found.name.toUtf8()});
    if (!outcome.ok && outcome.code == CURLE_QUOTE_ERROR) {
        outcome.info = QStringLiteral("Le serveur refuse la suppression du fichier.");
    }
    outcome.name = found.name;
    return outcome;
}

FtpOutcome FtpConnection::rename(const QStringList& folder, const QString& from, const QString& to) {
    const FtpOutcome found = resolve(folder, to, false);
    if (!found.ok) {
        return found;
    }
    const bool replacing = std::any_of(found.entries.cbegin(), found.entries.cend(), [&](const FtpEntry& entry) {
        return !entry.folder && entry.name == found.name;
    });
    const QList<QByteArray> renaming = {"RNFR " + from.toUtf8(), "RNTO " + found.name.toUtf8()};
    FtpOutcome outcome = command(folder, renaming);
    if (!outcome.ok && outcome.code == CURLE_QUOTE_ERROR && replacing) {
        // Some servers rename only to a free name.
        const FtpOutcome removed = command(folder, {"DELE " + found.name.toUtf8()});
        outcome = removed.ok ? command(folder, renaming) : removed;
    }
    if (!outcome.ok && outcome.code == CURLE_QUOTE_ERROR) {
        outcome.info = QStringLiteral("Le serveur refuse de renommer le fichier %1 en %2.").arg(from, to);
    }
    outcome.name = found.name;
    return outcome;
}

FtpOutcome FtpConnection::download(const QStringList& folder, const QString& name, const QString& localPath) {
    FtpOutcome outcome = fetch(folder, name, localPath);
    if (outcome.ok || outcome.code != CURLE_REMOTE_FILE_NOT_FOUND) {
        return outcome;
    }
    const FtpOutcome found = resolve(folder, name, false);
    if (!found.ok || found.name == name) {
        return outcome;
    }
    return fetch(folder, found.name, localPath);
}

FtpOutcome FtpConnection::announcedSize(const QStringList& folder, const QString& name, qint64& size) {
    size = -1;
    Request request{url(folder, name), false, {}, nullptr, nullptr, {}};
    FtpOutcome outcome = perform(request);
    if (!outcome.ok) {
        // A server that refuses SIZE answers as for a missing file: the
        // download itself tells which it is.
        return outcome.code == CURLE_REMOTE_FILE_NOT_FOUND ? FtpOutcome{} : outcome;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(curlOf(handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        size = qint64(length);
    }
    return outcome;
}

FtpOutcome FtpConnection::fetch(const QStringList& folder, const QString& name, const QString& localPath) {
    qint64 size = -1;
    const FtpOutcome sized = announcedSize(folder, name, size);
    if (!sized.ok) {
        return sized;
    }
    if (size > access_.maxDownloadBytes) {
        return FtpOutcome::failure(CURLE_FILESIZE_EXCEEDED, ftpErrorText(CURLE_FILESIZE_EXCEEDED));
    }
    // Until its commit, the file is a temporary one beside `localPath`, which
    // it leaves as it was and which goes with it when anything fails.
    platform::FileReplacement file(localPath);
    if (!file.start()) {
        return notWritten(file.errorString());
    }
    DownloadSink sink{&file, size >= 0 ? size : access_.maxDownloadBytes, size >= 0};
    Request request{url(folder, name), false, {}, nullptr, &sink, {}};
    const FtpOutcome outcome = perform(request);
    if (!outcome.ok) {
        if (outcome.code == CURLE_WRITE_ERROR && !sink.tooLarge) {
            // The sink stops only when too large or when the disk refused a write.
            return notWritten(file.errorString());
        }
        return outcome;
    }
    if (size >= 0 && sink.written != size) {
        return notTheAnnouncedSize();
    }
    return file.commit() ? outcome : notWritten(file.errorString());
}

}  // namespace kestrane::exchange
