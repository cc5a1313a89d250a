/*
 * Checks the settings file at the level of its bytes. record() builds an expected record by hand,
 * and the fixture gives each test its own temporary folder, where Lumar.ini does not exist until
 * the test writes it. The tests go both ways: hand-made bytes are read as texts, and texts set in
 * a LumarIni are written and compared with hand-made bytes. The later tests check permissions,
 * links and refused reads or writes.
 */
#include "exchange/lumar_ini.h"

#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kestrane::exchange {
namespace {

// The number takes two bytes, low byte first, and spaces fill the rest: record(2, "a") is 02 00
// 'a' and 49 spaces. That leaves 50 bytes for the text; the resize would cut a longer one.
QByteArray record(int number, const QByteArray& text) {
    QByteArray bytes;
    bytes.append(static_cast<char>(number & 0xff));
    bytes.append(static_cast<char>(number >> 8));
    bytes.append(text);
    bytes.resize(LumarIni::kRecordSize, ' ');
    return bytes;
}

class LumarIniTest : public ::testing::Test {
protected:
    QString path() const { return dir_.path() + "/Lumar.ini"; }

    // EXPECT and not ASSERT, since ASSERT needs a function returning void. A failed read is
    // recorded and the test goes on with an empty LumarIni.
    LumarIni readIni() const {
        Result<LumarIni> ini = LumarIni::read(path());
        EXPECT_TRUE(ini.ok()) << ini.message().toStdString();
        return ini ? *ini : LumarIni();
    }

    QTemporaryDir dir_;
};

TEST_F(LumarIniTest, ReadsTrimmedTextsUpToByteZero) {
    // The length 7 is given because a QByteArray made from the literal alone would end at its byte
    // 0.
    ASSERT_TRUE(writeFile(path(), record(1, "  CIRC01") + record(2, "ftp.circo.example") +
                                      record(3, QByteArray("abc\0xyz", 7)) + record(4, "\xe9t\xe9")));
    const LumarIni ini = readIni();
    EXPECT_EQ(ini.text(1), "CIRC01");
    EXPECT_EQ(ini.text(2), "ftp.circo.example");
    EXPECT_EQ(ini.text(3), "abc");
    EXPECT_EQ(ini.text(4), "été");
}

TEST_F(LumarIniTest, MissingOrShortFileReadsEmptyRecords) {
    // No file exists yet, and the read must still succeed, with empty texts.
    EXPECT_EQ(readIni().text(2), "");
    ASSERT_TRUE(writeFile(path(), record(1, "CIRC01")));
    const LumarIni ini = readIni();
    EXPECT_EQ(ini.text(1), "CIRC01");
    EXPECT_EQ(ini.text(4), "");
}

TEST_F(LumarIniTest, WritesRecordsByteForByte) {
    // Record 1 is never set. The site loses its outer spaces, and the 60 x are cut to the 50 that
    // fit after the record's number.
    LumarIni ini;
    ini.setText(LumarIni::kSite, "  ftp.circo.example  ");
    ini.setText(LumarIni::kCodeAcces, QString(60, 'x'));
    ini.setText(LumarIni::kMotDePasse, "Élève");
    ASSERT_TRUE(ini.write(path()).ok());

    const QByteArray bytes = readFile(path());
    ASSERT_EQ(bytes.size(), 208);
    EXPECT_EQ(bytes.left(52), QByteArray(52, '\0')) << "a record never written holds bytes 0";
    EXPECT_EQ(bytes.mid(52, 52), record(2, "ftp.circo.example"));
    EXPECT_EQ(bytes.mid(104, 52), record(3, QByteArray(50, 'x')));
    EXPECT_EQ(bytes.mid(156, 52), record(4, "\xc9l\xe8ve"));

    const LumarIni back = readIni();
    EXPECT_EQ(back.text(1), "");
    EXPECT_EQ(back.text(2), "ftp.circo.example");
    EXPECT_EQ(back.text(3), QString(50, 'x'));
}

TEST_F(LumarIniTest, RewritingOneRecordKeepsTheOthers) {
    ASSERT_TRUE(writeFile(path(), record(1, "CIRC01") + record(2, "a") + record(3, "b") + record(4, "c")));
    LumarIni ini = readIni();
    ini.setText(LumarIni::kSite, "serveur");
    ASSERT_TRUE(ini.write(path()).ok());
    const QByteArray bytes = readFile(path());
    EXPECT_EQ(bytes.left(52), record(1, "CIRC01"));
    EXPECT_EQ(bytes.mid(52, 52), record(2, "serveur"));
    EXPECT_EQ(bytes.mid(104), record(3, "b") + record(4, "c"));
}

// The file is readable by its owner alone, written new or over a file that
// others could read.
TEST_F(LumarIniTest, FileIsReadableByItsOwnerAlone) {
    // 0 is no mode here: it stands for the absence of a former file.
    const mode_t formerModes[] = {0, 0644, 0666};
    for (const mode_t former : formerModes) {
        SCOPED_TRACE(former);
        QFile::remove(path());
        if (former != 0) {
            ASSERT_TRUE(writeFile(path(), record(1, "CIRC01")));
            ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), former), 0);
        }
        LumarIni ini;
        ini.setText(LumarIni::kSite, "ftp.circo.example");
        ASSERT_TRUE(ini.write(path()).ok());
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &written), 0);
        // The mask drops the file type, so a regular file's 0100600 compares as 0600, but keeps
        // the setuid, setgid and sticky bits in the comparison.
        EXPECT_EQ(written.st_mode & 07777, mode_t(0600));
    }
}

