#pragma once

#include "results/national_record.h"
#include "results/trimester_results.h"

#include <QLocale>

namespace kestrane::results {

// What the results tab shows for national trimester `trimsel` read from
// `record`. The charts load no template and set no colour or axis: they keep
// the look they have. Means legends show up to two decimals; a category
// share that is not above 0 gives no bar and the entry "0.0%"; a level and
// test whose five shares are all 0 was not taken and its chart is titled
// "non passé <test> <trimester>". The speed grid shows V under "Acc." and
// 100 − V under "Fai.", "_" for a value not above 0; the performance grid
// shows every count, the level's total and each share of it ("_" when the
// total is 0), and leaves the cell beside each TOTAL empty.
TrimesterResults nationalResults(const NationalRecord& record, int trimsel, const QLocale& locale = QLocale());

}  // namespace kestrane::results
