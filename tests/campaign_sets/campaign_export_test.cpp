#include "import/campaign_export.h"

#include "set_fixture.h"

#include "store/engine.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrane::import {
namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A work folder's database, read through the free-query data source the
// exports use.
class CampaignExport : public ::testing::Test {
protected:
    void SetUp() override {
        RQU_LIBRE.setDatabaseName(set.folder() + "BDD.MDB");
        RQU_LIBRE.setEnabled(true);
        ASSERT_TRUE(RQU_LIBRE.refresh(engine));
    }

    testing::SetFixture set;
    store::Engine engine;
    store::DataSource RQU_LIBRE{QStringLiteral("RQU_LIBRE")};
};

// A table that cannot be exported leaves the previous set as it was and no
// temporary folder behind; nothing of the new set is written.
TEST_F(CampaignExport, FailureLeavesThePreviousSetUntouched) {
    ASSERT_TRUE(set.sql("INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (1, 1, 1); DROP TABLE C_ITEM;"));
    const QString target = set.folder() + "export";
    QDir().mkpath(target);
    for (const char* name : {"EXPCAMP.TXT", "ecole.dbf", "item.dbf"}) {
        QFile file(target + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("previous ") + name);
    }

    const Status exported =
        exportCampaignSet(RQU_LIBRE, {target, "1", "Nord", "Évry", QDate(2005, 11, 20), set.folder()});

    EXPECT_FALSE(exported);
    EXPECT_FALSE(exported.message().isEmpty());
    EXPECT_EQ(entries(target), QStringList({"EXPCAMP.TXT", "ecole.dbf", "item.dbf"}));
    EXPECT_EQ(readFile(target + "/ecole.dbf"), QByteArray("previous ecole.dbf"));
    EXPECT_EQ(readFile(target + "/EXPCAMP.TXT"), QByteArray("previous EXPCAMP.TXT"));
}

// Links in the chosen folder bearing the names of the set's files are
// replaced by the files; what they point to is never written.
TEST_F(CampaignExport, LinksBearingTheSetsNamesAreReplacedNotWrittenThrough) {
    ASSERT_TRUE(set.sql("INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (1, 1, 1);"));
    const QString target = set.folder() + "export";
    const QString outside = set.folder() + "précieux.txt";
    ASSERT_TRUE(writeFile(outside, "précieux"));
    QDir().mkpath(target);
    for (const char* name : {"expcamp.txt", "ECOLE.DBF", "eleve.dbf"}) {
        ASSERT_TRUE(QFile::link(outside, target + u'/' + QLatin1String(name)));
    }

    const Status exported =
        exportCampaignSet(RQU_LIBRE, {target, "1", "Nord", "Évry", QDate(2005, 11, 20), set.folder()});

    ASSERT_TRUE(exported) << exported.message().toStdString();
    EXPECT_EQ(entries(target),
              QStringList({"classe.dbf", "ecole.dbf", "eleve.dbf", "expcamp.txt", "item.dbf", "valitem.dbf"}));
    for (const QString& name : entries(target)) {
        EXPECT_FALSE(QFileInfo(target + u'/' + name).isSymLink()) << name.toStdString();
    }
    EXPECT_EQ(readFile(outside), "précieux");
}

TEST_F(CampaignExport, MissingFolderIsRefused) {
    EXPECT_FALSE(
        exportCampaignSet(RQU_LIBRE, {set.folder() + "absent", "1", "Nord", "Évry", QDate(2005, 11, 20), "/"}));
    EXPECT_FALSE(QDir(set.folder() + "absent").exists());
}

// The set for the exchange server names the campaign by its number and
// carries the district's result record table; without that table the
// preparation fails, so that no set without its results is sent.
TEST_F(CampaignExport, ServerSetNamesTheCampaignByNumberAndCarriesTheResultRecord) {
    ASSERT_TRUE(set.sql("INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (3, 1, 1);"));
    const QString krp = set.folder() + "krp-source.dbf";
    {
        QFile file(krp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("rows of the district");
    }
    const QString target = set.folder() + "envoi";
    QDir().mkpath(target);

    ASSERT_TRUE(prepare_export(RQU_LIBRE, {target, "3", "3", "circ12", QDate(2005, 11, 20), "/travail/"}, krp));
    EXPECT_EQ(entries(target), QStringList({"classe.dbf", "ecole.dbf", "eleve.dbf", "expcamp.txt", "item.dbf",
                                            "krp.dbf", "valitem.dbf"}));
    EXPECT_EQ(readFile(target + "/krp.dbf"), QByteArray("rows of the district"));
    const QList<QByteArray> lines = readFile(target + "/expcamp.txt").split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("3\tcirc12\t")) << lines[2].toStdString();

    const QString second = set.folder() + "envoi2";
    QDir().mkpath(second);
    const Status missing =
        prepare_export(RQU_LIBRE, {second, "3", "3", "circ12", QDate(2005, 11, 20), "/travail/"}, krp + ".absent");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.message().contains("krp-source.dbf.absent"));
}

}  // namespace
}  // namespace kestrane::import
