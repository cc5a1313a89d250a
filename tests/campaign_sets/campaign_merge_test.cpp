/*
 * Runs mergeCampaignSet against a fixture database: a dBase set is written to disk, attached as
 * the import tables and merged into a campaign, and the outcome is read back with SQL or from the
 * files themselves. Rows that must exist beforehand are inserted before the merge, because the new
 * school and operation numbers depend on what the campaign tables already hold. Several checks
 * join columns with ||, which SQLite turns into NULL as soon as one part is NULL, so a column left
 * unset also shows up as a mismatch.
 */
#include "import/campaign_merge.h"

#include "set_fixture.h"

#include "dbase/dbf_table.h"
#include "store/export_set_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace kestrane::import {
namespace {

using testing::SetFixture;

// Handed to the merge in place of the clock, so that the stored DATE can be compared with a
// literal 2005-11-20.
const QDate kToday(2005, 11, 20);

// The subquery sorts by rowid before GROUP_CONCAT joins the values, so the text follows insertion
// order: older rows first, merged ones after. The two-argument arg() fills %1 and both %2 in one
// pass and leaves %3 for the campaign.
QString schoolsOf(SetFixture& set, const QString& table, const QString& column, int campaign) {
    return set.text(
        QStringLiteral("SELECT GROUP_CONCAT(%2, ',') FROM (SELECT %2 FROM %1 WHERE NO_CAMP = %3 ORDER BY rowid)")
            .arg(table, column)
            .arg(campaign));
}

// A starting state of the campaign tables, with the numbers that merging schools 1 and 2 into it
// must give.
struct NumberingCase {
    const char* name;
    const char* existing;  // SQL run before the merge
    int campaign;
    const char* schools;  // NO_ECOLE of the campaign's C_ECOLE rows afterwards
    qint64 operation;
};

// The merged schools follow the campaign's largest school number plus 1,
// whatever row holds it; the operation follows the largest of all campaigns.
TEST(CampaignMerge, NumbersSchoolsAfterTheCampaignsLargestAndOperationsAfterAll) {
    // With no school yet, the largest number counts as 0, so the shift is 0 + 1 and schools 1 and
    // 2 become 2 and 3. In the last case campaign 3 holds 4 and 2, so the shift is 5 and the set
    // adds 6 and 7; school 30 belongs to campaign 5 and does not count. The middle case gets
    // operation 8 from campaign 1's 7, while its schools still start at 2.
    const NumberingCase cases[] = {
        {"empty database", "", 1, "2,3", 1},
        {"campaign without school",
         "INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (1, 3), (1, 7);"
         "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (1, 3, 8);",
         2, "2,3", 8},
        {"largest school not in the last row",
         "INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (3, 4);"
         "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (3, 4, 4), (3, 4, 2), (5, 4, 30);",
         3, "4,2,6,7", 5},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps the numbers of one case out of the maxima of the next.
        SetFixture set;
        ASSERT_TRUE(set.sql(QString::fromUtf8(c.existing)));
        ASSERT_TRUE(set.writeAndAttachSet({1, 2}, 0, 0));
        // The blanks around the name must be gone from LIBELLE, which is expected to end in
        // "Nord".
        Result<CampaignMerge> merged = mergeCampaignSet(set.db(), c.campaign, QStringLiteral("  Nord "), kToday);
        ASSERT_TRUE(merged) << merged.message().toStdString();
        EXPECT_EQ(merged->operation, c.operation);
        EXPECT_EQ(merged->pupils, 2);
        EXPECT_EQ(schoolsOf(set, "C_ECOLE", "NO_ECOLE", c.campaign), QString::fromLatin1(c.schools));
        // The row is looked up by the expected operation number, so an operation numbered
        // otherwise is not found at all.
        EXPECT_EQ(
            set.text(QStringLiteral("SELECT NO_CAMP || '|' || DATE || '|' || NB_ELEVE || '|' || LIBELLE FROM OPERATION "
                                    "WHERE NO_OPER = %1")
                         .arg(c.operation)),
            QStringLiteral("%1|2005-11-20|2|Campagne : Nord").arg(c.campaign));
    }
}

// The merged rows of RenumbersOnlyTheRowsItAppends: campaign 1, operation 2,
// schools 1 and 3 shifted by 2; the older row with NO_CAMP 0 left alone; the
// import tables with NO_CAMP 0.
void expectNumberedOnce(SetFixture& set) {
    // The school column is spelled NO_ECOLE in two tables and NOECOLE in the other three, so each
    // table is paired with its spelling.
    const std::pair<const char*, const char*> tables[] = {{"C_ECOLE", "NO_ECOLE"},
                                                          {"C_CLASSE", "NO_ECOLE"},
                                                          {"C_ELEVE", "NOECOLE"},
                                                          {"C_ITEM", "NOECOLE"},
                                                          {"C_VALITEM", "NOECOLE"}};
    for (const auto& [table, school] : tables) {
        SCOPED_TRACE(table);
        // Campaign 1's largest school is 1, so the shift is 2 and the set's schools 1 and 3 become
        // 3 and 5. Counting the older row with NO_CAMP 0 and school 5 would make the shift 6, and
        // shifting twice would give 5 and 7.
        EXPECT_EQ(set.text(QStringLiteral("SELECT GROUP_CONCAT(NO_CAMP || '/' || NO_OPER || '/' || %2, ',') FROM "
                                          "(SELECT * FROM %1 WHERE NO_OPER = 2 ORDER BY rowid)")
                               .arg(QLatin1String(table), QLatin1String(school))),
                  QStringLiteral("1/2/3,1/2/5"));
        // The set arrived with campaign 7 and operation 99; a row that still has either was
        // appended without being renumbered.
        EXPECT_EQ(
            set.text(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_OPER = 99 OR NO_CAMP = 7").arg(QLatin1String(table))),
            QStringLiteral("0"));
    }
    // This older row has the same school number as a merged one, so an update that picked its rows
    // by school number or by NO_CAMP 0 would change it.
    EXPECT_EQ(
        set.text("SELECT NO_CAMP || '/' || NO_OPER || '/' || NO_ECOLE FROM C_ECOLE WHERE NO_ECOLE = 5 AND NO_OPER = 1"),
        QStringLiteral("0/1/5"));
    EXPECT_EQ(set.text("SELECT COUNT(*) FROM C_ELEVE WHERE NO_CAMP = 0"), QStringLiteral("1"));
    // These are the attached files of the set, which held 7 before the merge. A NULL does not
    // satisfy <> 0 and would not be counted.
    for (const char* table : {"ECOLE", "CLASSE", "ELEVE", "ITEM", "VALITEM"}) {
        EXPECT_EQ(set.text(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_CAMP <> 0").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    }
}

// A set exported elsewhere carries its own campaign and operation numbers; a
// row an earlier import left with NO_CAMP 0 is not the merge's. The stored
// append queries number the rows as they append them; append queries of
// another form have their rows numbered afterwards, the same way.
TEST(CampaignMerge, RenumbersOnlyTheRowsItAppends) {
    // AJOUT_ has six characters, so substr(NAME, 7) leaves the bare table name: AJOUT_ECOLE
    // becomes "INSERT INTO C_ECOLE SELECT * FROM ECOLE;". Such a query copies the set's own
    // numbers as they are, which leaves all the numbering to the step after the append.
    const std::pair<const char*, const char*> forms[] = {
        {"stored append queries as delivered", ""},
        {"append queries of another form",
         "UPDATE KESTRANE_QUERIES SET SQL = 'INSERT INTO C_' || substr(NAME, 7) || ' SELECT * FROM ' || "
         "substr(NAME, 7) || ';' WHERE NAME LIKE 'AJOUT_%';"},
    };
    for (const auto& [form, queries] : forms) {
        SCOPED_TRACE(form);
        SetFixture set;
        ASSERT_TRUE(set.sql(QString::fromLatin1(queries) +
                            "INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (1, 1);"
                            "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (1, 1, 1), (0, 1, 5);"
                            "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE) VALUES (0, 1, 5);"));
        ASSERT_TRUE(set.writeAndAttachSet({1, 3}, 7, 99));
        ASSERT_TRUE(mergeCampaignSet(set.db(), 1, QStringLiteral("Sud"), kToday));
        expectNumberedOnce(set);
    }
}

// A set table without the operation or school column gets the merge's
// operation all the same, and no school number.
TEST(CampaignMerge, NumbersRowsOfATableWithoutItsNumberColumns) {
    SetFixture set;
    // A complete set is attached first and then ECOLE alone is swapped for a narrower file, so the
    // other tables keep their usual columns.
    ASSERT_TRUE(set.writeAndAttachSet({1}, 0, 0));
    QList<dbase::DbfField> fields = store::ecoleFields();
    fields.removeIf([](const dbase::DbfField& field) { return field.name == u"NO_ECOLE"; });
    const QString path = set.importFolder() + QStringLiteral("ecole.dbf");
    ASSERT_TRUE(QFile::remove(path));
    Result<dbase::DbfTable> ecole = dbase::DbfTable::create(path, fields);
    // A list of invalid QVariants writes one record with all its fields empty, enough for the
    // merge to have a row to append.
    ASSERT_TRUE(ecole && ecole->appendRecord(QVariantList(fields.size())));
    // The file's columns have changed since the set was attached, hence the second attachment
    // under the same name.
    ASSERT_TRUE(set.db().attachDbaseTable(QStringLiteral("ECOLE"), set.importFolder(), QStringLiteral("ecole.dbf")));
    ASSERT_TRUE(mergeCampaignSet(set.db(), 4, QStringLiteral("Sans numéros"), kToday));
    // Joining a NULL school number with || would make the whole text NULL, so ifnull puts a dash
    // in its place. The operation is 1 because OPERATION was empty.
    EXPECT_EQ(set.text("SELECT NO_CAMP || '/' || NO_OPER || '/' || ifnull(NO_ECOLE, '-') FROM C_ECOLE"),
              QStringLiteral("4/1/-"));
}

// A set whose NO_CAMP is a whole number, a real, a text or a memo (or whose
// NO_OPER is a real), with the rows of school 2 marked deleted in every
// table: the deleted rows are neither merged nor counted, and every live row
// of the import tables' files is left with NO_CAMP 0, read back as its
// column's type holds it.
TEST(CampaignMerge, LeavesDeletedRowsOutAndClearsTheSetsCampaignNumberWhateverItsType) {
    // The last case varies NO_OPER and leaves NO_CAMP a whole number, which is why its zero is a
    // qlonglong again.
    const struct {
        const char* name;
        dbase::DbfField numberField;
        QVariant value;  // the set's campaign number
        QVariant zero;   // NO_CAMP 0 as the file gives it back
    } cases[] = {
        {"whole number", {"NO_CAMP", 'N', 4, 0}, 7, qlonglong(0)},
        {"real", {"NO_CAMP", 'N', 6, 2}, 7.0, 0.0},
        {"float", {"NO_CAMP", 'F', 8, 3}, 7.0, 0.0},
        {"text", {"NO_CAMP", 'C', 4, 0}, "7", "0"},
        {"memo", {"NO_CAMP", 'M', 10, 0}, "7", "0"},
        {"operation number as a real", {"NO_OPER", 'N', 6, 2}, 7, qlonglong(0)},
    };
    const QStringList tables = {"ecole", "classe", "eleve", "item", "valitem"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFixture set;
        ASSERT_TRUE(set.writeAndAttachSet({1, 2, 3}, c.value, 5, c.numberField));
        for (const QString& table : tables) {
            // Records count from 0, so markDeleted(1) hits school 2. The table object ends with
            // its loop pass, before the merge reads the files.
            Result<dbase::DbfTable> file =
                dbase::DbfTable::open(set.importFolder() + table + ".dbf", dbase::DbfTable::Access::ReadWrite);
            ASSERT_TRUE(file && file->markDeleted(1)) << table.toStdString();
        }
        Result<CampaignMerge> merged = mergeCampaignSet(set.db(), 1, QStringLiteral("Ouest"), kToday);
        // ADD_FAILURE with continue lets the remaining types run; an ASSERT would leave the whole
        // test at the first one that fails.
        if (!merged) {
            ADD_FAILURE() << merged.message().toStdString();
            continue;
        }
        EXPECT_EQ(merged->pupils, 2);
        EXPECT_EQ(set.text("SELECT NB_ELEVE FROM OPERATION WHERE NO_OPER = 1"), QStringLiteral("2"));
        const std::pair<const char*, const char*> merges[] = {{"C_ECOLE", "NO_ECOLE"},
                                                              {"C_CLASSE", "NO_ECOLE"},
                                                              {"C_ELEVE", "NOECOLE"},
                                                              {"C_ITEM", "NOECOLE"},
                                                              {"C_VALITEM", "NOECOLE"}};
        for (const auto& [table, school] : merges) {
            // There is no WHERE on the operation, so a deleted row that slipped in would show as a
            // third entry. The campaign was empty, so the shift is 1 and the live schools 1 and 3
            // become 2 and 4.
            EXPECT_EQ(set.text(QStringLiteral("SELECT GROUP_CONCAT(NO_CAMP || '/' || NO_OPER || '/' || %2, ',') FROM "
                                              "(SELECT * FROM %1 ORDER BY rowid)")
                                   .arg(QLatin1String(table), QLatin1String(school)))
                          .toStdString(),
                      "1/1/2,1/1/4")
                << table;
        }
        for (const QString& table : tables) {
            Result<dbase::DbfTable> file =
                dbase::DbfTable::open(set.importFolder() + table + ".dbf", dbase::DbfTable::Access::ReadOnly);
            ASSERT_TRUE(file) << file.message().toStdString();
            for (const qint64 row : {0, 2}) {
                const Result<dbase::DbfRecord> record = file->readRecord(row);
                ASSERT_TRUE(record) << record.message().toStdString();
                // Index 0 relies on NO_CAMP being the first column of all five tables.
                const QVariant& noCamp = record->values[0];
                // The type name is compared along with the text because QVariant takes integer 0
                // and real 0.0 as equal. A real column must give "double 0", a text or memo column
                // "QString 0".
                EXPECT_EQ(QString("%1 %2").arg(noCamp.typeName(), noCamp.toString()).toStdString(),
                          QString("%1 %2").arg(c.zero.typeName(), c.zero.toString()).toStdString())
                    << table.toStdString() << " row " << row;
            }
        }
    }
}

// Without the stored query AJOUT_VALITEM the merge cannot complete, and whatever it wrote by then
// has to be undone, the new operation as well as the rows of the other tables.
TEST(CampaignMerge, FailureLeavesTheCampaignAsItWas) {
    SetFixture set;
    ASSERT_TRUE(
        set.sql("INSERT INTO OPERATION (NO_CAMP, NO_OPER) VALUES (1, 1);"
                "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE) VALUES (1, 1, 1);"
                "DELETE FROM KESTRANE_QUERIES WHERE NAME = 'AJOUT_VALITEM';"));
    ASSERT_TRUE(set.writeAndAttachSet({1, 2}, 0, 0));
    EXPECT_FALSE(mergeCampaignSet(set.db(), 1, QStringLiteral("Sud"), kToday));
    EXPECT_EQ(set.text("SELECT COUNT(*) FROM OPERATION"), QStringLiteral("1"));
    for (const char* table : {"C_ECOLE", "C_CLASSE", "C_ELEVE", "C_ITEM", "C_VALITEM"}) {
        // Operation 1 existed before the merge. Leftover rows would be counted whether they still
        // had the set's 0 or already the new number 2.
        EXPECT_EQ(set.text(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NO_OPER <> 1").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    }
}

TEST(CampaignMerge, SetWithoutPupilsIsMergedWithNoPupilCount) {
    SetFixture set;
    ASSERT_TRUE(set.writeAndAttachSet({1}, 0, 0));
    const QString empty = set.folder() + QStringLiteral("vide/");
    ASSERT_TRUE(QDir().mkpath(empty));
    // An empty list of schools writes an eleve table without rows. It goes into a folder of its
    // own, so the set's first eleve.dbf is not overwritten and ELEVE alone is attached elsewhere.
    ASSERT_TRUE(SetFixture::writeSetTable(empty, QStringLiteral("eleve"), {}));
    ASSERT_TRUE(set.db().attachDbaseTable(QStringLiteral("ELEVE"), empty, QStringLiteral("eleve.dbf")));
    Result<CampaignMerge> merged = mergeCampaignSet(set.db(), 1, QStringLiteral("Vide"), kToday);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->pupils, 0);
    // NB_ELEVE must be 0 and not NULL, which would blank the joined text. The query needs no WHERE
    // because the merge's operation is the sole row.
    EXPECT_EQ(set.text("SELECT NB_ELEVE || ' ' || LIBELLE FROM OPERATION"), QStringLiteral("0 Campagne : Vide"));
    EXPECT_EQ(set.text("SELECT COUNT(*) FROM C_ECOLE WHERE NO_CAMP = 1"), QStringLiteral("1"));
}

}  // namespace
}  // namespace kestrane::import
