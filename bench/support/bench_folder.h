#pragma once

#include <QString>

namespace kestrane::bench {

// The folder `name` (ending with '/') under $KESTRANE_BENCH_DIR, or under the
// system's temporary folder when that is not set, where a benchmark keeps
// what it builds for its next runs.
QString benchFolder(const QString& name);

}  // namespace kestrane::bench
