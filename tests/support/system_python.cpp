/*
 * Runs the system Python for a test and waits for it, on a script text passed through -c or on a
 * script file, and returns what it printed.
 */
#include "support/system_python.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace kestrane {

namespace {

QByteArray run(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral(KESTRANE_SYSTEM_PYTHON), arguments);
    // With its input closed, a script that reads standard input meets end of file instead of
    // waiting.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << python.readAllStandardError().toStdString();
    }
    return python.readAllStandardOutput();
}

}  // namespace

QByteArray runPython(const char* script, const QStringList& arguments) {
    return run(QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
}

QByteArray runPythonFile(const QString& path, const QStringList& arguments) {
    return run(QStringList{path} + arguments);
}

}  // namespace kestrane
