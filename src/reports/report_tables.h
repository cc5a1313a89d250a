#pragma once

#include "printing/page_helpers.h"
#include "reports/report_source.h"

namespace kestrane::reports {

// The speed table of a level (0 CE2, 1 CM1, 2 CM2): the level over the
// three tests, then the "Acc." and "Fai." captions of the speed grid.
printing::TableRows speedTable(const ReportSource& source, int level);
std::vector<printing::TableSpan> speedTableSpans();

// The performance table: the three levels' counts and shares of pupils with
// no, one, two or three weak results, and their totals.
printing::TableRows performanceTable(const ReportSource& source);
std::vector<printing::TableSpan> performanceTableSpans();

}  // namespace kestrane::reports
