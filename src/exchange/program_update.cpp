/*
 * Fetches a program update from the server in two calls that share one FTP session: the first
 * reads the version offered, the second fetches the archive. The first leaves the session inside
 * the update folder with its connection open, so the caller can decide between the two calls. Both
 * give each fetch a check that decides whether the received file may replace the previous one, and
 * turn the fetch's end into an UpdateEnd. A stopped session is reported without detail, a refused
 * file with the message of the fetch.
 */
#include "exchange/program_update.h"

#include "exchange/fetched_file.h"
#include "exchange/server_layout.h"
#include "exchange/version_file.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace kestrane::exchange {

namespace {

const QString kVersionFile = QStringLiteral("version.txt");
const QString kArchive = QStringLiteral("MAJ.ZIP");

// A zip archive ends with its end of central directory record (signature
// PK 05 06, 22 bytes, then a comment of up to 65535 bytes): an archive cut
// short has none in its last bytes.
bool isWholeZipArchive(const QString& path) {
    constexpr qint64 kEndRecord = 22;
    // The end record can start at most 22 + 65535 = 65557 bytes before the end of the file, so no
    // more than that is read, however large the archive.
    constexpr qint64 kLongestTail = kEndRecord + 65535;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kEndRecord) {
        return false;
    }
    // A file of 100000 bytes is read from 34443 on; one shorter than the longest tail is read from
    // 0.
    const qint64 start = std::max<qint64>(0, file.size() - kLongestTail);
    if (!file.seek(start)) {
        return false;
    }
    const QByteArray tail = file.readAll();
    // Searches backwards from the last place where a whole record fits, so the 4 signature bytes
    // and the length at offset 20 always lie within the tail.
    for (qsizetype at = tail.size() - kEndRecord; at >= 0; --at) {
        // The record must also end exactly where the file does, its comment length being the
        // 16-bit number at offset 20. In an archive of 1000 bytes without comment it is found at
        // 978, as 978 + 22 + 0 = 1000. Signature bytes that merely occur in the data fail this sum
        // unless the two bytes read as length happen to fit.
        if (tail.sliced(at, 4) == QByteArrayView("PK\x05\x06", 4) &&
            at + kEndRecord + qFromLittleEndian<quint16>(tail.constData() + at + 20) == tail.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace

UpdateCheckOutcome chercheVersionOfferte(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                                         const UpdateSteps& steps) {
    const QString& folder = kUpdateFolderName;
    if (!session.commande_liste(QStringLiteral("DIR ") + folder, false)) {
        return {UpdateEnd::Stopped, std::nullopt, {}};
    }
    steps.connected();
    if (!session.repertoire_present(folder)) {
        return {UpdateEnd::FolderMissing, std::nullopt, {}};
    }
    if (!session.commande_liste(QStringLiteral("CD ") + folder, false) ||
        !session.commande_liste(QStringLiteral("DIR"), false)) {
        return {UpdateEnd::Stopped, std::nullopt, {}};
    }
    steps.status(QStringLiteral("Récupération du N° de version..."));
    QString line;
    // The check is given the address of `line`, which is used only once the fetch has ended with
    // Done.
    const FetchedFile fetched =
        fetchIntoPlace(session, flags, kVersionFile, localFolder, versionFileCheck(localFolder + kVersionFile, &line));
    switch (fetched.end) {
    case FetchEnd::Stopped:
        return {UpdateEnd::Stopped, std::nullopt, {}};
    case FetchEnd::NotKept:
        return {UpdateEnd::VersionRefused, std::nullopt, fetched.failure.message()};
    case FetchEnd::Done:
        break;
    }
    return {UpdateEnd::Done, ProgramVersion::fromLine(line), {}};
}

UpdateCheckOutcome recupereMiseAJour(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                                     const UpdateSteps& steps) {
    flags.rep_reception = localFolder;
    // The path starts at the root because the session may already be inside this folder after the
    // version check; a relative CD would then look for a MAJ within MAJ.
    if (!session.commande_liste(QStringLiteral("CD \\") + kUpdateFolderName, false)) {
        return {UpdateEnd::Stopped, std::nullopt, {}};
    }
    steps.status(QStringLiteral("Récupération du fichier : MAJ.ZIP"));
    const FetchedFile fetched = fetchIntoPlace(session, flags, kArchive, localFolder, [](const QString& received) {
        return isWholeZipArchive(received)
                   ? Status::success()
                   : Status::failure(QStringLiteral("Le fichier MAJ.ZIP reçu du serveur n'est pas une archive zip "
                                                    "complète : le fichier MAJ.ZIP précédent est gardé."));
    });
    switch (fetched.end) {
    case FetchEnd::Stopped:
        return {UpdateEnd::Stopped, std::nullopt, {}};
    case FetchEnd::NotKept:
        // A refused archive still leaves the connection open, so it is closed here as after a
        // success. The Stopped case returns without this, the connection having ended already.
        session.ferme_connexion_ftp();
        return {UpdateEnd::NotKept, std::nullopt, fetched.failure.message()};
    case FetchEnd::Done:
        break;
    }
    session.ferme_connexion_ftp();
    return {UpdateEnd::Done, std::nullopt, {}};
}

}  // namespace kestrane::exchange
