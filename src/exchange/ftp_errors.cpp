/*
 * Turns the number of a failed FTP request into the French words shown to the user. ftpErrorText
 * gives a general text for the number, which ftp_connection.cpp puts in an outcome's info unless
 * it has a more exact one. That number and info then go to messageErreurFtp for a window's
 * message, or to ligneErreurMiseAJour for a single line. Nothing here keeps state, so the calls
 * need no order.
 */
#include "exchange/ftp_errors.h"

#include <curl/curl.h>

namespace kestrane::exchange {

QString ftpErrorText(int code) {
    switch (code) {
    case kFtpCommandRefused:
        return QStringLiteral("Commande refusée : le nom de fichier ou de répertoire n'est pas valable.");
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("L'adresse du serveur est inconnue.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Le serveur ne répond pas à l'adresse indiquée.");
    // Covers a silent server; performOnce writes its own text when a timeout comes after data has
    // moved.
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Le serveur n'a pas répondu dans le délai permis.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Le code d'accès ou le mot de passe est refusé par le serveur.");
    // sslMode asks for TLS alike for Try and Require, so this code can come up in both modes.
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Le serveur ne propose pas de connexion chiffrée, que cette installation exige.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Le certificat du serveur n'a pas pu être vérifié.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("La connexion chiffrée avec le serveur a échoué.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("Le serveur refuse l'accès à ce répertoire.");
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return QStringLiteral("Le fichier demandé n'existe pas sur le serveur.");
    // The text fits MKD, because makeFolder keeps it as it is, while remove and rename put their
    // own words in its place. Another command sent through command() needs its own text too.
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("Le serveur refuse la création du répertoire.");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("Le serveur refuse l'envoi du fichier.");
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("Le fichier à recevoir dépasse la taille permise.");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("Le fichier reçu n'a pas pu être écrit sur le disque.");
    case CURLE_READ_ERROR:
        return QStringLiteral("Le fichier à envoyer n'a pas pu être lu.");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("Le transfert a été abandonné.");
    default:
        return QStringLiteral("La connexion avec le serveur a été interrompue.");
    }
}

QString refusedFolderText(const QString& folder) {
    return QStringLiteral("Le serveur refuse l'accès au répertoire %1.").arg(folder);
}

namespace {

// Failures of the received file itself, not of the connection: its size is
// not the one announced or allowed, or the disk refused it.
bool isReceivedFileFailure(int code) {
    // CURLE_FILESIZE_EXCEEDED also comes from a listing that is too long, so that text is shown as
    // well.
    return code == CURLE_WRITE_ERROR || code == CURLE_PARTIAL_FILE || code == CURLE_FILESIZE_EXCEEDED;
}

}  // namespace

QString messageErreurFtp(FtpWindow window, int code, const QString& info) {
    const QString abandon = QStringLiteral("Un problème avec internet est survenu, la procédure est abandonnée !!!");
    const QString cause = QString::number(code) + u':' + info;
    switch (window) {
    case FtpWindow::Form1:
        return QStringLiteral(
            "Impossible de récupérer le n° de version Internet.\n"
            "Le serveur Internet n'est pas accessible, la procédure est abandonnée !!!");
    case FtpWindow::Form5:
        return QStringLiteral("Impossible d'exécuter l'exportation de la campagne.\n") + abandon + u'\n' + cause;
    case FtpWindow::Form6:
        return QStringLiteral("Impossible d'exécuter l'importation.\n") + abandon + u'\n' + cause;
    // Leaves the switch for the update text below, which a window without a case would also get.
    case FtpWindow::Form9:
        break;
    }
    const QString update = QStringLiteral("Impossible d'exécuter la mise à jour du Kestrane.\n");
    // A received file refused is no problem with internet: the text says why.
    return update + (isReceivedFileFailure(code) ? info : abandon);
}

QString ligneErreurMiseAJour(int code, const QString& info) {
    // Keeps a blank where a minus sign would stand: 7 gives "Code :  7 : " with two blanks, -1
    // gives "Code : -1 : ".
    const QString number = code < 0 ? QString::number(code) : u' ' + QString::number(code);
    return QStringLiteral("Une erreur est survenue. Code : ") + number + QStringLiteral(" : ") + info;
}

}  // namespace kestrane::exchange
