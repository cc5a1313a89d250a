#pragma once

#include "import/import_tables.h"
#include "platform/installation_settings.h"
#include "platform/status.h"
#include "program/module_variables.h"
#include "store/data_sources.h"

#include <QString>

namespace kestrane::import {

// What a command works on: the work folders and program-wide state, the data
// sources, the import tables and the installation settings. The main window
// makes one for each command; tests make one over a work folder of their own.
struct WorkSession {
    program::ModuleVariables& variables;
    store::DataSources& sources;
    ImportTables& importTables;
    const platform::InstallationSettings& settings;
    // The national year label ("2005-2006" or empty) as the import tables
    // read it when they are opened; the window shows it after the command.
    QString nationalYear;

    // Closes the data sources of the import tables so that their files can be
    // replaced.
    void close_dbf() { sources.close_dbf(variables.presence_national); }
    // Opens the import tables again (see ImportTables::open_dbf).
    Status open_dbf() { return importTables.open_dbf(nationalYear); }
};

}  // namespace kestrane::import
