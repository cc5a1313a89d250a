/*
 * Turns the way an unzip run ended into a French sentence for the user. The printed text is
 * searched first, and the exit code decides when no known phrase is found. A code without a case
 * of its own is quoted in the message.
 */
#include "import/unzip_refusal.h"

namespace kestrane::import {

QString unzipRefusalReason(int exitCode, const QByteArray& output) {
    // What unzip printed names some causes more surely than its code: a
    // password it could not ask for ends with the code of a missing terminal.
    if (output.contains("File name too long")) {
        return QStringLiteral("un des fichiers de l'archive porte un nom trop long pour le disque.");
    }
    // Being ahead of the switch, this wins over the code: output containing "password" with code
    // 81 gives this sentence, not the one about compression. The search is case-sensitive.
    if (output.contains("password") || exitCode == 82) {
        return QStringLiteral(
            "l'archive est protégée par un mot de passe ; demandez à l'école de "
            "l'exporter à nouveau sans mot de passe.");
    }
    // Codes that share a sentence are grouped: 2 with 3, and 4 to 7.
    switch (exitCode) {
    case 2:
    case 3:
        return QStringLiteral("l'archive est endommagée ; demandez à l'école de l'exporter à nouveau.");
    case 4:
    case 5:
    case 6:
    case 7:
        return QStringLiteral(
            "la mémoire de l'ordinateur a manqué ; fermez d'autres programmes et "
            "recommencez.");
    case 9:
        return QStringLiteral(
            "ce n'est pas une archive zip, ou elle est incomplète ; vérifiez qu'il "
            "s'agit bien de l'archive exportée par l'école.");
    case 11:
        return QStringLiteral("l'archive ne contient aucun fichier.");
    case 50:
        return QStringLiteral("le disque est plein ; libérez de la place et recommencez.");
    case 51:
        return QStringLiteral("l'archive est incomplète ; copiez-la à nouveau depuis son support.");
    case 81:
        return QStringLiteral(
            "l'archive utilise une méthode de compression ou un chiffrement que "
            "le programme unzip ne sait pas lire.");
    // Code 12, for example, ends the sentence with "(code 12)".
    default:
        return QStringLiteral("le programme unzip l'a refusée (code %1).").arg(exitCode);
    }
}

}  // namespace kestrane::import
