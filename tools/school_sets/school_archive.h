#pragma once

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
// False with `error` set on failure.
bool writeSetTables(const QList<School>& schools, const QString& folder, int itemsPerTest,
                    const std::optional<SetNumbers>& numbers, QString* error);

// Writes the school's five tables (ecole, classe, eleve, item, valitem .dbf)
// into `folder`. False with `error` set on failure.
bool writeSchoolTables(const School& school, const QString& folder, int itemsPerTest, QString* error);

// The school's descriptor ECOLE.iNN: name, collège, export date, a folder of
// the school's machine.
QByteArray schoolDescriptor(const School& school);

// Writes `folder`/EcoleNN.zip holding ECOLE.iNN and the five tables, inside
// the folder "EXPORT" of the archive when `subfolder` is set. Returns the
// archive's path, or an empty text with `error` set.
QString writeSchoolArchive(const School& school, const QString& folder, const DistrictOptions& options, QString* error);

// Generates the district of `options` and writes one archive per school into
// `folder`. Returns the archives' paths, or an empty list with `error` set.
QStringList writeDistrict(const QString& folder, const DistrictOptions& options, QString* error);

}  // namespace kestrane::tools
