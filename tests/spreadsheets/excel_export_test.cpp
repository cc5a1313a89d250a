/*
 * Puts writeExcelWorkbook to the test from the outside: each workbook it writes is read back by
 * xlrd in a Python process, printed as JSON and compared with the [type, value] pairs that cell()
 * builds. The tests of ExcelWorkbook share a temporary folder fixture and most of them loop over
 * kVersions, so that both formats meet the same expectations. Those on refusals and failures look
 * at the French message first, then at what is left on disk, where the former content must remain
 * and no stray file may appear. The last test starts from a stored query and lets exportMakeTable
 * produce the sheet.
 */
#include "../store/store_fixture.h"
#include "spreadsheets/excel_workbook.h"
#include "store/make_table_export.h"
#include "store/query_def.h"
#include "support/file_size_limit.h"
#include "support/system_python.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::spreadsheets {
namespace {

// The first sheet of a workbook as xlrd reads it: its name, and each row as a
// list of [type, value] with dates given as "YYYY-MM-DD".
constexpr const char* kXlrdScript = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], ragged_rows=True)
sheet = book.sheet_by_index(0)
types = {xlrd.XL_CELL_EMPTY: 'empty', xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number', xlrd.XL_CELL_DATE: 'date'}
def cell(c):
    if c.ctype == xlrd.XL_CELL_DATE:
        return ['date', '%04d-%02d-%02d' % xlrd.xldate_as_tuple(c.value, book.datemode)[:3]]
    return [types.get(c.ctype, str(c.ctype)), c.value]
print(json.dumps({'biff': book.biff_version, 'name': sheet.name,
                  'rows': [[cell(c) for c in sheet.row(r)] for r in range(sheet.nrows)]}))
)";

// Output that is not a JSON object gives an empty QJsonObject: "biff" then reads as 0 and "rows"
// as an empty array. That is why the tests assert the row count before they index into the rows.
QJsonObject xlrdSheet(const QString& path) { return QJsonDocument::fromJson(runPython(kXlrdScript, {path})).object(); }

// Builds the same pair as the script's own cell(). xlrd hands numbers over as floats, so a stored
// 3 is printed as 3.0; JSON has a single number type, hence cell("number", 3) still matches it.
QJsonArray cell(const char* type, const QJsonValue& value) { return QJsonArray{type, value}; }

// The number in biff is compared with xlrd's biff_version, which shows that the file really has
// the requested format and not merely the requested name.
struct VersionCase {
    ExcelVersion version;
    int biff;
    const char* fileName;
};
// The file names differ so that both workbooks can lie in one folder. Two tests compare the
// folder's listing with exactly these names in sorted order; a version added here must be added
// there too.
const VersionCase kVersions[] = {{ExcelVersion::Excel40, 40, "export4.xls"},
                                 {ExcelVersion::Excel50, 50, "export5.xls"}};

class ExcelWorkbook : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // googletest builds a new fixture object for each test, so each starts with an empty folder,
    // which is removed with the object.
    QTemporaryDir dir_;
};

TEST_F(ExcelWorkbook, NumbersDatesAndAccentedTextsAreReadBackAsWritten) {
    ExcelTable table;
    table.columns = {"NOM", "PRENOM", "DATE_NAIS", "CSP", "MOYENNE"};
    // The rows mix what is easily confused: QVariant() must come back as an empty cell, QString()
    // as a text of length zero, and 0 as a number. Œ lies outside Latin-1 but inside Windows-1252,
    // so it tells these two encodings apart. 31 December 1996 is day 366 of a leap year. MOYENNE
    // is filled in each row because the script reads ragged rows, which end at their last cell; a
    // missing last value would shorten the row.
    table.rows = {{QString("Lefèvre"), QString("Zoé"), QDate(1997, 2, 28), qint64(3), 12.75},
                  {QString("Œuvray"), QVariant(), QDate(1996, 12, 31), qint64(0), -1.5},
                  {QString(), QString("Anaïs « Na »"), QVariant(), QVariant(), 0.0}};
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.fileName);
        ASSERT_TRUE(writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", table));
        const QJsonObject sheet = xlrdSheet(path(c.fileName));
        EXPECT_EQ(sheet["biff"].toInt(), c.biff);
        // The sheet's name is compared for Excel 5.0 only; nothing is claimed about what xlrd
        // reports for the other version.
        if (c.version == ExcelVersion::Excel50) {
            EXPECT_EQ(sheet["name"].toString(), "Tri_plat");
        }
        const QJsonArray rows = sheet["rows"].toArray();
        // Three pupils plus the line of column names make 4. This must be an ASSERT, as the lines
        // below index rows 0 to 3.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].toArray(), (QJsonArray{cell("text", "NOM"), cell("text", "PRENOM"), cell("text", "DATE_NAIS"),
                                                 cell("text", "CSP"), cell("text", "MOYENNE")}));
        EXPECT_EQ(rows[1].toArray(),
                  (QJsonArray{cell("text", "Lefèvre"), cell("text", "Zoé"), cell("date", "1997-02-28"),
                              cell("number", 3), cell("number", 12.75)}));
        EXPECT_EQ(rows[2].toArray(), (QJsonArray{cell("text", "Œuvray"), cell("empty", ""), cell("date", "1996-12-31"),
                                                 cell("number", 0), cell("number", -1.5)}));
        EXPECT_EQ(rows[3].toArray(), (QJsonArray{cell("text", ""), cell("text", "Anaïs « Na »"), cell("empty", ""),
                                                 cell("empty", ""), cell("number", 0)}));
    }
}

