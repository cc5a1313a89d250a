/*
 * Checks file operations that treat names differing only in case as the same file, on a file
 * system where such names can stand side by side. Single files are found, copied, listed and
 * removed first; then a staged set of files takes the place of the former one, either entirely or
 * not at all. Each fixture test works in a fresh temporary folder, and the folder listings show
 * that no variant or leftover remains.
 */
#include "platform/nocase_files.h"
#include "platform/file_set_replacement.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::platform {
namespace {

class NoCaseFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Ends with a slash, so that a file name can be appended directly and the result compared with
    // the paths findNoCase builds.
    QString folder() const { return dir.path() + u'/'; }
};

TEST_F(NoCaseFiles, FindsAnyCasePreferringExactSpelling) {
    ASSERT_TRUE(writeFile(folder() + "ELEVE.DBF", "upper"));
    EXPECT_EQ(findNoCase(dir.path(), "eleve.dbf"), folder() + "ELEVE.DBF");
    // From here both spellings exist, and the one that matches the request exactly must win over
    // the capitals found before.
    ASSERT_TRUE(writeFile(folder() + "eleve.dbf", "lower"));
    EXPECT_EQ(findNoCase(dir.path(), "eleve.dbf"), folder() + "eleve.dbf");
    EXPECT_TRUE(existsNoCase(dir.path(), "Eleve.Dbf"));
    EXPECT_TRUE(findNoCase(dir.path(), "classe.dbf").isEmpty());
    EXPECT_TRUE(findNoCase(dir.path() + "/absent", "eleve.dbf").isEmpty());
}

// After the copy only the requested spelling may remain: a leftover ELEVE.DBF would be a second
// file answering to the same name.
TEST_F(NoCaseFiles, CopyReplacesEveryCaseVariant) {
    ASSERT_TRUE(writeFile(folder() + "ELEVE.DBF", "old1"));
    ASSERT_TRUE(writeFile(folder() + "Eleve.dbf", "old2"));
    QTemporaryDir source;
    ASSERT_TRUE(writeFile(source.path() + "/new.dbf", "new"));
    const Status copied = copyNoCase(source.path() + "/new.dbf", dir.path(), "eleve.dbf");
    ASSERT_TRUE(copied) << copied.message().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"eleve.dbf"});
    EXPECT_EQ(readFile(folder() + "eleve.dbf"), QByteArray("new"));
}

TEST_F(NoCaseFiles, FailedCopyKeepsTheTarget) {
    ASSERT_TRUE(writeFile(folder() + "eleve.dbf", "kept"));
    // The source does not exist. The target must survive, so the former variants may not be
    // removed before the copy is known to work.
    const Status copied = copyNoCase(folder() + "missing.dbf", dir.path(), "eleve.dbf");
    EXPECT_FALSE(copied);
    EXPECT_FALSE(copied.message().isEmpty());
    EXPECT_EQ(readFile(folder() + "eleve.dbf"), QByteArray("kept"));
}

TEST_F(NoCaseFiles, RemoveTakesAllVariantsAndMatchingListsFilesOnly) {
    ASSERT_TRUE(writeFile(folder() + "a.REF", ""));
    ASSERT_TRUE(writeFile(folder() + "A.ref", ""));
    ASSERT_TRUE(writeFile(folder() + "b.ref", ""));
    // A folder whose name fits the pattern; it must not appear in the lists below, which is why
    // they count three entries and not four.
    QDir(dir.path()).mkdir("c.ref");
    EXPECT_EQ(filesMatching(dir.path(), "*.REF"), (QStringList{"A.ref", "a.REF", "b.ref"}));
    EXPECT_EQ(filesMatching(dir.path(), "*.ref").size(), 3);
    EXPECT_TRUE(removeNoCase(dir.path(), "a.ref"));
    EXPECT_EQ(filesMatching(dir.path(), "*.ref"), QStringList{"b.ref"});
}

TEST(WithTrailingSlash, ExactlyOne) {
    EXPECT_EQ(withTrailingSlash("/tmp/x"), QString("/tmp/x/"));
    EXPECT_EQ(withTrailingSlash("/tmp/x//"), QString("/tmp/x/"));
    EXPECT_EQ(withTrailingSlash("/"), QString("/"));
}

// One former file differs from its successor in case and the other bears the same name, so both
// ways of being replaced are covered in one set.
TEST_F(NoCaseFiles, ASetReplacesItsCaseVariantsAllTogether) {
    ASSERT_TRUE(QDir(folder()).mkdir("staging"));
    ASSERT_TRUE(writeFile(folder() + "staging/a.dbf", "new a"));
    ASSERT_TRUE(writeFile(folder() + "staging/b.dbt", "new b"));
    ASSERT_TRUE(writeFile(folder() + "A.DBF", "old a"));
    ASSERT_TRUE(writeFile(folder() + "b.dbt", "old b"));
    ASSERT_TRUE(replaceFilesTogether(folder() + "staging", {"a.dbf", "b.dbt"}, folder()));
    // Hidden files are listed too, so that a temporary or set-aside file left in the folder would
    // show up.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.dbf", "b.dbt"}));
    EXPECT_EQ(readFile(folder() + "a.dbf"), "new a");
    EXPECT_EQ(readFile(folder() + "b.dbt"), "new b");
}

TEST_F(NoCaseFiles, ASetThatCannotTakeItsPlaceLeavesTheFormerSetWhole) {
    ASSERT_TRUE(QDir(folder()).mkdir("staging"));
    ASSERT_TRUE(writeFile(folder() + "staging/a.dbf", "new a"));
    ASSERT_TRUE(writeFile(folder() + "staging/b.dbt", "new b"));
    ASSERT_TRUE(writeFile(folder() + "A.DBF", "old a"));
    // A folder of the second file's name takes the place it needs.
    ASSERT_TRUE(QDir(folder()).mkpath("b.dbt/inside"));
    // The first file could be put in place, but the second meets a folder that is not empty. The
    // call must then leave A.DBF under its own spelling and content, and a.dbf in the staging
    // folder, as if nothing had been tried.
    const Status replaced = replaceFilesTogether(folder() + "staging", {"a.dbf", "b.dbt"}, folder());
    EXPECT_FALSE(replaced);
    EXPECT_EQ(replaced.message(), "Le fichier " + folder() + "b.dbt ne peut pas être écrit.");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList({"A.DBF"}));
    EXPECT_EQ(readFile(folder() + "A.DBF"), "old a");
    EXPECT_EQ(readFile(folder() + "staging/a.dbf"), "new a");
    // A set naming a file that is absent from the staging folder is refused as well.
    EXPECT_FALSE(replaceFilesTogether(folder() + "staging", {"missing.dbf"}, folder()));
}

}  // namespace
}  // namespace kestrane::platform
