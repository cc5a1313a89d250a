#pragma once

#include <QString>

namespace kestrane::bench {

// The folder of a benchmark database of `campaigns` campaigns of `pupils`
// generated pupils each (levels CE2 to CM2, 75 pupils a school), built under
// $KESTRANE_BENCH_DIR (default: the system's temporary folder) when missing
// and kept for the next runs. Empty on failure.
QString campaignDatabase(const QString& name, int campaigns, int pupils);

}  // namespace kestrane::bench
