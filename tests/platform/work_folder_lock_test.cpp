#include "platform/work_folder_lock.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

namespace kestrane::platform {
namespace {

TEST(WorkFolderLock, ASecondProgramIsKeptOutEvenLongAfterTheFirstStarted) {
    QTemporaryDir dir;
    WorkFolderLock first(dir.path());
    ASSERT_TRUE(succeeded(first.tryLock()));
    // A program that has been running for hours keeps its folder.
    QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();

    WorkFolderLock second(dir.path());
    const Status locked = second.tryLock();
    EXPECT_FALSE(locked.ok());
    EXPECT_TRUE(locked.message().startsWith(QStringLiteral("Kestrane est déjà ouvert dans le dossier de travail ") +
                                            dir.path()))
        << locked.message().toStdString();
}

TEST(WorkFolderLock, TheLockOfAProgramThatDiedIsTakenOver) {
    QTemporaryDir dir;
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
    QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(QByteArray::number(deadPid) + "\nkestrane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lockFile.close();

    WorkFolderLock lock(dir.path());
    EXPECT_TRUE(succeeded(lock.tryLock()));
}

TEST(WorkFolderLock, AFolderThatCannotBeWrittenIsSaidSo) {
    WorkFolderLock lock(QStringLiteral("/nonexistent-kestrane-folder"));
    const Status locked = lock.tryLock();
    EXPECT_FALSE(locked.ok());
    EXPECT_TRUE(locked.message().startsWith(u"Kestrane ne peut pas écrire dans le dossier de travail"));
}

}  // namespace
}  // namespace kestrane::platform
