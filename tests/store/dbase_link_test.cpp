/*
 * Checks the exchange between the database and dBASE files in both directions. Files written with
 * DbfTable are attached as tables, changed or appended to a campaign table, and a stored query's
 * rows are exported to a new file. Results on disk are read back through DbfTable, so that they do
 * not depend on the attachment being tested. A file has to exist before it is attached, and
 * RQU_LIBRE has to be deleted before an export test can store its own query under that name.
 */
#include "store/make_table_export.h"
#include "store/query_def.h"
#include "store/recordset.h"
#include "store_fixture.h"

#include "dbase/dbf_table.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kestrane::store {
namespace {

using dbase::DbfField;
using dbase::DbfTable;

class DbaseLink : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Keeps its final slash, since file names are appended to it directly.
        importFolder_ = folder() + QStringLiteral("importe/");
        ASSERT_TRUE(QDir().mkpath(importFolder_));
    }

    // Writes an ECOLE.DBF (upper case on disk) with two schools and a column
    // that the campaign table lacks.
    void writeSchools() {
        // The order of the fields is also the order of the values in the records below and of the
        // indexes used to read them back.
        const QList<DbfField> fields = {{"NO_CAMP", 'N', 4, 0},
                                        {"NO_ECOLE", 'N', 4, 0},
                                        {"NOM_ECOLE", 'C', 40, 0},
                                        {"DATE_EXP", 'D', 8, 0},
                                        {"RESEAU", 'C', 12, 0}};
        auto table = DbfTable::create(importFolder_ + "ECOLE.DBF", fields);
        ASSERT_TRUE(succeeded(table));
        ASSERT_TRUE(table->appendRecord({3, 1, QString("Jaurès"), QDate(2005, 10, 3), QString("Rep")}));
        // The second school leaves its date and RESEAU null, to test how missing values travel.
        ASSERT_TRUE(table->appendRecord({3, 2, QString("Ferry"), QVariant(), QVariant()}));
    }

    // Opens the file anew on each call and so sees what is on disk. The index starts at 0. If the
    // file cannot be opened the list is empty, and value() on it gives a null instead of reading
    // out of range.
    QVariantList record(const QString& path, qint64 index) {
        auto table = DbfTable::open(path, DbfTable::Access::ReadOnly);
        EXPECT_TRUE(succeeded(table));
        return table ? table->readRecord(index)->values : QVariantList();
    }

    QString importFolder_;
};

TEST_F(DbaseLink, UpdateThroughAnAttachedTableChangesTheFile) {
    writeSchools();
    // The lower-case name must find ECOLE.DBF, even where the file system tells the two apart.
    ASSERT_TRUE(db_->attachDbaseTable("ECOLE", importFolder_, "ecole.dbf"));
    // DISTINCTROW belongs to Access SQL and not to SQLite, so execute has to translate the
    // statement. Both records hold 3 in NO_CAMP, hence two changes.
    auto changed = db_->execute("UPDATE DISTINCTROW ECOLE SET ECOLE.NO_CAMP = 0 WHERE ((ECOLE.NO_CAMP<>0));");
    ASSERT_TRUE(changed) << changed.message().toStdString();
    EXPECT_EQ(*changed, 2);
    EXPECT_EQ(record(importFolder_ + "ECOLE.DBF", 1).value(0).toInt(), 0);

    auto recordset = db_->openTable("ECOLE");
    ASSERT_TRUE(recordset) << recordset.message().toStdString();
    // Case is ignored for accented letters too, which SQLite's own NOCASE does not do.
    ASSERT_TRUE(*(*recordset)->findFirst("NOM_ECOLE = ?", {"JAURÈS"}));
    ASSERT_TRUE((*recordset)->edit());
    ASSERT_TRUE((*recordset)->setField("nom_ecole", "Jean Jaurès"));
    ASSERT_TRUE((*recordset)->update());
    EXPECT_EQ(record(importFolder_ + "ECOLE.DBF", 0).value(2).toString(), "Jean Jaurès");
    // Still two records: the edit rewrote the first one in place and did not append another.
    EXPECT_EQ(*(*recordset)->recordCount(), 2);
}

TEST_F(DbaseLink, AttachmentNeedsItsFileAndCanBeRenewed) {
    // The folder exists but is empty. The failed call must not leave a table behind.
    EXPECT_FALSE(db_->attachDbaseTable("ECOLE", importFolder_, "ecole.dbf"));
    EXPECT_FALSE(db_->tableExists("ECOLE"));
    EXPECT_FALSE(db_->attachDbaseTable("ECOLE; DROP TABLE C_ECOLE", importFolder_, "ecole.dbf"));
    writeSchools();
    ASSERT_TRUE(db_->attachDbaseTable("ECOLE", importFolder_, "ecole.dbf"));
    ASSERT_TRUE(db_->attachDbaseTable("ECOLE", importFolder_, "ECOLE.dbf")) << "attaching again replaces";
    ASSERT_TRUE(db_->detachDbaseTable("ECOLE"));
    EXPECT_FALSE(db_->tableExists("ECOLE"));
    // Detaching removes the table from the database and leaves the file where it is.
    EXPECT_TRUE(QFile::exists(importFolder_ + "ECOLE.DBF"));
}

