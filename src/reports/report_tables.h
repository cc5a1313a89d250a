#pragma once

#include "printing/page_helpers.h"
#include "results/trimester_results.h"

namespace kestrane::reports {

// The speed table of a level (0 CE2, 1 CM1, 2 CM2): the level over the
// three tests, then the level's "Acc." and "Fai." cells of the speed grid.
printing::TableRows speedTable(const results::TrimesterResults& results, int level);
std::vector<printing::TableSpan> speedTableSpans();

// The performance table: the three levels' counts and shares of pupils with
// no, one, two or three weak results, and their totals, as the weak-results
// grid's cells give them.
printing::TableRows performanceTable(const results::TrimesterResults& results);
std::vector<printing::TableSpan> performanceTableSpans();

}  // namespace kestrane::reports
