/*
 * Writes small descriptor files and reads them back through three readers that differ in what they
 * store for the fourth field and in how they treat double quotes. A table of cases drives the
 * first test: readWith picks the reader, and the one entry asked for must change while the others
 * keep what filledTables gave them. The rest covers a missing file and writeCampaignDescriptor,
 * whose output must be readable by lit_ecole2 and must replace an earlier file whole or leave it
 * as it was.
 */
#include "import/descriptor.h"

#include "platform/windows1252.h"

#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kestrane::import {
namespace {

enum class Reader { Ecole, Ecole2, Ecole3 };

struct ReadCase {
    const char* name;
    Reader reader;
    QString content;  // "<dir>" in an expectation stands for the descriptor's folder
    // Entry to fill, from 1 to 50; 0 and 51 must be refused.
    int indice;
    bool ok;
    QStringList expected;  // nom, coll, date, rep
};

// Data starts on the third line. The first two are skipped whatever they say, as the
// OtherHeaderReadNormally case shows.
const QString kHeader = QStringLiteral("exp_nom\texp_nomcoll\texp_Date\texp_rep\r\n\t\t\t\r\n");
const QString kCentre = kHeader + QStringLiteral("Ecole du Centre\tCollège des Tilleuls \t12/03/2005\tC:\\ECOLE\\\r\n");
const QString kQuoted = kHeader + QStringLiteral("Ecole \"Jules Ferry\"\tColl\t01/01/2005\tC:\\E\\\r\n");

// Three tabs are required, and what follows the third is one field, tabs included. Spaces are
// trimmed at the ends but tabs are not, so the tab that closes field four in
// BlankFieldAndTabsInFieldFour stays. A last line without a line end is accepted. The failing
// cases have too few lines, too few tabs or an index out of range.
std::vector<ReadCase> readCases() {
    return {
        {"Ecole3TakesItsFolder",
         Reader::Ecole3,
         kCentre,
         1,
         true,
         {"Ecole du Centre", "Collège des Tilleuls", "12/03/2005", "<dir>"}},
        {"EcoleRebasesFieldFourOnLecteur",
         Reader::Ecole,
         kCentre,
         2,
         true,
         {"Ecole du Centre", "Collège des Tilleuls", "12/03/2005", "<dir>\\ECOLE\\"}},
        {"Ecole2KeepsFieldFour",
         Reader::Ecole2,
         kCentre,
         50,
         true,
         {"Ecole du Centre", "Collège des Tilleuls", "12/03/2005", "C:\\ECOLE\\"}},
        {"Ecole3QuotesBecomeApostrophes",
         Reader::Ecole3,
         kQuoted,
         1,
         true,
         {"Ecole 'Jules Ferry'", "Coll", "01/01/2005", "<dir>"}},
        {"Ecole2KeepsQuotes",
         Reader::Ecole2,
         kQuoted,
         1,
         true,
         {"Ecole \"Jules Ferry\"", "Coll", "01/01/2005", "C:\\E\\"}},
        {"BlankFieldAndTabsInFieldFour",
         Reader::Ecole2,
         kHeader + QStringLiteral("   \tC\tD\t C:\\A\tB\t \r\n"),
         1,
         true,
         {"", "C", "D", "C:\\A\tB\t"}},
        {"EmptyFieldFourGivesLecteur",
         Reader::Ecole,
         kHeader + QStringLiteral("N\tC\tD\t\r\n"),
         1,
         true,
         {"N", "C", "D", "<dir>"}},
        {"EmptyFieldFourGivesEmpty",
         Reader::Ecole2,
         kHeader + QStringLiteral("N\tC\tD\t\r\n"),
         1,
         true,
         {"N", "C", "D", ""}},
        {"LeadingTabGivesEmptyName",
         Reader::Ecole3,
         kHeader + QStringLiteral("\tC\tD\tR"),
         1,
         true,
         {"", "C", "D", "<dir>"}},
        {"OtherHeaderReadNormally",
         Reader::Ecole2,
         QStringLiteral("anything\nat all\nN\tC\tD\tR\r\nmore\r\n"),
         1,
         true,
         {"N", "C", "D", "R"}},
        {"TwoLinesOnly", Reader::Ecole3, kHeader, 1, false, {}},
        {"TwoTabsOnLineThree", Reader::Ecole3, kHeader + QStringLiteral("N\tC\tD\r\n"), 1, false, {}},
        {"IndexZero", Reader::Ecole3, kCentre, 0, false, {}},
        {"IndexFiftyOne", Reader::Ecole2, kCentre, 51, false, {}},
    };
}

// lit_ecole2 takes a full path, the other two a file name and a folder. Ecole3 is handled after
// the switch, so the function ends with a return.
Status readWith(Reader reader, DescriptorTables& tables, const QString& folder, int indice) {
    switch (reader) {
    case Reader::Ecole:
        return lit_ecole(tables, "ECOLE.i01", indice, folder);
    case Reader::Ecole2:
        return lit_ecole2(tables, folder + "/ECOLE.i01", indice);
    case Reader::Ecole3:
        break;
    }
    return lit_ecole3(tables, "ECOLE.i01", indice, folder);
}

// Entries get texts of their own, such as "old 7" in the four columns of entry 7, so a reader that
// writes to the wrong index is noticed. Indices run from 1 to kDescriptorEntries included.
DescriptorTables filledTables() {
    DescriptorTables tables;
    for (int i = 1; i <= kDescriptorEntries; ++i) {
        tables.desc_nom[i] = QStringLiteral("old %1").arg(i);
        tables.desc_coll[i] = tables.desc_date[i] = tables.desc_rep[i] = tables.desc_nom[i];
    }
    return tables;
}

TEST(Descriptor, ReadersFillOneEntryOrReportAnError) {
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QFile file(dir.filePath("ECOLE.i01"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The files are in Windows-1252, not UTF-8, so è must take one byte here.
        file.write(platform::toWindows1252(c.content));
        file.close();

        DescriptorTables tables = filledTables();
        const DescriptorTables before = tables;
        const Status read = readWith(c.reader, tables, dir.path(), c.indice);
        ASSERT_EQ(read.ok(), c.ok) << read.message().toStdString();
        EXPECT_EQ(read.message().isEmpty(), c.ok);
        // After a failed read the else branch covers the whole range of entries: an error must
        // leave the tables as they were.
        for (int i = 1; i <= kDescriptorEntries; ++i) {
            if (c.ok && i == c.indice) {
                QStringList expected = c.expected;
                expected[3].replace("<dir>", dir.path());
                EXPECT_EQ(
                    (QStringList{tables.desc_nom[i], tables.desc_coll[i], tables.desc_date[i], tables.desc_rep[i]}),
                    expected);
            } else {
                EXPECT_EQ(tables.desc_nom[i], before.desc_nom[i]) << "entry " << i;
                EXPECT_EQ(tables.desc_rep[i], before.desc_rep[i]) << "entry " << i;
            }
        }
    }
}

TEST(Descriptor, MissingFileIsAnError) {
    QTemporaryDir dir;
    DescriptorTables tables;
    const Status read = lit_ecole3(tables, "ECOLE.i01", 1, dir.path());
    EXPECT_FALSE(read);
    EXPECT_TRUE(read.message().contains("ECOLE.i01")) << read.message().toStdString();
}

TEST(Descriptor, CampaignDescriptorReplacesEveryCaseVariantAndReadsBack) {
    QTemporaryDir dir;
    QFile old(dir.filePath("EXPCAMP.TXT"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();

    const Status stored = writeCampaignDescriptor(dir.path(), "Campagne élèves", "Circo Nord €", QDate(2005, 11, 20),
                                                  "/home/u/Kestrane/");
    ASSERT_TRUE(stored) << stored.message().toStdString();
    // On a case-sensitive file system both names could exist side by side; the former one must be
    // gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"expcamp.txt"});

    QFile written(dir.filePath("expcamp.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // In Windows-1252 é is E9, è is E8 and € is 80. The date is written day first, and lines end
    // in CR LF.
    EXPECT_EQ(written.readAll(), QByteArray("exp_nom\texp_nomcoll\texp_Date\texp_rep\r\n\t\t\t\r\n"
                                            "Campagne \xE9l\xE8ves\tCirco Nord \x80\t20/11/2005\t"
                                            "/home/u/Kestrane/\r\n"));

    DescriptorTables tables;
    // This reader gives field four back unchanged, so the folder passed to the writer can be
    // compared as it stands.
    ASSERT_TRUE(lit_ecole2(tables, dir.filePath("expcamp.txt"), 1));
    EXPECT_EQ(tables.desc_nom[1], "Campagne élèves");
    EXPECT_EQ(tables.desc_coll[1], "Circo Nord €");
    EXPECT_EQ(tables.desc_date[1], "20/11/2005");
    EXPECT_EQ(tables.desc_rep[1], "/home/u/Kestrane/");
}

// expcamp.txt takes its place whole or not at all: a link bearing its name
// is replaced, the file it points to never written; a disk that fills up
// leaves the former file, in whatever case it is named, as it was.
TEST(Descriptor, CampaignDescriptorReplacesALinkAndSurvivesAFullDisk) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("précieux.txt");
    ASSERT_TRUE(writeFile(outside, "précieux"));
    // Opening expcamp.txt for writing would follow this link and overwrite the file outside the
    // folder.
    ASSERT_TRUE(QFile::link(outside, dir.filePath("expcamp.txt")));

    ASSERT_TRUE(writeCampaignDescriptor(dir.path(), "Nord", "Évry", QDate(2005, 11, 20), "/w/"));
    EXPECT_FALSE(QFileInfo(dir.filePath("expcamp.txt")).isSymLink());
    EXPECT_TRUE(readFile(dir.filePath("expcamp.txt")).endsWith("Nord\t\xC9vry\t20/11/2005\t/w/\r\n"));
    EXPECT_EQ(readFile(outside), "précieux");

    // Leaves the upper case name as the sole former file, to see that a failed write doesn't
    // remove it.
    ASSERT_TRUE(QFile::remove(dir.filePath("expcamp.txt")));
    ASSERT_TRUE(writeFile(dir.filePath("EXPCAMP.TXT"), "ancien"));
    Status stored;
    {
        // Files can't grow past 16 bytes while fullDisk lives, and the header line alone is
        // longer, so the write must fail. The block ends before the checks, which lifts the limit.
        FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        stored = writeCampaignDescriptor(dir.path(), "Sud", "Évry", QDate(2005, 11, 20), "/w/");
    }
    EXPECT_FALSE(stored);
    EXPECT_TRUE(stored.message().contains("expcamp.txt")) << stored.message().toStdString();
    // Hidden files are listed too, so a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"EXPCAMP.TXT"});
    EXPECT_EQ(readFile(dir.filePath("EXPCAMP.TXT")), "ancien");
}

}  // namespace
}  // namespace kestrane::import
