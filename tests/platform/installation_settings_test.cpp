/*
 * Checks how the installation's settings are read from a key=value file: defaults when the file is
 * missing, the value of each key when it is given, and a fallback with a warning when a value is
 * unusable. It also fixes how the access code is hashed and compared, and where the file is looked
 * for. The tests that need a file write one into a temporary folder of their own, then load it.
 */
#include "platform/installation_settings.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::platform {
namespace {

// Checks the write with EXPECT because an ASSERT macro returns without a value, which a function
// returning a QString cannot do. The file lives as long as the caller's QTemporaryDir.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.path() + "/kestrane.conf";
    EXPECT_TRUE(writeFile(path, text));
    return path;
}

TEST(InstallationSettings, DefaultsWhenFileIsMissing) {
    QStringList warnings;
    const auto settings = InstallationSettings::load("/nonexistent/kestrane.conf", &warnings);
    EXPECT_EQ(settings.exchange_folder, QDir::homePath() + "/_expvey");
    EXPECT_EQ(settings.diskette_folder, QDir::homePath() + "/disquette");
    EXPECT_EQ(settings.ftp_port, 21);
    EXPECT_EQ(settings.ftp_tls, FtpTls::Try);
    // With no hash configured, even an empty code must not match.
    EXPECT_FALSE(settings.accessCodeMatches(""));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST(InstallationSettings, ReadsEveryKey) {
    QTemporaryDir dir;
    // The hash is written to the file in capitals below, while the code must still match: the case
    // of the hexadecimal digits does not count, whereas that of the code itself does.
    const QString hash = InstallationSettings::hashAccessCode("sel", "CODE1234");
    const QString path = writeIni(dir,
                                  "exchange_folder=/srv/ech\n"
                                  "diskette_folder=/media/floppy\n"
                                  "access_code_salt=sel\n"
                                  "access_code_hash=" +
                                      hash.toUpper().toLatin1() +
                                      "\n"
                                      "ftp_server=ftp.example.org\nftp_login=circo\nftp_password=secret\n"
                                      "ftp_port=2121\nftp_tls=require\nftp_ca_file=/etc/kestrane/ca.pem\n");
    const auto settings = InstallationSettings::load(path);
    EXPECT_EQ(settings.exchange_folder, "/srv/ech");
    EXPECT_EQ(settings.diskette_folder, "/media/floppy");
    EXPECT_EQ(settings.ftp_server, "ftp.example.org");
    EXPECT_EQ(settings.ftp_login, "circo");
    EXPECT_EQ(settings.ftp_password, "secret");
    EXPECT_EQ(settings.ftp_port, 2121);
    EXPECT_EQ(settings.ftp_tls, FtpTls::Require);
    EXPECT_EQ(settings.ftp_ca_file, "/etc/kestrane/ca.pem");
    EXPECT_TRUE(settings.accessCodeMatches("CODE1234"));
    EXPECT_FALSE(settings.accessCodeMatches("code1234"));
    EXPECT_FALSE(settings.accessCodeMatches("CODE123"));
}

TEST(InstallationSettings, BadValuesFallBackWithWarnings) {
    QTemporaryDir dir;
    // 99999 is above 65535, the highest port number, and "maybe" is no TLS mode; each of the two
    // gives one warning and leaves the default of its key.
    const auto path = writeIni(dir, "ftp_port=99999\nftp_tls=maybe\n");
    QStringList warnings;
    const auto settings = InstallationSettings::load(path, &warnings);
    EXPECT_EQ(settings.ftp_port, 21);
    EXPECT_EQ(settings.ftp_tls, FtpTls::Try);
    EXPECT_EQ(warnings.size(), 2);
}

TEST(InstallationSettings, HashIsSha256OfSaltThenCode) {
    // printf '%s' 'selCODE1234' | sha256sum
    EXPECT_EQ(InstallationSettings::hashAccessCode("sel", "CODE1234"),
              QString::fromLatin1(QCryptographicHash::hash("selCODE1234", QCryptographicHash::Sha256).toHex()));
}

TEST(InstallationSettings, ConfigPathFromEnvironment) {
    // The environment belongs to the whole process, so the variable is removed again, which also
    // lets the second check see the path used without it.
    qputenv("KESTRANE_CONFIG", "/tmp/k.conf");
    EXPECT_EQ(InstallationSettings::configPath(), "/tmp/k.conf");
    qunsetenv("KESTRANE_CONFIG");
    EXPECT_EQ(InstallationSettings::configPath(), "/etc/kestrane/kestrane.conf");
}

}  // namespace
}  // namespace kestrane::platform
