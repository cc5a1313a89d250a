/*
 * Follows national results from the dBase file to what the results tab shows. The first tests read
 * files with readNationalRecord: a fixture, a series of damaged or unsuitable tables, and a table
 * filled by the program's own writer. The others need no file: they pass a record made by hand to
 * nationalResults and check the charts and the grid cells it returns. Levels run CE2, CM1, CM2 and
 * tests Nar, Doc, Ari, and the arrays of nine hold the three tests of one level after another.
 */
#include "dbase/dbf_table.h"
#include "pupil_rows.h"
#include "results/national_figures.h"
#include "results/national_record.h"
#include "results/result_record_writer.h"
#include "store/export_set_layout.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::results {
namespace {

// Fixed here so that the decimal commas expected below do not depend on the machine's own
// settings.
const QLocale kFrench(QLocale::French, QLocale::France);
const QString kFixture = QStringLiteral(KESTRANE_SOURCE_DIR "/tests/fixtures/national/hand/national.dbf");

// The fixture written by the dbf package, read back field by field.
TEST(NationalRecord, ReadsTheRowOfItsTrimester) {
    // Trimesters count from 1 and select the row; the second read below, for trimester 1, finds
    // other figures in the same file.
    const auto record = readNationalRecord(kFixture, 2);
    ASSERT_TRUE(record) << record.message().toStdString();
    EXPECT_DOUBLE_EQ(record->means[0][0], 2.25);
    EXPECT_DOUBLE_EQ(record->means[2][2], 0.05);
    const std::array<double, 5> nar = {12.5, 25, 33.33, 20.17, 9};
    EXPECT_EQ(record->shares[0], nar);
    EXPECT_DOUBLE_EQ(record->speedShares[3], 33.33);
    // Pupils with no, one, two and three weak results, in that order.
    const std::array<qint64, 4> ce2 = {10, 9, 0, 20};
    EXPECT_EQ(record->weakCounts[0], ce2);
    EXPECT_EQ(record->comments[0], "Résultats nationaux : élèves en progrès, « très bien » !");
    // Markup in a comment comes back as plain characters, untouched.
    EXPECT_EQ(record->comments[2], "<b>pas de mise en forme</b>");

    const auto first = readNationalRecord(kFixture, 1);
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->means[0][0], 1.11);
    EXPECT_EQ(first->comments[0], "premier trimestre");
}

