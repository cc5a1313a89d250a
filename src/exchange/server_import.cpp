/*
 * Brings result sets from the server into local folders: the set of one district, those of a list
 * of districts, or the national pair. CD commands are relative, so each import depends on the
 * server folder the session stands in when it is called. Downloads land in a temporary folder
 * inside the destination, are checked there, and replace the earlier files only when the whole set
 * has passed. Stopped reports a session command that failed; NotKept reports a set that could not
 * be received, checked or stored on the local side.
 */
#include "exchange/server_import.h"

#include "dbase/dbf_table.h"
#include "dbase/table_pair_check.h"
#include "exchange/downloaded_sets.h"
#include "exchange/working_folder_failure.h"
#include "platform/file_set_replacement.h"
#include "platform/nocase_files.h"
#include "platform/reception_folders.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::exchange {

namespace {

// The descriptor of a district set, sent last: a year folder without it holds
// no complete set.
const QString kDescriptor = QStringLiteral("expcamp.txt");
// A minimum, not an exact count: a national table with 2 records is refused, one with 3 or more
// goes on.
constexpr qint64 kTrimesterRows = 3;

// "DIR name", then "CD name" when the listing shows the folder `name`.
ServerImportEnd enter(FtpSession& session, const QString& name) {
    // Listing before the CD is what separates the two failures: a DIR that fails gives Stopped,
    // whereas a DIR that works without showing the folder gives ImportMissing and leaves the
    // session where it was.
    if (!session.commande_liste(QStringLiteral("DIR ") + name, false)) {
        return ServerImportEnd::Stopped;
    }
    if (!session.repertoire_present(name)) {
        return ServerImportEnd::ImportMissing;
    }
    return session.commande_liste(QStringLiteral("CD ") + name, false) ? ServerImportEnd::Done
                                                                       : ServerImportEnd::Stopped;
}

// A folder made inside `destination` for the files of one download, removed
// with everything left in it; one that an earlier download stopped part-way
// left there goes first.
QTemporaryDir receptionFolder(const QString& destination) {
    // The result of mkpath is not looked at here: if the folder cannot be made, the QTemporaryDir
    // below is invalid, and callers must test isValid() before using its path.
    QDir().mkpath(destination);
    // Must come before the new folder is made, since that one is built from the same name template
    // as the leftovers.
    platform::removeLeftoverReceptionFolders(destination);
    return QTemporaryDir(platform::withTrailingSlash(destination) + QLatin1String(platform::kReceptionFolderTemplate));
}

Status receptionFailure(const QString& destination, const QTemporaryDir& folder) {
    return workingFolderFailure(QStringLiteral("Le dossier %1 ne peut pas recevoir les fichiers du serveur : le "
                                               "dossier où ils sont reçus n'a pas pu y être créé.")
                                    .arg(destination),
                                QStringLiteral("l'importation"), folder.errorString());
}

// GET of each of `names` of the current server folder into `folder`.
bool fetch(FtpSession& session, FtpFlags& flags, const QStringList& names, const QString& folder,
           const std::function<QString(const QString&)>& statusText, const StatusText& status) {
    // The trailing slash matters because the GET below joins this path and the file name directly.
    // The value stays in the shared flags after the return, so it names the last reception folder
    // used, even once that folder is gone.
    flags.rep_reception = platform::withTrailingSlash(folder);
    for (const QString& name : names) {
        status(statusText(name));
        // Stops at the first failure, leaving the files already fetched in the reception folder;
        // they go with it when the caller's QTemporaryDir is destroyed.
        if (!session.commande_transfert(QStringLiteral("GET ") + name + u' ' + flags.rep_reception + name)) {
            return false;
        }
    }
    return true;
}

// Every table of a received district set must open as a dBase file.
Status checkDistrictSet(const QString& folder) {
    for (const QString& name : store::kDistrictSetFiles) {
        // Files of the set with another extension are not tables and pass without a check; the
        // comparison is case-sensitive and relies on the lower-case names in kDistrictSetFiles.
        if (!name.endsWith(QStringLiteral(".dbf"))) {
            continue;
        }
        if (!dbase::DbfTable::open(platform::withTrailingSlash(folder) + name, dbase::DbfTable::Access::ReadOnly)) {
            return Status::failure(
                QStringLiteral("Le fichier %1 reçu du serveur n'est pas une table dBase lisible.").arg(name));
        }
    }
    return Status::success();
}

// The national result must be a readable table with the field ANNEE and a
// row for each trimester, and its memo file whole: the comments of each
// trimester are read from it when the trimester is shown.
Status checkNationalPair(const QString& folder) {
    dbase::CheckedTable checked =
        dbase::checkTableWithMemo(platform::withTrailingSlash(folder) + QString::fromUtf16(kNationalDbf));
    // The memo is tested first so that its damage gets a message naming NATIONAL.DBT rather than
    // the general one about the table.
    if (checked.damaged == dbase::DamagedHalf::Memo) {
        return Status::failure(
            QStringLiteral("Le fichier NATIONAL.DBT reçu du serveur est incomplet ou endommagé : "
                           "les résultats nationaux précédents sont gardés."));
    }
    // The order of these tests matters: the table is dereferenced only after damage to it has been
    // ruled out. fieldIndex gives a negative number when ANNEE is absent.
    if (checked.damaged == dbase::DamagedHalf::Table || checked.table->fieldIndex(QStringLiteral("ANNEE")) < 0 ||
        checked.table->recordCount() < kTrimesterRows) {
        return Status::failure(
            QStringLiteral("Le fichier NATIONAL.DBF reçu du serveur n'est pas un résultat "
                           "national lisible : les fichiers nationaux précédents sont gardés."));
    }
    return Status::success();
}

// The seven files of the current server folder into `destination`, through
// a reception folder, checked, then all put in place together.
ServerImportOutcome fetchDistrictSet(FtpSession& session, FtpFlags& flags, const QString& destination,
                                     const std::function<QString(const QString&)>& statusText,
                                     const StatusText& status) {
    // Lives until the return, so the reception folder is removed on every path, success included.
    // The files already in `destination` are not replaced before the call to replaceFilesTogether.
    QTemporaryDir reception = receptionFolder(destination);
    if (!reception.isValid()) {
        return {ServerImportEnd::NotKept, receptionFailure(destination, reception)};
    }
    if (!fetch(session, flags, store::kDistrictSetFiles, reception.path(), statusText, status)) {
        return {ServerImportEnd::Stopped, {}};
    }
    if (Status checked = checkDistrictSet(reception.path()); !checked) {
        return {ServerImportEnd::NotKept, checked};
    }
    if (Status kept = platform::replaceFilesTogether(reception.path(), store::kDistrictSetFiles, destination); !kept) {
        return {ServerImportEnd::NotKept, kept};
    }
    return {};
}

QString districtMessage(const QString& district, const QString& text) {
    return QStringLiteral("Circonscription : ") + district + u'\n' + text;
}

// The files of `names` of `source` copied into a reception folder of
// `destination` under the names `targets`, then put in place together.
Status copyTogether(const QString& source, const QStringList& names, const QString& destination,
                    const QStringList& targets) {
    // `names` and `targets` are paired by position and must have the same length: names[0] is
    // stored as targets[0], and so on.
    QTemporaryDir reception = receptionFolder(destination);
    if (!reception.isValid()) {
        return receptionFailure(destination, reception);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The source is looked up whatever the case of its name on disk, which matters on a
        // case-sensitive file system. The copy then takes the exact spelling given in `targets`.
        const QString from = platform::findNoCase(source, names[i]);
        if (from.isEmpty() || !QFile::copy(from, reception.filePath(targets[i]))) {
            return Status::failure(
                QStringLiteral("Le fichier %1 ne peut pas être copié dans %2.").arg(names[i], destination));
        }
    }
    return platform::replaceFilesTogether(reception.path(), targets, destination);
}

}  // namespace