TEST_F(ExcelWorkbook, TheLargestSheetIsWrittenWhole) {
    ExcelTable table;
    for (int column = 0; column < kExcelMaxColumns; ++column) {
        table.columns << QStringLiteral("C%1").arg(column);
    }
    // fill() also resizes the list. The column names take one line of the sheet, so kExcelMaxRows
    // - 1 = 16383 rows of data fill it to 16384. These rows hold one value for 256 columns, which
    // shows that a row may be shorter than the list of columns.
    table.rows.fill(QVariantList{qint64(7)}, kExcelMaxRows - 1);
    // The last line is full in both directions: 256 cells of 255 characters each. é takes two
    // bytes in UTF-8, so a limit counted in such bytes would see 510 and refuse a text that is
    // allowed.
    table.rows.last() = QVariantList(kExcelMaxColumns, QString(kExcelMaxTextLength, u'é'));
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.fileName);
        ASSERT_TRUE(writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", table));
        const QJsonArray rows = xlrdSheet(path(c.fileName))["rows"].toArray();
        ASSERT_EQ(rows.size(), kExcelMaxRows);
        EXPECT_EQ(rows[1].toArray()[0], cell("number", 7));
        EXPECT_EQ(rows.last().toArray().size(), kExcelMaxColumns);
        // Index 255 is the last of the 256 columns; the comparison of the whole text would reveal
        // one cut short.
        EXPECT_EQ(rows.last().toArray()[255], cell("text", QString(kExcelMaxTextLength, u'é')));
    }
}

// A table beyond a sheet's limits is refused with a message, and the
// workbook written before it stays whole.
TEST_F(ExcelWorkbook, ATableBeyondTheLimitsIsRefusedAndThePreviousWorkbookKept) {
    ExcelTable previous{{"NOM"}, {{QString("Avant")}}};
    // One row too many: kExcelMaxRows rows of data need 16385 lines once the column names are
    // counted.
    ExcelTable tooManyRows{{"NOM"}, QList<QVariantList>(kExcelMaxRows, QVariantList{QString("x")})};
    ExcelTable tooManyColumns{QStringList(kExcelMaxColumns + 1, "C"), {}};
    ExcelTable tooLongText{{"NOM"}, {{QString(kExcelMaxTextLength + 1, u'a')}}};
    // There are no rows here, so only the column's name, 256 characters long, can cause the
    // refusal.
    ExcelTable tooLongName{{QString(kExcelMaxTextLength + 1, u'N')}, {}};
    const struct {
        const ExcelTable* table;
        const char* message;
    } refusals[] = {{&tooManyRows, "16384 élèves ; une feuille Excel ne peut en contenir plus de 16383"},
                    {&tooManyColumns, "pas plus de 256"},
                    {&tooLongText, "La colonne NOM de la ligne 2 compte 256 caractères"},
                    {&tooLongName, "256 caractères"}};
    for (const VersionCase& c : kVersions) {
        ASSERT_TRUE(writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", previous));
        QFile file(path(c.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes are kept for comparison rather than a reading through xlrd, so that even a
        // rewrite with equal cells but different bytes would be noticed.
        const QByteArray before = file.readAll();
        file.close();
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(std::string(c.fileName) + " " + refusal.message);
            Status written = writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", *refusal.table);
            ASSERT_FALSE(written);
            EXPECT_TRUE(written.message().contains(QString::fromUtf8(refusal.message)))
                << written.message().toStdString();
            EXPECT_TRUE(written.message().contains("Aucun fichier n'a été écrit"));
            // Opening again looks the file up by its name, so a new file put in place of the
            // former one would be read here too.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
            file.close();
        }
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"export4.xls", "export5.xls"}));
}

