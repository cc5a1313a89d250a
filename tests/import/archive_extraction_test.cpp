/*
 * Unpacks school archives into a scratch folder and checks what is kept, what is refused and what
 * the user is told. extractArchive takes an archive path, a target folder and options; its result
 * carries either the extracted names or a French message, plus a flag that sets unreadable
 * archives apart from ones refused for size. Descriptors found in the folder then go through
 * findSchoolDescriptors and readSchoolDescriptors into 1-based tables. The extraction runs an
 * outside unzip program while events keep being processed, and clearFolder empties the target
 * between cases.
 */
#include "import/archive_extraction.h"
#include "import/unzip_refusal.h"

#include "dbase/dbf_table.h"
#include "school_sets/school_archive.h"
#include "school_sets/zip_writer.h"

#include "support/succeeded.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace kestrane::import {
namespace {

// Three lines: column names, tabs alone, then the school's fields. The bytes are Windows-1252,
// where E8 is è.
const QByteArray kDescriptor =
    "exp_nom\texp_nomcoll\texp_Date\texp_rep\r\n\t\t\t\r\n"
    "Ecole des Lilas\tColl\xE8ge Nord\t02/02/2005\tC:\\LUM\\\r\n";

QStringList entriesOf(const QString& folder) {
    // Hidden and System bring in dot files and links whose target is missing, so leftovers of
    // those kinds show up too. The order is case-sensitive: ECOLE.i07 comes before classe.dbf. A
    // missing folder gives an empty list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class ArchiveExtraction : public ::testing::Test {
protected:
    QString archivePath(const tools::ZipWriter& zip) {
        const QString path = work_.filePath("Ecole07.zip");
        EXPECT_TRUE(writeFile(path, zip.finish()));
        return path;
    }

    QTemporaryDir work_;
    // Built from work_, so it must be declared after it. The folder itself isn't created here;
    // tests that need it beforehand make it.
    QString dezip_ = work_.filePath("Dezip");
};

TEST_F(ArchiveExtraction, NotAZipGivesAClearErrorAndExtractsNothing) {
    const QString path = work_.filePath("Ecole01.zip");
    ASSERT_TRUE(writeFile(path, "this is not an archive"));
    const ExtractionResult result = extractArchive(path, dezip_);
    EXPECT_FALSE(result.files.ok());
    EXPECT_TRUE(result.files.message().contains("Ecole01.zip")) << result.files.message().toStdString();
    EXPECT_TRUE(entriesOf(dezip_).isEmpty());
}

TEST_F(ArchiveExtraction, RefusedArchivesSayWhyInFrench) {
    tools::ZipWriter zip;
    zip.addFile("ECOLE.i07", kDescriptor);
    const QByteArray whole = zip.finish();
    QByteArray damaged = whole;
    // The local header has 30 fixed bytes, then the 9 of the name, so this is offset 42, the
    // fourth byte after the name.
    damaged[30 + int(qstrlen("ECOLE.i07")) + 3] = 'X';  // a byte of the entry's data: its checksum fails
    QByteArray locked = whole;
    // Both copies of the flags are changed, since a zip repeats them: at offset 6 of the local
    // header and at offset 8 of the central directory record.
    locked[6] = 1;  // the "encrypted" flag of the local entry and of its directory entry
    locked[whole.indexOf("PK\x01\x02") + 8] = 1;
    // Cutting the archive in half also removes the end record, which a zip keeps last and which
    // leads to its directory.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"not a zip", "this is not an archive", "ce n'est pas une archive zip"},
        {"truncated", whole.left(whole.size() / 2), "ce n'est pas une archive zip, ou elle est incomplète"},
        {"damaged", damaged, "l'archive est endommagée"},
        {"password", locked, "protégée par un mot de passe"},
    };
    for (const auto& c : cases) {
        const QString path = work_.filePath("Ecole01.zip");
        ASSERT_TRUE(writeFile(path, c.bytes));
        const ExtractionResult result = extractArchive(path, dezip_);
        EXPECT_FALSE(result.files.ok()) << c.name;
        EXPECT_TRUE(result.archiveUnreadable) << c.name;
        const QString message = result.files.message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("L'archive %1 n'a pas pu être décompressée : ").arg(path)))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << c.name << ": " << message.toStdString();
        // The reason is the first line of the message, which goes on after the line break; taken
        // alone it is a single line.
        EXPECT_TRUE(message.startsWith(result.reason + u'\n')) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(c.reason))) << c.name;
        EXPECT_FALSE(result.reason.contains(u'\n')) << c.name;
        clearFolder(dezip_);
    }
}

