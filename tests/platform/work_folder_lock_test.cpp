/*
 * Checks the lock that keeps a work folder to one running program, by putting lock files of
 * various origins in place and then trying to take the lock. A live holder refuses the second one;
 * a dead holder or unreadable content is taken over at once; a lock from another machine is only
 * reported, and takeOver() must be called after tryLock() to get it. Where the folder cannot be
 * used, the message says why. Each case has its own folder, since a lock taken in one would decide
 * the next.
 */
#include "platform/work_folder_lock.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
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
    ASSERT_EQ(first.tryLock().outcome, WorkFolderLock::Outcome::Held);
    // A program that has been running for hours keeps its folder.
    QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
    // ReadWrite keeps the content, where WriteOnly would empty the file and destroy the very lock
    // under test.
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    // The file now looks six hours old while its holder is still alive; age alone must not make
    // the lock count as abandoned.
    ASSERT_TRUE(
        lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
    lockFile.close();

    // Both objects belong to this one process, so the refusal must also work between two locks
    // with the same process number.
    WorkFolderLock second(dir.path());
    const WorkFolderLock::Attempt locked = second.tryLock();
    EXPECT_EQ(locked.outcome, WorkFolderLock::Outcome::Refused);
    EXPECT_TRUE(
        locked.message.startsWith(QStringLiteral("Kestrane est déjà ouvert dans le dossier de travail ") + dir.path()))
        << locked.message.toStdString();
}

TEST(WorkFolderLock, TheLockOfAProgramThatDiedIsTakenOver) {
    QTemporaryDir dir;
    QProcess ended;
    // The command ends at once, which leaves a process number that nothing should be running
    // under.
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished());
    // QProcess reports 0 once the process has ended, and the fixed high number is used in that
    // case.
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;
    QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    // The lines are the process number, the program name and the host name. The host is this one,
    // so the lock can be judged by whether the process still runs.
    lockFile.write(QByteArray::number(deadPid) + "\nkestrane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lockFile.close();

    WorkFolderLock lock(dir.path());
    EXPECT_EQ(lock.tryLock().outcome, WorkFolderLock::Outcome::Held);
}

TEST(WorkFolderLock, AnEmptyOrUnreadableLockIsTakenOver) {
    // The second content has its length given because it begins with a zero byte, where a C string
    // would end. The third has a line of text where the process number belongs.
    const QByteArray contents[] = {QByteArray(), QByteArray("\0\xff\x01 no lock\n", 13), QByteArray("kestrane\n")};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toHex().toStdString());
        QTemporaryDir dir;
        QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(content);
        lockFile.close();

        WorkFolderLock lock(dir.path());
        const WorkFolderLock::Attempt locked = lock.tryLock();
        EXPECT_EQ(locked.outcome, WorkFolderLock::Outcome::Held) << locked.message.toStdString();
        // A new lock on the same folder must be refused: taking over has to leave a valid lock
        // file behind, and not just report success.
        EXPECT_EQ(WorkFolderLock(dir.path()).tryLock().outcome, WorkFolderLock::Outcome::Refused)
            << "the lock taken over does not keep a second program out";
    }
}

TEST(WorkFolderLock, TheLockOfAnotherMachineIsTakenOnlyWhenTheUserSaysSo) {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    // The first content stops after the host name, which differs from this one. The second bears
    // this host's name, followed by a machine identifier and an empty line, so only the identifier
    // tells the machines apart.
    const struct {
        QByteArray content;
        QString machine;
    } cases[] = {
        {"1\nkestrane\nautremachine\n", QStringLiteral("autremachine")},
        // A machine of the same name, told apart by its identifier.
        {"1\nkestrane\n" + here + "\n00000000000000000000000000000000\n\n", QString::fromUtf8(here)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        // Only the second content has more than three line ends, so the first case runs even where
        // the system gives no identifier.
        if (c.content.count('\n') > 3 && QSysInfo::machineUniqueId().isEmpty()) {
            continue;  // this machine has no identifier to tell it apart
        }
        QTemporaryDir dir;
        QFile lockFile(dir.path() + u'/' + WorkFolderLock::fileName());
        ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(c.content);
        lockFile.close();

        WorkFolderLock lock(dir.path());
        const WorkFolderLock::Attempt locked = lock.tryLock();
        EXPECT_EQ(locked.outcome, WorkFolderLock::Outcome::HeldByAnotherMachine) << locked.message.toStdString();
        EXPECT_TRUE(locked.message.contains(QStringLiteral("« %1 »").arg(c.machine))) << locked.message.toStdString();
        EXPECT_TRUE(locked.message.contains(dir.path())) << locked.message.toStdString();
        // tryLock() has only reported the other machine, so the file must still hold its content
        // byte for byte until takeOver() is called.
        ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(lockFile.readAll(), c.content) << "taken before the user was asked";
        lockFile.close();

        EXPECT_TRUE(succeeded(lock.takeOver()));
        // Once taken over, the lock keeps others out like one obtained directly.
        EXPECT_EQ(WorkFolderLock(dir.path()).tryLock().outcome, WorkFolderLock::Outcome::Refused);
    }
}

TEST(WorkFolderLock, WhatBearsTheLocksNameWithoutBeingAFileIsNeitherReadNorRemoved) {
    QTemporaryDir dir;
    const QString lockPath = dir.path() + u'/' + WorkFolderLock::fileName();
    // A folder bears the lock's name, with something in it, so that removing it would be seen by
    // the last check.
    ASSERT_TRUE(QDir().mkpath(lockPath + QStringLiteral("/inside")));
    WorkFolderLock lock(dir.path());
    const WorkFolderLock::Attempt locked = lock.tryLock();
    EXPECT_EQ(locked.outcome, WorkFolderLock::Outcome::Refused);
    EXPECT_TRUE(locked.message.contains(u"n'est pas un fichier de verrou")) << locked.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(lockPath + QStringLiteral("/inside")));
}

TEST(WorkFolderLock, AFolderThatCannotBeWrittenIsSaidSo) {
    // The folder does not exist, so no lock file can be created there, whatever rights the tests
    // run with.
    WorkFolderLock lock(QStringLiteral("/nonexistent-kestrane-folder"));
    const WorkFolderLock::Attempt locked = lock.tryLock();
    EXPECT_EQ(locked.outcome, WorkFolderLock::Outcome::Refused);
    EXPECT_TRUE(locked.message.startsWith(u"Kestrane ne peut pas écrire dans le dossier de travail"));
}

}  // namespace
}  // namespace kestrane::platform
