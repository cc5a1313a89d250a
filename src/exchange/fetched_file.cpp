/*
 * Receives a server file in a temporary folder, has the caller check it there, and only then moves
 * it over the previous one. A failure before the move leaves the previous file untouched, and the
 * QTemporaryDir removes the reception folder on every return.
 */
#include "exchange/fetched_file.h"

#include "platform/nocase_files.h"

#include <QTemporaryDir>

namespace kestrane::exchange {

FetchedFile fetchIntoPlace(FtpSession& session, FtpFlags& flags, const QString& name, const QString& folder,
                           const std::function<Status(const QString&)>& check) {
    const QString target = platform::withTrailingSlash(folder);
    // Made inside the target folder so that the final move normally stays on one file system,
    // where it can be a rename and not a copy.
    QTemporaryDir reception(target + QStringLiteral(".reception-XXXXXX"));
    if (!reception.isValid()) {
        return {FetchEnd::NotKept,
                Status::failure(QStringLiteral("Le répertoire %1 ne peut pas recevoir le fichier %2. Vérifiez qu'il "
                                               "reste de la place sur le disque et que vous avez le droit d'y "
                                               "écrire.\nDétail technique : %3")
                                    .arg(folder, name, reception.errorString()))};
    }
    const QString received = reception.filePath(name);
    flags.rep_reception = platform::withTrailingSlash(reception.path());
    const bool fetched = session.commande_transfert(QStringLiteral("GET ") + name + u' ' + received);
    // Restored before the result is looked at, so that a stopped transfer does not leave the flag
    // on a folder about to be deleted.
    flags.rep_reception = target;
    if (!fetched) {
        return {FetchEnd::Stopped, {}};
    }
    if (Status checked = check(received); !checked) {
        return {FetchEnd::NotKept, checked};
    }
    if (Status placed = platform::moveOverNoCase(received, target, name); !placed) {
        return {FetchEnd::NotKept,
                Status::failure(QStringLiteral("Le fichier %1 reçu du serveur n'a pas pu prendre la place du "
                                               "précédent dans le répertoire %2 (%3) : le fichier précédent est "
                                               "gardé.")
                                    .arg(name, folder, placed.message()))};
    }
    return {};
}

}  // namespace kestrane::exchange
