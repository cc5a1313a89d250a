/*
 * Drives compact_bdd and startWorkDatabase over real files in a temporary folder: the database
 * BDD.MDB, its backup BDD.BAK and the compacted copy BDD2.MDB. A test stores queries with telling
 * names to mark a generation, then renames, damages or removes files to imitate a state found at
 * start. It then checks the status and the notice, the exact list of files, and which markers each
 * file holds. LinkedCompaction repeats this with the database reached through a symbolic link.
 */
#include "store/compaction.h"
#include "store/database.h"
#include "store/delivered_database.h"
#include "store/query_def.h"
#include "store/sqlite_handles.h"

#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::store {
namespace {

class Compaction : public ::testing::Test {
protected:
    // When this assertion fails, googletest skips the test's body, so the tests may count on
    // finding BDD.MDB, which is then the one file in the folder.
    void SetUp() override { ASSERT_TRUE(ensureWorkDatabase(dir_.path())); }

    QString path(const char* name) const { return dir_.path() + u'/' + QLatin1String(name); }
    // Sorted by name with upper case before lower case; the expected lists must be written in that
    // order.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    // Stores a query named `marker` so that each file's generation can be told.
    void mark(const char* marker) { mark("BDD.MDB", marker); }
    // An ASSERT here leaves only this helper, not the test that called it: the failure is recorded
    // and the test runs on. The handle is local, so it is gone before the test renames or copies
    // the file.
    void mark(const char* file, const char* marker) {
        auto database = Database::open(path(file));
        ASSERT_TRUE(database);
        ASSERT_TRUE((*database)->createQueryDef(marker, "SELECT 1"));
    }

    // False has two meanings: the file did not open, or it opened without the marker. Where a test
    // expects false, it also checks for another marker in the same file.
    bool holds(const char* file, const char* marker) const {
        auto database = Database::open(path(file));
        return database && (*database)->queryDef(marker);
    }

    // Overwrites part of the database file `name` past its first page, so that
    // it still opens but fails its integrity check.
    void damage(const char* name) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // With pages of 4096 bytes, the 2000 bytes from offset 4196 to 6195 fall inside the second
        // page. The first page, which carries SQLite's header and the root of the schema, is left
        // alone, and ReadWrite keeps the rest of the file.
        ASSERT_TRUE(file.seek(4096 + 100));
        ASSERT_EQ(file.write(QByteArray(2000, '\x5A')), 2000);
    }

    void write(const char* name, const QByteArray& content) {
        QFile file(path(name));
        // WriteOnly empties an existing file, so the content given replaces whatever bore the
        // name.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir_;
};

TEST_F(Compaction, KeepsThePreviousDatabaseAsBackupAndRemovesLeftovers) {
    mark("RUN_1");
    write("BDD2.MDB", "left by an interrupted start");
    // On a file system that distinguishes case this is a second file beside BDD2.MDB; the
    // compaction must clear away both.
    write("bdd2.mdb", "another case variant");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    mark("RUN_2");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    // RUN_2 was stored after the first compaction, so the backup can hold it only if the second
    // one replaced it.
    EXPECT_TRUE(holds("BDD.BAK", "RUN_2")) << "the backup is the end of the previous run";
    EXPECT_TRUE(holds("BDD.MDB", "RUN_2"));
    EXPECT_TRUE(holds("BDD.MDB", "RUN_1"));
}

TEST_F(Compaction, StartRestoresAMissingDatabaseFromTheBackupWithoutTouchingIt) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    // The first compaction has left RUN_1 in the backup, which is now the sole copy; a start that
    // created an empty database first and then compacted it would lose the marker.
    ASSERT_TRUE(QFile::remove(path("BDD.MDB")));
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
    EXPECT_TRUE(started.notice.contains(path("BDD.BAK"))) << started.notice.toStdString();
    EXPECT_TRUE(holds("BDD.MDB", "RUN_1"));
    EXPECT_TRUE(holds("BDD.BAK", "RUN_1")) << "the backup was replaced by an empty database";
}

