#include "store/sqlite_handles.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    ASSERT_TRUE(succeeded(writer->executeScript(QStringLiteral("PRAGMA max_page_count = 3;"))));
    const Status full = writer->executeScript(QStringLiteral("INSERT INTO t VALUES (zeroblob(100000));"));
    EXPECT_EQ(full.message(),
              QStringLiteral("Le disque où se trouve le fichier %1 est plein. Libérez de la place, puis "
                             "recommencez.\nDétail technique : database or disk is full")
                  .arg(path_));
}

TEST_F(SqliteErrors, StatementErrorsKeepSqliteWords) {
    Result<Connection> writer = Connection::open(path_, false);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(writer->executeScript(QStringLiteral("SELECT * FROM missing;")).message(),
              QStringLiteral("no such table: missing"));
}

}  // namespace
}  // namespace kestrane::store
