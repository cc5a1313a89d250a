#pragma once

#include <QString>

namespace kestrane::driver {

// Passes when the open report preview's speed tables and performance table
// hold, cell by cell, what the results tab's speed grid (Label32_0 to
// Label32_17) and weak-results grid (Label35_0 to Label35_29) show; false
// with `error` naming the first cell that differs.
bool expectReportShowsGrids(QString& error);

}  // namespace kestrane::driver
