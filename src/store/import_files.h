#pragma once

#include "platform/status.h"

#include <QString>

namespace kestrane::store {

// The dBase files of the import folder and their templates in the work folder.
// Every name is looked up without regard to case.

// First-run set-up: makes the templates ("*.ref", "*.ret") from the import
// folder's files when the work folder has none, creates "importe" and
// "exporte", and fills the new import folder with the work folder's dBase
// files. Stops quietly at the first step that fails; on every start after the
// first it stops at the creation of "importe", which exists.
void init_appli(const QString& rep_travail);

// Copies the template of each missing school or KRP file into the import
// folder (never NATIONAL). Every file is tried; the failure names, a line
// each, the files that could not be restored and why.
Status copie_fichiers_dbf(const QString& rep_travail);

// Which result tables a repair replaces besides the five school tables.
struct ResultTablesToReplace {
    bool krp = false;
    bool national = false;
};

// Replaces the five school tables by their templates, and KRP and the national
// files (dbf and dbt) when asked. Stops at the first step that fails, whose
// failure names the file and says why.
Status efface_copie_fichiers_dbf(const QString& rep_travail, ResultTablesToReplace results);

// Makes the national result table of the import folder, NATIONAL.dbf and its
// memo file NATIONAL.dbt, from the templates NATIONAL.ref and NATIONAL.ret:
// both files take their place or neither does. The failure says which
// template is missing, or why the files could not be written.
Status createNationalTable(const QString& rep_travail);

// Removes NATIONAL.dbf, then NATIONAL.dbt, of the import folder, in any case;
// the failure names the file that stays.
Status removeNationalTable(const QString& rep_travail);

}  // namespace kestrane::store
