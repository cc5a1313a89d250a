/*
 * Builds a delivered installation for a test: SetUp() copies the delivered files into a temporary
 * folder, points the program variables at it, then opens the data sources, passing a callback that
 * links the import tables and opens the work session.
 */
#include "session_fixture.h"

#include "store/import_files.h"

#include "support/query_values.h"
#include "support/succeeded.h"

#include <QDir>
#include <QFile>

namespace kestrane::import::testing {

void SessionFixture::SetUp() {
    ASSERT_TRUE(work.isValid());
    const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
    for (const QString& name : delivered.entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(delivered.filePath(name), QDir(work.path()).filePath(name)));
    }
    variables.rep_travail = folder();
    variables.rep_importe = variables.rep_travail + QStringLiteral("importe/");
    store::init_appli(variables.rep_travail);
    ASSERT_TRUE(succeeded(sources.open_bdd(variables.rep_travail, [this] {
        // Linking comes first; if it fails, the session is not opened and the link's own failure
        // is handed back to open_bdd.
        const Status linked = tables.init_liaison();
        return linked ? session.open_dbf() : linked;
    })));
    ASSERT_TRUE(importTablesOpen());
}

bool SessionFixture::importTablesOpen() { return sources.get(store::SourceId::ECOLE).recordset() != nullptr; }

QString SessionFixture::query(const QString& sql) {
    const Result<std::shared_ptr<store::Database>> db = sources.get(store::SourceId::CAMPAGNE).database();
    return db ? joinedFirstColumn((*db)->connection(), sql) : QString();
}

}  // namespace kestrane::import::testing
