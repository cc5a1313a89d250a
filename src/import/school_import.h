#pragma once

#include "import/archive_extraction.h"
#include "import/descriptor.h"
#include "import/folder_choice.h"
#include "import/school_choice.h"
#include "program/main_window_procedures.h"

#include <QDate>

#include <functional>
#include <optional>

namespace kestrane::import {

// What the school import asks of its caller besides the main window's
// procedures and their dialog calls: its own windows, the import report and
// the files and day it works with. The window supplies them; benchmarks
// script them.
struct SchoolImportCalls {
    // Shows the chooser Form11 in school archive mode and returns its answer.
    std::function<FolderChoice()> chooseArchive;
    // Shows Form3 listing the descriptor entries 1..count and returns the
    // schools chosen; none when abandoned.
    std::function<std::optional<SchoolChoice>(const DescriptorTables& tables, int count)> chooseSchools;
    // Empties the import report.
    std::function<void()> clearReport;
    // Copies the template of each missing import file into the import folder.
    std::function<Status()> copie_fichiers_dbf;
    // The day written on the operation row.
    std::function<QDate()> today;
    UnzipOptions unzip;
};

// The school import: choose an archive "Ecole??.zip", extract it flat into
// the work folder's "Dezip", read its school descriptors into `tables`, let
// the user choose schools, then bring each chosen school into the selected
// campaign: its dBase files copied into the import folder and opened, its
// names completed, a refusal when the campaign already has a school of that
// name, and its rows recorded as one operation (see recordSchool). Every
// step is written to the import report through `window.trace`. A school that
// fails is abandoned with a message and the next one follows, unless a file
// of the import folder could not be restored from its template afterwards:
// that is told and the import stops. Messages, the school name asked for and
// the busy pointer go through `window.dialogs()`. Nothing stored before is
// changed by a bad archive or a bad school. "Dezip" is emptied when the
// import ends, abandoned or not.
void importe_ecoles(program::MainWindowProcedures& window, DescriptorTables& tables, const SchoolImportCalls& calls);

}  // namespace kestrane::import