TEST(UnzipRefusalReason, NamesTheCauseFromTheCodeOrTheOutput) {
    // Codes with an empty output show that the code can be enough. For 2, the cause stands in the
    // text unzip printed; for 99, which has no sentence of its own, the code itself is quoted.
    const struct {
        int code;
        QByteArray output;
        const char* reason;
    } cases[] = {
        {50, "write error (disk full?)", "le disque est plein"},
        {51, "", "l'archive est incomplète"},
        {81, "", "méthode de compression"},
        {82, "", "mot de passe"},
        {2, "error:  cannot create Dezip/AAAA: File name too long", "nom trop long"},
        {11, "", "aucun fichier"},
        {6, "", "la mémoire"},
        {99, "", "le programme unzip l'a refusée (code 99)"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(unzipRefusalReason(c.code, c.output).contains(QString::fromUtf8(c.reason)))
            << c.code << ": " << unzipRefusalReason(c.code, c.output).toStdString();
    }
}

TEST_F(ArchiveExtraction, MissingProgramGivesAClearError) {
    tools::ZipWriter zip;
    zip.addFile("ECOLE.i07", kDescriptor);
    const ExtractionResult result = extractArchive(archivePath(zip), dezip_, {work_.filePath("no-unzip-here"), 1000});
    EXPECT_FALSE(result.files.ok());
    EXPECT_TRUE(result.files.message().contains("unzip")) << result.files.message().toStdString();
    EXPECT_TRUE(entriesOf(dezip_).isEmpty());
}

TEST_F(ArchiveExtraction, GeneratedArchiveInAFolderExtractsFlat) {
    tools::DistrictOptions options;
    options.schools = 2;
    options.subfolder = true;
    options.quotes = true;
    const Result<QStringList> archives = tools::writeDistrict(work_.filePath("sets"), options);
    ASSERT_TRUE(succeeded(archives));
    ASSERT_EQ(archives->size(), 2);
    // The same options must generate the same schools again: the tables read below are compared
    // with this one.
    const tools::School school = tools::generateDistrict(options)[1];

    const ExtractionResult result = extractArchive(archives->at(1), dezip_);
    ASSERT_TRUE(result.files.ok()) << result.files.message().toStdString();
    EXPECT_EQ(*result.files,
              (QStringList{"classe.dbf", "ecole.dbf", "ECOLE.i02", "eleve.dbf", "item.dbf", "valitem.dbf"}));

    DescriptorTables tables;
    const DescriptorScan scan = readSchoolDescriptors(tables, dezip_, findSchoolDescriptors(dezip_));
    ASSERT_EQ(scan.count, 1);
    // The double quotes of the generated name are stored as apostrophes. The next check requires
    // an apostrophe, so a name that had no quotes at all would not pass unnoticed.
    EXPECT_EQ(tables.desc_nom[1], QString(school.nom).replace('"', '\''));
    EXPECT_TRUE(tables.desc_nom[1].contains('\''));
    EXPECT_EQ(tables.desc_rep[1], dezip_);
    const auto eleve = dbase::DbfTable::open(dezip_ + "/eleve.dbf", dbase::DbfTable::Access::ReadOnly);
    ASSERT_TRUE(succeeded(eleve));
    EXPECT_EQ(eleve->recordCount(), school.pupilCount());
}

TEST_F(ArchiveExtraction, LinksAreNotKeptAndFoldersAreDropped) {
    tools::ZipWriter zip;
    zip.addFile("export/ECOLE.i07", kDescriptor);
    // Both links are dropped, even the one named like a real table, while the plain files lose
    // their folders: export/deep/classe.dbf becomes classe.dbf.
    zip.addSymlink("export/eleve.dbf", "/etc/passwd");
    zip.addSymlink("escape", "../../outside");
    zip.addFile("export/deep/classe.dbf", "classes");
    const ExtractionResult result = extractArchive(archivePath(zip), dezip_);
    ASSERT_TRUE(result.files.ok()) << result.files.message().toStdString();
    // The result sorts names without regard to case, entriesOf with it, hence the two orders.
    EXPECT_EQ(*result.files, (QStringList{"classe.dbf", "ECOLE.i07"}));
    EXPECT_EQ(entriesOf(dezip_), (QStringList{"ECOLE.i07", "classe.dbf"}));
    EXPECT_FALSE(QFileInfo::exists(work_.filePath("outside")));
}

TEST_F(ArchiveExtraction, ArchiveNameWithWildcardCharactersIsReadAsIs) {
    tools::ZipWriter zip;
    zip.addFile("ECOLE.i07", kDescriptor);
    // unzip can take brackets and stars in an archive name as a pattern, in which [7] stands for
    // the character 7; the file must be found under its literal name.
    const QString path = work_.filePath("Ecole[7]*.zip");
    ASSERT_TRUE(writeFile(path, zip.finish()));
    const ExtractionResult result = extractArchive(path, dezip_);
    ASSERT_TRUE(result.files.ok()) << result.files.message().toStdString();
    EXPECT_EQ(*result.files, QStringList{"ECOLE.i07"});
}

// The archive of `zip` with the uncompressed size its central directory gives
// to its first entry replaced by `declared`.
QByteArray withDeclaredSize(const tools::ZipWriter& zip, quint32 declared) {
    QByteArray bytes = zip.finish();
    // The first central record belongs to the first entry; the size in the local header is left as
    // it was.
    const qsizetype central = bytes.indexOf(QByteArrayLiteral("PK\x01\x02"));
    for (int byte = 0; byte < 4; ++byte) {
        // Offset 24 holds the uncompressed size, low byte first: 0xFFFFFF00 is written 00 FF FF
        // FF.
        bytes[central + 24 + byte] = static_cast<char>((declared >> (8 * byte)) & 0xFF);
    }
    return bytes;
}

TEST_F(ArchiveExtraction, ArchiveTooLargeOnceExtractedIsRefusedBeforeExtraction) {
    tools::ZipWriter twoEntries;
    twoEntries.addFile("ECOLE.i07", QByteArray(600, 'a'));
    twoEntries.addFile("eleve.dbf", QByteArray(600, 'b'));
    tools::ZipWriter oneEntry;
    oneEntry.addFile("ECOLE.i07", kDescriptor);
    // The two entries come to 1,200 bytes together, though neither passes 1,000 by itself: the
    // limit is on the sum, and a sum equal to it is accepted.
    const struct {
        const char* name;
        QByteArray archive;
        qint64 limit;
        bool extracted;
    } cases[] = {
        {"entries over a lowered limit", twoEntries.finish(), 1000, false},
        {"entries at the limit", twoEntries.finish(), 1200, true},
        {"declares 4 GB for a few bytes", withDeclaredSize(oneEntry, 0xFFFFFF00u), kMaxExtractedBytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder(dezip_);
        const QString path = work_.filePath("Ecole07.zip");
        ASSERT_TRUE(writeFile(path, c.archive));
        UnzipOptions options;
        options.maxExtractedBytes = c.limit;
        const ExtractionResult result = extractArchive(path, dezip_, options);
        EXPECT_EQ(result.files.ok(), c.extracted) << result.files.message().toStdString();
        EXPECT_FALSE(result.archiveUnreadable);
        if (!c.extracted) {
            EXPECT_TRUE(result.files.message().contains("Ecole07.zip")) << result.files.message().toStdString();
            EXPECT_TRUE(result.files.message().contains("n'est pas décompressée"))
                << result.files.message().toStdString();
            EXPECT_TRUE(entriesOf(dezip_).isEmpty());
        }
    }
}

// Writes at `path` a zip archive whose eleve.dbf holds `zeros` zero bytes,
// deflated (about a thousand to one), while the archive's headers declare
// 1,000 bytes for it; python3's zipfile does the deflating.
bool writeZipBomb(const QString& path, qint64 zeros) {
    // The script writes whole blocks of 1 MiB, zeros >> 20 of them, so a remainder is dropped. It
    // then finds the local and central headers of eleve.dbf by signature and name, and sets their
    // uncompressed size to 1,000; the offsets differ because the central record has more fields
    // before the name.
    static const char script[] = R"(
import struct, sys, zipfile
path, zeros = sys.argv[1], int(sys.argv[2])
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
    archive.writestr("ECOLE.i07", b"exp_nom\r\n\r\nEcole\tCollege\t02/02/2005\tC:\\\r\n")
    with archive.open("eleve.dbf", "w", force_zip64=False) as entry:
        chunk = bytes(1 << 20)
        for _ in range(zeros >> 20):
            entry.write(chunk)
data = bytearray(open(path, "rb").read())
name = b"eleve.dbf"
for signature, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
    at = data.find(signature)
    while at >= 0:
        if data[at + name_at:at + name_at + len(name)] == name:
            struct.pack_into("<I", data, at + size_at, 1000)
        at = data.find(signature, at + 4)
open(path, "wb").write(data)
)";
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"), QString::fromLatin1(script), path, QString::number(zeros)}) == 0;
}

// The total size of the regular files of `folder`.
qint64 bytesIn(const QString& folder) {
    // Looks at the top level of the folder, and gives 0 while the folder doesn't exist.
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        total += file.size();
    }
    return total;
}

