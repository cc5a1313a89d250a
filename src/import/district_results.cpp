/*
 * Runs the three user commands around district results and tells the user how each ended: merge
 * the sets already on disk, download sets and merge them as they arrive, or only download them to
 * disk. The merging itself is done by incorpore_circonscriptions for the exchange tree and by
 * mergeDownloadedSet for the set in the import folder. The functions here mainly keep the import
 * tables closed while files may be written over them, and open again afterwards. Details go to the
 * import report through trace, while the message boxes give the outcome.
 */
#include "import/district_results.h"

#include "import/work_session.h"
#include "program/user_port.h"

namespace kestrane::import {

namespace {

const QString kMessage = QStringLiteral("Message");
const QString kAttention = QStringLiteral("ATTENTION");
const QString kSuccess = QStringLiteral("La procédure d'importation s'est déroulée avec succès !");
const QString kAbandoned = QStringLiteral("L'importation a été abadonnée !");
const QString kEnd = QStringLiteral("Fin de la procédure !");
const QString kProcessing = QStringLiteral("Traitement de l'importation");

void tellReopenFailure(const Status& reopened, program::Dialogs& dialogs) {
    if (!reopened) {
        dialogs.message(kAttention,
                        QStringLiteral("Les tables d'import n'ont pas pu être rouvertes :\n") + reopened.message());
    }
}

const QString kNothingIncorporated =
    QStringLiteral("Aucune circonscription n'a été incorporée dans la campagne en cours.");
const QString kSeeReport = QStringLiteral("Le compte rendu de l'import en donne la raison.");

// The success message follows only an incorporation that merged a set and
// left nothing out.
void tellIncorporationEnd(const IncorporationOutcome& outcome, program::Dialogs& dialogs) {
    // With 2 merged and "NORD" in notMerged, the second warning is shown and no success. Districts
    // that published nothing, or that the user chose to skip, are not in notMerged, so they do not
    // prevent the success message.
    if (outcome.merged == 0) {
        dialogs.message(kAttention, kNothingIncorporated +
                                        (outcome.notMerged.isEmpty()
                                             ? QString()
                                             : QStringLiteral("\nCes circonscriptions n'ont pas pu l'être : ") +
                                                   outcome.notMerged.join(QStringLiteral(", "))) +
                                        u'\n' + kSeeReport);
    } else if (!outcome.notMerged.isEmpty()) {
        dialogs.message(kAttention,
                        QStringLiteral("L'importation est terminée, mais ces circonscriptions n'ont pas été "
                                       "incorporées :\n") +
                            outcome.notMerged.join(QStringLiteral(", ")) + u'\n' + kSeeReport);
    }
    tellReopenFailure(outcome.reopened, dialogs);
    // A failure to reopen the tables has just been told, so success is held back in that case too.
    if (outcome.merged > 0 && outcome.notMerged.isEmpty() && outcome.reopened) {
        dialogs.message(kMessage, kSuccess);
    }
}

bool askToGoOn(program::Dialogs& dialogs, const QString& title, const QString& destination) {
    return dialogs.question(title, QStringLiteral("Vous allez IMPORTER des données venant d'INTERNET ") + destination +
                                       QStringLiteral("\nVous devez être déjà connecté à INTERNET !!!\n"
                                                      "Voulez-vous continuer ?"));
}

// Shows the server import dialog for district sets, into the exchange tree
// when `toDisk`, else into the import folder, whose tables are closed first;
// `districtDownloaded` is handed to the dialog. Returns the dialog's answer.
ServerImportAnswer downloadDistrictSets(WorkSession& session, program::UserPort& user,
                                        const DistrictResultsCalls& calls, bool toDisk,
                                        std::function<void()> districtDownloaded) {
    user.trace(QStringLiteral("Récupération des données sur internet"));
    // The dialog is about to write the downloaded files into the import folder. A download to the
    // exchange tree does not touch them, so the tables stay as they are.
    if (!toDisk) {
        session.close_dbf();
    }
    return calls.showServerImport(toDisk, std::move(districtDownloaded));
}

DistrictResultsOutcome incorporateAndTell(WorkSession& session, program::UserPort& user,
                                          const DistrictResultsCalls& calls) {
    const IncorporationOutcome outcome = incorpore_circonscriptions(session, user, calls.incorporation);
    user.trace(kEnd);
    tellIncorporationEnd(outcome, user);
    // Depends on the merges alone: the campaign has changed even if the tables could not be
    // reopened afterwards.
    return {outcome.merged > 0};
}

// True when the set was merged.
bool mergeOneDistrict(WorkSession& session, program::UserPort& user, const DistrictResultsCalls& calls) {
    // The empty district makes mergeDownloadedSet take the name from the set's descriptor. The
    // year folder is the session's annee_trimestre at the time the set arrives.
    const Result<DistrictSetEnd> end = mergeDownloadedSet(session, user, calls.incorporation.campaignNumber, QString(),
                                                          session.variables.annee_trimestre, calls.incorporation.today);
    const Status merged = end.status();
    if (!merged) {
        user.trace(merged.message());
    }
    user.trace(kEnd);
    // Skipped comes with a successful status, so it must be tested before the success below;
    // `merged` is tested first because *end holds a value only on success.
    if (merged && *end == DistrictSetEnd::Skipped) {
        user.message(kMessage, kNothingIncorporated + u'\n' + kSeeReport);
        return false;
    }
    if (merged) {
        user.message(kMessage, kSuccess);
        return true;
    }
    user.message(kAttention,
                 QStringLiteral("Les résultats téléchargés n'ont pas pu être incorporés dans la campagne :\n") +
                     merged.message());
    return false;
}

}  // namespace

DistrictResultsOutcome incorpore_dans_campagne(WorkSession& session, program::UserPort& user,
                                               const DistrictResultsCalls& calls) {
    {
        // The inner block ends the busy pointer before the incorporation, which may open with the
        // year dialog and has a busy pointer of its own. Closing the tables meets what
        // incorpore_circonscriptions expects.
        const program::BusyPointer busy(user);
        session.close_dbf();
    }
    return incorporateAndTell(session, user, calls);
}

DistrictResultsOutcome importe_krp_dans_campagne(WorkSession& session, program::UserPort& user,
                                                 const DistrictResultsCalls& calls) {
    // Answering No returns before the tables are closed, so there is nothing to reopen.
    if (!askToGoOn(user, QStringLiteral("Importation"), QStringLiteral("dans la campagne en cours."))) {
        return {};
    }
    // Each district's set is merged as it arrives; the tables are closed
    // again after it, since the dialog may download another into their files.
    bool mergedOne = false;
    DistrictResultsOutcome outcome;
    // Captures local variables by reference, so the dialog may call it only while showServerImport
    // is running.
    const auto mergeArrivedSet = [&] {
        user.trace(kProcessing);
        // The merge stands on the left of || so that it runs for each set; the other way round,
        // sets arriving after the first success would not be merged.
        outcome.campaignChanged = mergeOneDistrict(session, user, calls) || outcome.campaignChanged;
        session.close_dbf();
        // Set even when the merge failed or was skipped: it means that a set arrived and that its
        // result has already been told.
        mergedOne = true;
    };
    const ServerImportAnswer answer = downloadDistrictSets(session, user, calls, false, mergeArrivedSet);
    // The tables are closed here, by downloadDistrictSets or by the last arrived set, as the
    // incorporation needs. It also reopens them and tells any failure, so this branch returns
    // without doing so.
    if (!answer.abandon_dialogue && answer.import_tous) {
        user.trace(kProcessing);
        const DistrictResultsOutcome all = incorporateAndTell(session, user, calls);
        // Sets merged one by one during the dialog count as well as those merged from the exchange
        // tree.
        return {outcome.campaignChanged || all.campaignChanged};
    }
    // Ending the dialog after at least one set arrived is not told as abandoned, since
    // mergeOneDistrict has already shown a message for that set.
    if (!mergedOne) {
        user.message(kMessage, kAbandoned);
    }
    tellReopenFailure(session.open_dbf(), user);
    return outcome;
}

void recupere_krp_sur_disque(WorkSession& session, program::UserPort& user, const DistrictResultsCalls& calls) {
    if (!askToGoOn(user, QStringLiteral("Export CAMPAGNE"), QStringLiteral("sur votre disque Dur."))) {
        return;
    }
    // The callback is empty because nothing is merged as it arrives: the sets stay in the exchange
    // tree until incorpore_dans_campagne takes them.
    if (downloadDistrictSets(session, user, calls, true, {}).abandon_dialogue) {
        user.message(kMessage, kAbandoned);
        return;
    }
    user.trace(kEnd);
    user.message(kMessage, kSuccess);
    user.trace(QStringLiteral("Fin de la récupération"));
}

}  // namespace kestrane::import
