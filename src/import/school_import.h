#pragma once

#include "import/archive_extraction.h"
#include "import/descriptor.h"
#include "import/folder_choice.h"
#include "import/school_choice.h"
#include "import/work_session.h"
#include "program/user_port.h"

#include <QDate>

#include <functional>
#include <optional>

namespace kestrane::import {

// What the school import works with besides the session: the campaign that
// receives the schools and the day written on their operation rows.
struct SchoolWork {
    QString campaignNumber;
    QDate today;
};

// The windows the school import shows, and the rest of what it asks of its
// caller. The main window supplies them; tests and benchmarks script them.
struct SchoolImportCalls {
    // Shows Form3 listing the descriptor entries 1..count and returns the
    // schools chosen; none when abandoned.
    std::function<std::optional<SchoolChoice>(const DescriptorTables& tables, int count)> chooseSchools;
    // Copies the template of each missing import file into the import folder.
    std::function<Status()> copie_fichiers_dbf;
    UnzipOptions unzip;
};

// How a school import ended.
struct SchoolImportOutcome {
    bool completed = false;  // every chosen school was treated; false when the import was abandoned
    // A chosen school was recorded or refused: the window shows the selected
    // campaign and its operations again.
    bool campaignChanged = false;
};

// The school import from the archive "Ecole??.zip" the chooser answered
// (`archive`; abandoned when it was): extract it flat into the work folder's
// "Dezip", read its school descriptors into `tables`, let the user choose
// schools, then bring each chosen school into the campaign of `work`: its
// dBase files copied into the import folder and opened, its names completed,
// a refusal when the campaign already has a school of that name, and its rows
// recorded as one operation (see recordSchool). Every step is written to the
// import report through `user`. A school that fails is abandoned with a
// message and the next one follows, unless a file of the import folder could
// not be restored from its template afterwards: that is told and the import
// stops. Messages, the school name asked for and the busy pointer go through
// `user`. Nothing stored before is changed by a bad archive or a bad school.
// "Dezip" is emptied when the import ends, abandoned or not.
SchoolImportOutcome importe_ecoles(WorkSession& session, program::UserPort& user, DescriptorTables& tables,
                                   const FolderChoice& archive, const SchoolWork& work, const SchoolImportCalls& calls);

}  // namespace kestrane::import
