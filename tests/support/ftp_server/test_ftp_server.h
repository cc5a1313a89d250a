#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrane::testing {

// What the test server does besides serving its folder.
struct TestFtpServerOptions {
    enum class Tls { None, Offer, Require };

    QString user = QStringLiteral("circo");
    QString password = QStringLiteral("secret");
    bool caseInsensitive = false;  // names resolved in any case, as Windows servers do
    QStringList refuse;            // commands answered with 550 (MKD, STOR, RETR, CWD, MLSD...)
    qint64 dropAfterBytes = 0;     // both connections closed after this many bytes of a transfer
    qint64 abortAfterBytes = 0;    // the data connection closed after this many bytes, the transfer answered 426
    int bytesPerSecond = 0;        // transfers slowed down to this rate
    bool mute = false;             // connections accepted and never answered
    qint64 announcedSize = -1;     // when not negative, SIZE answered with this number of bytes for every file
    bool noRenameOver = false;     // RNTO answered 550 when a file of the new name exists
    int stallQuitSeconds = 0;      // QUIT answered only after this long, unless the client has closed meanwhile
    int idleTimeoutSeconds = 0;    // a control connection idle this long answered 421 and closed
    bool hostileListing = false;   // listings also name folders "..", "../x", "/etc", "a/b", "a\\b", "C:", 65 x,
                                   // names with a tab, a bell, DEL or NEL, names that turn a text around
                                   // or break its line, and "*", "?", "-rf"
    Tls tls = Tls::None;           // with a self-signed certificate made at start (caFile())
};

// An FTP server on 127.0.0.1 and an ephemeral port, serving a temporary
// folder, started by the test and killed with this object.
class TestFtpServer {
public:
    explicit TestFtpServer(TestFtpServerOptions options = {});
    ~TestFtpServer();
    TestFtpServer(const TestFtpServer&) = delete;
    TestFtpServer& operator=(const TestFtpServer&) = delete;

    // Starts the server and waits until it listens; false with error() set
    // when it could not start.
    bool start();
    QString error() const { return error_; }

    int port() const { return port_; }
    const TestFtpServerOptions& options() const { return options_; }
    // The folder served as the account's root, without a trailing '/'.
    QString root() const;
    // The self-signed certificate of a TLS server, to trust.
    QString caFile() const;
    // Each command line the server received, in order ("USER circo", "CWD x",
    // "PASS secret" included), with "<disconnected>" at the end of each
    // connection, "<dropped>" where a transfer was cut off with both
    // connections, "<aborted>" where it was cut off with a 426 answer and
    // "<idle timeout>" where an idle connection was closed with a 421 answer,
    // and "<quit answered>" where a stalled QUIT was answered at last.
    QStringList commands() const;
    // The names of the files stored (STOR), in the order they took them: a
    // file stored, then renamed (RNFR, RNTO), is named by its new name at
    // the place of its renaming; a refused renaming counts all the same.
    QStringList storedFiles() const;
    // Waits until commands() holds `line` ("<idle timeout>" once the server
    // has closed an idle connection); false after 30 seconds without it.
    bool waitForLine(const QString& line) const;

private:
    TestFtpServerOptions options_;
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

}  // namespace kestrane::testing
