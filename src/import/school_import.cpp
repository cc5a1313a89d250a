#include "import/school_import.h"

#include "import/name_prompt.h"
#include "import/school_names.h"
#include "import/school_rows.h"
#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "store/data_sources.h"
#include "store/export_set_layout.h"

#include <QDir>

#include <optional>

namespace kestrane::import {

namespace {

const QString kTitle = QStringLiteral("Message");
const QString kSchoolAbandoned = QStringLiteral("L'importation de cette école est abandonnées !");

// How the copy of a school's files into the import folder ended.
enum class SchoolCopy {
    Done,
    SchoolAbandoned,  // told to the user; the next school follows
    ImportStopped,    // the import folder could not be restored from the templates
};

class SchoolImport {
public:
    SchoolImport(WorkSession& session, program::UserPort& user, DescriptorTables& tables, const SchoolWork& work,
                 const SchoolImportCalls& calls)
        : session_(session), user_(user), variables_(session.variables), tables_(tables), work_(work), calls_(calls) {}

    SchoolImportOutcome run(const FolderChoice& archive);

private:
    void importSchools(const FolderChoice& archive);
    int readArchive(const FolderChoice& archive);
    bool importSchool(int h);
    SchoolCopy copyFiles(int h);
    SchoolCopy abandonCopy(const QString& name);
    bool checkImportTables(int h);
    void recordRows(int h, qint64 campaign, const SchoolRow& row);
    void abandonSchool(const QString& report, const QString& message);
    void abandonImport();
    void schoolEnd();
    void say(const QString& text) { user_.message(kTitle, text); }
    // Shows the busy pointer unless it shows already.
    void showBusy() {
        if (!busy_) {
            busy_.emplace(user_);
        }
    }
    void restorePointer() { busy_.reset(); }
    QString extractionFolder() const { return variables_.rep_travail + QStringLiteral("Dezip"); }
    QString nameOf(int h) const { return platform::sup_blancs(tables_.desc_nom[h]); }

