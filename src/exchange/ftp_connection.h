#pragma once

#include "exchange/ftp_listing.h"
#include "platform/installation_settings.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace kestrane::exchange {

// How to reach the exchange server.
struct FtpServerAccess {
    QString host;
    int port = 21;
    QString login;
    QString password;
    // With Try as with Require, a server that refuses TLS ends the request
    // with CURLE_USE_SSL_FAILED before the login; None never asks for TLS.
    platform::FtpTls tls = platform::FtpTls::Try;
    QString caFile;                         // certificates to trust besides the system's
    int requestLimitSeconds = 60;           // on connecting and on a silent server, never on a whole transfer
    qint64 maxDownloadBytes = 512LL << 20;  // a larger download is refused
    qint64 maxListingBytes = 16LL << 20;    // a longer listing is refused
    int slowTransferSeconds = 60;           // a transfer this long below 1 KB a second is stopped

    // The port, TLS mode and certificates of the installation.
    static FtpServerAccess fromInstallation(const platform::InstallationSettings& settings);
};

// The end of one request: success, or an error number and a French text for
// the user. The number is libcurl's, or 501 for a request refused before it
// was sent.
struct FtpOutcome {
    bool ok = true;
    int code = 0;
    QString info;
    QList<FtpEntry> entries;  // a listing's entries
    QString name;             // the server's spelling of the entry reached

    static FtpOutcome failure(int code, QString info) { return {false, code, std::move(info), {}, {}}; }
};

// One FTP control connection through libcurl, kept open from one request to
// the next, and opened again when the server has closed it meanwhile. Each request names its server folder from the
// root where the login lands and blocks until it ends, so it runs on a worker thread. `cancelled` is asked during every
// request; when it answers true the request ends at once with an error.
class FtpConnection {
public:
    FtpConnection(FtpServerAccess access, std::function<bool()> cancelled);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // The entries of `folder`.
    FtpOutcome list(const QStringList& folder);
    // Checks that the folder `name` of `folder` can be entered; `name` is
    // looked up without regard to case when the server knows it otherwise.
    FtpOutcome enter(const QStringList& folder, const QString& name);
    FtpOutcome makeFolder(const QStringList& folder, const QString& name);
    // Sends the regular file `localPath` as `name` into `folder`; an entry
    // that differs from `name` only by case is replaced. The upload fails
    // when the server then gives the file another size than the local one.
    FtpOutcome upload(const QStringList& folder, const QString& name, const QString& localPath);
    // Fetches `name` of `folder` into `localPath`, written under a temporary
    // name and renamed once complete. The transfer stops at the size the
    // server announced (at maxDownloadBytes when it announced none) and the
    // file is refused when it is not that size. A file the disk refuses is
    // told with the system's words. On failure `localPath` is left as it was.
    FtpOutcome download(const QStringList& folder, const QString& name, const QString& localPath);
    // Deletes the file `name` of `folder`, found in whatever case the
    // server lists it.
    FtpOutcome remove(const QStringList& folder, const QString& name);
    // Gives the file `from` of `folder` the name `to`, replacing the file of
    // that name (in whatever case the server lists it). A server that will
    // not rename over an existing file has that file deleted first.
    FtpOutcome rename(const QStringList& folder, const QString& from, const QString& to);
    // Ends the connection, with QUIT when the server can still hear it; its
    // answer is awaited two seconds at most.
    void close();

private:
    struct Request;
    // Runs a request; when the server had closed the connection kept from the
    // previous request before anything of this one was transferred, runs it
    // once more on a new connection.
    FtpOutcome perform(Request& request);
    FtpOutcome performOnce(Request& request);
    // Whether the request that just failed found the kept connection closed
    // by the server (its 421 answer, or the connection gone) before it
    // transferred anything. A server that stays silent is not among these.
    bool keptConnectionWasClosed() const;
    // QUIT on the kept connection, its answer awaited a moment only.
    void sayQuit();
    // Clears the options of the last request and sets the account's.
    void setCommonOptions(void* handle) const;
    // The size the server announces for `name`, -1 when it gives none.
    FtpOutcome announcedSize(const QStringList& folder, const QString& name, qint64& size);
    FtpOutcome fetch(const QStringList& folder, const QString& name, const QString& localPath);
    FtpOutcome resolve(const QStringList& folder, const QString& name, bool wantFolder);
    // Sends `commands` once `folder` is entered, without a transfer.
    FtpOutcome command(const QStringList& folder, const QList<QByteArray>& commands);
    QByteArray url(const QStringList& folder, const QString& name = {}) const;

    FtpServerAccess access_;
    std::function<bool()> cancelled_;
    void* handle_ = nullptr;
    int lastResult_ = 0;  // libcurl's result of the last request
    bool plainListing_ = false;
};

}  // namespace kestrane::exchange