TEST_F(ArchiveExtraction, ArchiveThatUnpacksBeyondWhatItDeclaresIsStoppedAtTheLimit) {
    const QString path = work_.filePath("Ecole07.zip");
    // 200 MiB of zeros against a limit of 16 MiB. The declared sizes add up to far less than the
    // limit, so a check of the headers lets the archive through and the bytes have to be watched
    // as they are written.
    constexpr qint64 kZeros = qint64{200} << 20;
    ASSERT_TRUE(writeZipBomb(path, kZeros));
    ASSERT_LT(QFileInfo(path).size(), qint64{1} << 20) << "the archive is small";
    UnzipOptions options;
    options.maxExtractedBytes = qint64{16} << 20;

    // The window's events go on during the extraction: a sampler looks at
    // what is written meanwhile.
    qint64 largest = 0;
    int samples = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++samples;
        largest = std::max(largest, bytesIn(dezip_));
    });
    // An interval of 0 fires whenever the event loop has nothing else to handle. The timer lives
    // in this thread, so it can't tick during the extraction unless extractArchive lets events
    // through.
    sampler.start(0);
    const ExtractionResult result = extractArchive(path, dezip_, options);
    sampler.stop();

    EXPECT_FALSE(result.files.ok());
    EXPECT_FALSE(result.archiveUnreadable);
    EXPECT_TRUE(result.files.message().contains("L'archive " + path + " n'est pas décompressée"))
        << result.files.message().toStdString();
    EXPECT_TRUE(result.files.message().contains("plus de 16 Mo")) << result.files.message().toStdString();
    EXPECT_TRUE(entriesOf(dezip_).isEmpty()) << entriesOf(dezip_).join(' ').toStdString();
    EXPECT_GT(samples, 0) << "events were processed while unzip ran";
    // Less than 32 MiB: the watch may notice the excess a little late, but far from the full 200.
    EXPECT_LT(largest, 2 * options.maxExtractedBytes) << "what unzip wrote stayed near the limit";
}

