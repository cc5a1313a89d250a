/*
 * Fetches either the version file or the national table pair from a nested server folder, over a
 * session already connected. The walk down the folders comes first and both jobs depend on it,
 * since they name their files relative to the folder reached. A version is read from the received
 * file and passed on to the work folder; the pair goes through a staging folder, is checked as a
 * table with its memo, and then replaces the former pair. The receiving folder is shared with the
 * session through the flags, so it is set before any transfer and put back after staging.
 */
#include "exchange/school_national_file.h"

#include "dbase/table_pair_check.h"
#include "exchange/fetched_file.h"
#include "exchange/server_layout.h"
#include "exchange/version_file.h"
#include "platform/file_set_replacement.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {

namespace {

const QString kVersionFile = QStringLiteral("version.txt");
const QString kNotShown = QStringLiteral("...");

// Lists, checks and enters each folder of ZIV / fichiers / National.
NationalFileEnd walkToNationalFolder(FtpSession& session) {
    // Each DIR and CD is relative to the folder entered in the previous round, so the order of the
    // names matters. A failure midway leaves the session in the last folder entered.
    for (const QString& name : schoolNationalFolder()) {
        if (!session.commande_liste(QStringLiteral("DIR ") + name, false)) {
            return NationalFileEnd::Stopped;
        }
        if (!session.repertoire_present(name)) {
            // Only the first folder has an end of its own; the lack of either deeper one is
            // reported the same way.
            return name == schoolNationalFolder().constFirst() ? NationalFileEnd::ZivMissing
                                                               : NationalFileEnd::FolderMissing;
        }
        if (!session.commande_liste(QStringLiteral("CD ") + name, false)) {
            return NationalFileEnd::Stopped;
        }
    }
    return NationalFileEnd::Done;
}

NationalFileOutcome fetchVersion(FtpSession& session, FtpFlags& flags, const QString& natecol,
                                 const QString& workFolder, const std::function<void(const QString&)>& status) {
    status(QStringLiteral("Récupération du fichier : Version.txt dans le répertoire : ") + natecol);
    QString line;
    const FetchedFile fetched =
        fetchIntoPlace(session, flags, kVersionFile, natecol, versionFileCheck(natecol + kVersionFile, &line));
    switch (fetched.end) {
    case FetchEnd::Stopped:
        return {NationalFileEnd::Stopped, {}, {}};
    case FetchEnd::NotKept:
        return {NationalFileEnd::VersionRefused, {}, fetched.failure.message()};
    case FetchEnd::Done:
        break;
    }
    status(QStringLiteral("Fichier récupéré avec succès !"));
    // The placeholder stands for a version file without a usable first line. It is still returned
    // as the server's version, but the work folder then keeps the version file it had.
    if (line != kNotShown) {
        // The computer's version follows the server's; a failed copy only
        // shows the older number at the next check.
        static_cast<void>(platform::copyNoCase(natecol + kVersionFile, workFolder, kVersionFile));
    }
    return {NationalFileEnd::Done, line, {}};
}

NationalFileOutcome fetchNationalPair(FtpSession& session, FtpFlags& flags, const QString& natecol,
                                      const std::function<void(const QString&)>& status) {
    // Every return below deletes this folder with what it holds, so a broken or refused download
    // leaves no partial files behind in `natecol`.
    QTemporaryDir staging(natecol + QStringLiteral(".reception-XXXXXX"));
    if (!staging.isValid()) {
        return {NationalFileEnd::NotStored,
                {},
                QStringLiteral("Le répertoire %1 ne peut pas recevoir les fichiers. Vérifiez qu'il reste de la place "
                               "sur le disque et que vous avez le droit d'y écrire.\nDétail technique : %2")
                    .arg(natecol, staging.errorString())};
    }
    const QString stagingFolder = platform::withTrailingSlash(staging.path());
    // The session's receiving folder follows the files into staging for the two transfers. It must
    // be set back to `natecol` on both ways out of the loop, as the staging folder ceases to exist
    // when this function returns.
    flags.rep_reception = stagingFolder;
    const QStringList names = {QStringLiteral("national.dbf"), QStringLiteral("national.dbt")};
    for (const QString& name : names) {
        status(QStringLiteral("Récupération du fichier : National.%1 dans le répertoire : ").arg(name.right(3)) +
               natecol);
        // The command gives the remote name, then the full local path, separated by a blank.
        if (!session.commande_transfert(QStringLiteral("GET ") + name + u' ' + stagingFolder + name)) {
            flags.rep_reception = natecol;
            return {NationalFileEnd::Stopped, {}, {}};
        }
    }
    flags.rep_reception = natecol;
    // The two files are judged as a pair, while still in staging: a transfer that ended without
    // error may yet have brought an unreadable table or a cut memo. Only a pair found undamaged
    // reaches the replacement below.
    switch (dbase::checkTableWithMemo(stagingFolder + names.constFirst()).damaged) {
    case dbase::DamagedHalf::Table:
        return {NationalFileEnd::NotStored,
                {},
                QStringLiteral("Le fichier national.dbf reçu du serveur n'est pas une "
                               "table dBase lisible.")};
    case dbase::DamagedHalf::Memo:
        return {NationalFileEnd::NotStored,
                {},
                QStringLiteral("Le fichier national.dbt reçu du serveur est "
                               "incomplet ou endommagé.")};
    case dbase::DamagedHalf::None:
        break;
    }
    if (const Status placed = platform::replaceFilesTogether(stagingFolder, names, natecol); !placed) {
        return {NationalFileEnd::NotStored, {}, placed.message()};
    }
    status(QStringLiteral("Fichiers récupérés avec succès !"));
    return {NationalFileEnd::Done, {}, {}};
}

}  // namespace

// `natecol` must end with a separator, since file names are appended to it directly. The outcome's
// detail stays empty for the ends that come from the walk.
NationalFileOutcome chercheFichierNational(FtpSession& session, FtpFlags& flags, NationalFileJob job,
                                           const QString& natecol, const QString& workFolder,
                                           const std::function<void(const QString&)>& status) {
    if (const NationalFileEnd walked = walkToNationalFolder(session); walked != NationalFileEnd::Done) {
        return {walked, {}, {}};
    }
    // The local folder is made only after the walk has succeeded, so a server without the national
    // folders leaves nothing new on the disk. It must exist before either job, as both write into
    // it.
    if (!QDir().mkpath(natecol)) {
        return {NationalFileEnd::NotStored, {}, QStringLiteral("Le répertoire %1 ne peut pas être créé.").arg(natecol)};
    }
    flags.rep_reception = natecol;
    return job == NationalFileJob::Version ? fetchVersion(session, flags, natecol, workFolder, status)
                                           : fetchNationalPair(session, flags, natecol, status);
}

}  // namespace kestrane::exchange
