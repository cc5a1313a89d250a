#pragma once

#include "platform/installation_settings.h"

#include <QString>

namespace kestrane::import {

enum class NationalMarker {
    Absent,        // no NATIONAL.TXT: no "&Internet" tab
    Present,       // the marker alone: the "&Internet" tab without the national-team page
    NationalTeam,  // its first 8-byte record, trimmed, is the access code
};

// Reads the national-team marker NATIONAL.TXT of the work folder (name in any
// case). Only its first 8 bytes count; a file that cannot be read counts as a
// wrong code.
NationalMarker readNationalMarker(const QString& workFolder, const platform::InstallationSettings& settings);

}  // namespace kestrane::import