// A national file is outside input: every fault gives a message that says
// why, never a crash or figures of another row.
TEST(NationalRecord, DamagedFilesAreRefusedWithAClearMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = readFile(kFixture);
    const QByteArray memo = readFile(QString(kFixture).replace(".dbf", ".dbt"));
    // An unreadable fixture would leave the cut copies below empty, and they would be refused for
    // another reason than the one under test.
    ASSERT_FALSE(good.isEmpty());
    // The message names NATIONAL.DBF whatever the file is really called; a fault in the comments
    // names NATIONAL.DBT instead.
    const QString damaged = "Le fichier des résultats nationaux NATIONAL.DBF est absent, illisible ou endommagé.";
    const QString damagedMemo = "Le fichier des résultats nationaux NATIONAL.DBT est absent, illisible ou endommagé.";

    // A table of the national layout whose row 2 holds `value` in `field`.
    auto withValue = [&dir](const QString& field, const QVariant& value, bool national = true) {
        const QString path = dir.filePath("built.dbf");
        QList<dbase::DbfField> fields = store::resultRecordFields(national);
        // A numeric field could not hold text, so the field is redeclared as ten characters wide.
        // An empty QVariant does not come through here and leaves a blank in a field that is still
        // numeric.
        if (value.typeId() == QMetaType::QString) {
            for (dbase::DbfField& f : fields) {
                if (f.name == field) f = {field, 'C', 10, 0};
            }
        }
        auto table = dbase::DbfTable::create(path, fields);
        for (int row = 0; row < 3; ++row) {
            QVariantList values;
            for (const dbase::DbfField& f : fields) {
                // Row 1 is trimester 2, the one the loop below asks for. Memo fields stay empty
                // and the other figures are 0, so the chosen field is the single fault.
                values.append(f.type == 'M' ? QVariant() : row == 1 && f.name == field ? value : QVariant(0));
            }
            EXPECT_TRUE(table->appendRecord(values));
        }
        return path;
    };
    // Each file is made by a function called in the loop, not while this array is built. Several
    // cases write the same built.dbf, so each must be read before the next one replaces it.
    const struct {
        const char* name;
        std::function<QString()> make;
        QString message;
    } cases[] = {
        {"missing file", [&] { return dir.filePath("none.dbf"); }, damaged},
        {"no file at all", [] { return QString(); }, damaged},
        {"not a dBase file",
         [&] {
             writeFile(dir.filePath("text.dbf"), "ANNEE;NAR_CE2M\n20052006;2.5\n");
             return dir.filePath("text.dbf");
         },
         damaged},
        {"cut short",
         [&] {
             writeFile(dir.filePath("short.dbf"), good.left(good.size() / 2));
             // The memo file is whole, so the refusal can only come from the shortened table.
             writeFile(dir.filePath("short.dbt"), memo);
             return dir.filePath("short.dbf");
         },
         damaged},
        {"memo file missing",
         [&] {
             writeFile(dir.filePath("nomemo.dbf"), good);
             return dir.filePath("nomemo.dbf");
         },
         damagedMemo},
        {"memo file cut short",
         [&] {
             writeFile(dir.filePath("cutmemo.dbf"), good);
             // The table is intact here, and the message must therefore name the memo file.
             writeFile(dir.filePath("cutmemo.dbt"), memo.left(600));
             return dir.filePath("cutmemo.dbf");
         },
         damagedMemo},
        {"two rows",
         [&] {
             const QString path = dir.filePath("two.dbf");
             testing::newResultTable(path, true, 2);
             return path;
         },
         "Le fichier des résultats nationaux NATIONAL.DBF ne contient pas les trois trimestres."},
        {"district table without comments", [&] { return withValue("NAR_CE2M", 1.0, false); },
         "Le champ COMM_GLOB manque au fichier des résultats nationaux NATIONAL.DBF."},
        {"blank figure", [&] { return withValue("DOC_CM1C3", QVariant()); },
         "Le champ DOC_CM1C3 du trimestre 2 du fichier des résultats nationaux NATIONAL.DBF ne contient pas un "
         "nombre."},
        {"text figure", [&] { return withValue("ARI_CM2V", QStringLiteral("beaucoup")); },
         "Le champ ARI_CM2V du trimestre 2 du fichier des résultats nationaux NATIONAL.DBF ne contient pas un nombre."},
        {"count of text", [&] { return withValue("CM1_2FB", QStringLiteral("12")); },
         "Le champ CM1_2FB du trimestre 2 du fichier des résultats nationaux NATIONAL.DBF ne contient pas un nombre."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = readNationalRecord(c.make(), 2);
        ASSERT_FALSE(record);
        EXPECT_EQ(record.message(), c.message + "\nLes résultats nationaux ne peuvent pas être affichés.");
    }
}

TEST(NationalRecord, ACountMustBeAWholeNumber) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<dbase::DbfField> fields = store::resultRecordFields(true);
    for (dbase::DbfField& f : fields) {
        // Two decimals let the field store 2.5 as it stands, so that the reader meets a number
        // that is valid but not whole.
        if (f.name == u"CE2_1FB") f.decimals = 2;
    }
    auto table = dbase::DbfTable::create(dir.filePath("n.dbf"), fields);
    for (int row = 0; row < 3; ++row) {
        QVariantList values;
        for (const dbase::DbfField& f : fields)
            values.append(f.type == 'M' ? QVariant() : QVariant(f.name == u"CE2_1FB" ? 2.5 : 0));
        ASSERT_TRUE(table->appendRecord(values));
    }
    // All three rows hold 2.5, so any trimester would do.
    const auto record = readNationalRecord(dir.filePath("n.dbf"), 1);
    ASSERT_FALSE(record);
    EXPECT_TRUE(
        record.message().startsWith("Le champ CE2_1FB du trimestre 1 du fichier des résultats nationaux "
                                    "NATIONAL.DBF ne contient pas un nombre entier."));
}

