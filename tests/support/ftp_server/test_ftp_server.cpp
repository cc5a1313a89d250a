/*
 * Runs a Python FTP server as a child process and lets a test ask what it received. The options
 * become command-line switches, start() launches the script and learns its port from the first
 * line it prints, and the destructor kills it. Afterwards the two sides share a log file in the
 * temporary folder: commands() reads it anew at each call, and storedFiles() and waitForLine() are
 * built on that.
 */
#include "ftp_server/test_ftp_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace kestrane::testing {

namespace {

// An option left at its default adds no switch, so the script's own behaviour then applies.
QStringList serverArguments(const TestFtpServerOptions& options, const QString& folder) {
    QStringList arguments{QStringLiteral(KESTRANE_SOURCE_DIR "/tests/support/ftp_server/kestrane_ftp_server.py"),
                          "--root",
                          folder + "/root",
                          "--log",
                          folder + "/commands.log",
                          "--user",
                          options.user,
                          "--password",
                          options.password,
                          "--cert-dir",
                          folder,
                          "--parent-pid",
                          QString::number(QCoreApplication::applicationPid())};
    if (options.caseInsensitive) {
        arguments << "--case-insensitive";
    }
    for (const QString& command : options.refuse) {
        arguments << "--refuse" << command;
    }
    if (options.dropAfterBytes > 0) {
        arguments << "--drop-after" << QString::number(options.dropAfterBytes);
    }
    if (options.abortAfterBytes > 0) {
        arguments << "--abort-after" << QString::number(options.abortAfterBytes);
    }
    if (options.bytesPerSecond > 0) {
        arguments << "--rate" << QString::number(options.bytesPerSecond);
    }
    if (options.mute) {
        arguments << "--mute";
    }
    if (options.noRenameOver) {
        arguments << "--no-rename-over";
    }
    // Compared with 0 included, unlike the byte counts above: an announced size of 0 is a valid
    // answer to ask for, and -1 means that none was asked.
    if (options.announcedSize >= 0) {
        arguments << "--size" << QString::number(options.announcedSize);
    }
    if (options.stallQuitSeconds > 0) {
        arguments << "--stall-quit" << QString::number(options.stallQuitSeconds);
    }
    if (options.idleTimeoutSeconds > 0) {
        arguments << "--idle-timeout" << QString::number(options.idleTimeoutSeconds);
    }
    if (options.hostileListing) {
        arguments << "--hostile-listing";
    }
    if (options.tls != TestFtpServerOptions::Tls::None) {
        arguments << "--tls" << (options.tls == TestFtpServerOptions::Tls::Offer ? "offer" : "require");
    }
    return arguments;
}

}  // namespace

TestFtpServer::TestFtpServer(TestFtpServerOptions options) : options_(std::move(options)) {}

TestFtpServer::~TestFtpServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits for the killed process to end, for 5 seconds at most, before the members, the
        // served folder among them, are destroyed.
        process_.waitForFinished(5000);
    }
}

bool TestFtpServer::start() {
    if (!folder_.isValid() || !QDir().mkpath(root())) {
        error_ = QStringLiteral("no temporary folder for the FTP server");
        return false;
    }
    process_.setProgram(QStringLiteral(KESTRANE_SYSTEM_PYTHON));
    process_.setArguments(serverArguments(options_, folder_.path()));
    // Keeps error output out of the channel where the PORT line is awaited; it is read apart for
    // the error message.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    const QDeadlineTimer deadline(60000);
    QByteArray output;
    // The line may arrive in pieces, so output is gathered up to a line break. The wait ends early
    // if the process stops, and after 60 seconds in all, since each round waits just for the time
    // that remains.
    while (!output.contains('\n') && !deadline.hasExpired()) {
        if (!process_.waitForReadyRead(int(deadline.remainingTime()))) {
            break;
        }
        output += process_.readAllStandardOutput();
    }
    if (!output.startsWith("PORT ")) {
        error_ =
            QStringLiteral("the FTP server did not start: ") + QString::fromLocal8Bit(process_.readAllStandardError());
        return false;
    }
    // "PORT 2121\n" gives 2121. A text that is no number gives 0, and start() returns false.
    port_ = output.mid(5).trimmed().toInt();
    return port_ > 0;
}

QString TestFtpServer::root() const { return folder_.path() + QStringLiteral("/root"); }

QString TestFtpServer::caFile() const { return folder_.path() + QStringLiteral("/ca.pem"); }

QStringList TestFtpServer::commands() const {
    QFile log(folder_.path() + QStringLiteral("/commands.log"));
    // No log yet means an empty list, not an error.
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TestFtpServer::storedFiles() const {
    QStringList names;
    QString renamed;
    for (const QString& line : commands()) {
        if (line.startsWith(QStringLiteral("STOR "))) {
            names << line.mid(5);
        } else if (line.startsWith(QStringLiteral("RNFR "))) {
            renamed = line.mid(5);
        } else if (line.startsWith(QStringLiteral("RNTO ")) && names.removeOne(renamed)) {
            names << line.mid(5);
        }
    }
    return names;
}

bool TestFtpServer::waitForLine(const QString& line) const {
    const QDeadlineTimer deadline(30000);
    // The whole line must match, not a part of it. A line logged before the call counts too, so
    // waiting for a second "<disconnected>" would return at once on the first.
    while (!commands().contains(line)) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

}  // namespace kestrane::testing
