// kestrane_scenario: plays a scenario file against the real main window.
// Usage: kestrane_scenario SCENARIO [--workdir DIR]
// Without --workdir the scenario runs in a new temporary folder, kept when the
// scenario fails so that its files can be looked at.
#include "scenario.h"
#include "scenario_runner.h"

#include "platform/nocase_files.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

using namespace kestrane;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The scenario, not the last window, decides when the run ends.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kestrane_scenario SCENARIO [--workdir DIR]\n");
        return 2;
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 2;
    }
    QVector<driver::Step> steps;
    QString error;
    if (!driver::parseScenario(QString::fromUtf8(file.readAll()), steps, error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[0]), qPrintable(error));
        return 2;
    }

    QTemporaryDir temporary;
    const qsizetype workIndex = args.indexOf("--workdir");
    const QString work = workIndex > 0 ? args.value(workIndex + 1) : temporary.path();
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
