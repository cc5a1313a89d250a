/*
 * Sets up, restores and replaces the dBase tables of the "importe" folder from templates kept in
 * the work folder. A TemplateCopy ties each import file to its template; the school list, kKrp and
 * kNational are the sets that the public functions loop over. Restoring and replacing both go
 * through copyTemplate, file by file, whereas createNationalTable stages its two files first and
 * places them together. Paths are made by plain concatenation, so rep_travail must end with a
 * slash.
 */
#include "store/import_files.h"

#include "platform/file_set_replacement.h"
#include "platform/nocase_files.h"
#include "store/export_set_layout.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace kestrane::store {

namespace {

struct TemplateCopy {
    QString importName;    // as looked for in the import folder
    QString templateName;  // in the work folder
    QString copyName;      // as written into the import folder
};

// The copies of the five school tables' templates, in the set's order; the
// template and the copy of ITEM are spelled "Item".
QList<TemplateCopy> schoolTableCopies() {
    QList<TemplateCopy> copies;
    for (const QString& table : schoolTableNames()) {
        const QString spelled = table == u"ITEM" ? QStringLiteral("Item") : table;
        // ECOLE gives {"ECOLE.DBF", "ECOLE.ref", "ECOLE.dbf"} and ITEM gives {"ITEM.DBF",
        // "Item.ref", "Item.dbf"}.
        copies.append(
            {table + QStringLiteral(".DBF"), spelled + QStringLiteral(".ref"), spelled + QStringLiteral(".dbf")});
    }
    return copies;
}

const TemplateCopy kKrp = {"KRP.DBF", "KRP.ref", "KRP.dbf"};
// The table and its memo file belong together: the .dbf holds block numbers that point into the
// .dbt. Loops take them in this order, which puts the .dbf first in removeNationalTable.
const QList<TemplateCopy> kNational = {
    {"NATIONAL.DBF", "NATIONAL.ref", "NATIONAL.dbf"},
    {"NATIONAL.DBT", "NATIONAL.ret", "NATIONAL.dbt"},
};

QString importFolder(const QString& rep_travail) { return rep_travail + QStringLiteral("importe/"); }

// Copies the template of `file` over its import file; a failure names both
// files and says why.
Status copyTemplate(const QString& rep_travail, const TemplateCopy& file) {
    const QString& templateName = file.templateName;
    const QString& copyName = file.copyName;
    const QString source = platform::findNoCase(rep_travail, templateName);
    if (source.isEmpty()) {
        return Status::failure(QStringLiteral("Le fichier d'importation %1 ne peut pas être rétabli : son modèle %2 "
                                              "est absent du dossier %3.")
                                   .arg(copyName, templateName, rep_travail));
    }
    if (Status copied = platform::copyNoCase(source, importFolder(rep_travail), copyName); !copied) {
        return Status::failure(
            QStringLiteral("Le fichier d'importation %1 ne peut pas être rétabli à partir de son modèle %2 : %3.")
                .arg(copyName, source, copied.message()));
    }
    return Status::success();
}

// Copies the import files that match `sourcePattern` into the work folder under the template
// extension. A single existing template counts as the whole set being there, so missing ones are
// not added to it. Finding no source file is a success too.
bool makeTemplates(const QString& rep_travail, const QString& sourcePattern, const QString& templatePattern,
                   const QString& extension) {
    if (!platform::filesMatching(rep_travail, templatePattern).isEmpty()) {
        return true;
    }
    const QString imports = importFolder(rep_travail);
    for (const QString& name : platform::filesMatching(imports, sourcePattern)) {
        // Cuts the dot and three letters, so "ECOLE.dbf" becomes "ECOLE.ref"; `sourcePattern` must
        // therefore end in a three-letter extension.
        if (!platform::copyNoCase(imports + name, rep_travail, name.left(name.size() - 4) + extension)) {
            return false;
        }
    }
    return true;
}

// Keeps each name as the work folder spells it and stops at the first failed copy, leaving the
// earlier copies in place.
bool copyIntoImportFolder(const QString& rep_travail, const QString& pattern) {
    for (const QString& name : platform::filesMatching(rep_travail, pattern)) {
        if (!platform::copyNoCase(rep_travail + name, importFolder(rep_travail), name)) {
            return false;
        }
    }
    return true;
}

const QString kNationalNotCreated = QStringLiteral("La table des résultats nationaux ne peut pas être créée : ");

}  // namespace