ServerImportEnd listeServeur(FtpSession& session, bool national) {
    // Each folder is entered from the one before it, so the list must run from the outermost to
    // the innermost. The first folder that cannot be entered ends the walk with its own reason.
    for (const QString& name : national ? nationalFolder() : importFolder()) {
        if (const ServerImportEnd entered = enter(session, name); entered != ServerImportEnd::Done) {
            return entered;
        }
    }
    return session.commande_liste(QStringLiteral("DIR"), true) ? ServerImportEnd::Done : ServerImportEnd::Stopped;
}

// Works from the folder that contains "importe" and never climbs back or closes the connection
// itself; after a Done the session stands in the year folder of the district.
ServerImportOutcome importeCirconscription(FtpSession& session, FtpFlags& flags, const QString& district,
                                           const QString& yearFolder, const QString& destination,
                                           const StatusText& status) {
    if (const ServerImportEnd entered = enter(session, kImportFolderName); entered != ServerImportEnd::Done) {
        return {entered, {}};
    }
    // The district is entered without a check that it is listed, so a refused CD gives Stopped
    // here. The bare DIR then supplies the listing in which the year folder is looked for.
    if (!session.commande_liste(QStringLiteral("CD ") + district, false) ||
        !session.commande_liste(QStringLiteral("DIR "), false)) {
        return {ServerImportEnd::Stopped, {}};
    }
    if (!session.repertoire_present(yearFolder)) {
        return {ServerImportEnd::NotPublished, {}};
    }
    if (!session.commande_liste(QStringLiteral("CD ") + yearFolder, false) ||
        !session.commande_liste(QStringLiteral("DIR ") + kDescriptor, false)) {
        return {ServerImportEnd::Stopped, {}};
    }
    // A year folder without its descriptor counts as NotPublished, just like a missing one,
    // because the district may still be sending its set.
    if (!fichier_present(session.texte_liste(), kDescriptor)) {
        return {ServerImportEnd::NotPublished, {}};
    }
    const auto statusText = [&destination](const QString& name) {
        return QStringLiteral("Récupération du fichier : ") + name + QStringLiteral(" Dans le répertoire : ") +
               destination;
    };
    return fetchDistrictSet(session, flags, destination, statusText, status);
}

