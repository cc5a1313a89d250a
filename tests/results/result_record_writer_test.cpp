/*
 * Checks that a trimester record written into a dBase result table reads back with the right
 * figures. Pupils in the fixture database are computed into a TrimesterRecord, turned into named
 * values with a school year and optional comments, and written into the row of their trimester.
 * The row is then read through dbfread in Python or through DbfTable, and compared with an oracle
 * record or with the rows as they stood before the write. The table and its rows have to exist
 * first, since a write fills a row and adds none.
 */
#include "results/result_record_writer.h"
#include "dbase/dbf_table.h"
#include "pupil_database_fixture.h"
#include "results/data_source_query_runner.h"
#include "results/trimester_computation.h"
#include "store/export_set_layout.h"

#include "support/succeeded.h"
#include "support/system_python.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

namespace kestrane::results {
namespace {

// Every record of a dBase file as dbfread reads it, memos included.
constexpr const char* kDbfreadScript = R"(
import json, sys
from dbfread import DBF
table = DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
print(json.dumps([dict(record) for record in table]))
)";

// Output that is not JSON parses to a null document, whose array is empty, so a failed script
// gives no rows here rather than an error.
QJsonArray dbfreadRows(const QString& path) {
    return QJsonDocument::fromJson(runPython(kDbfreadScript, {path})).array();
}

// Returns the path so that a table can be created inside an initializer. EXPECT is used because
// ASSERT cannot leave a function that returns a value. The default of three rows gives one for
// each trimester.
QString newResultTable(const QString& path, bool national, int rows = 3) {
    EXPECT_TRUE(testing::newResultTable(path, national, rows)) << path.toStdString();
    return path;
}

// A table that does not open records a failure and yields an empty list; the test of table in the
// loop condition keeps the failed result from being dereferenced.
QList<QVariantList> tableRows(const QString& path) {
    Result<dbase::DbfTable> table = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
    EXPECT_TRUE(succeeded(table));
    QList<QVariantList> rows;
    for (qint64 index = 0; table && index < table->recordCount(); ++index) {
        rows.append(table->readRecord(index)->values);
    }
    return rows;
}

// A value read back is the exact one rounded to its field's decimals.
void expectStored(const QJsonObject& row, const QJsonObject& exact, const QString& trace) {
    SCOPED_TRACE(trace.toStdString());
    // These are the fields of a table without comments. National rows are checked with the same
    // list, and their comments separately.
    for (const dbase::DbfField& field : store::resultRecordFields(false)) {
        const double wanted = exact[field.name].toDouble();
        // Half a unit of the last decimal: with 2 decimals this is 0.5 * 0.01 = 0.005. The extra
        // 1e-9 absorbs binary error when the exact value is a tie.
        const double tolerance = 0.5 * std::pow(10.0, -field.decimals) + 1e-9;
        // A missing key would read as 0.0 and could pass for a stored zero, so its presence is
        // checked first.
        ASSERT_TRUE(row.contains(field.name)) << field.name.toStdString();
        EXPECT_NEAR(row[field.name].toDouble(), wanted, tolerance) << field.name.toStdString();
    }
}

class ResultRecordWriterTest : public testing::PupilDatabaseTest {
protected:
    void SetUp() override {
        PupilDatabaseTest::SetUp();
        // Campaign 3 gets generated pupils of all three levels and campaign 7 the edge cases; the
        // tests below compute these two.
        QList<testing::Pupil> pupils = testing::generatedPupils(3, 150, {0, 1, 2}, 7);
        pupils << testing::edgeCasePupils(7);
        addPupils(pupils);
    }

