/*
 * Runs the import-folder functions on real files in a temporary directory. Tables travel from the
 * work folder to importe on a first start, from importe to .ref and .ret templates on a second,
 * and from the templates back to importe when a table is missing or has to be replaced. The files
 * hold short marker texts, so the contents found afterwards tell which copy a file came from.
 * Templates and tables are spelled in differing case, because names have to match whatever their
 * case.
 */
#include "store/import_files.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::store {
namespace {

class ImportFiles : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each starts from an empty directory.
    QTemporaryDir dir;
    // The trailing slash is needed: file names are appended directly, and the expected messages
    // contain it too.
    QString work() const { return dir.path() + u'/'; }
    QString imports() const { return work() + "importe/"; }

    // Sorted by name, so that expected lists have one fixed order. Hidden files are left out, as
    // QDir::Hidden is not asked for; a test that must see them calls entryList itself.
    QStringList files(const QString& folder, const QString& pattern) {
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }
};

TEST_F(ImportFiles, FirstStartFillsTheImportFolderAndSecondMakesTemplates) {
    ASSERT_TRUE(writeFile(work() + "ecole.dbf", "ecole"));
    ASSERT_TRUE(writeFile(work() + "krp.dbf", "krp"));
    ASSERT_TRUE(writeFile(work() + "national.dbt", "memo"));
    init_appli(work());
    EXPECT_TRUE(QDir(work() + "exporte").exists());
    EXPECT_EQ(files(imports(), "*"), (QStringList{"ecole.dbf", "krp.dbf", "national.dbt"}));
    EXPECT_TRUE(files(work(), "*.ref").isEmpty());

    // Makes the import copy differ from the work folder's krp.dbf, so that krp.ref shows which of
    // the two the template is made from.
    ASSERT_TRUE(writeFile(imports() + "krp.dbf", "krp with results"));
    init_appli(work());
    EXPECT_EQ(files(work(), "*.ref"), (QStringList{"ecole.ref", "krp.ref"}));
    EXPECT_EQ(files(work(), "*.ret"), QStringList{"national.ret"});
    EXPECT_EQ(readFile(work() + "krp.ref"), QByteArray("krp with results"));
    EXPECT_EQ(readFile(imports() + "krp.dbf"), QByteArray("krp with results"));
}

TEST_F(ImportFiles, ExistingExportFolderStopsBeforeTheCopies) {
    ASSERT_TRUE(writeFile(work() + "ecole.dbf", "ecole"));
    // An export folder that already exists ends init_appli early: importe is still created, but
    // ecole.dbf is not copied into it.
    QDir(work()).mkdir("exporte");
    init_appli(work());
    EXPECT_TRUE(QDir(imports()).exists());
    EXPECT_TRUE(files(imports(), "*").isEmpty());
}

TEST_F(ImportFiles, MissingFilesAreRestoredFromTheirTemplates) {
    QDir(work()).mkdir("importe");
    for (const char* name : {"ECOLE", "CLASSE", "ELEVE", "VALITEM", "KRP"}) {
        ASSERT_TRUE(writeFile(work() + name + ".ref", QByteArray("template ") + name));
    }
    ASSERT_TRUE(writeFile(work() + "Item.ref", "template ITEM"));
    ASSERT_TRUE(writeFile(imports() + "ecole.dbf", "kept"));
    ASSERT_TRUE(writeFile(imports() + "classe.dbf", "kept"));
    ASSERT_TRUE(writeFile(imports() + "eleve.dbf", "kept"));
    ASSERT_TRUE(writeFile(imports() + "item.dbf", "kept"));
    ASSERT_TRUE(writeFile(imports() + "krp.dbf", "kept"));
    EXPECT_TRUE(copie_fichiers_dbf(work()));
    EXPECT_EQ(readFile(imports() + "VALITEM.dbf"), QByteArray("template VALITEM"));
    EXPECT_EQ(readFile(imports() + "ecole.dbf"), QByteArray("kept"));
    // Five kept files and the restored one. A lookup that told case apart would miss ecole.dbf and
    // add ECOLE.dbf beside it.
    EXPECT_EQ(files(imports(), "*").size(), 6);
}