    WorkSession& session_;
    program::UserPort& user_;
    program::ModuleVariables& variables_;
    DescriptorTables& tables_;
    const SchoolWork& work_;
    const SchoolImportCalls& calls_;
    SchoolImportOutcome outcome_;
    SchoolChoice schools_;
    std::optional<program::BusyPointer> busy_;
};

// The extracted archive is of no use once the import ends, however it ends.
SchoolImportOutcome SchoolImport::run(const FolderChoice& archive) {
    importSchools(archive);
    clearFolder(extractionFolder());
    return outcome_;
}

void SchoolImport::importSchools(const FolderChoice& archive) {
    const int count = readArchive(archive);
    if (count < 0) {
        return;
    }
    for (int h = 1; h <= count; ++h) {
        if (schools_.ecoles_choisies[h] && !importSchool(h)) {
            return abandonImport();
        }
    }
    user_.trace(QStringLiteral("Fin de la procédure !"));
    outcome_.completed = true;
    restorePointer();
    say(QStringLiteral("Fin de la procédure !"));
}

// Chooses and extracts the archive, reads its descriptors and lets the user
// choose; the number of schools listed, -1 when the import was abandoned.
int SchoolImport::readArchive(const FolderChoice& archive) {
    if (archive.abandon_dialogue || archive.fichier_choisi.isEmpty()) {
        abandonImport();
        return -1;
    }
    clearFolder(extractionFolder());
    const ExtractionResult extracted =
        extractArchive(QDir(archive.rep_choisi).filePath(archive.fichier_choisi), extractionFolder(), calls_.unzip);
    if (!extracted.files && !extracted.archiveUnreadable) {
        say(extracted.files.message());
        abandonImport();
        return -1;
    }
    if (!extracted.files) {
        user_.trace(extracted.files.message());
        clearFolder(extractionFolder());
    }
    const QStringList descriptors = findSchoolDescriptors(extractionFolder());
    if (descriptors.isEmpty()) {
        // An archive that could not be read says why below the usual words.
        say(QStringLiteral("Le lecteur ne contient pas de données ECOLE") +
            (extracted.archiveUnreadable ? u'\n' + extracted.reason : QString()));
        abandonImport();
        return -1;
    }
    user_.trace(QStringLiteral("Lecture de la disquette"));
    const DescriptorScan scan = readSchoolDescriptors(tables_, extractionFolder(), descriptors);
    for (const QString& error : scan.errors) {
        user_.trace(error);
    }
    // A school whose descriptor cannot be read is not offered: the user is
    // told which and why, and an archive with none left is given up.
    if (!scan.errors.isEmpty()) {
        say((scan.count == 0 ? QStringLiteral("Aucune école de l'archive ne peut être importée :\n")
                             : QStringLiteral("Ces écoles de l'archive ne sont pas proposées :\n")) +
            scan.errors.join(u'\n'));
    }
    if (scan.count == 0) {
        abandonImport();
        return -1;
    }
    const std::optional<SchoolChoice> chosen = calls_.chooseSchools(tables_, scan.count);
    if (!chosen) {
        abandonImport();
        return -1;
    }
    schools_ = *chosen;
    return scan.count;
}

// One chosen school; false when the whole import must be abandoned.
bool SchoolImport::importSchool(int h) {
    showBusy();
    const QString dashes(46, u'-');
    for (const QString& line : {dashes, QStringLiteral("traitement de l'école : ") + tables_.desc_nom[h],
                                QStringLiteral("répertoire : ") + tables_.desc_rep[h], dashes}) {
        user_.trace(line);
    }
    if (platform::filesMatching(tables_.desc_rep[h], QStringLiteral("*.dbf")).isEmpty()) {
        restorePointer();
        say(QStringLiteral("La disquette ne contient pas de données ECOLE"));
        return false;
    }
    const SchoolCopy copied = copyFiles(h);
    if (copied == SchoolCopy::Done && checkImportTables(h)) {
        user_.trace(QStringLiteral("Mise à jour de la Bdd"));
        const qint64 campaign = work_.campaignNumber.toLongLong();
        const ProvideName provideName = [this](int maxLength) {
            return saisie_non_vide(QStringLiteral("Saisie du Nom d'école"),
                                   QStringLiteral("Donnez le nom de l'école car il n'a pas été déclaré dans le "
                                                  "logiciel de l'lumarel."),
                                   maxLength, user_);
        };
        Result<SchoolRow> row = completeSchoolRow(session_.sources.get(store::SourceId::ECOLE), provideName);
        if (!row) {
            abandonSchool(row.message(), row.message());
        } else {
            tables_.desc_nom[h] = row->typedName.isEmpty() ? tables_.desc_nom[h] : row->typedName;
            tables_.desc_coll[h] = row->collegeCompleted ? kNotGiven : tables_.desc_coll[h];
            recordRows(h, campaign, *row);
        }
    }
    schoolEnd();
    return copied != SchoolCopy::ImportStopped;
}

// The import folder gets the school's files in place of the previous ones and is opened again.
SchoolCopy SchoolImport::copyFiles(int h) {
    user_.trace(QStringLiteral("Fermeture de la Bdd"));
    session_.close_dbf();
    user_.trace(QStringLiteral("Effacement des fichiers précédents"));
    for (const QString& name : store::kReplacedImportFiles) {
        platform::removeNoCase(variables_.rep_importe, name);
    }
    for (const QString& name : platform::filesMatching(tables_.desc_rep[h], QStringLiteral("*.dbf"))) {
        if (name.compare(QStringLiteral("NATIONAL.DBF"), Qt::CaseInsensitive) == 0) {
            user_.trace(QStringLiteral("Saut du fichier : ") + name);
            continue;
        }
        user_.trace(QStringLiteral("Copie du fichier : ") + name);
        if (!platform::copyNoCase(QDir(tables_.desc_rep[h]).filePath(name), variables_.rep_importe, name)) {
            return abandonCopy(name);
        }
    }
    user_.trace(QStringLiteral("Ouverture de la Bdd"));
    const Status opened = session_.open_dbf();
    if (!opened) {
        abandonSchool(opened.message(), opened.message());
        return SchoolCopy::SchoolAbandoned;
    }
    return SchoolCopy::Done;
}

// The file `name` could not be copied: the school is abandoned and the import
// tables opened again once their missing files are restored from the
// templates. When they cannot be restored the tables stay closed (opening them
// would start a repair that needs the same templates) and the import stops.
SchoolCopy SchoolImport::abandonCopy(const QString& name) {
    restorePointer();
    user_.trace(QStringLiteral("Le fichier : ") + name + QStringLiteral(" est défectueux !!!"));
    say(QStringLiteral("Le fichier : ") + name + QStringLiteral(" de la disquette est défectueux !"));
    user_.trace(QStringLiteral("Abandon de cette école !!!"));
    say(kSchoolAbandoned);
    if (Status restored = calls_.copie_fichiers_dbf(); !restored) {
        user_.trace(restored.message());
        say(restored.message());
        return SchoolCopy::ImportStopped;
    }
    if (Status reopened = session_.open_dbf(); !reopened) {
        user_.trace(reopened.message());
        say(reopened.message());
    }
    return SchoolCopy::SchoolAbandoned;
}

// Refuses a school whose files the import tables could not read, or that has no pupils.
bool SchoolImport::checkImportTables(int h) {
    const QString where =
        QStringLiteral("Les données de l'école : %1\ndu répertoire : %2\n").arg(nameOf(h), tables_.desc_rep[h]);
    if (variables_.dbf_remplace) {
        abandonSchool(where + QStringLiteral("sont défectueuses !"), where + QStringLiteral("sont défectueuses !"));
        return false;
    }
    store::Recordset* pupils = session_.sources.get(store::SourceId::ELEVE).recordset();
    const Result<qint64> count = pupils ? pupils->recordCount() : Result<qint64>(qint64(0));
    if (!count || *count == 0) {
        const QString school = QStringLiteral("L'école : %1\ndu répertoire : %2\n").arg(nameOf(h), tables_.desc_rep[h]);
        abandonSchool(school + QStringLiteral("n'a pas d'élèves !"), school + QStringLiteral("n'a pas d'élève !"));
        return false;
    }
    return true;
}

// Refuses a school already present in the campaign, else records its rows; the
// campaign views are read again either way.
void SchoolImport::recordRows(int h, qint64 campaign, const SchoolRow& row) {
    store::DataSources& sources = session_.sources;
    const Result<std::shared_ptr<store::Database>> database = sources.get(store::SourceId::CAMPAGNE).database();
    if (!database) {
        return abandonSchool(database.message(), database.message());
    }
    store::Database& bdd = **database;
    const Result<bool> present = schoolPresent(bdd, campaign, row.name);
    if (present && *present) {
        restorePointer();
        user_.message(QStringLiteral("ATTENTION"), QStringLiteral("L'Ecole : ") + row.name +
                                                       QStringLiteral("\nest déjà présente dans la BDD.\n"
                                                                      "L'importation de cette école est abandonnée !"));
        user_.trace(QStringLiteral("L'Ecole est déjà présente dans la BDD"));
        user_.trace(QStringLiteral("L'importation pour cette école est abandonnée"));
        user_.trace(QString(45, u'-'));
        return;
    }
    const Result<SchoolNumbers> recorded =
        present ? recordSchool(bdd, campaign, work_.today, QStringLiteral("Ecole : ") + tables_.desc_nom[h])
                : Result<SchoolNumbers>(present.status());
    const Status refreshed = sources.refreshCampaignTables();
    const Status& failure = recorded ? refreshed : recorded.status();
    if (!failure) {
        abandonSchool(failure.message(), failure.message());
    }
}

// A school abandoned on a check: `report` goes to the report, `message` to the user.
void SchoolImport::abandonSchool(const QString& report, const QString& message) {
    restorePointer();
    user_.trace(report);
    say(message);
    user_.trace(QStringLiteral("Abandon de cette école !!!"));
    say(kSchoolAbandoned);
}

void SchoolImport::abandonImport() {
    restorePointer();
    user_.trace(QStringLiteral("Abandon de la procédure !!!"));
    say(QStringLiteral("La procédure est abandonnées !"));
}

// The campaign received or refused a school: the window is to show it again.
void SchoolImport::schoolEnd() {
    outcome_.campaignChanged = true;
    variables_.campagne_modifiee = true;
}

}  // namespace

SchoolImportOutcome importe_ecoles(WorkSession& session, program::UserPort& user, DescriptorTables& tables,
                                   const FolderChoice& archive, const SchoolWork& work,
                                   const SchoolImportCalls& calls) {
    return SchoolImport(session, user, tables, work, calls).run(archive);
}

}  // namespace kestrane::import
