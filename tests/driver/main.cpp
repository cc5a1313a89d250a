// kestrane_scenario: plays a scenario file against the real main window.
// Usage: kestrane_scenario SCENARIO [--workdir DIR]
// The work folder (relative to the current folder or absolute) is created when
// missing and made the current folder; the run fails when it cannot be. Without
// --workdir the scenario runs in a new temporary folder, kept when the scenario
// fails so that its files can be looked at.
#include "scenario.h"
#include "scenario_runner.h"

#include "platform/display_locale.h"
#include "platform/nocase_files.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace kestrane;

namespace {

// The scenario's steps, read before Qt starts so that its locale step can set
// the process's environment; false after a message on stderr.
bool readScenario(const char* path, QVector<driver::Step>& steps) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    QString error;
    QString locale;
    if (!driver::parseScenario(QString::fromUtf8(file.readAll()), steps, error) ||
        !driver::takeLocale(steps, locale, error)) {
        std::fprintf(stderr, "%s: %s\n", path, qPrintable(error));
        return false;
    }
    if (!locale.isEmpty()) {
        qputenv("LC_ALL", locale.toLocal8Bit());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrane_scenario SCENARIO [--workdir DIR]\n");
        return 2;
    }
    QVector<driver::Step> steps;
    if (!readScenario(argv[1], steps)) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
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
