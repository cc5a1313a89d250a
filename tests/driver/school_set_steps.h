#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::driver {

// school-sets FOLDER [--seed N] [--schools N] [--empty-names N]
// [--nameless-pupils N] [--quotes] [--subfolder] [--unpacked]: writes a
// generated district into `folder`, one archive EcoleNN.zip per school, or
// with --unpacked one folder NN per school holding its descriptor and tables.
bool writeSchoolSets(const QString& folder, const QStringList& options, QString& error);

// district-set FOLDER [--seed N] [--pupils N] [--campaign N] [--district NAME]:
// writes one district's campaign export set, as the exchange server
// publishes it (five tables, krp.dbf, expcamp.txt), into `folder`.
bool writeDistrictSet(const QString& folder, const QStringList& options, QString& error);

// zip ARCHIVE FOLDER: writes an archive holding every file of `folder` under
// its bare name.
bool zipFolder(const QString& archive, const QString& folder, QString& error);

}  // namespace kestrane::driver