TEST_F(Compaction, StartAfterAnInterruptedCompactionRestoresTheCompactedCopy) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    mark("RUN_2");
    // An earlier version stopped between its renames: BDD.BAK + BDD2.MDB.
    ASSERT_TRUE(QFile::remove(path("BDD.BAK")));
    // QFile::copy does not overwrite, hence the removal just before. Backup and future copy now
    // both hold RUN_2, as they would between the two renames.
    ASSERT_TRUE(QFile::copy(path("BDD.MDB"), path("BDD.BAK")));
    ASSERT_TRUE(QFile::rename(path("BDD.MDB"), path("BDD2.MDB")));
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    ASSERT_TRUE(started.usable);
    EXPECT_TRUE(started.notice.contains(path("BDD2.MDB"))) << started.notice.toStdString();
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_TRUE(holds("BDD.MDB", "RUN_2"));
    EXPECT_TRUE(holds("BDD.BAK", "RUN_2"));
}

TEST_F(Compaction, StartWithADamagedCompactedCopyRestoresTheBackup) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    mark("RUN_2");
    // RUN_2 exists only in the copy about to be damaged, while the backup stops at RUN_1. The
    // marker found after the start therefore tells which of the two was taken.
    ASSERT_TRUE(QFile::rename(path("BDD.MDB"), path("BDD2.MDB")));
    damage("BDD2.MDB");
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
    EXPECT_TRUE(started.notice.contains(path("BDD.BAK"))) << started.notice.toStdString();
    EXPECT_FALSE(started.notice.contains(path("BDD2.MDB"))) << started.notice.toStdString();
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_TRUE(holds("BDD.MDB", "RUN_1"));
    EXPECT_FALSE(holds("BDD.MDB", "RUN_2")) << "the damaged copy was taken";
}

TEST_F(Compaction, AFailedCompactionLeavesTheBackupAsItWas) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    QFile backup(path("BDD.BAK"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // Whole bytes are kept, as a backup rewritten with the same queries would still hold its
    // marker.
    const QByteArray kept = backup.readAll();
    backup.close();
    // Each case makes the compaction fail in its own way. In the last one BDD2.MDB is a folder
    // with another inside it, which an ordinary removal cannot delete, so the name stays taken.
    const struct {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"damaged database", [this] { damage("BDD.MDB"); }},
        {"database of another program",
         [this] {
             ASSERT_TRUE(QFile::remove(path("BDD.MDB")));
             // The length is given because the text begins with a zero byte, at which a plain C
             // string would end: 4 leading bytes and 15 characters make 19.
             write("BDD.MDB", QByteArray("\0\1\0\0Standard Jet DB\0", 19));
         }},
        {"leftover copy that cannot be removed", [this] { ASSERT_TRUE(QDir().mkpath(path("BDD2.MDB") + "/inside")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        EXPECT_FALSE(compact_bdd(dir_.path()));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), kept);
        backup.close();
        // Puts the folder back in order for the next case: the obstacle goes, and the database is
        // copied anew from the backup. The spoilt file has to be removed first, because the copy
        // would refuse an existing name.
        QDir(path("BDD2.MDB")).removeRecursively();
        ASSERT_TRUE(QFile::remove(path("BDD.MDB")));
        ASSERT_TRUE(QFile::copy(path("BDD.BAK"), path("BDD.MDB")));
    }
}

TEST_F(Compaction, StartCreatesADatabaseOnlyWhenThereIsNoCopyAtAll) {
    ASSERT_TRUE(QFile::remove(path("BDD.MDB")));
    DatabaseStartup started = startWorkDatabase(dir_.path());
    EXPECT_TRUE(started.usable);
    EXPECT_TRUE(started.notice.isEmpty()) << started.notice.toStdString();
    // The backup appears as well, which shows that the start goes on to compact the database it
    // has just created.
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));

    ASSERT_TRUE(QFile::remove(path("BDD.MDB")));
    ASSERT_TRUE(QFile::remove(path("BDD.BAK")));
    // Something bears the backup's name but cannot be used. Creating an empty database now would
    // hide the loss, so the start has to fail and name the file.
    write("BDD.BAK", "a damaged backup");
    started = startWorkDatabase(dir_.path());
    EXPECT_FALSE(started.usable);
    EXPECT_TRUE(started.usable.message().contains(path("BDD.BAK")));
    EXPECT_EQ(files(), QStringList({"BDD.BAK"})) << "nothing created, nothing replaced";
}

