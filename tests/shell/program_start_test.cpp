// The program itself, started as a user starts it: the real binary, in its
// work folder, with its installation's settings, watched by the start probe
// (start_probe/start_probe.cpp), which answers its messages and closes it.
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::shell {
namespace {

// A limit on every wait, so that a program that never comes up or never ends
// fails the test instead of holding it.
constexpr int kWaitLimitMs = 60000;
constexpr int kPollMs = 50;

// The real program started in `work`, killed when the test ends if it still runs.
class RunningProgram {
public:
    RunningProgram(const QString& work, const QString& home, const QString& config, const QString& log) : log_(log) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("KESTRANE_CONFIG"), config);
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(KESTRANE_PROBE_PLUGINS));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("kestrane_start_probe"));
        environment.insert(QStringLiteral("KESTRANE_PROBE_LOG"), log);
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(work);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.start(QStringLiteral(KESTRANE_PROGRAM), QStringList());
    }

    ~RunningProgram() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kWaitLimitMs);
        }
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // What the probe has seen so far, one entry a line.
    QStringList seen() const { return QString::fromUtf8(readFile(log_)).split(u'\n', Qt::SkipEmptyParts); }

    // The same, as one text for the test's messages.
    std::string seenText() const { return seen().join(u'\n').toStdString(); }

    // Waits, within the limit, until `condition` holds; false when the limit
    // passes first or the program ends meanwhile.
    bool waitUntil(const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(kWaitLimitMs);
        while (!condition()) {
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
                return condition();
            }
            process_.waitForFinished(kPollMs);
        }
        return true;
    }

    // Waits, within the limit, for the program to end; true when it ended by
    // itself with `exitCode`.
    bool endsWith(int exitCode) {
        return process_.waitForFinished(kWaitLimitMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == exitCode;
    }

    // Asks the probe to close the program's windows, as a user closes the main window.
    void closeWindows() { writeFile(log_ + QStringLiteral(".close"), QByteArray()); }

    qint64 processId() const { return process_.processId(); }

private:
    QString log_;
    QProcess process_;
};

// Copies the delivered files into `work`, as the run script lays out a new
// work folder, but for the database, which the start then makes.
bool layOutWithoutDatabase(const QString& work) {
    const QDir delivered(QStringLiteral(KESTRANE_DELIVERED_DIR));
    for (const QString& name : delivered.entryList(QDir::Files)) {
        if (name != QStringLiteral("BDD.MDB") && !QFile::copy(delivered.filePath(name), work + name)) {
            return false;
        }
    }
    return true;
}

// Started on a new work folder, the program makes its folders and database,
// shows its main window, then the settings it refused; it holds the folder:
// a second program started there says so and ends without a window. Closing
// the main window ends the program and gives the folder back.
TEST(ProgramStart, TakesItsWorkFolderAndGivesItBackWhenClosed) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString work = root.filePath(QStringLiteral("travail/"));
    const QString home = root.filePath(QStringLiteral("maison"));
    const QString exchange = root.filePath(QStringLiteral("echange"));
    const QString config = root.filePath(QStringLiteral("kestrane.conf"));
    ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(home));
    ASSERT_TRUE(layOutWithoutDatabase(work));
    ASSERT_TRUE(writeFile(config, "exchange_folder=" + exchange.toUtf8() + "\nftp_port=port\n"));
    const QString lock = work + QStringLiteral("kestrane.lock");

    RunningProgram first(work, home, config, root.filePath(QStringLiteral("first.log")));
    const QStringList cameUp = {
        QStringLiteral("window Form1|Compilation niveau Circonscription"),
        QStringLiteral("message Attention|ftp_port « port » invalide : 21 est utilisé"),
    };
    ASSERT_TRUE(first.waitUntil([&] { return first.seen().size() >= cameUp.size(); })) << first.seenText();
    EXPECT_EQ(first.seenText(), cameUp.join(u'\n').toStdString());
    for (const QString& made :
         {QStringLiteral("BDD.MDB"), QStringLiteral("BDD.BAK"), QStringLiteral("Dezip"), QStringLiteral("exporte"),
          QStringLiteral("importe/ecole.dbf"), QStringLiteral("importe/krp.dbf")}) {
        EXPECT_TRUE(QFileInfo::exists(work + made)) << made.toStdString();
    }
    EXPECT_TRUE(QFileInfo(exchange).isDir());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/_expvey")));
    EXPECT_EQ(QString::fromUtf8(readFile(lock)).section(u'\n', 0, 0), QString::number(first.processId()));

    {
        RunningProgram second(work, home, config, root.filePath(QStringLiteral("second.log")));
        EXPECT_TRUE(second.endsWith(1));
        EXPECT_EQ(second.seenText(),
                  (QStringLiteral("message Kestrane|Kestrane est déjà ouvert dans le dossier de travail ") + work +
                   QStringLiteral("\\nUn seul Kestrane peut travailler à la fois dans un dossier : revenez à la "
                                  "fenêtre déjà ouverte, ou fermez-la avant de relancer Kestrane."))
                      .toStdString());
    }

    first.closeWindows();
    EXPECT_TRUE(first.endsWith(0));
    EXPECT_FALSE(QFileInfo::exists(lock));
}

}  // namespace
}  // namespace kestrane::shell
