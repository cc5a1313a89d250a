// Writes the chart templates NarDocAri.ser and Categ.ser into the delivered
// folder, and the initial states of the main window's twelve charts
// (DIAG1_0..2.ser, DIAG2_0..8.ser) into the states folder.
#include "chart_looks.h"

#include "chartstate/chart_state_file.h"

#include <QDir>
#include <QString>

#include <cstdio>

using namespace kestrane::chartstate;

namespace {

// Creates the folder if needed and writes one model into it. A failure is told on the error output
// here, so callers only have to stop on false.
bool save(const ChartModel& model, const QString& folder, const QString& name) {
    // mkpath() also succeeds when the folder already exists, so a second run writes into the same
    // folders.
    const kestrane::Status saved = QDir().mkpath(folder)
                                       ? SerializeSaveFile(model, folder + QLatin1Char('/') + name)
                                       : kestrane::Status::failure(QStringLiteral("cannot create the folder"));
    if (!saved) {
        std::fprintf(stderr, "chart_templates: cannot write %s/%s %s\n", qPrintable(folder), qPrintable(name),
                     qPrintable(saved.message()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: chart_templates DELIVERED_FOLDER STATES_FOLDER\n");
        return 2;
    }
    const QString delivered = QString::fromLocal8Bit(argv[1]);
    const QString states = QString::fromLocal8Bit(argv[2]);
    // The && keeps the second template from being tried once the first has failed.
    bool ok = save(narDocAriLook(), delivered, QStringLiteral("NarDocAri.ser")) &&
              save(categLook(), delivered, QStringLiteral("Categ.ser"));
    // `ok` in the condition ends the loop at the first failure, and the next loop is then skipped
    // too. The three files differ in name only.
    for (int i = 0; ok && i < 3; ++i) {
        ok = save(meansInitialState(), states, QStringLiteral("DIAG1_%1.ser").arg(i));
    }
    for (int i = 0; ok && i < 9; ++i) {
        ok = save(distributionInitialState(), states, QStringLiteral("DIAG2_%1.ser").arg(i));
    }
    // 1 means a file could not be written; 2, above, means wrong arguments.
    return ok ? 0 : 1;
}
