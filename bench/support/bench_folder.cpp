/*
 * Builds a folder path ending in a slash from the configured or temporary root, without creating
 * it.
 */
#include "bench_folder.h"

#include <QDir>

namespace kestrane::bench {

QString benchFolder(const QString& name) {
    const QString root =
        qEnvironmentVariableIsSet("KESTRANE_BENCH_DIR") ? qEnvironmentVariable("KESTRANE_BENCH_DIR") : QDir::tempPath();
    return root + u'/' + name + u'/';
}

}  // namespace kestrane::bench
