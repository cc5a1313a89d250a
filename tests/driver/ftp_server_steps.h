#pragma once

#include "platform/installation_settings.h"

#include <QString>
#include <QStringList>

namespace kestrane::driver {

// ftp-server [refuse CMD | abort-after BYTES | hostile-listing]…: starts the
// test FTP server on loopback, resolving names in any case as the districts'
// servers do, and makes it the installation's exchange server (plain FTP, its
// account as the defaults); the session then has no password keyring.
// It serves until the scenario ends or the step starts another one.
bool startFtpServer(const QStringList& options, platform::InstallationSettings& settings, QString& error);

// Stops the server of the scenario, if one was started.
void stopFtpServer();

// `text` with {ftp} replaced by the served folder with a trailing '/'.
QString withFtpRoot(QString text);

// expect-ftp-stored NAME…: the files the server received, in order.
bool expectFtpStored(const QStringList& names, QString& error);

// expect-ftp-never VERB: the server received no command VERB.
bool expectFtpNever(const QString& verb, QString& error);

// expect-ftp-secret-kept: the account's password reached the server only as
// the argument of PASS, and stands in no file of the work folder.
bool expectFtpSecretKept(const QString& workFolder, QString& error);

}  // namespace kestrane::driver