TEST_F(ExcelWorkbook, AMissingFolderIsReportedInFrench) {
    // Nothing creates the folder "absent", and the table itself is within the limits, so the
    // folder is the one reason to fail.
    Status written = writeExcelWorkbook(path("absent/export5.xls"), ExcelVersion::Excel50, "Tri_plat", {{"NOM"}, {}});
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.message().contains("introuvable")) << written.message().toStdString();
}

// A full disk: the workbook is not written, the disk is named with the
// system's words, and the former workbook stays whole.
TEST_F(ExcelWorkbook, AFullDiskKeepsTheFormerWorkbook) {
    // 200 texts of 7 characters need at least 1400 bytes, far beyond the 200 allowed below,
    // whatever the format adds.
    const ExcelTable table{{"NOM"}, QList<QVariantList>(200, QVariantList{QString("Lefèvre")})};
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.fileName);
        ASSERT_TRUE(writeFile(path(c.fileName), "ancien classeur"));
        // Declared outside the block so that the outcome can be examined once the limit's scope
        // has ended; only the write itself runs under it.
        Status written;
        {
            FileSizeLimit fullDisk(200);
            ASSERT_TRUE(fullDisk.active());
            written = writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", table);
        }
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.message().contains("place sur le disque")) << written.message().toStdString();
        EXPECT_TRUE(written.message().contains("\nDétail technique : ")) << written.message().toStdString();
        EXPECT_EQ(readFile(path(c.fileName)), "ancien classeur");
    }
    // Hidden entries are listed as well, so a partly written file left under a dotted name would
    // fail the test.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"export4.xls", "export5.xls"}));
}

// A symbolic link bearing the workbook's name is replaced by the workbook;
// the file it points to is never written.
TEST_F(ExcelWorkbook, ALinkBearingTheNameIsReplacedNotWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("précieux.txt");
    ASSERT_TRUE(writeFile(target, "précieux"));
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.fileName);
        ASSERT_TRUE(QFile::link(target, path(c.fileName)));
        ASSERT_TRUE(writeExcelWorkbook(path(c.fileName), c.version, "Tri_plat", {{"NOM"}, {{QString("Avant")}}}));
        EXPECT_FALSE(QFileInfo(path(c.fileName)).isSymLink());
        EXPECT_EQ(xlrdSheet(path(c.fileName))["biff"].toInt(), c.biff);
    }
    // Checked once after the loop, since the links of both versions point to this one file.
    EXPECT_EQ(readFile(target), "précieux");
}

// What stands under the workbook's name decides: a file protected against
// writing and a folder are told as such and left as they were; a link whose
// target is gone is replaced by the workbook.
TEST_F(ExcelWorkbook, WhatBearsTheNameIsToldOrReplaced) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* refusal;  // nullptr: the workbook is written
    } cases[] = {
        {"a file protected against writing",
         [](const QString& name) {
             return writeFile(name, "ancien classeur") &&
                    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         },
         "n'a pas pu être écrit : le fichier existant est protégé en écriture. Retirez-lui cette protection, puis "
         "recommencez.\nDétail technique : "},
        {"a folder", [](const QString& name) { return QDir().mkdir(name); },
         "n'a pas pu être écrit : un dossier porte déjà ce nom.\nDétail technique : Is a directory"},
        {"a link to a file that is gone",
         [](const QString& name) { return QFile::link(QStringLiteral("parti/classeur.xls"), name); }, nullptr},
    };
    for (const VersionCase& v : kVersions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(v.fileName) + ", " + c.what);
            // A new folder for each case: what the previous case left under the same name would
            // otherwise make the next make() fail.
            QTemporaryDir dir;
            const QString name = dir.filePath(QString::fromLatin1(v.fileName));
            ASSERT_TRUE(c.make(name));
            const QFileInfo before(name);
            const Status written = writeExcelWorkbook(name, v.version, "Tri_plat", {{"NOM"}, {{QString("Aubert")}}});
            if (!c.refusal) {
                ASSERT_TRUE(written) << written.message().toStdString();
                EXPECT_FALSE(QFileInfo(name).isSymLink());
                EXPECT_EQ(xlrdSheet(name)["biff"].toInt(), v.biff);
                // The link points to parti/classeur.xls, so a writer that followed it and created
                // the missing folder would be caught here.
                EXPECT_FALSE(QFileInfo::exists(dir.filePath("parti")));
                continue;
            }
            ASSERT_FALSE(written);
            // The message must begin with the full path followed by the case's text; what comes
            // after the technical detail's start is left open.
            EXPECT_TRUE(written.message().startsWith(QStringLiteral("Le fichier %1 ").arg(name) + c.refusal))
                << written.message().toStdString();
            const QFileInfo after(name);
            EXPECT_EQ(after.isDir(), before.isDir());
            EXPECT_EQ(after.permissions(), before.permissions());
            if (after.isFile()) {
                EXPECT_EQ(readFile(name), "ancien classeur");
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{v.fileName});
        }
    }
}

