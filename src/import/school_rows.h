#pragma once

#include "platform/status.h"
#include "store/database.h"

#include <QDate>
#include <QString>

namespace kestrane::import {

// The numbers one school import gave its rows.
struct SchoolNumbers {
    qint64 operation = 0;  // the new OPERATION row's NO_OPER
    qint64 school = 0;     // NO_ECOLE of the school within the campaign
    qint64 pupils = 0;     // NB_ELEVE: every row of the import table ELEVE
};

// True when campaign `campaign` already holds a school named `name`,
// compared without regard to case (é = É).
Result<bool> schoolPresent(store::Database& bdd, qint64 campaign, const QString& name);

// Records the school of the import tables ECOLE … VALITEM in campaign
// `campaign`, as one transaction: the OPERATION row (dated `day`, labelled
// `label`, numbered the largest NO_OPER of all campaigns + 1), the rows
// appended by the stored queries AJOUT_ECOLE … AJOUT_VALITEM, given the
// campaign's number, the operation's number and the school number (the
// campaign's largest NO_ECOLE + 1), and the removal of the appended pupils
// without a name. Only the rows this call appends are renumbered or removed;
// rows already stored, whatever their numbers, are left alone. On failure
// nothing at all is changed.
Result<SchoolNumbers> recordSchool(store::Database& bdd, qint64 campaign, const QDate& day, const QString& label);

}  // namespace kestrane::import