namespace {

// One district of "Importe tous les KRP", from the folder "importe"; the
// number of levels to climb back, or -1 when the connection ended.
int importeUneCirconscription(FtpSession& session, FtpFlags& flags, const QString& district, const QString& yearFolder,
                              const ExchangeFolder& exchange, const AllDistrictsSteps& steps,
                              AllDistrictsOutcome& outcome) {
    // entre_dossier is used instead of a plain CD because it tells a refused folder from an ended
    // connection: a refusal costs only this district, and the run goes on with the next.
    const FtpSession::Entree entered = session.entre_dossier(district);
    if (entered == FtpSession::Entree::Refuse) {
        outcome.notTaken.append(district);
        steps.reportLine(QStringLiteral("   : ") + district + QStringLiteral("-->dossier inaccessible sur le serveur"));
        steps.districtNotTaken(districtMessage(
            district, QStringLiteral("le dossier de la circonscription n'est pas accessible sur le serveur !")));
        // The district folder was not entered, so the session still stands in "importe" and there
        // is nothing to climb.
        return 0;
    }
    if (entered == FtpSession::Entree::Arrete || !session.commande_liste(QStringLiteral("DIR "), false)) {
        return -1;
    }
    // An unpublished year is reported but not added to notTaken, which lists only districts whose
    // folder was refused or whose set could not be kept.
    if (!session.repertoire_present(yearFolder)) {
        steps.reportLine(QStringLiteral("   : ") + district + QStringLiteral("-->") + yearFolder +
                         QStringLiteral(" Non publié"));
        // The message takes the first eight characters of the folder name as the year and the last
        // one as the trimester; anything between them is left out.
        steps.districtNotTaken(districtMessage(district, QStringLiteral("L'année ") + yearFolder.left(8) +
                                                             QStringLiteral(" ou le trimestre ") + yearFolder.right(1) +
                                                             QStringLiteral(" n'est pas publié !")));
        return 1;
    }
    const FtpSession::Entree enteredYear = session.entre_dossier(yearFolder);
    if (enteredYear == FtpSession::Entree::Refuse) {
        outcome.notTaken.append(district);
        steps.reportLine(QStringLiteral("   : ") + district + QStringLiteral("-->") + yearFolder +
                         QStringLiteral(" dossier inaccessible sur le serveur"));
        steps.districtNotTaken(districtMessage(
            district, QStringLiteral("le dossier %1 de la circonscription n'est pas accessible sur le serveur !")
                          .arg(yearFolder)));
        // Only the district folder was entered, hence one level.
        return 1;
    }
    if (enteredYear == FtpSession::Entree::Arrete || !session.commande_liste(QStringLiteral("DIR"), false)) {
        return -1;
    }
    const QString destination = exchange.resuKrpYear(district, yearFolder);
    // The whole set is looked for in the listing before any GET, so an incomplete set costs no
    // download. The first absent file ends the search, and only that one is reported.
    for (const QString& name : store::kDistrictSetFiles) {
        if (!fichier_present(session.texte_liste(), name)) {
            steps.reportLine(QStringLiteral("   : ") + district + QStringLiteral("-->") + name.toUpper() +
                             QStringLiteral(" absent"));
            steps.districtNotTaken(districtMessage(
                district, QStringLiteral("le fichier : ") + name.toUpper() + QStringLiteral(" n'est pas publié !")));
            return 2;
        }
    }
    const auto statusText = [&district](const QString& name) {
        return QStringLiteral("Pour l'KRP : ") + district + QStringLiteral(", Récupération du fichier : ") + name;
    };
    const ServerImportOutcome fetched = fetchDistrictSet(session, flags, destination, statusText, steps.status);
    // Making the reception folder also made `destination`, which may now be an empty folder. By
    // this point fetchDistrictSet has returned and its reception folder is gone, so nothing of it
    // remains inside.
    if (fetched.end != ServerImportEnd::Done) {
        removeEmptySetFolders(exchange, district, yearFolder);
    }
    switch (fetched.end) {
    case ServerImportEnd::Stopped:
        return -1;
    case ServerImportEnd::NotKept:
        outcome.notTaken.append(district);
        // The failure text may span several lines; its line breaks become spaces to keep one
        // report line per district.
        steps.reportLine(QStringLiteral("   : ") + district + QStringLiteral("-->") + yearFolder +
                         QStringLiteral(" non enregistré : ") + fetched.failure.message().replace(u'\n', u' '));
        break;
    default:
        steps.reportLine(QStringLiteral("Ok : ") + district + QStringLiteral("-->") + yearFolder +
                         QStringLiteral("publié"));
        break;
    }
    // Reached for a kept set and for a refused one alike: the session stands in the year folder,
    // two levels below "importe".
    return 2;
}

}  // namespace