// The archive program can write no file past the limit, even in one write
// that a look at the folder between two writes would miss. The stand-in
// program declares a small archive, then writes a file far larger in one go;
// it writes it beside the folder, so that the watch over the folder does not
// stop the program before the file's size is read.
TEST_F(ArchiveExtraction, AFileWrittenPastTheLimitInOneWriteIsCutThere) {
    const QString program = work_.filePath("unzip");
    const QString written = program + ".written";
    // Called with -Zt, the script reports 100 bytes, under the limit of 1,000, so the extraction
    // goes ahead. Called otherwise, it asks dd for a single write of 1,000,000 bytes to its own
    // path plus .written, the file named by the variable above.
    ASSERT_TRUE(writeFile(program,
                          "#!/bin/sh\n"
                          "if [ \"$1\" = -Zt ]; then\n"
                          "  echo '1 file, 100 bytes uncompressed, 100 bytes compressed:  0.0%'\n"
                          "  exit 0\n"
                          "fi\n"
                          "dd if=/dev/zero of=\"$0\".written bs=1000000 count=1 2>/dev/null\n"
                          "exit 0\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    tools::ZipWriter zip;
    zip.addFile("ECOLE.i07", kDescriptor);
    UnzipOptions options;
    options.program = program;
    options.maxExtractedBytes = 1000;

    const ExtractionResult result = extractArchive(archivePath(zip), dezip_, options);

    EXPECT_TRUE(result.files.ok()) << result.files.message().toStdString();
    // 1,001 bytes: the cap is one byte above the limit, so a file that goes over still differs in
    // size from one that just reaches it.
    EXPECT_EQ(QFileInfo(written).size(), options.maxExtractedBytes + 1);
}

TEST_F(ArchiveExtraction, ClearFolderRemovesFilesLinksAndFolders) {
    QDir().mkpath(dezip_ + "/sub");
    ASSERT_TRUE(writeFile(dezip_ + "/old.dbf", "x"));
    ASSERT_TRUE(writeFile(work_.filePath("keep.txt"), "keep"));
    // The link is to be removed as a link: keep.txt, outside the folder, must survive.
    QFile::link(work_.filePath("keep.txt"), dezip_ + "/link");
    clearFolder(dezip_);
    EXPECT_TRUE(entriesOf(dezip_).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(work_.filePath("keep.txt")));
}

TEST_F(ArchiveExtraction, ClearingAFolderThatIsALinkLeavesItsTargetAlone) {
    const QString elsewhere = work_.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(writeFile(elsewhere + "/precious.txt", "keep"));
    // Here the folder's own path is the link, and clearFolder must not follow it: emptying its
    // target would delete precious.txt.
    ASSERT_TRUE(QFile::link(elsewhere, dezip_));
    clearFolder(dezip_);
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/precious.txt"));
    EXPECT_FALSE(QFileInfo(dezip_).isSymLink());
}

TEST_F(ArchiveExtraction, DescriptorScanFillsFiftyEntriesAndSkipsUnreadableOnes) {
    QDir().mkpath(dezip_);
    ASSERT_TRUE(writeFile(dezip_ + "/ecole.i00", "only one line\r\n"));
    // Files ECOLE.i01 to ECOLE.i51, one more than the tables hold; the number replaces Lilas in
    // the school's name.
    for (int n = 1; n <= 51; ++n) {
        QByteArray bytes = kDescriptor;
        bytes.replace("Lilas", QByteArray::number(n));
        ASSERT_TRUE(writeFile(dezip_ + QStringLiteral("/ECOLE.i%1").arg(n, 2, 10, QChar('0')), bytes));
    }
    ASSERT_TRUE(writeFile(dezip_ + "/ecole.dbf", "not a descriptor"));

    const QStringList names = findSchoolDescriptors(dezip_);
    // The 51 good descriptors and the one-line ecole.i00. ecole.dbf is left out, and upper and
    // lower case names are both found.
    ASSERT_EQ(names.size(), 52);
    EXPECT_EQ(names.first(), "ecole.i00");
    DescriptorTables tables;
    // The 52 names split into 50 read, 1 in error and 1 ignored for want of room.
    const DescriptorScan scan = readSchoolDescriptors(tables, dezip_, names);
    EXPECT_EQ(scan.count, 50);
    EXPECT_EQ(scan.ignored, 1);
    ASSERT_EQ(scan.errors.size(), 1);
    EXPECT_TRUE(scan.errors.first().contains("ecole.i00"));
    // The unreadable ecole.i00 came first but used up no entry, so ECOLE.i01 is at index 1 and
    // ECOLE.i50 at index 50.
    EXPECT_EQ(tables.desc_nom[1], "Ecole des 1");
    EXPECT_EQ(tables.desc_coll[1], "Collège Nord");
    EXPECT_EQ(tables.desc_nom[50], "Ecole des 50");
    EXPECT_EQ(tables.desc_rep[50], dezip_);
}

}  // namespace
}  // namespace kestrane::import
