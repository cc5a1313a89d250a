#include "exchange/program_update.h"

#include "exchange/server_layout.h"
#include "exchange/version_file.h"
#include "platform/nocase_files.h"

#include <QFile>

namespace kestrane::exchange {

namespace {

const QString kVersionFile = QStringLiteral("version.txt");

}  // namespace

UpdateCheckOutcome chercheVersionOfferte(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                                         const UpdateSteps& steps) {
    const QString folder = updateFolder().constFirst();
    flags.rep_distant = folder;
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
    // A failed deletion is met by the download, which replaces the file.
    static_cast<void>(platform::removeNoCase(localFolder, kVersionFile));
    steps.status(QStringLiteral("Récupération du N° de version..."));
    flags.rep_reception = localFolder;
    if (!session.commande_transfert(QStringLiteral("GET version.txt ") + localFolder + kVersionFile)) {
        return {UpdateEnd::Stopped, std::nullopt, {}};
    }
    const Result<QString> line = readVersionLine(localFolder + kVersionFile);
    if (!line) {
        static_cast<void>(QFile::remove(localFolder + kVersionFile));
        return {UpdateEnd::VersionRefused, std::nullopt, line.message()};
    }
    return {UpdateEnd::Done, ProgramVersion::fromLine(*line), {}};
}

UpdateEnd recupereMiseAJour(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                            const UpdateSteps& steps) {
    flags.rep_reception = localFolder;
    flags.rep_distant = QStringLiteral("maj");
    if (!session.commande_liste(QStringLiteral("CD \\maj"), false)) {
        return UpdateEnd::Stopped;
    }
    steps.status(QStringLiteral("Récupération du fichier : MAJ.ZIP"));
    if (!session.commande_transfert(QStringLiteral("GET MAJ.ZIP ") + localFolder + QStringLiteral("MAJ.ZIP"))) {
        return UpdateEnd::Stopped;
    }
    session.ferme_connexion_ftp();
    return UpdateEnd::Done;
}

}  // namespace kestrane::exchange