// What the program writes, it shows again.
TEST(NationalRecord, ReadsWhatTheRecordWriterStored) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("national.dbf");
    ASSERT_TRUE(testing::newResultTable(path, true));
    TrimesterRecord written;
    written.means[1][2] = 2.47;
    // The writer's record holds these shares as an optional value, hence the dereference in the
    // comparison below.
    written.shares[5] = std::array<double, 5>{10, 20, 30, 35.55, 4.45};
    written.speedShares[8] = 66.67;
    written.weakCounts[2] = {1, 2, 3, 4};
    // Fills row 3 of a table that already has its rows; the school year 2005-2006 is passed as the
    // single number 20052006.
    ASSERT_TRUE(writeResultRecord(path, ResultTable::NATIONAL, 3,
                                  resultRecordValues(20052006, written, {"un", "deux é", "trois"})));
    const auto read = readNationalRecord(path, 3);
    ASSERT_TRUE(read) << read.message().toStdString();
    EXPECT_DOUBLE_EQ(read->means[1][2], 2.47);
    EXPECT_EQ(read->shares[5], *written.shares[5]);
    EXPECT_DOUBLE_EQ(read->speedShares[8], 66.67);
    EXPECT_EQ(read->weakCounts[2], written.weakCounts[2]);
    EXPECT_EQ(read->comments, QStringList({"un", "deux é", "trois"}));
}

// A record with the edge cases side by side: CM1 has no means and no pupils, one test was missed
// by all, another has a negative share, and speed shares include both 0 and 100.
NationalRecord handRecord() {
    NationalRecord record;
    record.means[0] = {2.25, 1.5, 3.0};
    record.means[2] = {4.0, 2.1, 0.05};
    record.shares[0] = {12.5, 25, 33.33, 20.17, 9};
    record.shares[1] = {0, 50, 25.5, 14.5, 10};
    record.shares[2] = {0, 0, 0, 0, 100};  // every pupil missed the test: taken by nobody, but counted
    record.shares[7] = {-5, 0, 0, 0, 0};   // nothing above 0: not taken
    record.speedShares = {75, 0, 100, 33.33, 0, 0, 0, 0, 62.5};
    record.weakCounts[0] = {10, 9, 0, 20};
    record.weakCounts[2] = {0, 6, 0, 0};
    return record;
}