    // A failed computation, or a campaign with a level that has no pupils, is recorded as a test
    // failure. The caller still gets a record, empty if the computation failed, so it needs no
    // check of its own.
    TrimesterRecord compute(int campaign, int trimester) {
        DataSourceQueryRunner runner(RQU_LIBRE_);
        const ResultQueryTexts texts;
        const auto results = TrimesterComputation(runner, texts).compute(campaign, trimester);
        EXPECT_TRUE(results && results->levelsWithoutPupils.isEmpty());
        return results ? results->record : TrimesterRecord{};
    }
};

TEST_F(ResultRecordWriterTest, TwoTrimestersReadBackByAnIndependentReader) {
    const QString krp = newResultTable(dir_.filePath("krp.dbf"), false);
    const QString national = newResultTable(dir_.filePath("national.dbf"), true);
    // The texts cover accents, the œ ligature, French quotes, a line break and a null string,
    // which has to read back as empty.
    const QStringList comments = {QStringLiteral("Élèves très appliqués, même en CE2 : « bravo » !"),
                                  QStringLiteral("Vitesse à œuvrer\r\nsur deux lignes"), QString()};
    // Only rows 1 and 2 are written; the third stays blank for the checks at the end.
    for (int trimester : {1, 2}) {
        const RecordValues values = resultRecordValues(20052006, compute(3, trimester), comments);
        // The KRP table has no comment fields and a value without its field is refused, so these
        // values are built without comments.
        ASSERT_TRUE(
            writeResultRecord(krp, ResultTable::KRP, trimester, resultRecordValues(20052006, compute(3, trimester))));
        ASSERT_TRUE(writeResultRecord(national, ResultTable::NATIONAL, trimester, values));
    }
    const QJsonArray krpRows = dbfreadRows(krp);
    const QJsonArray nationalRows = dbfreadRows(national);
    ASSERT_EQ(krpRows.size(), 3);
    ASSERT_EQ(nationalRows.size(), 3);
    for (int trimester : {1, 2}) {
        const QJsonObject exact = oracleRecord(3, trimester, 20052006);
        // A figure missing from the oracle would read as 0 in expectStored, so the number of its
        // figures is checked before it is used.
        ASSERT_EQ(exact.size(), 76);
        expectStored(krpRows[trimester - 1].toObject(), exact, QStringLiteral("KRP row %1").arg(trimester));
        const QJsonObject row = nationalRows[trimester - 1].toObject();
        expectStored(row, exact, QStringLiteral("NATIONAL row %1").arg(trimester));
        EXPECT_EQ(row["COMM_GLOB"].toString(), comments[0]);
        EXPECT_EQ(row["COMM_VIT"].toString(), comments[1]);
        EXPECT_TRUE(row["COMM_PERF"].toString().isEmpty());
    }
    // The blank year of the unwritten row comes from dbfread as None and so as JSON null, while
    // its mean reads as 0.
    EXPECT_EQ(krpRows[2].toObject()["ANNEE"], QJsonValue());
    EXPECT_EQ(krpRows[2].toObject()["NAR_CE2M"].toDouble(), 0.0);
}

TEST_F(ResultRecordWriterTest, ALevelAndTestWithoutCountedPupilsWritesZeroShares) {
    const QString krp = newResultTable(dir_.filePath("krp.dbf"), false);
    // Row 2 first receives the figures of another campaign and year, so the zeros expected below
    // must come from the second write and not from a new table.
    RecordValues earlier = resultRecordValues(20042005, compute(3, 1));
    ASSERT_TRUE(writeResultRecord(krp, ResultTable::KRP, 2, earlier));
    const TrimesterRecord record = compute(7, 2);  // CM1 Doc has no counted pupil in trimester 2
    // Shares are indexed by level * 3 + test, so CM1 (1) and Doc (1) give 1 * 3 + 1 = 4.
    ASSERT_FALSE(record.shares[4].has_value());
    ASSERT_TRUE(writeResultRecord(krp, ResultTable::KRP, 2, resultRecordValues(20052006, record)));
    const QJsonObject row = dbfreadRows(krp)[1].toObject();
    const QJsonObject exact = oracleRecord(7, 2, 20052006);
    expectStored(row, exact, QStringLiteral("campaign 7"));
    for (const char* field : {"DOC_CM1C1", "DOC_CM1C2", "DOC_CM1C3", "DOC_CM1C4", "DOC_CM1NF"}) {
        EXPECT_EQ(row[field].toDouble(), 0.0) << field;
    }
}

TEST_F(ResultRecordWriterTest, RowTwoAloneIsWrittenWithTheSchoolYearOfItsDay) {
    const QString krp = newResultTable(dir_.filePath("krp.dbf"), false);
    // Row 1 is filled beforehand so that the comparison with its earlier content covers real
    // figures and not just a blank row.
    RecordValues first = resultRecordValues(19992000, compute(3, 1));
    ASSERT_TRUE(writeResultRecord(krp, ResultTable::KRP, 1, first));
    const QList<QVariantList> before = tableRows(krp);

    const qint64 annee = schoolYearNumber(QDate(2005, 10, 12));
    ASSERT_TRUE(writeResultRecord(krp, ResultTable::KRP, 2, resultRecordValues(annee, compute(3, 2))));
    const QList<QVariantList> after = tableRows(krp);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    // The first field holds the school year; 12 October 2005 falls in 2005-2006.
    EXPECT_EQ(after[1][0].toLongLong(), 20052006);
    EXPECT_NE(after[1], before[1]);
}

// The record keeps the figures the results tab shows, ties included.
TEST(ResultRecordWriter, FiguresAreRoundedAsTheTabShowsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = newResultTable(dir.filePath("krp.dbf"), false);
    TrimesterRecord record;
    // The double nearest to 2.675 lies slightly below it, so rounding its binary value would give
    // 2.67.
    record.means[0][0] = 2.675;  // shown 2,68 with two decimals
    // The quotients are ties at the third decimal: 23/160 is 14.375 %, 41/160 is 25.625 % and
    // 87/160 is 54.375 %. Rounding half to even would turn the second into 25.62 instead of 25.63.
    record.shares[0] = std::array<double, 5>{23.0 / 160.0 * 100.0, 41.0 / 160.0 * 100.0, 0, 0, 0};
    record.speedShares[0] = 87.0 / 160.0 * 100.0;
    ASSERT_TRUE(writeResultRecord(path, ResultTable::KRP, 1, resultRecordValues(20052006, record)));
    const QVariantList row = tableRows(path).value(0);
    // tableRows returns values without names, so the table is opened again to find the positions
    // of the fields.
    const auto table = dbase::DbfTable::open(path, dbase::DbfTable::Access::ReadOnly);
    ASSERT_TRUE(table);
    EXPECT_DOUBLE_EQ(row[table->fieldIndex("NAR_CE2M")].toDouble(), 2.68);
    EXPECT_DOUBLE_EQ(row[table->fieldIndex("NAR_CE2C1")].toDouble(), 14.38);  // "14,38%" on the tab
    EXPECT_DOUBLE_EQ(row[table->fieldIndex("NAR_CE2C2")].toDouble(), 25.63);
    EXPECT_DOUBLE_EQ(row[table->fieldIndex("NAR_CE2V")].toDouble(), 54.38);
}

// The number joins both years, 2005 * 10000 + 2006 = 20052006. January to August belong to the
// school year begun the September before, so 31 August 2006 still gives 20052006 and the next day
// 20062007.
TEST(SchoolYearNumber, ChangesOnTheFirstOfSeptember) {
    EXPECT_EQ(schoolYearNumber(QDate(2005, 9, 1)), 20052006);
    EXPECT_EQ(schoolYearNumber(QDate(2005, 10, 12)), 20052006);
    EXPECT_EQ(schoolYearNumber(QDate(2006, 8, 31)), 20052006);
    EXPECT_EQ(schoolYearNumber(QDate(2006, 1, 1)), 20052006);
    EXPECT_EQ(schoolYearNumber(QDate(2006, 9, 1)), 20062007);
}

// A refused value or an unusable file leaves every row as it was and says why.
TEST(ResultRecordWriter, RefusalsWriteNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TrimesterRecord record;
    record.means[0][0] = 2.5;
    const RecordValues good = resultRecordValues(20052006, record, {"a", "b", "c"});
    // Copies the accepted values and replaces one of them. A name that matches no field changes
    // nothing, so the names used below must be spelled as in the record.
    auto with = [&good](const QString& name, const QVariant& value) {
        RecordValues values = good;
        for (auto& [field, old] : values) {
            if (field == name) old = value;
        }
        return values;
    };
    // The KRP cases carry comments too, which that table lacks, so the expected text also shows
    // which refusal is reported first. dBase numbers are stored as text, so a minus sign takes up
    // width: -100.00 needs seven characters where 100.00 needs six.
    const struct {
        const char* name;
        ResultTable table;
        int trimsel;
        RecordValues values;
        const char* message;
    } cases[] = {
        {"mean too wide", ResultTable::KRP, 1, with("NAR_CE2M", 1000.0), "ne tient pas dans le champ NAR_CE2M"},
        {"count too wide", ResultTable::KRP, 1, with("CM2_3FB", qlonglong(12345678)), "CM2_3FB"},
        {"negative share too wide", ResultTable::KRP, 1, with("DOC_CM1V", -100.0), "DOC_CM1V"},
        {"comment in KRP", ResultTable::KRP, 1, good, "Le champ COMM_GLOB manque au fichier KRP.DBF"},
        {"row 4", ResultTable::NATIONAL, 4, good, "n'a pas de ligne pour le trimestre 4"},
        {"foreign character", ResultTable::NATIONAL, 1, with("COMM_VIT", QStringLiteral("→ 😀")),
         "Le commentaire COMM_VIT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool national = c.table == ResultTable::NATIONAL;
        const QString path = newResultTable(dir.filePath(national ? "national.dbf" : "krp.dbf"), national);
        // The rows are read just before the write, so each case is compared with its own starting
        // state.
        const QList<QVariantList> before = tableRows(path);
        const Status status = writeResultRecord(path, c.table, c.trimsel, c.values);
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.message().contains(QString::fromUtf8(c.message))) << status.message().toStdString();
        EXPECT_TRUE(status.message().contains("n'ont pas été enregistrés")) << status.message().toStdString();
        EXPECT_EQ(tableRows(path), before);
    }
}

TEST(ResultRecordWriter, UnusableFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const RecordValues values = resultRecordValues(20052006, TrimesterRecord{});
    // The limit is the number of rows the file really has: trimester 3 is refused in this table of
    // two rows, and trimester 2 is accepted.
    const QString twoRows = newResultTable(dir.filePath("two.dbf"), false, 2);
    EXPECT_FALSE(writeResultRecord(twoRows, ResultTable::KRP, 3, values));
    EXPECT_TRUE(writeResultRecord(twoRows, ResultTable::KRP, 2, values));

    QFile garbage(dir.filePath("garbage.dbf"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a dBase table");
    garbage.close();
    const Status damaged = writeResultRecord(garbage.fileName(), ResultTable::KRP, 1, values);
    EXPECT_EQ(damaged.message(),
              "Le fichier KRP.DBF est absent, illisible ou endommagé.\n"
              "Les résultats du trimestre 1 n'ont pas été enregistrés dans le fichier KRP.DBF.");
    EXPECT_FALSE(writeResultRecord(dir.filePath("missing.dbf"), ResultTable::KRP, 1, values));

    QList<dbase::DbfField> fields = store::resultRecordFields(false);
    // The last field is CM2_3FB. One row is appended below so that the refusal comes from the
    // missing field and not from a missing row.
    fields.removeLast();
    auto lacking = dbase::DbfTable::create(dir.filePath("lacking.dbf"), fields);
    ASSERT_TRUE(lacking);
    QVariantList zeros(fields.size(), QVariant(0));
    ASSERT_TRUE(lacking->appendRecord(zeros));
    const Status missingField = writeResultRecord(dir.filePath("lacking.dbf"), ResultTable::KRP, 1, values);
    EXPECT_TRUE(missingField.message().startsWith("Le champ CM2_3FB manque au fichier KRP.DBF."))
        << missingField.message().toStdString();
}

}  // namespace
}  // namespace kestrane::results
