#pragma once

#include <QString>

namespace kestrane::bench {

// The pupils of one school year's campaign in the work folder of
// yearsWorkFolder: 60 schools of three classes (CE2, CM1, CM2) of 22 pupils.
inline constexpr int kYearSchools = 60;
inline constexpr int kYearPupils = kYearSchools * 3 * 22;

// The folder (ending with '/') of a work folder whose BDD.MDB keeps
// `campaigns` school years, numbered from 1, each a campaign of a district
// of kYearPupils pupils with their 27 answers a pupil and the item values of
// its schools, as imports leave them. Built under $KESTRANE_BENCH_DIR (default:
// the system's temporary folder) when missing, and kept for the next runs.
// Empty on failure, the reason written to the standard error.
QString yearsWorkFolder(int campaigns);

}  // namespace kestrane::bench