TEST_F(Compaction, StartReportsAReadOnlyDatabaseAndLeavesIt) {
    mark("RUN_1");
    QFile database(path("BDD.MDB"));
    ASSERT_TRUE(database.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    EXPECT_TRUE(started.usable);
    EXPECT_TRUE(started.notice.contains(u"lecture seule")) << started.notice.toStdString();
    // No backup either: a database that cannot be written is not compacted, though it remains
    // usable for reading.
    EXPECT_EQ(files(), QStringList({"BDD.MDB"}));
    EXPECT_EQ(database.permissions() & QFile::WriteOwner, 0) << "replaced by a writable copy";
}

TEST_F(Compaction, StartReportsADamagedDatabaseNamingTheBackup) {
    ASSERT_TRUE(compact_bdd(dir_.path()));
    damage("BDD.MDB");
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    // Damage beyond the first page still lets the database open, so the start reports it in the
    // notice and not as a failure.
    EXPECT_TRUE(started.usable);
    EXPECT_TRUE(started.notice.contains(u"endommagée")) << started.notice.toStdString();
    EXPECT_TRUE(started.notice.contains(path("BDD.BAK")));
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
}

// A database whose pages are sound but one of whose indexes disagrees with
// its table passes SQLite's quick check, and its copy would too, as the copy
// takes the index entry for entry: the start still finds it damaged, leaves
// it as it is and keeps the backup.
TEST_F(Compaction, StartFindsAnIndexThatDisagreesWithItsTable) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    mark("RUN_2");
    {
        Result<Connection> connection = Connection::open(path("BDD.MDB"), false);
        ASSERT_TRUE(connection);
        // The order matters: the rows are inserted while the index still has its former
        // declaration, and only then does the schema name NOCLASSE instead. The entries are not
        // rebuilt, so they no longer match. Pupil 9, for instance, has NOCLASSE 9 % 7 = 2, whereas
        // NO_OPER is 1 in all 50 rows. SQLite accepts an UPDATE of sqlite_schema only while
        // writable_schema is on.
        ASSERT_TRUE(connection->executeScript(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50) "
            "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE) SELECT 1, 1, 1, x % 7, x FROM n;"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE INDEX C_ELEVE_NO_OPER ON C_ELEVE (NOCLASSE)' "
            "WHERE name = 'C_ELEVE_NO_OPER';"
            "PRAGMA writable_schema = OFF;"));
    }
    QFile database(path("BDD.MDB"));
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    // Read after the block above has closed its connection, so that the bytes are those the start
    // will find.
    const QByteArray damaged = database.readAll();
    database.close();

    const DatabaseStartup started = startWorkDatabase(dir_.path());
    EXPECT_TRUE(started.usable);
    EXPECT_TRUE(started.notice.contains(u"endommagée")) << started.notice.toStdString();
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_TRUE(holds("BDD.BAK", "RUN_1"));
    EXPECT_FALSE(holds("BDD.BAK", "RUN_2")) << "the damaged database became the backup";
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    EXPECT_EQ(database.readAll(), damaged);
}

