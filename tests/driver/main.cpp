// kestrane_scenario: plays a scenario file against the real main window.
// Usage: kestrane_scenario SCENARIO [--workdir DIR] [--locale NAME]
// The work folder (relative to the current folder or absolute) is created when
// missing and made the current folder; the run fails when it cannot be. Without
// --workdir the scenario runs in a new temporary folder, kept when the scenario
// fails so that its files can be looked at.
// A scenario whose locale step names several locales is played once under
// each, by a run of this program with --locale NAME (and the work folder
// DIR/NAME under --workdir DIR); it fails when one of them fails.
#include "scenario.h"
#include "scenario_runner.h"

#include "platform/display_locale.h"
#include "platform/nocase_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace kestrane;

namespace {

// The value following `option` among the program's arguments; null when the
// option is not given.
QString optionValue(int argc, char** argv, const char* option) {
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            return QString::fromLocal8Bit(i + 1 < argc ? argv[i + 1] : "");
        }
    }
    return QString();
}

// The scenario's steps and the locales of its runs, read before Qt starts so
// that a run's locale can set the process's environment; false after a
// message on stderr.
bool readScenario(const char* path, QVector<driver::Step>& steps, QStringList& locales) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    QString error;
    if (!driver::parseScenario(QString::fromUtf8(file.readAll()), steps, error) ||
        !driver::takeLocales(steps, locales, error)) {
        std::fprintf(stderr, "%s: %s\n", path, qPrintable(error));
        return false;
    }
    return true;
}

// Plays the scenario once under each locale, each run a process of its own,
// and gives the first failing run's exit code (0 when every run passed).
int runUnderEachLocale(int argc, char** argv, const QStringList& locales) {
    const QCoreApplication app(argc, argv);
    const QString workdir = optionValue(argc, argv, "--workdir");
    int result = 0;
    for (const QString& locale : locales) {
        QStringList arguments = {QString::fromLocal8Bit(argv[1]), QStringLiteral("--locale"), locale};
        if (!workdir.isNull()) {
            arguments << QStringLiteral("--workdir") << workdir + u'/' + locale;
        }
        const int run = QProcess::execute(QCoreApplication::applicationFilePath(), arguments);
        std::fprintf(stderr, "locale %s: %s\n", qPrintable(locale), run == 0 ? "passed" : "FAILED");
        if (result == 0 && run != 0) {
            result = run < 0 ? 2 : run;
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrane_scenario SCENARIO [--workdir DIR]\n");
        return 2;
    }
    QVector<driver::Step> steps;
    QStringList locales;
    if (!readScenario(argv[1], steps, locales)) {
        return 2;
    }
    const QString locale = optionValue(argc, argv, "--locale");
    if (locale.isNull() && locales.size() > 1) {
        return runUnderEachLocale(argc, argv, locales);
    }
    if (!locale.isNull() && !locales.contains(locale)) {
        std::fprintf(stderr, "--locale %s is not a locale of the scenario\n", qPrintable(locale));
        return 2;
    }
    if (!locales.isEmpty()) {
        qputenv("LC_ALL", (locale.isNull() ? locales.first() : locale).toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    // A scenario never reaches the machine's print server: no printer is
    // installed, whatever the machine has.
    qputenv("CUPS_SERVER", (home.path() + "/no-print-server").toLocal8Bit());
    // The user's settings of the run start empty, whatever the environment says.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QApplication app(argc, argv);
    platform::useDisplayLocale();
    // The scenario, not the last window, decides when the run ends.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QApplication::arguments().mid(1);
    QTemporaryDir temporary;
    const qsizetype workIndex = args.indexOf("--workdir");
    if (workIndex >= 0 && args.value(workIndex + 1).isEmpty()) {
        std::fprintf(stderr, "--workdir needs a folder\n");
        return 2;
    }
    const QString work = QFileInfo(workIndex >= 0 ? args.value(workIndex + 1) : temporary.path()).absoluteFilePath();
    if (!QDir().mkpath(work) || !QDir::setCurrent(work)) {
        std::fprintf(stderr, "cannot create or enter the work folder %s\n", qPrintable(work));
        return 2;
    }
    const driver::ScenarioFolders folders{platform::withTrailingSlash(work),
                                          QStringLiteral(KESTRANE_SOURCE_DIR "/tests/fixtures/"),
                                          QStringLiteral(KESTRANE_DELIVERED_DIR "/")};
    driver::ScenarioRunner runner(steps, folders);
    const int result = runner.run();
    if (result != 0 && workIndex < 0) {
        temporary.setAutoRemove(false);
        std::fprintf(stderr, "  work folder kept: %s\n", qPrintable(work));
    }
    return result;
}
