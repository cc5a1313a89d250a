#pragma once

#include "platform/status.h"
#include "school_sets/district.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrane::tools {

// The dBase files of a school export set, as the school program names them.
extern const QStringList kSchoolTableFiles;

// The numbers a campaign export set's rows carry: its campaign and operation.
struct SetNumbers {
    int noCamp = 1;
    int noOper = 1;
};

// Writes the five tables of `schools` into `folder`. Without `numbers`, the
// tables of a school export set (NO_CAMP 0, school number 1); with them, those
// of a campaign export set (NO_CAMP, NO_OPER, the schools numbered 1, 2 …).
Status writeSetTables(const QList<School>& schools, const QString& folder, int itemsPerTest,
                      const std::optional<SetNumbers>& numbers);

// Writes the school's five tables (ecole, classe, eleve, item, valitem .dbf)
// into `folder`.
Status writeSchoolTables(const School& school, const QString& folder, int itemsPerTest);

// The school's descriptor ECOLE.iNN: name, collège, export date, a folder of
// the school's machine.
QByteArray schoolDescriptor(const School& school);

// Writes `folder`/EcoleNN.zip holding ECOLE.iNN and the five tables, inside
// the folder "EXPORT" of the archive when `subfolder` is set. Returns the
// archive's path.
Result<QString> writeSchoolArchive(const School& school, const QString& folder, const DistrictOptions& options);

// Generates the district of `options` and writes one archive per school into
// `folder`. Returns the archives' paths.
Result<QStringList> writeDistrict(const QString& folder, const DistrictOptions& options);

}  // namespace kestrane::tools
