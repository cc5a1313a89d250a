/*
 * Checks the generator of school export sets at three levels: the archives it writes, the schools
 * it makes up in memory and the dBase tables. The options, seed included, determine the outcome,
 * so a test can call generateDistrict() to learn what a separate writing call put on disk. The
 * last test hands the tables to a Python script and compares its printed lines with the same
 * school in memory.
 */
#include "school_sets/school_archive.h"

#include "support/succeeded.h"
#include "support/system_python.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace kestrane::tools {
namespace {

TEST(SchoolSets, SameSeedSameArchivesAndOptionsHonoured) {
    DistrictOptions options;
    options.seed = 11;
    options.schools = 3;
    options.emptyNames = 1;
    options.namelessPupils = 2;
    QTemporaryDir first;
    QTemporaryDir second;
    const Result<QStringList> archives = writeDistrict(first.path(), options);
    ASSERT_TRUE(succeeded(archives));
    ASSERT_EQ(archives->size(), 3);
    const Result<QStringList> again = writeDistrict(second.path(), options);
    ASSERT_TRUE(succeeded(again));
    ASSERT_EQ(again->size(), 3);
    // Whole files are compared, so anything that varies between runs, such as a time stamp inside
    // the archive, would break this.
    for (const char* name : {"Ecole01.zip", "Ecole02.zip", "Ecole03.zip"}) {
        EXPECT_EQ(readFile(first.filePath(name)), readFile(second.filePath(name))) << name;
    }

    const QList<School> schools = generateDistrict(options);
    // With emptyNames at 1, only the first school loses its names; the second keeps both.
    EXPECT_TRUE(schools[0].nom.isEmpty() && schools[0].coll.isEmpty());
    EXPECT_FALSE(schools[1].nom.isEmpty() || schools[1].coll.isEmpty());
    for (const School& school : schools) {
        ASSERT_GE(school.classes.size(), 1);
        ASSERT_LE(school.classes.size(), 5);
        // The two nameless pupils come first in the first class of each school, so the third pupil
        // is the first with a name.
        EXPECT_TRUE(school.classes[0].pupils[0].nom.isEmpty());
        EXPECT_TRUE(school.classes[0].pupils[1].nom.isEmpty());
        EXPECT_FALSE(school.classes[0].pupils[2].nom.isEmpty());
    }
    EXPECT_EQ(schoolCode(7), "07");
    // Codes stay two characters long: 7 is padded to 07, and from 100 on a letter takes the place
    // of the tens.
    EXPECT_EQ(schoolCode(100), "A0");
    EXPECT_EQ(schoolCode(kMaxSchools), "Z9");
}

// The program refuses a second school of the same name (compared without
// regard to case), so a generated district must never repeat one, however
// large, and every name must fit NOM_ECOLE (C 40).
TEST(SchoolSets, SchoolNamesDistinctAndFitTheirField) {
    struct Case {
        quint32 seed;
        int schools;
        bool quotes;
    };
    // The largest district is tried both with and without quotes in the names.
    for (const Case& c :
         {Case{101, 60, false}, Case{7, 120, true}, Case{3, kMaxSchools, false}, Case{5, kMaxSchools, true}}) {
        SCOPED_TRACE(
            QStringLiteral("seed %1, %2 schools, quotes %3").arg(c.seed).arg(c.schools).arg(c.quotes).toStdString());
        DistrictOptions options;
        options.seed = c.seed;
        options.schools = c.schools;
        options.quotes = c.quotes;
        QSet<QString> names;
        for (const School& school : generateDistrict(options)) {
            EXPECT_FALSE(school.nom.isEmpty());
            EXPECT_LE(school.nom.size(), 40) << school.nom.toStdString();
            // Names that differ only in case fold to one entry, so a repeat leaves the set smaller
            // than the number of schools.
            names.insert(school.nom.toCaseFolded());
        }
        EXPECT_EQ(names.size(), c.schools);
    }
}

// An independent dBase reader checks the tables against the published formats.
TEST(SchoolSets, TablesReadByAnOutsideReader) {
    DistrictOptions options;
    options.schools = 1;
    const School school = generateDistrict(options)[0];
    QTemporaryDir dir;
    ASSERT_TRUE(succeeded(writeSchoolTables(school, dir.path(), options.itemsPerTest)));

    // Prints six lines: for each of the five tables its name, row count and fields as name:type
    // and length, then three values of the school row.
    const char* script = R"(
import dbfread, sys
for name in ['ecole', 'classe', 'eleve', 'item', 'valitem']:
    table = dbfread.DBF(sys.argv[1] + '/' + name + '.dbf', encoding='cp1252')
    rows = list(table)
    print(name, len(rows), ','.join(f.name + ':' + f.type + str(f.length) for f in table.fields))
row = list(dbfread.DBF(sys.argv[1] + '/ecole.dbf', encoding='cp1252'))[0]
print(row['NOM_ECOLE'] + '|' + row['NOM_COLL'] + '|' + row['DATE_EXP'].strftime('%d/%m/%Y'))
)";
    const QStringList lines = QString::fromUtf8(runPython(script, {dir.path()})).split('\n', Qt::SkipEmptyParts);
    // Stops here if the script printed anything else, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 6);
    const int pupils = school.pupilCount();
    EXPECT_EQ(lines[0],
              "ecole 1 NO_CAMP:N4,NO_ECOLE:N4,NOM_ECOLE:C40,NOM_COMM:C30,NOM_COLL:C40,"
              "NOM_COMC:C30,ZEP:N1,BCD:N1,DATE_EXP:D8");
    // Only the start is compared, so fields after STAGE would pass unnoticed.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("classe %1 NO_CAMP:N4,NO_ECOLE:N4,NOCLASSE:N3,NIVEAU:C3,"
                                                   "NOM_MAITRE:C30,STAGE:N1")
                                        .arg(school.classes.size())));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("eleve %1 NO_CAMP:N4,NOECOLE:N4,NOCLASSE:N3,NOELEVE:N4,"
                                                   "NOM:C30,PRENOM:C20,SEXE:C1,DATE_NAIS:D8")
                                        .arg(pupils)));
    // The pupil table has a long run of fields, so its two ends are checked and the middle is not.
    EXPECT_TRUE(
        lines[2].endsWith("T3_EVALA:N1,T1_VITN:N1,T1_VITD:N1,T1_VITA:N1,T2_VITN:N1,T2_VITD:N1,"
                          "T2_VITA:N1,T3_VITN:N1,T3_VITD:N1,T3_VITA:N1"));
    // Each pupil has one answer row per item, and valitem holds the 27 items: 20 pupils would give
    // 540 rows. The 27 follows from the default itemsPerTest, so changing that default means
    // changing both expectations.
    EXPECT_EQ(lines[3], QStringLiteral("item %1 NO_CAMP:N4,NOECOLE:N4,NOCLASSE:N3,NOELEVE:N4,TRIM:N1,"
                                       "EPREUVE:C1,NO_ITEM:N3,REPONSE:C1")
                            .arg(pupils * 27));
    EXPECT_EQ(lines[4], "valitem 27 NO_CAMP:N4,NOECOLE:N4,TRIM:N1,EPREUVE:C1,NO_ITEM:N3,LIBELLE:C40,VALEUR:N3");
    // Both sides write the date as day/month/year, the script through strftime and Qt through its
    // own pattern.
    EXPECT_EQ(lines[5], school.nom + '|' + school.coll + '|' + school.dateExp.toString("dd/MM/yyyy"));
}

}  // namespace
}  // namespace kestrane::tools
