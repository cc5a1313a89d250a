#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::results {

// Names of the fields of a trimester's result record (KRP and NATIONAL), for
// level l (0 CE2, 1 CM1, 2 CM2) and test t (0 Nar, 1 Doc, 2 Ari).

// The mean: "NAR_CE2M".
QString meanFieldName(int level, int test);
// The share of distribution group g (categories 1 to 4, then not taken):
// "NAR_CE2C1" … "NAR_CE2C4", "NAR_CE2NF".
QString shareFieldName(int level, int test, int group);
// The speed share: "NAR_CE2V".
QString speedFieldName(int level, int test);
// The pupils with r weak results (0 to 3): "CE2_0FB".
QString weakCountFieldName(int level, int r);
// The comments of a NATIONAL row: COMM_GLOB, COMM_VIT, COMM_PERF.
const QStringList& commentFieldNames();

}  // namespace kestrane::results
