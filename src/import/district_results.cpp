#include "import/district_results.h"

#include "program/main_window_procedures.h"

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

// The success message follows only an incorporation that left nothing out.
void tellIncorporationEnd(const IncorporationOutcome& outcome, program::Dialogs& dialogs) {
    if (!outcome.notMerged.isEmpty()) {
        dialogs.message(kAttention,
                        QStringLiteral("L'importation est terminée, mais ces circonscriptions n'ont pas été "
                                       "incorporées :\n") +
                            outcome.notMerged.join(QStringLiteral(", ")) +
                            QStringLiteral("\nLe compte rendu de l'import en donne la raison."));
    }
    tellReopenFailure(outcome.reopened, dialogs);
    if (outcome.notMerged.isEmpty() && outcome.reopened) {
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
ServerImportAnswer downloadDistrictSets(program::MainWindowProcedures& main, const DistrictResultsCalls& calls,
                                        bool toDisk, std::function<void()> districtDownloaded) {
    main.trace(QStringLiteral("Récupération des données sur internet"));
    if (!toDisk) {
        main.close_dbf();
    }
    return calls.showServerImport(toDisk, std::move(districtDownloaded));
}

void incorporateAndTell(program::MainWindowProcedures& main, const DistrictResultsCalls& calls) {
    const IncorporationOutcome outcome = incorpore_circonscriptions(main, calls.incorporation);
    main.trace(kEnd);
    tellIncorporationEnd(outcome, main.dialogs());
}

void mergeOneDistrict(program::MainWindowProcedures& main, const DistrictResultsCalls& calls) {
    const Status merged =
        mergeDownloadedSet(main, QString(), main.variables().annee_trimestre, calls.incorporation.today).status();
    if (!merged) {
        main.trace(merged.message());
    }
    main.trace(kEnd);
    if (merged) {
        main.dialogs().message(kMessage, kSuccess);
        return;
    }
    main.dialogs().message(
        kAttention, QStringLiteral("Les résultats téléchargés n'ont pas pu être incorporés dans la campagne :\n") +
                        merged.message());
}

}  // namespace

void incorpore_dans_campagne(program::MainWindowProcedures& main, const DistrictResultsCalls& calls) {
    {
        const program::BusyPointer busy(main.dialogs());
        main.close_dbf();
    }
    incorporateAndTell(main, calls);
}

void importe_krp_dans_campagne(program::MainWindowProcedures& main, const DistrictResultsCalls& calls) {
    if (!askToGoOn(main.dialogs(), QStringLiteral("Importation"), QStringLiteral("dans la campagne en cours."))) {
        return;
    }
    // Each district's set is merged as it arrives; the tables are closed
    // again after it, since the dialog may download another into their files.
    bool mergedOne = false;
    const auto mergeArrivedSet = [&main, &calls, &mergedOne] {
        main.trace(kProcessing);
        mergeOneDistrict(main, calls);
        main.close_dbf();
        mergedOne = true;
    };
    const ServerImportAnswer answer = downloadDistrictSets(main, calls, false, mergeArrivedSet);
    if (!answer.abandon_dialogue && answer.import_tous) {
        main.trace(kProcessing);
        incorporateAndTell(main, calls);
        return;
    }
    if (!mergedOne) {
        main.dialogs().message(kMessage, kAbandoned);
    }
    tellReopenFailure(main.open_dbf(), main.dialogs());
}

void recupere_krp_sur_disque(program::MainWindowProcedures& main, const DistrictResultsCalls& calls) {
    if (!askToGoOn(main.dialogs(), QStringLiteral("Export CAMPAGNE"), QStringLiteral("sur votre disque Dur."))) {
        return;
    }
    if (downloadDistrictSets(main, calls, true, {}).abandon_dialogue) {
        main.dialogs().message(kMessage, kAbandoned);
        return;
    }
    main.trace(kEnd);
    main.dialogs().message(kMessage, kSuccess);
    main.trace(QStringLiteral("Fin de la récupération"));
}

}  // namespace kestrane::import