class ExcelMakeTable : public store::testing::StoreFixture {};

// The flat sort's export: every column of the pupils, classes and schools
// joined, a name that the tables share being qualified by its table.
TEST_F(ExcelMakeTable, TheJoinedRowsOfALevelBecomeTheSheetTriPlat) {
    // Both campaigns are given CM1, so the level cannot separate them: only the condition on
    // NUM_CAMP keeps campaign 8 out of the sheet.
    addCampaign(7, 70, "CM1", 2);
    addCampaign(8, 80, "CM1", 1);
    sql("UPDATE C_ELEVE SET PRENOM = 'Hélène', DATE_NAIS = '1996-05-04' WHERE NO_CAMP = 7 AND NOELEVE = 1;");
    // The export reads the stored query of the flat sort's level, as the
    // toolbar does; its parameters are bound.
    ASSERT_TRUE(db_->deleteQueryDef("RQU_LIBRE"));
    // NUM_CAMP and X_NIV stand bare in the WHERE clause and are declared with their types in the
    // last argument; the export below supplies their values by name.
    ASSERT_TRUE(db_->createQueryDef(
        "RQU_LIBRE",
        "SELECT DISTINCTROW C_ELEVE.*, C_CLASSE.*, C_ECOLE.* FROM (C_ELEVE INNER JOIN C_CLASSE ON "
        "(C_ELEVE.NOCLASSE = C_CLASSE.NOCLASSE) AND (C_ELEVE.NOECOLE = C_CLASSE.NO_ECOLE) AND "
        "(C_ELEVE.NO_CAMP = C_CLASSE.NO_CAMP)) INNER JOIN C_ECOLE ON (C_ELEVE.NOECOLE = C_ECOLE.NO_ECOLE) AND "
        "(C_ELEVE.NO_CAMP = C_ECOLE.NO_CAMP)  WHERE ((C_ELEVE.NO_CAMP= NUM_CAMP) AND (C_CLASSE.NIVEAU= X_NIV))",
        "NUM_CAMP Long, X_NIV Text"));
    const QString workbook = folder() + "export5.xls";
    auto written =
        store::exportMakeTable(*db_, "SELECT ALL * FROM RQU_LIBRE ;", {{"NUM_CAMP", 7}, {"X_NIV", QString("CM1")}},
                               {store::MakeTableTarget::Format::Excel50, workbook, "Tri_plat"});
    ASSERT_TRUE(written) << written.message().toStdString();
    // The count covers the pupils alone; the sheet has 3 lines because the column names come on
    // top.
    EXPECT_EQ(*written, 2);

    const QJsonObject sheet = xlrdSheet(workbook);
    EXPECT_EQ(sheet["name"].toString(), "Tri_plat");
    const QJsonArray rows = sheet["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    // Names are gathered in sheet order, so the position of a name in this list is also the index
    // of its cell in each row of data.
    QStringList names;
    for (const QJsonValue& name : rows[0].toArray()) {
        names << name.toArray()[1].toString();
    }
    EXPECT_EQ(names.count("C_ELEVE.NO_CAMP"), 1);
    EXPECT_EQ(names.count("C_CLASSE.NO_CAMP"), 1);
    EXPECT_EQ(names.count("C_ECOLE.NO_OPER"), 1);
    EXPECT_EQ(names.count("C_CLASSE.NO_ECOLE"), 1);
    EXPECT_EQ(names.count("C_ECOLE.NO_ECOLE"), 1);
    EXPECT_EQ(names.count("NOECOLE"), 1) << "a name of one table only stays plain";
    EXPECT_EQ(names.count("NIVEAU"), 1);
    const QJsonArray first = rows[1].toArray();
    EXPECT_EQ(first[names.indexOf("C_ELEVE.NO_CAMP")], cell("number", 7));
    EXPECT_EQ(first[names.indexOf("PRENOM")], cell("text", "Hélène"));
    EXPECT_EQ(first[names.indexOf("DATE_NAIS")], cell("date", "1996-05-04"));
    EXPECT_EQ(first[names.indexOf("NIVEAU")], cell("text", "CM1"));
    EXPECT_EQ(first[names.indexOf("NOM_ECOLE")], cell("text", "École 7"));
}

}  // namespace
}  // namespace kestrane::spreadsheets
