#include "store/database_soundness.h"
#include "store/sqlite_handles.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kestrane::store {
namespace {

QString firstValue(const Connection& connection, const QString& sql) {
    Result<Statement> statement = connection.prepare(sql);
    return statement && statement->step(nullptr) ? statement->value(0).toString() : QString();
}

// Databases whose pages and records are all sound, so that SQLite's quick
// check passes them, but whose index `i` was made for other rows than those
// of its table: its definition is changed behind SQLite's back. The damaged
// ones must fail the check, each for its own kind of difference.
TEST(DatabaseSoundness, AnIndexThatDisagreesWithItsTableIsFound) {
    // Rows 1 to 200 with A = B, but for the rows listed in `script`.
    const QString rows = QStringLiteral(
        "CREATE TABLE T (A INTEGER, B INTEGER, C TEXT);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 200) "
        "INSERT INTO T SELECT x, x, 'ligne ' || x FROM n;"
        "CREATE INDEX T_C ON T (C COLLATE NOCASE);");
    const struct {
        const char* name;
        const char* built;       // the index as it is made
        const char* definition;  // the definition given to it afterwards; empty for none
        const char* change;      // changes to the rows before the index is made
        bool sound;
    } cases[] = {
        {"sound", "CREATE INDEX i ON T (A, B)", "", "", true},
        {"sound on part of the table", "CREATE INDEX i ON T (A) WHERE A > 100", "", "", true},
        {"one entry with another value", "CREATE INDEX i ON T (A)", "CREATE INDEX i ON T (B)",
         "UPDATE T SET B = 1000 WHERE rowid = 7;", false},
        {"two entries with their values swapped", "CREATE INDEX i ON T (A)", "CREATE INDEX i ON T (B)",
         "UPDATE T SET B = 4 WHERE rowid = 3; UPDATE T SET B = 3 WHERE rowid = 4;", false},
        {"entries missing", "CREATE INDEX i ON T (A) WHERE A > 100", "CREATE INDEX i ON T (A)", "", false},
        {"entries too many, on part of the table", "CREATE INDEX i ON T (A)", "CREATE INDEX i ON T (A) WHERE A > 100",
         "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("BDD.MDB");
        {
            Result<Connection> made = Connection::open(path, true);
            ASSERT_TRUE(succeeded(made));
            ASSERT_TRUE(succeeded(made->executeScript(rows + QLatin1String(c.change) + QLatin1String(c.built) + ';')));
            if (*c.definition != '\0') {
                ASSERT_TRUE(succeeded(made->executeScript(
                    QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '%1' WHERE name = "
                                   "'i'; PRAGMA writable_schema = OFF;")
                        .arg(QLatin1String(c.definition)))));
            }
        }
        Result<Connection> reader = Connection::openReadOnly(path);
        ASSERT_TRUE(succeeded(reader));
        ASSERT_EQ(firstValue(*reader, QStringLiteral("PRAGMA quick_check")), "ok");
        ASSERT_EQ(firstValue(*reader, QStringLiteral("PRAGMA integrity_check")) == u"ok", c.sound);
        const Status checked = checkSoundness(*reader);
        EXPECT_EQ(checked.ok(), c.sound) << checked.message().toStdString();
        if (!c.sound) {
            EXPECT_TRUE(checked.message().contains(u"endommagée")) << checked.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace kestrane::store
