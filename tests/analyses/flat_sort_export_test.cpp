#include "analyses/flat_sort_export.h"

#include "../store/store_fixture.h"

#include "store/data_source.h"
#include "store/engine.h"
#include "store/query_def.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kestrane::analyses {
namespace {

using Format = store::MakeTableTarget::Format;

class FlatSortExport : public store::testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        addCampaign(7, 70, "CM1", 2);
        addCampaign(8, 80, "CM1", 3);
        ASSERT_TRUE(QDir(folder()).mkdir("exporte"));
        RQU_LIBRE_.setDatabaseName(databasePath());
        RQU_LIBRE_.setEnabled(true);
        ASSERT_TRUE(RQU_LIBRE_.refresh(engine_));
    }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder() + "exporte/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    Result<qint64> exportLevel(Format format, const QString& level = "CM1", const QString& campaign = "7") {
        return exporte_tri_plat(RQU_LIBRE_, campaign, level, format, folder());
    }

    store::Engine engine_;
    store::DataSource RQU_LIBRE_{QStringLiteral("RQU_LIBRE")};
};

// Excel 4 after a flat sort at CM1 of campaign 7: export4.xls is replaced,
// export5.xls and a name in capitals left by another program stay as they were.
TEST_F(FlatSortExport, TheLevelOfTheCampaignReplacesOnlyItsOwnWorkbook) {
    writeFile("export4.xls", "previous 4");
    writeFile("export5.xls", "previous 5");
    writeFile("EXPORT4.XLS", "capitals");

    const Result<qint64> written = exportLevel(Format::Excel40);

    ASSERT_TRUE(written) << written.message().toStdString();
    EXPECT_EQ(*written, 2) << "the pupils of campaign 7 only";
    EXPECT_TRUE(readFile(folder() + "exporte/export4.xls").startsWith(QByteArray::fromHex("0904")))
        << "a BIFF4 worksheet";
    EXPECT_EQ(readFile(folder() + "exporte/export5.xls"), "previous 5");
    EXPECT_EQ(readFile(folder() + "exporte/EXPORT4.XLS"), "capitals");
    EXPECT_EQ(QDir(folder() + "exporte").entryList(QDir::Files),
              (QStringList{"EXPORT4.XLS", "export4.xls", "export5.xls"}));
    EXPECT_TRUE(db_->queryDef("RQU_LIBRE")) << "the scratch query keeps the export's join";

    const Result<qint64> five = exportLevel(Format::Excel50, "CM1", "8");
    ASSERT_TRUE(five) << five.message().toStdString();
    EXPECT_EQ(*five, 3);
    EXPECT_TRUE(readFile(folder() + "exporte/export5.xls").startsWith(QByteArray::fromHex("D0CF11E0")))
        << "an OLE2 compound file";
}

// The campaign and the level are bound values: a level that holds SQL finds
// no class, and no level at all (before any flat sort) gives a sheet of names only.
TEST_F(FlatSortExport, TheCampaignAndLevelAreValuesNeverSql) {
    for (const QString& level : {QStringLiteral("CM1') OR ('1'='1"), QString()}) {
        SCOPED_TRACE(level.toStdString());
        const Result<qint64> written = exportLevel(Format::Excel50, level);
        ASSERT_TRUE(written) << written.message().toStdString();
        EXPECT_EQ(*written, 0);
    }
}

// A failing export says why and leaves the previous workbook whole.
TEST_F(FlatSortExport, AFailureKeepsThePreviousWorkbookAndSaysWhy) {
    writeFile("export5.xls", "previous 5");
    sql("UPDATE C_ELEVE SET NOM = '" + QString(300, u'x') + "' WHERE NO_CAMP = 7 AND NOELEVE = 2;");

    const Result<qint64> tooLong = exportLevel(Format::Excel50);

    ASSERT_FALSE(tooLong);
    EXPECT_TRUE(tooLong.message().contains("Aucun fichier n'a été écrit")) << tooLong.message().toStdString();
    EXPECT_EQ(readFile(folder() + "exporte/export5.xls"), "previous 5");

    ASSERT_TRUE(QDir(folder() + "exporte").removeRecursively());
    const Result<qint64> noFolder = exportLevel(Format::Excel40, "CE2");
    ASSERT_FALSE(noFolder);
    EXPECT_TRUE(noFolder.message().contains("introuvable")) << noFolder.message().toStdString();
}

}  // namespace
}  // namespace kestrane::analyses
