#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrane {

// What `script` writes on its standard output when the system Python runs
// it with `arguments`. A run that fails, or does not end within a minute,
// fails the test with what Python wrote on its error output.
QByteArray runPython(const char* script, const QStringList& arguments);

// The same for the script file at `path`.
QByteArray runPythonFile(const QString& path, const QStringList& arguments);

}  // namespace kestrane