TEST(NationalFigures, ChartsKeepTheirLookAndShowTheRecord) {
    const TrimesterResults results = nationalResults(handRecord(), 2, kFrench);
    const ChartFigures& ce2 = results.meansCharts[0];
    EXPECT_TRUE(ce2.templateFile.isEmpty());
    EXPECT_TRUE(ce2.colours.isEmpty());
    EXPECT_FALSE(ce2.fixedValueAxis);
    // Means use a decimal comma and keep at least one decimal, so 3 reads "3,0" while 2.25 and
    // 0.05 keep both of theirs.
    EXPECT_EQ(ce2.legend, "2,25\r1,5\r3,0");
    EXPECT_EQ(ce2.title, "CE2 trim 2");
    // The three means lie on the diagonal of a three by three block, at 0, 4 and 8, with zeros
    // elsewhere.
    EXPECT_EQ(ce2.y, QList<double>({2.25, 0, 0, 0, 1.5, 0, 0, 0, 3.0}));
    EXPECT_EQ(results.meansCharts[1].legend, "0,0\r0,0\r0,0");
    EXPECT_EQ(results.meansCharts[2].legend, "4,0\r2,1\r0,05");

    // Chart 2 has 100 in its last class and so counts as taken, while charts 4 and 7 have nothing
    // above 0 and get the "non passé" title without a level. A share of 0 reads "0.0%" with a full
    // stop, unlike the others.
    const struct {
        int chart;
        const char* legend;
        const char* title;
    } distributions[] = {
        {0, "12,5%\r25%\r33,33%\r20,17%\r9%", "CE2 Nar trim 2"},
        {1, "0.0%\r50%\r25,5%\r14,5%\r10%", "CE2 Doc trim 2"},
        {2, "0.0%\r0.0%\r0.0%\r0.0%\r100%", "CE2 Ari trim 2"},
        {4, "0.0%\r0.0%\r0.0%\r0.0%\r0.0%", "non passé Doc trim 2"},
        {7, "0.0%\r0.0%\r0.0%\r0.0%\r0.0%", "non passé Doc trim 2"},
    };
    for (const auto& d : distributions) {
        SCOPED_TRACE(d.chart);
        const ChartFigures& chart = results.distributionCharts[d.chart];
        EXPECT_EQ(chart.legend, d.legend);
        EXPECT_EQ(chart.title, d.title);
        EXPECT_TRUE(chart.templateFile.isEmpty());
        EXPECT_FALSE(chart.fixedValueAxis);
        ASSERT_EQ(chart.y.size(), 25);
        EXPECT_EQ(chart.points, 5);
    }
    EXPECT_EQ(results.distributionCharts[1].y[0], 0.0);
    // Five shares lie on the diagonal of a five by five block, so index 6 is the second one, 50.
    EXPECT_EQ(results.distributionCharts[1].y[6], 50.0);
    EXPECT_EQ(results.distributionCharts[7].y[0], 0.0);  // a negative share draws no bar
}

TEST(NationalFigures, GridsShowTheRecordCellByCell) {
    const TrimesterResults results = nationalResults(handRecord(), 1, kFrench);
    // Six cells a level: three weak shares, then three acceptable ones. CE2 has 75 acceptable for
    // Nar, which gives "25,0 %" in cell 0 and "75,0 %" in cell 3; a result of 0 shows as "_" on
    // either side.
    const QStringList speed = {"25,0 %",  "100,0 %", "_",       "75,0 %", "_", "100,0 %",
                               "66,7 %",  "100,0 %", "100,0 %", "33,3 %", "_", "_",
                               "100,0 %", "100,0 %", "37,5 %",  "_",      "_", "62,5 %"};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(results.speedCells[i], speed[i]) << "Label32_" << i;
    }
    // Ten cells a level: four pairs of count and share, the total and an empty cell. CE2 has 10 +
    // 9 + 0 + 20 = 39 pupils, and 10 of 39 is "25,6 %". A count of 0 gives "0,0 %" when the level
    // has pupils, but "_" when it has none.
    const QStringList weak = {"10", "25,6 %", "9", "23,1 %",  "0", "0,0 %", "20", "51,3 %", "39", "",
                              "0",  "_",      "0", "_",       "0", "_",     "0",  "_",      "0",  "",
                              "0",  "0,0 %",  "6", "100,0 %", "0", "0,0 %", "0",  "0,0 %",  "6",  ""};
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(results.weakCells[i], weak[i]) << "Label35_" << i;
    }
}

TEST(NationalFigures, ALevelTotalBeyondSixteenBits) {
    NationalRecord record;
    // The two counts each fit in a signed 16-bit integer, whose limit is 32767, but their sum of
    // 60000 does not. Cell 18 is the CM1 total and cell 11 the share of its first count.
    record.weakCounts[1] = {30000, 30000, 0, 0};
    const TrimesterResults results = nationalResults(record, 3, kFrench);
    EXPECT_EQ(results.weakCells[18], "60000");
    EXPECT_EQ(results.weakCells[11], "50,0 %");
}

}  // namespace
}  // namespace kestrane::results
