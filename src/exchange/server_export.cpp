#include "exchange/server_export.h"

#include "exchange/ftp_listing.h"
#include "exchange/lumar_ini.h"
#include "exchange/server_layout.h"
#include "exchange/working_folder_failure.h"
#include "platform/nocase_files.h"

#include <QDir>
#include <QTemporaryDir>

namespace kestrane::exchange {

namespace {

const QString kDescriptor = QStringLiteral("expcamp.txt");

bool isAsciiAlphanumeric(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// "CD" into `name` of the current server folder, made first when the
// listing does not show it; with `withProgress` the progress text says which
// folder is looked for or made.
bool enterOrMake(FtpSession& session, const QString& name, const ServerExportSteps& steps, bool withProgress) {
    const QString suffix = name + QStringLiteral(" (Traitement long)");
    if (withProgress) {
        steps.progress(QStringLiteral("Recherche du répertoire : ") + suffix);
    }
    if (!session.commande_liste(QStringLiteral("DIR ") + name, false)) {
        return false;
    }
    if (!session.repertoire_present(name)) {
        if (withProgress) {
            steps.progress(QStringLiteral("Création du répertoire : ") + suffix);
        }
        if (!session.commande_transfert(QStringLiteral("MKDIR ") + name)) {
            return false;
        }
    }
    return session.commande_liste(QStringLiteral("CD ") + name, false);
}

// The name a file of the set is sent under, until every file has arrived
// whole. No reader of the server looks for it.
QString travellingName(const QString& name) { return name + QStringLiteral(".envoi"); }

// Deletes `marker` of the current server folder when it is there.
bool withdraw(FtpSession& session, const QString& marker) {
    if (!session.commande_liste(QStringLiteral("DIR ") + marker, false)) {
        return false;
    }
    return !fichier_present(session.texte_liste(), marker) ||
           session.commande_transfert(QStringLiteral("DELETE ") + marker);
}

bool giveName(FtpSession& session, const QString& name) {
    return session.commande_transfert(QStringLiteral("RENAME ") + travellingName(name) + u' ' + name);
}

// Sends the files `names` of `localFolder` into the current server folder as
// one set whose readers look for `marker`, the last of `names`, before they
// take the others. Every file first travels under another name, checked whole
// on its arrival, so that a transfer cut off part-way leaves the set sent
// earlier as it was. Only then is the earlier marker withdrawn, the files take
// their names and the marker comes last: the folder never shows a marker
// beside files of two sets.
bool sendTogether(FtpSession& session, const QString& localFolder, const QStringList& names,
                  const ServerExportSteps& steps) {
    const QString& marker = names.last();
    for (const QString& name : names) {
        if (name != kDescriptor) {
            steps.progress(QStringLiteral("Copie de : ") + name);
        }
        const QString localPath = ExchangeFolder::entry(platform::withTrailingSlash(localFolder), name);
        if (!session.commande_transfert(QStringLiteral("PUT ") + localPath + u' ' + travellingName(name))) {
            return false;
        }
    }
    steps.progress(QStringLiteral("Mise en place des fichiers sur le serveur"));
    if (!withdraw(session, marker)) {
        return false;
    }
    for (const QString& name : names) {
        if (!giveName(session, name)) {
            return false;
        }
    }
    return true;
}

// The tables of the set in the order the folder lists them, then expcamp.txt.
QStringList setFilesInSendingOrder(const QString& folder) {
    QStringList files = QDir(folder).entryList({QStringLiteral("*.db?")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    files << kDescriptor;
    return files;
}

}  // namespace

IdentifierCheck checkIdentifier(const QString& answer) {
    const QString identifier = answer.trimmed();
    if (identifier.isEmpty()) {
        return IdentifierCheck::Empty;
    }
    if (sameServerName(identifier, kNationalFolderName)) {
        return IdentifierCheck::National;
    }
    for (const QChar c : identifier) {
        if (!isAsciiAlphanumeric(c)) {
            return IdentifierCheck::NotAlphanumeric;
        }
    }
    if (identifier.size() > LumarIni::kTextSize) {
        return IdentifierCheck::TooLong;
    }
    return IdentifierCheck::Accepted;
}

QString identifierRefusal(IdentifierCheck check) {
    switch (check) {
    case IdentifierCheck::National:
        return QStringLiteral("Votre identifiant est incorrecte. Saisissez un mot Autre que 'National'");
    case IdentifierCheck::NotAlphanumeric:
        return QStringLiteral(
            "Votre identifiant est incorrecte. Saisissez un mot unique sans espace (lettre et/ou chiffre)");
    case IdentifierCheck::TooLong:
        return QStringLiteral(
                   "Votre identifiant est trop long. Saisissez un mot de %1 caractères au plus (lettres et/ou "
                   "chiffres)")
            .arg(LumarIni::kTextSize);
    case IdentifierCheck::Accepted:
    case IdentifierCheck::Empty:
        break;
    }
    return {};
}

bool identifierNeedsPrompt(const QString& identifier) {
    return identifier == u"Indéfini" || checkIdentifier(identifier) != IdentifierCheck::Accepted;
}

ServerExportOutcome envoie_export(FtpSession& session, const QString& identifier, const QString& yearFolder,
                                  bool national, const QString& exchangeFolder, const ServerExportSteps& steps) {
    const ServerExportOutcome stopped{ServerExportEnd::Stopped, {}};
    if (!enterOrMake(session, kImportFolderName, steps, false) || !enterOrMake(session, identifier, steps, true)) {
        return stopped;
    }
    const QString suffix = yearFolder + QStringLiteral(" (Traitement long)");
    steps.progress(QStringLiteral("Recherche du répertoire : ") + suffix);
    if (!session.commande_liste(QStringLiteral("DIR ") + yearFolder, false)) {
        return stopped;
    }
    if (session.repertoire_present(yearFolder)) {
        if (!steps.confirmOverwrite()) {
            return {ServerExportEnd::Declined, {}};
        }
    } else {
        steps.progress(QStringLiteral("Création du répertoire : ") + suffix);
        if (!session.commande_transfert(QStringLiteral("MKDIR ") + yearFolder)) {
            return stopped;
        }
    }
    if (!session.commande_liste(QStringLiteral("CD ") + yearFolder, false)) {
        return stopped;
    }
    if (national) {
        // Districts take the national pair by its table.
        if (!sendTogether(session, exchangeFolder, {QString::fromUtf16(kNationalDbt), QString::fromUtf16(kNationalDbf)},
                          steps)) {
            return stopped;
        }
    } else {
        QTemporaryDir staging(platform::withTrailingSlash(exchangeFolder) + QStringLiteral("envoi-XXXXXX"));
        if (!staging.isValid()) {
            return {ServerExportEnd::PreparationFailed,
                    workingFolderFailure(QStringLiteral("Le dossier d'échange %1 ne peut pas recevoir l'export : le "
                                                        "dossier où l'envoi est préparé n'a pas pu y être créé.")
                                             .arg(exchangeFolder),
                                         QStringLiteral("l'export"), staging.errorString())};
        }
        if (Status prepared = steps.prepare(staging.path()); !prepared) {
            return {ServerExportEnd::PreparationFailed, prepared};
        }
        if (!sendTogether(session, staging.path(), setFilesInSendingOrder(staging.path()), steps)) {
            return stopped;
        }
    }
    if (!session.commande_liste(QStringLiteral("DIR "), false)) {
        return stopped;
    }
    session.ferme_connexion_ftp();
    return {ServerExportEnd::Sent, {}};
}

}  // namespace kestrane::exchange
