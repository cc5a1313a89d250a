/*
 * Provokes real SQLite failures on a file in a temporary folder and compares the whole message
 * that executeScript returns. SetUp makes the file with one table, then each test opens a
 * connection of its own on it. SQLite's errors come as a French sentence with SQLite's words on a
 * second line, while an error raised by a dBASE table comes as that table's own sentence alone.
 */
#include "store/sqlite_handles.h"

#include "dbase/dbf_module.h"
#include "dbase/dbf_table.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace kestrane::store {
namespace {

class SqliteErrors : public ::testing::Test {
protected:
    void SetUp() override {
        Result<Connection> created = Connection::open(path_, true);
        ASSERT_TRUE(created.ok()) << created.message().toStdString();
        ASSERT_TRUE(succeeded(created->executeScript(QStringLiteral("CREATE TABLE t (x BLOB);"))));
    }

    QTemporaryDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString path_ = dir_.filePath(QStringLiteral("BDD.MDB"));
};

TEST_F(SqliteErrors, FileAndDiskFailuresAreToldInFrenchWithTheDetailBelow) {
    Result<Connection> reader = Connection::openReadOnly(path_);
    ASSERT_TRUE(reader.ok());
    const Status readOnly = reader->executeScript(QStringLiteral("INSERT INTO t VALUES (1);"));
    EXPECT_EQ(readOnly.message(),
              QStringLiteral("Le fichier %1 ne peut pas être modifié : il est en lecture seule ou son dossier est "
                             "protégé. Rendez-le modifiable, puis recommencez.\n"
                             "Détail technique : attempt to write a readonly database")
                  .arg(path_));

    Result<Connection> writer = Connection::open(path_, false);
    ASSERT_TRUE(writer.ok());
    // The cap belongs to this connection, so the insert must run on the same one. With pages of
    // 4096 bytes the blob of 100000 bytes needs about 25 pages, well over 3, and SQLite reports a
    // full disk without the real one being filled.
    ASSERT_TRUE(succeeded(writer->executeScript(QStringLiteral("PRAGMA max_page_count = 3;"))));
    const Status full = writer->executeScript(QStringLiteral("INSERT INTO t VALUES (zeroblob(100000));"));
    EXPECT_EQ(full.message(),
              QStringLiteral("Le disque où se trouve le fichier %1 est plein. Libérez de la place, puis "
                             "recommencez.\nDétail technique : database or disk is full")
                  .arg(path_));
}

// Ends just where SQLite's own words begin, so that a test appends the expected detail.
const QString kRefused =
    QStringLiteral("La base de données a refusé l'opération demandée, qui n'a pas été faite.\nDétail technique : ");

TEST_F(SqliteErrors, StatementErrorsAreToldInFrenchWithSqliteWordsBelow) {
    Result<Connection> writer = Connection::open(path_, false);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(writer->executeScript(QStringLiteral("SELECT * FROM missing;")).message(),
              kRefused + QStringLiteral("no such table: missing"));
}

TEST_F(SqliteErrors, ADbaseTableTellsTheUserItsOwnMessage) {
    const QString dbf = dir_.filePath(QStringLiteral("eleve.dbf"));
    // NOTE is numeric, 3 wide without decimals: 999 would fit, but 1234 below needs four places
    // and is refused.
    ASSERT_TRUE(succeeded(dbase::DbfTable::create(dbf, {{"NOTE", 'N', 3, 0}})));
    auto attachments = std::make_shared<dbase::DbfAttachments>();
    attachments->bind(QStringLiteral("ELEVE"), dbf);
    Result<Connection> writer = Connection::open(path_, false);
    ASSERT_TRUE(writer.ok());
    // SQLite knows a module per connection, so it is registered on this handle before CREATE
    // VIRTUAL TABLE names it. The table goes in temp, which leaves the schema of the file as it
    // was.
    ASSERT_TRUE(succeeded(dbase::registerDbfModule(writer->handle(), attachments)));
    ASSERT_TRUE(succeeded(writer->executeScript(QStringLiteral("CREATE VIRTUAL TABLE temp.ELEVE USING dbf;"))));
    EXPECT_EQ(
        writer->executeScript(QStringLiteral("INSERT INTO ELEVE (NOTE) VALUES (1234);")).message(),
        QStringLiteral("Un enregistrement n'a pas été écrit dans le fichier %1 : la valeur 1234 ne tient pas dans le "
                       "champ NOTE "
                       "(largeur 3, 0 décimale).")
            .arg(QDir::toNativeSeparators(dbf)));
    // The next error of SQLite's own is not taken for the table's.
    EXPECT_EQ(writer->executeScript(QStringLiteral("SELECT * FROM missing;")).message(),
              kRefused + QStringLiteral("no such table: missing"));
}

}  // namespace
}  // namespace kestrane::store