// A link bearing the file's name, to a file present or gone, is replaced by
// the settings file, readable by its owner alone; the file it points to is
// never written, nor made.
TEST_F(LumarIniTest, ALinkBearingTheNameIsReplacedNotWrittenThrough) {
    for (const bool targetPresent : {true, false}) {
        SCOPED_TRACE(targetPresent ? "link to a file" : "dangling link");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("précieux.txt");
        if (targetPresent) {
            ASSERT_TRUE(writeFile(target, "précieux"));
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        }
        // The second pass finds the file written by the first, and QFile::link does not overwrite
        // an existing name.
        QFile::remove(path());
        ASSERT_TRUE(QFile::link(target, path()));
        LumarIni ini;
        ini.setText(LumarIni::kSite, "ftp.circo.example");
        ASSERT_TRUE(ini.write(path()).ok());

        // stat follows links, so the mode below would not tell a replaced link from one written
        // through.
        EXPECT_FALSE(QFileInfo(path()).isSymLink());
        EXPECT_EQ(readFile(path()), ini.bytes());
        struct stat written {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &written), 0);
        EXPECT_EQ(written.st_mode & 07777, mode_t(0600));
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
                  targetPresent ? QStringList{"précieux.txt"} : QStringList());
        if (targetPresent) {
            EXPECT_EQ(readFile(target), "précieux");
            struct stat outside {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &outside), 0);
            EXPECT_EQ(outside.st_mode & 07777, mode_t(0644));
        }
    }
}

// A disk that cannot hold the whole file refuses the save, which leaves the
// former file as it was.
TEST_F(LumarIniTest, AFullDiskLeavesTheFormerFile) {
    const QByteArray former = record(1, "CIRC01") + record(2, "ftp.circo.example");
    ASSERT_TRUE(writeFile(path(), former));
    LumarIni ini;
    ini.setText(LumarIni::kSite, "serveur");
    Status written;
    {
        // 16 bytes is less than one record, so the write cannot finish. The block ends the limit's
        // life before the checks, and written is declared outside to outlive it.
        FileSizeLimit fullDisk(16);
        ASSERT_TRUE(fullDisk.active());
        written = ini.write(path());
    }
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.message().contains("ne peut pas être enregistré"));
    EXPECT_EQ(readFile(path()), former);
    // Hidden entries are listed too, so a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Lumar.ini"});
}

TEST_F(LumarIniTest, DamagedOrUnwritableFileIsRefusedWithItsName) {
    // One byte more than the 208 of four records.
    ASSERT_TRUE(writeFile(path(), QByteArray(209, 'x')));
    Result<LumarIni> tooLong = LumarIni::read(path());
    ASSERT_FALSE(tooLong.ok());
    EXPECT_TRUE(tooLong.message().contains(path()));

    const QString folder = dir_.path() + "/dossier";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(LumarIni::read(folder).ok());

    // path() is a regular file here, so it cannot serve as a folder, whatever the user's rights.
    const Status unwritable = LumarIni().write(path() + "/Lumar.ini");
    ASSERT_FALSE(unwritable.ok());
    EXPECT_TRUE(unwritable.message().contains("ne peut pas être enregistré"));
    EXPECT_EQ(readFile(path()), QByteArray(209, 'x')) << "a refused file is left as it was";
}

}  // namespace
}  // namespace kestrane::exchange
