#include "platform/file_replacement.h"
#include "support/file_size_limit.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kestrane::platform {
namespace {

constexpr qint64 kChunk = 1000;
constexpr int kChunks = 200;  // several of the blocks in which the file goes to the disk

QByteArray chunk(int number) { return QByteArray(kChunk, char('a' + number % 26)); }

class FileReplacementTest : public ::testing::Test {
protected:
    QString path() const { return folder_.filePath(QStringLiteral("rapport.pdf")); }
    QStringList entries() const {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QTemporaryDir folder_;
};

// Written in many small pieces, the file arrives whole, in place of the
// former one and with the permissions the user gave it.
TEST_F(FileReplacementTest, ManyWritesArriveWholeWithTheFormerPermissions) {
    ASSERT_TRUE(writeFile(path(), "ancien"));
    ASSERT_TRUE(
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(path());
    QByteArray expected;
    FileReplacement file(path());
    ASSERT_TRUE(file.start().ok());
    for (int i = 0; i < kChunks; ++i) {
        ASSERT_EQ(file.write(chunk(i)), kChunk);
        expected += chunk(i);
    }
    EXPECT_EQ(readFile(path()), "ancien") << "nothing is in place before the commit";
    ASSERT_TRUE(file.commit().ok());
    EXPECT_EQ(readFile(path()), expected);
    EXPECT_EQ(QFile::permissions(path()), permissions);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("rapport.pdf")});
}

// The disk fills up on the way: every later write is refused, the commit
// says so with the system's words, and the former file stays.
TEST_F(FileReplacementTest, ADiskFullOnTheWayRefusesTheRestAndKeepsTheFormerFile) {
    ASSERT_TRUE(writeFile(path(), "ancien"));
    FileReplacement file(path());
    ASSERT_TRUE(file.start().ok());
    Status committed;
    {
        FileSizeLimit fullDisk(kChunk * kChunks / 2);
        ASSERT_TRUE(fullDisk.active());
        int refused = -1;
        for (int i = 0; i < kChunks; ++i) {
            const qint64 written = file.write(chunk(i));
            if (refused < 0 && written != kChunk) {
                refused = i;
            }
            if (refused >= 0) {
                EXPECT_EQ(written, -1) << "write " << i;
            }
        }
        EXPECT_GT(refused, 0);
        committed = file.commit();
    }
    ASSERT_FALSE(committed.ok());
    EXPECT_EQ(committed.message(),
              QStringLiteral("Le fichier %1 n'a pas pu être écrit : il n'y a plus assez de place sur le disque. "
                             "Libérez de la place sur le disque, puis recommencez.\nDétail technique : %2")
                  .arg(QDir::toNativeSeparators(path()), QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(readFile(path()), "ancien");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("rapport.pdf")});
}

// Content that could not be produced is never put in place, and nothing of
// it is left beside the former file.
TEST_F(FileReplacementTest, ContentNotProducedLeavesTheFormerFile) {
    ASSERT_TRUE(writeFile(path(), "ancien"));
    const Status status = replaceFile(path(), [](QIODevice& file) {
        file.write(chunk(0));
        return false;
    });
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), QStringLiteral("Le fichier %1 n'a pas pu être écrit : son contenu n'a pas pu être "
                                               "produit.")
                                    .arg(QDir::toNativeSeparators(path())));
    EXPECT_EQ(readFile(path()), "ancien");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("rapport.pdf")});
}

// A file that cannot even be begun names what to check.
TEST_F(FileReplacementTest, AMissingFolderIsNamedWithTheSystemsWords) {
    const QString target = folder_.filePath(QStringLiteral("absent/rapport.pdf"));
    FileReplacement file(target);
    const Status started = file.start();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.message(),
              QStringLiteral("Le fichier %1 n'a pas pu être écrit : le répertoire n'existe pas.\n"
                             "Détail technique : %2")
                  .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(ENOENT))));
    EXPECT_FALSE(file.commit().ok());
    EXPECT_TRUE(entries().isEmpty());
}

}  // namespace
}  // namespace kestrane::platform