AllDistrictsOutcome importeTousKrp(FtpSession& session, FtpFlags& flags, const QStringList& districts,
                                   const QString& yearFolder, const ExchangeFolder& exchange,
                                   const AllDistrictsSteps& steps) {
    AllDistrictsOutcome outcome;
    if (const ServerImportEnd entered = enter(session, kImportFolderName); entered != ServerImportEnd::Done) {
        return {entered, {}};
    }
    for (const QString& listed : districts) {
        // Called before the name is examined, so that skipped names advance the progress too.
        steps.advance();
        const QString district = listed.trimmed();
        // The trimmed name goes into server commands and into the local path of the set, so one
        // that isSafeListedName turns down is passed over, without a report line.
        if (!isSafeListedName(district)) {
            continue;
        }
        const int levels = importeUneCirconscription(session, flags, district, yearFolder, exchange, steps, outcome);
        if (levels < 0) {
            return {ServerImportEnd::Stopped, outcome.notTaken};
        }
        // Brings the session back to "importe", from which the next district is entered. A refused
        // district climbs 0 levels, an unpublished year 1, a downloaded set 2; a wrong count would
        // make the next name be looked for in the wrong folder.
        for (int level = 0; level < levels; ++level) {
            if (!session.commande_liste(QStringLiteral("CDUP"), false)) {
                return {ServerImportEnd::Stopped, outcome.notTaken};
            }
        }
    }
    session.ferme_connexion_ftp();
    return outcome;
}

// The session must already stand in the folder that holds `year`, as the CD is relative. The pair
// is put in `exchangeFolder` first, then copied from there to `importFolder`.
ServerImportOutcome importeNational(FtpSession& session, FtpFlags& flags, const QString& year,
                                    const QString& exchangeFolder, const QString& importFolder,
                                    const StatusText& status) {
    if (!session.commande_liste(QStringLiteral("CD ") + year, false) ||
        !session.commande_liste(QStringLiteral("DIR *.*"), false)) {
        return {ServerImportEnd::Stopped, {}};
    }
    QTemporaryDir reception = receptionFolder(exchangeFolder);
    if (!reception.isValid()) {
        // The connection is still open on this path, so it is closed here; after a failed command
        // the function returns Stopped without closing it.
        session.ferme_connexion_ftp();
        return {ServerImportEnd::NotKept, receptionFailure(exchangeFolder, reception)};
    }
    const QStringList pair = {QString::fromUtf16(kNationalDbf), QString::fromUtf16(kNationalDbt)};
    const auto statusText = [](const QString& name) {
        // Shows the name with a lower-case extension: "NATIONAL.DBF" gives the section "DBF" after
        // the dot, hence "National.dbf".
        return QStringLiteral("Récupération du fichier : National.") + name.section(u'.', 1).toLower();
    };
    if (!fetch(session, flags, pair, reception.path(), statusText, status)) {
        return {ServerImportEnd::Stopped, {}};
    }
    // Everything after the download is local work, so the connection is not held during the checks
    // and copies.
    session.ferme_connexion_ftp();
    if (Status checked = checkNationalPair(reception.path()); !checked) {
        return {ServerImportEnd::NotKept, checked};
    }
    if (Status kept = platform::replaceFilesTogether(reception.path(), pair, exchangeFolder); !kept) {
        return {ServerImportEnd::NotKept, kept};
    }
    // Runs only once the new pair is in `exchangeFolder`; a failure here gives NotKept while that
    // folder keeps the new pair. The targets follow the order of `pair`, table then memo, and
    // change the extensions to lower case.
    if (Status copied = copyTogether(exchangeFolder, pair, importFolder,
                                     {QStringLiteral("NATIONAL.dbf"), QStringLiteral("NATIONAL.dbt")});
        !copied) {
        return {ServerImportEnd::NotKept, copied};
    }
    return {};
}

}  // namespace kestrane::exchange