TEST_F(DbaseLink, AppendFromAnAttachedTableKeepsTheDbaseTypeOfNewColumns) {
    writeSchools();
    ASSERT_TRUE(db_->attachDbaseTable("ECOLE", importFolder_, "ecole.dbf"));
    // The delivered query reads its rows from the name ECOLE, so the file has to be attached under
    // exactly that name.
    auto append = db_->queryDef("AJOUT_ECOLE");
    ASSERT_TRUE(append);
    auto appended = append->execute();
    ASSERT_TRUE(appended) << appended.message().toStdString();
    EXPECT_EQ(*appended, 2);
    // The 12-character dBASE text field becomes a CHAR(12) column at the end of the campaign
    // table.
    EXPECT_EQ(db_->tableColumns("C_ECOLE").last(), qMakePair(QString("RESEAU"), QString("CHAR(12)")));
    // The file has no NO_OPER, so the column gets 0. The date is stored as year-month-day text,
    // and the missing one stays null.
    EXPECT_EQ(scalar("SELECT group_concat(NO_CAMP || '/' || NO_OPER || '/' || NOM_ECOLE || '/' || ifnull(DATE_EXP, "
                     "'-')) FROM C_ECOLE")
                  .toString(),
              "3/0/Jaurès/2005-10-03,3/0/Ferry/-");
}

TEST_F(DbaseLink, MakeTableExportWritesTheCampaignTableAsDbase) {
    writeSchools();
    ASSERT_TRUE(db_->attachDbaseTable("ECOLE", importFolder_, "ecole.dbf"));
    ASSERT_TRUE(db_->queryDef("AJOUT_ECOLE")->execute());
    ASSERT_TRUE(db_->deleteQueryDef("RQU_LIBRE"));
    ASSERT_TRUE(db_->createQueryDef("RQU_LIBRE", "SELECT C_ECOLE.* From C_ECOLE WHERE ((C_ECOLE.NO_CAMP=3));"));
    const QString exportFolder = folder() + "exporte";
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    // The name has no extension; the export adds .dbf to it.
    const MakeTableTarget target{MakeTableTarget::Format::DBaseIV, exportFolder, "ecole"};
    auto written = exportMakeTable(*db_, "SELECT RQU_LIBRE.* FROM RQU_LIBRE;", {}, target);
    ASSERT_TRUE(written) << written.message().toStdString();
    EXPECT_EQ(*written, 2);

    auto table = DbfTable::open(exportFolder + "/ecole.dbf", DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(table));
    const QList<DbfField>& fields = table->fields();
    // Counts the campaign table's columns together with RESEAU, which the append above added as
    // the last one.
    ASSERT_EQ(fields.size(), 11);
    EXPECT_EQ(fields[0], (DbfField{"NO_CAMP", 'N', 4, 0}));
    EXPECT_EQ(fields[1], (DbfField{"NO_OPER", 'N', 8, 0}));
    EXPECT_EQ(fields[3], (DbfField{"NOM_ECOLE", 'C', 40, 0}));
    EXPECT_EQ(fields[9], (DbfField{"DATE_EXP", 'D', 8, 0}));
    EXPECT_EQ(fields[10], (DbfField{"RESEAU", 'C', 12, 0}));
    const QVariantList first = table->readRecord(0)->values;
    EXPECT_EQ(first[3].toString(), "Jaurès");
    EXPECT_EQ(first[9].toDate(), QDate(2005, 10, 3));

    EXPECT_FALSE(exportMakeTable(*db_, "SELECT RQU_LIBRE.* FROM RQU_LIBRE;", {}, target)) << "the table exists";
    // One file remains, so neither the export nor the refused second attempt leaves anything else
    // in the folder.
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files), QStringList{"ecole.dbf"});
}

TEST_F(DbaseLink, ExportOfAnAttachedTableKeepsItsFields) {
    // The two number fields with decimals and the memo field are the ones whose type or width
    // could easily change on the way through the database.
    const QList<DbfField> fields = {
        {"ANNEE", 'N', 8, 0}, {"NAR_CE2M", 'N', 5, 2}, {"NAR_CE2C1", 'N', 6, 2}, {"COMM_GLOB", 'M', 10, 0}};
    {
        // The inner block closes the new file before it is attached.
        auto krp = DbfTable::create(importFolder_ + "krp.dbf", fields);
        ASSERT_TRUE(succeeded(krp));
        ASSERT_TRUE(succeeded(krp->appendRecord({QVariant(), 12.25, 40.5, QString("Bien")})));
    }
    ASSERT_TRUE(db_->attachDbaseTable("KRP", importFolder_, "KRP.DBF"));
    ASSERT_TRUE(db_->deleteQueryDef("RQU_LIBRE"));
    ASSERT_TRUE(db_->createQueryDef("RQU_LIBRE", "SELECT KRP.* From KRP;"));
    // Writes to the parent of the import folder, so the copy can have the same name as the
    // attached file.
    auto written = exportMakeTable(*db_, "SELECT RQU_LIBRE.* FROM RQU_LIBRE;", {},
                                   {MakeTableTarget::Format::DBaseIV, dir_.path(), "krp"});
    ASSERT_TRUE(written) << written.message().toStdString();
    auto copy = DbfTable::open(folder() + "krp.dbf", DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(copy));
    EXPECT_EQ(copy->fields(), fields);
    const QVariantList values = copy->readRecord(0)->values;
    // The empty number must stay null and not turn into 0.
    EXPECT_TRUE(values[0].isNull());
    EXPECT_DOUBLE_EQ(values[1].toDouble(), 12.25);
    EXPECT_EQ(values[3].toString(), "Bien");
}

}  // namespace
}  // namespace kestrane::store