TEST_F(ImportFiles, RepairReplacesResultTablesOnlyWhenAsked) {
    QDir(work()).mkdir("importe");
    for (const char* name : {"ECOLE", "CLASSE", "ELEVE", "Item", "VALITEM", "KRP", "NATIONAL"}) {
        ASSERT_TRUE(writeFile(work() + name + ".ref", QByteArray("template")));
    }
    ASSERT_TRUE(writeFile(work() + "NATIONAL.ret", "template memo"));
    ASSERT_TRUE(writeFile(imports() + "eleve.dbf", "garbage"));
    ASSERT_TRUE(writeFile(imports() + "krp.dbf", "district results"));
    ASSERT_TRUE(writeFile(imports() + "national.dbf", "national results"));

    // With neither flag set only the school tables are replaced; krp.dbf and national.dbf keep
    // their results.
    EXPECT_TRUE(efface_copie_fichiers_dbf(work(), {}));
    EXPECT_EQ(readFile(imports() + "ELEVE.dbf"), QByteArray("template"));
    // The old table must go whatever its case, or a file system that tells case apart would hold
    // both eleve.dbf and ELEVE.dbf.
    EXPECT_FALSE(QFile::exists(imports() + "eleve.dbf"));
    EXPECT_EQ(readFile(imports() + "krp.dbf"), QByteArray("district results"));
    EXPECT_EQ(readFile(imports() + "national.dbf"), QByteArray("national results"));

    EXPECT_TRUE(efface_copie_fichiers_dbf(work(), {.krp = true, .national = true}));
    EXPECT_EQ(readFile(imports() + "KRP.dbf"), QByteArray("template"));
    EXPECT_EQ(readFile(imports() + "NATIONAL.dbf"), QByteArray("template"));
    EXPECT_EQ(readFile(imports() + "NATIONAL.dbt"), QByteArray("template memo"));
}

TEST_F(ImportFiles, RepairStopsAtTheFirstMissingTemplateAndNamesIt) {
    QDir(work()).mkdir("importe");
    ASSERT_TRUE(writeFile(work() + "ECOLE.ref", "template"));
    EXPECT_EQ(efface_copie_fichiers_dbf(work(), {}).message(),
              "Le fichier d'importation CLASSE.dbf ne peut pas être rétabli : son modèle CLASSE.ref est absent du "
              "dossier " +
                  work() + ".");
    // Tables are replaced one by one, so ECOLE is already done when CLASSE fails, and it stays.
    EXPECT_EQ(files(imports(), "*"), QStringList{"ECOLE.dbf"});
}

// Every missing file is tried; each that cannot be restored is named with why.
TEST_F(ImportFiles, RestorationNamesEveryFileItCouldNotRestore) {
    QDir(work()).mkdir("importe");
    for (const char* name : {"ECOLE", "CLASSE", "ELEVE", "Item"}) {
        ASSERT_TRUE(writeFile(work() + name + ".ref", "template"));
    }
    // A directory in the template's place exists but cannot be copied as a file, which brings out
    // the second kind of message.
    QDir(work()).mkdir("KRP.ref");
    const Status restored = copie_fichiers_dbf(work());
    const QStringList lines = restored.message().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              "Le fichier d'importation VALITEM.dbf ne peut pas être rétabli : son modèle VALITEM.ref est "
              "absent du dossier " +
                  work() + ".");
    EXPECT_TRUE(
        lines[1].startsWith("Le fichier d'importation KRP.dbf ne peut pas être rétabli à partir de son "
                            "modèle " +
                            work() + "KRP.ref : "))
        << lines[1].toStdString();
    EXPECT_EQ(files(imports(), "*"), (QStringList{"CLASSE.dbf", "ECOLE.dbf", "ELEVE.dbf", "Item.dbf"}));
}

// The national table's two files take their place together: a missing memo
// template leaves no table file behind, and a memo file left alone in the
// import folder is replaced by the template's.
TEST_F(ImportFiles, NationalTableIsMadeFromBothTemplatesOrNotAtAll) {
    QDir(work()).mkdir("importe");
    ASSERT_TRUE(writeFile(work() + "NATIONAL.ref", "template"));
    EXPECT_EQ(createNationalTable(work()).message(),
              "La table des résultats nationaux ne peut pas être créée : son modèle NATIONAL.ret est absent du "
              "dossier " +
                  work() + ".");
    // Hidden entries are listed too, so that a partial copy under a hidden name would also show.
    EXPECT_TRUE(QDir(imports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // The template is found in lower case, yet the new file is named NATIONAL.dbt.
    ASSERT_TRUE(writeFile(work() + "national.ret", "template memo"));
    ASSERT_TRUE(writeFile(imports() + "national.dbt", "memo left alone"));
    EXPECT_TRUE(createNationalTable(work()));
    EXPECT_EQ(QDir(imports()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"NATIONAL.dbf", "NATIONAL.dbt"}));
    EXPECT_EQ(readFile(imports() + "NATIONAL.dbf"), QByteArray("template"));
    EXPECT_EQ(readFile(imports() + "NATIONAL.dbt"), QByteArray("template memo"));

    EXPECT_TRUE(removeNationalTable(work()));
    EXPECT_TRUE(files(imports(), "*").isEmpty());
}

}  // namespace
}  // namespace kestrane::store
