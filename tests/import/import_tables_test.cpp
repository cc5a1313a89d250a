/*
 * Checks that the national table can be withdrawn while the other import tables stay open. SetUp
 * copies the delivered files into a temporary work folder, openWith() opens the data sources
 * there, and the test then compares the flag, the files on disk and the recordsets. The message
 * callback collects its texts in told, so an unexpected message fails the test.
 */
#include "import/import_tables.h"

#include "platform/nocase_files.h"
#include "store/import_files.h"
#include "store/recordset.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

using store::SourceId;

// The import tables of a delivered work folder, opened as the program opens
// them at start-up, without a window.
class ImportTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
        // Takes plain files only; subfolders of the delivered folder are not copied.
        for (const QString& name : delivered.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(delivered.filePath(name), QDir(work.path()).filePath(name)));
        }
        // The trailing slash is needed because further names are appended directly.
        variables.rep_travail = work.path() + u'/';
        variables.rep_importe = variables.rep_travail + QStringLiteral("importe/");
        store::init_appli(variables.rep_travail);
    }

    // The national table has to exist before the sources are opened. The first step that fails
    // ends the sequence and its status is returned.
    Status openWith(bool national) {
        if (national) {
            if (Status made = store::createNationalTable(variables.rep_travail); !made) {
                return made;
            }
        }
        variables.presence_national = national;
        return sources.open_bdd(variables.rep_travail, [this] {
            Status opened = tables.init_liaison();
            return opened ? tables.open_dbf(nationalYear) : opened;
        });
    }

    QTemporaryDir work;
    program::ModuleVariables variables;
    store::DataSources sources;
    QStringList told;
    // Declared after sources, variables and told, which its initialiser uses; members are built in
    // declaration order.
    ImportTables tables{sources, variables, [this](const QString&, const QString& text) { told << text; }};
    QString nationalYear;
};

// The national table made for an export that stopped goes away with its memo
// file, and the other import tables are open again.
TEST_F(ImportTablesTest, WithdrawnNationalTableLeavesTheOthersOpen) {
    ASSERT_TRUE(succeeded(openWith(true)));
    // Without this check, the null recordset expected after the withdrawal would prove nothing.
    ASSERT_NE(sources.get(SourceId::NATIONAL).recordset(), nullptr);

    EXPECT_EQ(tables.withdrawNationalTable(nationalYear), QString());

    EXPECT_FALSE(variables.presence_national);
    EXPECT_FALSE(platform::existsNoCase(variables.rep_importe, QStringLiteral("NATIONAL.DBF")));
    EXPECT_FALSE(platform::existsNoCase(variables.rep_importe, QStringLiteral("NATIONAL.DBT")));
    EXPECT_EQ(sources.get(SourceId::NATIONAL).recordset(), nullptr);
    for (SourceId id : {SourceId::ECOLE, SourceId::ELEVE, SourceId::KRP}) {
        EXPECT_NE(sources.get(id).recordset(), nullptr) << static_cast<int>(id);
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kestrane::import
