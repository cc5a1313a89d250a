/*
 * Grades a work folder by its NATIONAL.TXT: finding the file gives one level, and a start of
 * content that matches the access code in the settings gives the higher one.
 */
#include "import/national_marker.h"

#include "platform/common_helpers.h"
#include "platform/nocase_files.h"
#include "platform/windows1252.h"

#include <QFile>

namespace kestrane::import {

NationalMarker readNationalMarker(const QString& workFolder, const platform::InstallationSettings& settings) {
    const QString path = platform::findNoCase(workFolder, QStringLiteral("NATIONAL.TXT"));
    if (path.isEmpty()) {
        return NationalMarker::Absent;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return NationalMarker::Present;
    }
    // A file shorter than 8 bytes, even an empty one, is compared with what it holds.
    const QString record = platform::sup_blancs(platform::fromWindows1252(file.read(8)));
    return settings.accessCodeMatches(record) ? NationalMarker::NationalTeam : NationalMarker::Present;
}

}  // namespace kestrane::import