void init_appli(const QString& rep_travail) {
    const QDir work(rep_travail);
    // The order of this chain matters. Templates come first, so that a work folder that already
    // has "importe" still gets them. QDir::mkdir returns false for an existing folder, and that
    // false keeps later starts from copying the work folder's tables over the import folder's
    // current ones.
    const bool ok =
        makeTemplates(rep_travail, QStringLiteral("*.dbf"), QStringLiteral("*.ref"), QStringLiteral(".ref")) &&
        makeTemplates(rep_travail, QStringLiteral("*.dbt"), QStringLiteral("*.ret"), QStringLiteral(".ret")) &&
        work.mkdir(QStringLiteral("importe")) && work.mkdir(QStringLiteral("exporte")) &&
        copyIntoImportFolder(rep_travail, QStringLiteral("*.dbf"));
    if (ok) {
        // Memo files follow only once every table is copied; the result is not used, as nothing
        // comes after.
        copyIntoImportFolder(rep_travail, QStringLiteral("*.dbt"));
    }
}

Status copie_fichiers_dbf(const QString& rep_travail) {
    const QString imports = importFolder(rep_travail);
    QStringList failures;
    // Only an absent file is restored: an "ecole.dbf" in any case counts as present and keeps its
    // content. Failures are collected instead of returned, so one missing template does not hold
    // back the other tables.
    const auto restore = [&](const TemplateCopy& file) {
        if (platform::existsNoCase(imports, file.importName)) {
            return;
        }
        if (Status copied = copyTemplate(rep_travail, file); !copied) {
            failures.append(copied.message());
        }
    };
    for (const TemplateCopy& file : schoolTableCopies()) {
        restore(file);
    }
    restore(kKrp);
    return failures.isEmpty() ? Status::success() : Status::failure(failures.join(u'\n'));
}

// Overwrites without looking at what is there, unlike copie_fichiers_dbf. With both flags set it
// copies 5 + 2 + 1 = 8 files, KRP last; when one fails, those before it stay replaced.
Status efface_copie_fichiers_dbf(const QString& rep_travail, ResultTablesToReplace results) {
    QList<TemplateCopy> files = schoolTableCopies();
    if (results.national) {
        files.append(kNational);
    }
    if (results.krp) {
        files.append(kKrp);
    }
    for (const TemplateCopy& file : files) {
        if (Status copied = copyTemplate(rep_travail, file); !copied) {
            return copied;
        }
    }
    return Status::success();
}

Status createNationalTable(const QString& rep_travail) {
    const QString imports = importFolder(rep_travail);
    // Lies inside the import folder, so the copies are normally on the same volume as their
    // destination. The folder "importe" must exist, since QTemporaryDir does not create parents;
    // the staging folder is deleted on every return.
    QTemporaryDir staging(imports + QStringLiteral(".national-XXXXXX"));
    if (!staging.isValid()) {
        return Status::failure(kNationalNotCreated +
                               QStringLiteral("le dossier %1 ne peut pas recevoir de fichiers. Vérifiez qu'il reste de "
                                              "la place sur le disque et que vous avez le droit d'y écrire.\n"
                                              "Détail technique : %2")
                                   .arg(imports, staging.errorString()));
    }
    QStringList names;
    for (const TemplateCopy& file : kNational) {
        const QString& templateName = file.templateName;
        const QString& copyName = file.copyName;
        const QString source = platform::findNoCase(rep_travail, templateName);
        if (source.isEmpty()) {
            return Status::failure(
                kNationalNotCreated +
                QStringLiteral("son modèle %1 est absent du dossier %2.").arg(templateName, rep_travail));
        }
        const QString copy = staging.filePath(copyName);
        // QFile::copy refuses an existing target, which cannot occur here because the staging
        // folder is new and the two names differ.
        if (!QFile::copy(source, copy)) {
            return Status::failure(kNationalNotCreated +
                                   QStringLiteral("son modèle %1 n'a pas pu être copié dans le dossier %2. Vérifiez "
                                                  "qu'il reste de la place sur le disque.")
                                       .arg(source, imports));
        }
        // The table is written as soon as it is made, whatever the template's rights.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
        names.append(copyName);
    }
    // Up to here only the staging folder has been written, so each earlier return leaves a
    // national table already in the import folder as it was.
    if (Status placed = platform::replaceFilesTogether(staging.path(), names, imports); !placed) {
        return Status::failure(kNationalNotCreated + placed.message());
    }
    return Status::success();
}

// If the .dbf cannot be removed, the function returns before touching the .dbt, so the table keeps
// its memo texts. If the .dbt fails, the .dbf is already gone.
Status removeNationalTable(const QString& rep_travail) {
    const QString imports = importFolder(rep_travail);
    for (const TemplateCopy& file : kNational) {
        const QString& name = file.copyName;
        if (!platform::removeNoCase(imports, name)) {
            return Status::failure(
                QStringLiteral("Le fichier %1 du dossier %2 n'a pas pu être supprimé.").arg(name, imports));
        }
    }
    return Status::success();
}

}  // namespace kestrane::store
