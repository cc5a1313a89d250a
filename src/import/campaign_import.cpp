/*
 * Replaces the import tables' files by those of a chosen folder and merges them into the current
 * campaign. One CampaignImport object serves one call: the questions are settled first, with the
 * files untouched, then the tables are closed, the files swapped, the tables reopened and the
 * merge run. The descriptor read at the start gives the set name that both the search for earlier
 * imports and the merge use, and the operations accepted for replacement wait in replaced_ until
 * the merge. Once the tables are closed, an exit must see to their reopening.
 */
#include "import/campaign_import.h"

#include "import/campaign_merge.h"
#include "import/campaign_set_identity.h"
#include "import/descriptor.h"
#include "import/work_session.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "program/user_port.h"
#include "store/data_sources.h"
#include "store/export_set_layout.h"

#include <QFileInfo>

#include <optional>

namespace kestrane::import {

namespace {

const QString kTitle = QStringLiteral("Message");

// The whole name has to match, in whatever case: "national.dbf" is left out of the copy,
// "NATIONAL2.DBF" is not.
bool isNationalFile(const QString& name) {
    return name.compare(QStringLiteral("NATIONAL.DBF"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("NATIONAL.DBT"), Qt::CaseInsensitive) == 0;
}

// Holds the state of a single import. Nothing resets replaced_, so a second run on the same object
// could hand the merge operations found by the first.
class CampaignImport {
public:
    CampaignImport(WorkSession& session, program::UserPort& user, const std::function<Status()>& copie_fichiers_dbf)
        : session_(session), user_(user), copie_fichiers_dbf_(copie_fichiers_dbf) {}

    CampaignImportOutcome run(const QString& campaignNumber, const QString& source, const QDate& today);
    CampaignImportOutcome abandon();

private:
    bool readAndConfirm(const QString& source);
    bool acceptEarlierImports(const QString& campaignNumber);
    QString setName() const;
    CampaignImportOutcome replaceAndMerge(const QString& campaignNumber, const QString& source, const QDate& today);
    CampaignImportOutcome fail(const QString& name, const QString& why);
    void reopenImportTables();

    WorkSession& session_;
    program::UserPort& user_;
    // Kept by reference, like the session and the user, so the caller's function must outlive this
    // object.
    const std::function<Status()>& copie_fichiers_dbf_;
    // Entry 1 is read once readAndConfirm has loaded the descriptor; setName has no meaning before
    // that.
    DescriptorTables descriptors_;
    QList<qint64> replaced_;  // the campaign's earlier imports of the set, which it replaces
    std::optional<program::BusyPointer> busy_;
};

CampaignImportOutcome CampaignImport::run(const QString& campaignNumber, const QString& source, const QDate& today) {
    // The order matters: acceptEarlierImports looks for the set by a name built from the
    // descriptor that readAndConfirm loads.
    if (!readAndConfirm(source) || !acceptEarlierImports(campaignNumber)) {
        return abandon();
    }
    busy_.emplace(user_);
    user_.trace(QStringLiteral("Fermeture de la Bdd"));
    session_.close_dbf();
    user_.trace(QStringLiteral("Effacement des fichiers précédents"));
    // The tables are closed before their files go. Without this step a listed file that the set
    // lacks would stay in the import folder with its former rows.
    for (const QString& name : store::kReplacedImportFiles) {
        platform::removeNoCase(session_.variables.rep_importe, name);
    }
    return replaceAndMerge(campaignNumber, source, today);
}

bool CampaignImport::readAndConfirm(const QString& source) {
    const QString descriptor = platform::findNoCase(source, QStringLiteral("EXPCAMP.TXT"));
    if (descriptor.isEmpty() || !QFileInfo(descriptor).isFile()) {
        user_.message(kTitle, QStringLiteral("Le lecteur ne contient pas de données"));
        return false;
    }
    user_.trace(QStringLiteral("Lecture de la disquette"));
    if (Status read = lit_ecole(descriptors_, QFileInfo(descriptor).fileName(), 1, source); !read) {
        user_.trace(read.message());
        user_.message(kTitle, QStringLiteral("La campagne ne peut pas être importée :\n") + read.message());
        return false;
    }
    return user_.question(QStringLiteral("Confirmez"),
                          QStringLiteral("Voulez-vous importer la campagne :\n") +
                              QStringLiteral("Circonscription : ") + descriptors_.desc_coll[1] +
                              QStringLiteral("\nCampagne : ") + descriptors_.desc_nom[1] +
                              QStringLiteral("\nDate export : ") + descriptors_.desc_date[1]);
}

// The same cut and trimmed name serves the search and the merge, so the label one import writes is
// the label the next one looks for.
QString CampaignImport::setName() const { return campaignSetName(descriptors_.desc_nom[1], descriptors_.desc_coll[1]); }

// When the campaign already holds imports of this set (told by their
// operation labels), the user chooses: Yes, the merge replaces them; No,
// nothing is imported.
bool CampaignImport::acceptEarlierImports(const QString& campaignNumber) {
    bool numbered = false;
    const qint64 campaign = platform::sup_blancs(campaignNumber).toLongLong(&numbered);
    // Without a campaign number there is nothing to search. The refusal is left to
    // fusionne_campagne, which parses the text the same way and fails before merging.
    if (!numbered) {
        return true;
    }
    const Result<std::shared_ptr<store::Database>> database =
        session_.sources.get(store::SourceId::CAMPAGNE).database();
    // A database that cannot be had becomes a failed Result here, so the check below covers both
    // that and a failed query.
    Result<QList<qint64>> earlier =
        database ? operationsMerging(**database, campaign, setName()) : Result<QList<qint64>>(database.status());
    // Not knowing counts as a refusal: going on would risk adding the set a second time without
    // having asked.
    if (!earlier) {
        user_.trace(earlier.status().message());
        user_.message(kTitle, QStringLiteral("Les importations précédentes de la campagne en cours n'ont pas pu être "
                                             "lues : rien n'est importé."));
        return false;
    }
    if (earlier->isEmpty()) {
        return true;
    }
    const QString label = platform::sup_blancs(descriptors_.desc_nom[1]);
    const QString district = platform::sup_blancs(descriptors_.desc_coll[1]);
    const QString campaignText =
        QStringLiteral("La campagne ") + label +
        (district.isEmpty() ? QString() : QStringLiteral(" de la circonscription ") + district);
    if (!user_.question(QStringLiteral("Campagne déjà importée"),
                        campaignText + QStringLiteral(" a déjà été importée dans la campagne en cours (") +
                            operationNumbersText(*earlier) +
                            QStringLiteral(").\nVoulez-vous remplacer l'importation précédente ?\n"
                                           "Si vous répondez Non, cette campagne ne sera pas importée une seconde "
                                           "fois."))) {
        user_.trace(QStringLiteral("Campagne ") + label +
                    QStringLiteral(" non importée : déjà importée dans la campagne (") +
                    operationNumbersText(*earlier) + u')');
        return false;
    }
    // Reached only on Yes. With earlier imports 5 and 7, the list {5, 7} goes to the merge; when
    // none were found it stays empty.
    replaced_ = *earlier;
    return true;
}

CampaignImportOutcome CampaignImport::replaceAndMerge(const QString& campaignNumber, const QString& source,
                                                      const QDate& today) {
    const QStringList files = platform::filesMatching(source, QStringLiteral("*.dbf"));
    // The tables are closed and the former files were due for removal, so reopenImportTables has
    // to run before abandon, which reopens nothing itself.
    if (files.isEmpty()) {
        user_.message(kTitle, QStringLiteral("La disquette ne contient pas de données ECOLE"));
        reopenImportTables();
        busy_.reset();
        return abandon();
    }
    for (const QString& name : files) {
        if (isNationalFile(name)) {
            user_.trace(QStringLiteral("Saut du fichier : ") + name);
            continue;
        }
        user_.trace(QStringLiteral("Copie du fichier : ") + name);
        const Status copied =
            platform::copyNoCase(platform::withTrailingSlash(source) + name, session_.variables.rep_importe, name);
        if (!copied) {
            return fail(name, copied.message());
        }
    }
    user_.trace(QStringLiteral("Ouverture de la Bdd"));
    if (Status opened = session_.open_dbf(); !opened) {
        return fail(QString(), opened.message());
    }
    // open_dbf has succeeded at this point, so this exit does not call reopenImportTables; nothing
    // has been merged yet.
    if (session_.variables.dbf_remplace) {
        busy_.reset();
        return abandon();
    }
    user_.trace(QStringLiteral("Mise à jour de la Bdd"));
    if (Status merged =
            fusionne_campagne(session_.sources, session_.variables, campaignNumber, setName(), today, replaced_);
        !merged) {
        // mergeCampaignSet deletes the replaced operations and appends the new rows in one
        // transaction, so a failure inside it keeps the earlier import. With {5, 7} the text ends
        // in "(opérations N° 5, 7) est conservée".
        return fail(QString(), replaced_.isEmpty()
                                   ? merged.message()
                                   : merged.message() + QStringLiteral(" ; l'importation précédente (") +
                                         operationNumbersText(replaced_) + QStringLiteral(") est conservée"));
    }
    if (!replaced_.isEmpty()) {
        user_.trace(QStringLiteral("Campagne ") + platform::sup_blancs(descriptors_.desc_nom[1]) +
                    QStringLiteral(" : l'importation précédente (") + operationNumbersText(replaced_) +
                    QStringLiteral(") a été remplacée"));
    }
    user_.trace(QStringLiteral("Fin de la procédure !"));
    busy_.reset();
    user_.message(kTitle, QStringLiteral("La procédure d'importation s'est déroulée avec succès !"));
    return CampaignImportOutcome::Merged;
}

CampaignImportOutcome CampaignImport::abandon() {
    user_.trace(QStringLiteral("Abandon de la procédure !!!"));
    user_.message(kTitle, QStringLiteral("La procédure est abandonnées"));
    return CampaignImportOutcome::Abandoned;
}

// The cause goes to the report after the file's line, so that a failing merge
// (which names no file) still says why.
CampaignImportOutcome CampaignImport::fail(const QString& name, const QString& why) {
    busy_.reset();
    user_.trace(QStringLiteral("Le fichier : ") + name + QStringLiteral(" est défectueux !!!"));
    user_.trace(why);
    user_.message(kTitle, QStringLiteral("Le fichier : ") + name + QStringLiteral(" de la disquette est défectueux !"));
    user_.message(kTitle, QStringLiteral("La procédure est abandonnées !"));
    // Runs last, so that a problem met while reopening is told after the cause of the failure.
    reopenImportTables();
    return CampaignImportOutcome::Failed;
}

// Tables whose files could not all be restored stay closed: opening them
// would start a repair that needs the same missing templates.
void CampaignImport::reopenImportTables() {
    Status reopened = copie_fichiers_dbf_();
    if (reopened) {
        reopened = session_.open_dbf();
    }
    // One status carries the failure of either step. It is told but not returned, so the caller's
    // outcome stays Abandoned or Failed.
    if (!reopened) {
        user_.trace(reopened.message());
        user_.message(kTitle, reopened.message());
    }
}

}  // namespace

CampaignImportOutcome importCampaignFolder(WorkSession& session, program::UserPort& user, const FolderChoice& choice,
                                           const QString& campaignNumber, const QDate& today,
                                           const std::function<Status()>& copie_fichiers_dbf) {
    CampaignImport import(session, user, copie_fichiers_dbf);
    // A chooser that was abandoned skips run, so the tables are neither closed nor replaced.
    return choice.abandon_dialogue ? import.abandon() : import.run(campaignNumber, choice.rep_choisi, today);
}

}  // namespace kestrane::import