TEST_F(Compaction, FailureLeavesTheDatabaseUntouched) {
    QFile::remove(path("BDD.MDB"));
    const QByteArray foreign("\0\1\0\0Standard Jet DB\0", 19);
    write("BDD.MDB", foreign);
    EXPECT_FALSE(compact_bdd(dir_.path()));
    EXPECT_EQ(files(), QStringList({"BDD.MDB"}));
    QFile file(path("BDD.MDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), foreign);

    QFile::remove(path("BDD.MDB"));
    // A missing database is a failure as well; the compaction does not create one.
    EXPECT_FALSE(compact_bdd(dir_.path())) << "no database at all";
}

TEST_F(Compaction, DamagedDatabaseIsNotCompacted) {
    QFile file(path("BDD.MDB"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Makes sure that the second page exists in full, so that damage() spoils content and does not
    // merely lengthen the file.
    ASSERT_GT(file.size(), 8192);
    file.close();
    damage("BDD.MDB");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();
    EXPECT_FALSE(compact_bdd(dir_.path()));
    EXPECT_EQ(files(), QStringList({"BDD.MDB"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(Compaction, StartFindsTheDatabaseAndItsBackupInAnyCase) {
    const struct {
        const char* database;
        const char* backup;  // null: no backup
    } cases[] = {{"bdd.mdb", nullptr}, {"Bdd.Mdb", "BDD.BAK"}, {"BDD.MDB", "bdd.bak"}, {"bDD.mDB", "Bdd.Bak"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        // All cases share one folder, so each begins by emptying it and creating the database
        // afresh.
        for (const QString& file : files()) {
            ASSERT_TRUE(QFile::remove(path(file.toLatin1().constData())));
        }
        ASSERT_TRUE(ensureWorkDatabase(dir_.path()));
        mark("RUN_1");
        ASSERT_TRUE(compact_bdd(dir_.path()));
        mark("RUN_2");
        const auto respell = [this](const char* name, const char* spelling) {
            // Equal spellings are skipped because QFile::rename fails when the new name already
            // exists, which it would for a file renamed to itself.
            ASSERT_TRUE(QLatin1String(name) == QLatin1String(spelling) || QFile::rename(path(name), path(spelling)));
        };
        if (c.backup) {
            respell("BDD.BAK", c.backup);
        } else {
            ASSERT_TRUE(QFile::remove(path("BDD.BAK")));
        }
        respell("BDD.MDB", c.database);

        const DatabaseStartup started = startWorkDatabase(dir_.path());
        ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
        EXPECT_TRUE(started.notice.isEmpty()) << started.notice.toStdString();
        // A backup already present keeps its spelling; where there was none, the new one is called
        // BDD.BAK.
        const char* backup = c.backup ? c.backup : "BDD.BAK";
        QStringList expected{backup, c.database};
        // Case decides the order here as in files(): "BDD.MDB" comes before "bdd.bak", but
        // "BDD.BAK" before "bdd.mdb".
        expected.sort();
        EXPECT_EQ(files(), expected);
        EXPECT_TRUE(holds(c.database, "RUN_2")) << "the latest database was set aside";
        // Before the start the backup holds RUN_1 at most, so RUN_2 in it proves that the start
        // compacted this very database.
        EXPECT_TRUE(holds(backup, "RUN_2")) << "the backup is not the end of the previous run";
    }
}

TEST_F(Compaction, ALeftoverCopyInAnotherCaseIsRestored) {
    mark("RUN_1");
    ASSERT_TRUE(QFile::rename(path("BDD.MDB"), path("bdd2.mdb")));
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
    EXPECT_TRUE(started.notice.contains(path("bdd2.mdb"))) << started.notice.toStdString();
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_TRUE(holds("BDD.MDB", "RUN_1"));
}

// BDD.MDB a symbolic link to circo.mdb of another folder.
class LinkedCompaction : public Compaction {
protected:
    void SetUp() override {
        Compaction::SetUp();
        ASSERT_TRUE(QDir().mkpath(path("work")));
        ASSERT_TRUE(QDir().mkpath(path("shared")));
        ASSERT_TRUE(QFile::rename(path("BDD.MDB"), path("shared/circo.mdb")));
        // The relative target is resolved from the folder holding the link, which is work, and not
        // from the current directory.
        ASSERT_TRUE(QFile::link(QStringLiteral("../shared/circo.mdb"), work("BDD.MDB")));
    }

    QString work(const char* name) const { return path("work") + u'/' + QLatin1String(name); }
    QStringList entries(const char* folder) const {
        // QDir::System is needed for a link whose target is gone: Qt counts it among the system
        // entries and would otherwise leave it out.
        return QDir(path(folder)).entryList(QDir::Files | QDir::System, QDir::Name);
    }
};

TEST_F(LinkedCompaction, TheLinkedFileIsCompactedWhereItLies) {
    mark("shared/circo.mdb", "RUN_1");
    ASSERT_TRUE(compact_bdd(path("work")));
    mark("shared/circo.mdb", "RUN_2");
    const DatabaseStartup started = startWorkDatabase(path("work"));
    ASSERT_TRUE(started.usable) << started.usable.message().toStdString();
    EXPECT_TRUE(started.notice.isEmpty()) << started.notice.toStdString();

    EXPECT_EQ(entries("work"), QStringList({"BDD.MDB"}));
    EXPECT_EQ(QFileInfo(work("BDD.MDB")).symLinkTarget(), path("shared/circo.mdb")) << "the link was replaced";
    // The backup lies beside the linked file and takes its name from it, not from the link.
    EXPECT_EQ(entries("shared"), QStringList({"circo.BAK", "circo.mdb"}));
    EXPECT_TRUE(holds("shared/circo.mdb", "RUN_2"));
    EXPECT_TRUE(holds("shared/circo.BAK", "RUN_2"));

    // What the program writes through the link reaches the linked file.
    mark("work/BDD.MDB", "RUN_3");
    EXPECT_TRUE(holds("shared/circo.mdb", "RUN_3"));
}

TEST_F(LinkedCompaction, ALinkToAMissingFileIsReportedAndNothingIsCreated) {
    // A sound backup stands right next to the link, and yet it must not be restored: the missing
    // file belongs to another folder.
    ASSERT_TRUE(QFile::copy(path("shared/circo.mdb"), work("BDD.BAK")));
    ASSERT_TRUE(QFile::remove(path("shared/circo.mdb")));
    const DatabaseStartup started = startWorkDatabase(path("work"));
    EXPECT_FALSE(started.usable);
    EXPECT_TRUE(started.usable.message().contains(path("shared/circo.mdb"))) << started.usable.message().toStdString();
    EXPECT_EQ(entries("work"), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_TRUE(QFileInfo(work("BDD.MDB")).isSymLink());
    EXPECT_TRUE(entries("shared").isEmpty());
}

TEST_F(Compaction, ADatabaseCutShortIsToldDamagedNamingTheBackup) {
    mark("RUN_1");
    ASSERT_TRUE(compact_bdd(dir_.path()));
    // Keeps just the first 4096 bytes. Unlike the database spoilt by damage(), this one is not
    // usable, so the message comes with the failed status and not in the notice.
    ASSERT_TRUE(QFile::resize(path("BDD.MDB"), 4096));
    const DatabaseStartup started = startWorkDatabase(dir_.path());
    EXPECT_FALSE(started.usable);
    const QString message = started.usable.message();
    EXPECT_TRUE(message.contains(u"endommagée")) << message.toStdString();
    EXPECT_TRUE(message.contains(path("BDD.BAK"))) << message.toStdString();
    EXPECT_EQ(files(), QStringList({"BDD.BAK", "BDD.MDB"}));
    EXPECT_EQ(QFileInfo(path("BDD.MDB")).size(), 4096);
}

TEST_F(Compaction, ACopyThatCannotBeWrittenIsNamedAndTheDetailSetApart) {
    const QString failure = [this] {
        // The limit lasts as long as the lambda, so the checks below run without it. 8192 bytes
        // are less than a new database occupies, hence the copy cannot be completed. EXPECT is
        // used because ASSERT does not compile in a function that returns a value.
        FileSizeLimit fullDisk(8192);
        EXPECT_TRUE(fullDisk.active());
        return compact_bdd(dir_.path()).message();
    }();
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("La base de données %1 n'a pas été compactée : sa copie compactée %2 n'a pas pu être écrite.")
            .arg(path("BDD.MDB"), path("BDD2.MDB"))))
        << failure.toStdString();
    const qsizetype detail = failure.indexOf(u"\nDétail technique : ");
    // indexOf gives -1 when the separator is missing; the position is needed below to cut off the
    // part meant for the user.
    ASSERT_GT(detail, 0) << failure.toStdString();
    EXPECT_TRUE(failure.left(detail).endsWith(u"La base reste utilisable telle quelle.")) << failure.toStdString();
    EXPECT_EQ(failure.count(u"Détail technique"), 1) << failure.toStdString();
    // The partly written BDD2.MDB has been removed, and no backup was made.
    EXPECT_EQ(files(), QStringList({"BDD.MDB"}));
}

}  // namespace
}  // namespace kestrane::store
