// Times the upload and the download of one large file on loopback through the
// FTP session layer and through the curl program, against the same test
// server, and prints the best of a few rounds of each.
//   ftp_transfer_bench [megabytes] [rounds]
#include "exchange/ftp_session.h"
#include "ftp_server/test_ftp_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using kestrane::exchange::FtpFlags;
using kestrane::exchange::FtpServerAccess;
using kestrane::exchange::FtpSession;
using kestrane::exchange::FtpWindow;

// The best times so far, in seconds. They start far above a real transfer so that std::min takes
// the first round's figures.
struct Times {
    double upload = 1e9;
    double download = 1e9;
};

// Writes whole blocks of 1 MiB, so a size that is not a multiple of it would be rounded up; main()
// passes exact multiples.
bool makeFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The block can start uninitialised because the loop below sets every byte.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i) {
        block[i] = char((i * 7919) >> 3);
    }
    for (qint64 written = 0; written < size; written += block.size()) {
        if (file.write(block) != block.size()) {
            return false;
        }
    }
    return true;
}

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// One round through the session layer. The connection is opened before the timer starts and closed
// after the last reading, so only the two transfer commands are measured. `best` is updated after
// each transfer, and the upload has to come first, since the download fetches the file it stored.
bool throughLayer(int port, const QString& folder, Times& best) {
    FtpFlags flags;
    FtpServerAccess access;
    access.port = port;
    access.tls = kestrane::platform::FtpTls::None;
    // 4 GiB; the default file of 100 MB is far below it.
    access.maxDownloadBytes = 4LL << 30;
    FtpSession session(FtpWindow::Form5, flags, access);
    flags.rep_reception = folder + "/back/";
    session.ouvre_connexion_ftp("127.0.0.1", "circo", "secret");
    QElapsedTimer timer;
    timer.start();
    if (!session.commande_transfert("PUT " + folder + "/big.dbf big.dbf")) {
        return false;
    }
    best.upload = std::min(best.upload, seconds(timer));
    timer.restart();
    if (!session.commande_transfert("GET big.dbf " + flags.rep_reception + "big.dbf")) {
        return false;
    }
    best.download = std::min(best.download, seconds(timer));
    session.ferme_connexion_ftp();
    return true;
}

// False when the program cannot be started, is still running after 600,000 ms (ten minutes), or
// ends with a code other than 0, which is how curl reports a failed transfer.
bool runCurl(const QStringList& arguments) {
    QProcess curl;
    curl.start("curl", QStringList{"-s", "-S", "--user", "circo:secret"} + arguments);
    return curl.waitForFinished(600000) && curl.exitCode() == 0;
}

// The timer spans the whole run of the program, so curl's times include starting the process and
// logging in, which throughLayer() leaves out of its own. The remote and local names differ from
// the layer's big.dbf, so neither client overwrites the other's files.
bool throughCurl(int port, const QString& folder, Times& best) {
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/big-curl.dbf").arg(port);
    QElapsedTimer timer;
    timer.start();
    if (!runCurl({"-T", folder + "/big.dbf", url})) {
        return false;
    }
    best.upload = std::min(best.upload, seconds(timer));
    timer.restart();
    if (!runCurl({"-o", folder + "/back/big-curl.dbf", url})) {
        return false;
    }
    best.download = std::min(best.download, seconds(timer));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    kestrane::testing::TestFtpServer server;
    QTemporaryDir folder;
    // The shift turns megabytes into bytes: 100 becomes 104,857,600. The "back" folder must exist
    // before the first round, as both clients download into it.
    if (!server.start() || !folder.isValid() || !makeFile(folder.path() + "/big.dbf", megabytes << 20) ||
        !QDir().mkpath(folder.path() + "/back")) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(server.error()));
        return 1;
    }
    Times layer;
    Times curl;
    for (int round = 0; round < rounds; ++round) {
        // Both clients run in every round, one after the other, so a slow spell of the machine is
        // less likely to weigh on one side only.
        if (!throughLayer(server.port(), folder.path(), layer) || !throughCurl(server.port(), folder.path(), curl)) {
            std::fprintf(stderr, "a transfer failed\n");
            return 1;
        }
    }
    std::printf("%lld MB on loopback, best of %d      upload    download\n", megabytes, rounds);
    std::printf("FTP session layer                  %6.2f s   %6.2f s\n", layer.upload, layer.download);
    std::printf("curl program                       %6.2f s   %6.2f s\n", curl.upload, curl.download);
    // Above 1 the layer is the slower one: 1.2 s against 1.0 s prints 1.20.
    std::printf("layer / curl                       %6.2f     %6.2f\n", layer.upload / curl.upload,
                layer.download / curl.download);
    return 0;
}
