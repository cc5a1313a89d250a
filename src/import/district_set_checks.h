#pragma once

#include "import/descriptor.h"
#include "platform/status.h"

#include <QString>

namespace kestrane::import {

// The longest field of a set's descriptor that is taken: a campaign label, a
// district name or a date is far shorter.
inline constexpr int kMaxDescriptorFieldLength = 999;

// The descriptor part of checkDistrictSet: the fields of entry 1 of
// `tables` are no longer than kMaxDescriptorFieldLength and hold no control
// character, and the set's name, when written as a whole number (the
// district's campaign number), is a positive number that fits a campaign
// number.
Status checkDistrictDescriptor(const DescriptorTables& tables);

// Checks a downloaded district set before anything of it is merged: the
// fields of its descriptor (entry 1 of `tables`, read by lit_ecole2) pass
// checkDistrictDescriptor; the school names of ecole.dbf and the labels of
// valitem.dbf in `importFolder` hold no control character (NUL included);
// every pupil of eleve.dbf is in a class that classe.dbf holds for its
// school. The failure tells the first fault found, in French, as a phrase
// without capital or full stop.
Status checkDistrictSet(const DescriptorTables& tables, const QString& importFolder);

}  // namespace kestrane::import
