/*
 * Runs one test FTP server for the whole process and checks what it received. startFtpServer
 * creates it and points the caller's settings at it; the expectation functions then read its
 * record of commands and files, and fail if no server was created before. withFtpRoot needs the
 * server too, but returns the text unchanged without one.
 */
#include "ftp_server_steps.h"

#include "ftp_server/test_ftp_server.h"

#include <QDirIterator>
#include <QFile>

#include <memory>

namespace kestrane::driver {

namespace {

// Hands out a reference to the owning pointer, so callers can replace or reset the server; null
// means that there is none.
std::unique_ptr<testing::TestFtpServer>& server() {
    static std::unique_ptr<testing::TestFtpServer> running;
    return running;
}

}  // namespace

bool startFtpServer(const QStringList& options, platform::InstallationSettings& settings, QString& error) {
    testing::TestFtpServerOptions serverOptions;
    serverOptions.caseInsensitive = true;
    // An option with a value advances i past it: "refuse", "STOR", "abort-after", "1000" are read
    // in two rounds. "refuse" may be repeated and its commands add up. As the last word, without a
    // value, it drops to the final branch and is rejected.
    for (int i = 0; i < options.size(); ++i) {
        bool valid = true;
        if (options[i] == u"refuse" && i + 1 < options.size()) {
            serverOptions.refuse << options[++i];
        } else if (options[i] == u"abort-after" && i + 1 < options.size()) {
            serverOptions.abortAfterBytes = options[++i].toLongLong(&valid);
            // Zero and negative counts are rejected like text that is no number.
            valid = valid && serverOptions.abortAfterBytes > 0;
        } else if (options[i] == u"hostile-listing") {
            serverOptions.hostileListing = true;
        } else {
            valid = false;
        }
        if (!valid) {
            error = QStringLiteral("unknown or incomplete option %1 (refuse CMD, abort-after BYTES, hostile-listing)")
                        .arg(options[i]);
            return false;
        }
    }
    // Reached only once all options are valid, so a mistyped step leaves a running server alone.
    // The assignment destroys the previous server, along with its record.
    server() = std::make_unique<testing::TestFtpServer>(serverOptions);
    if (!server()->start()) {
        error = server()->error();
        return false;
    }
    // No password keyring in the session, wherever the scenario runs, so that
    // the program's messages about the password are always the same.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrane-scenario-bus");
    settings.ftp_server = QStringLiteral("127.0.0.1");
    settings.ftp_port = server()->port();
    settings.ftp_login = serverOptions.user;
    settings.ftp_password = serverOptions.password;
    settings.ftp_tls = platform::FtpTls::None;
    return true;
}

// The settings and the environment variable changed by startFtpServer stay as they are.
void stopFtpServer() { server().reset(); }

QString withFtpRoot(QString text) {
    if (server()) {
        text.replace(QStringLiteral("{ftp}"), server()->root() + u'/');
    }
    return text;
}

bool expectFtpStored(const QStringList& names, QString& error) {
    if (!server()) {
        error = QStringLiteral("no FTP server was started");
        return false;
    }
    const QStringList stored = server()->storedFiles();
    // Order and repetition count: a file received twice must be named twice.
    if (stored == names) {
        return true;
    }
    error = QStringLiteral("the server received \"%1\"").arg(stored.join(QStringLiteral("\", \"")));
    return false;
}

bool expectFtpNever(const QString& verb, QString& error) {
    if (!server()) {
        error = QStringLiteral("no FTP server was started");
        return false;
    }
    for (const QString& line : server()->commands()) {
        // Compares only the first word of the line, in any case, so a verb that appears within a
        // file name does not count.
        if (line.section(u' ', 0, 0).compare(verb, Qt::CaseInsensitive) == 0) {
            error = QStringLiteral("the server received \"%1\"").arg(line);
            return false;
        }
    }
    return true;
}

bool expectFtpSecretKept(const QString& workFolder, QString& error) {
    if (!server()) {
        error = QStringLiteral("no FTP server was started");
        return false;
    }
    const QString secret = server()->options().password;
    for (const QString& line : server()->commands()) {
        // The line must be exactly "PASS ", in capitals, and the password; the password in any
        // other line fails the check.
        if (line.contains(secret) && line != QStringLiteral("PASS ") + secret) {
            error = QStringLiteral("the password reached the server in \"%1\"").arg(line);
            return false;
        }
    }
    // Hidden files and subfolders are searched too, each file for the password's UTF-8 bytes.
    QDirIterator files(workFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8())) {
            error = QStringLiteral("the password stands in %1").arg(file.fileName());
            return false;
        }
    }
    return true;
}

}  // namespace kestrane::driver
