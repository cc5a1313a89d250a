#pragma once

#include "import/import_tables.h"
#include "import/work_session.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"
#include "program/user_port.h"
#include "store/data_sources.h"
#include "support/recording_user.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrane::import::testing {

// A delivered work folder whose data sources and import tables are open as
// the program opens them at start-up, the work session over them, and no
// window. The repair messages of the import tables go to `user`.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString folder() const { return work.path() + u'/'; }
    bool importTablesOpen();
    // The first column of every row of `sql` on BDD.MDB, joined by commas.
    QString query(const QString& sql);

    QTemporaryDir work;
    program::ModuleVariables variables;
    store::DataSources sources;
    RecordingUser user;
    ImportTables tables{sources, variables,
                        [this](const QString& title, const QString& text) { user.message(title, text); }};
    platform::InstallationSettings settings;
    WorkSession session{variables, sources, tables, settings, QString()};
};

}  // namespace kestrane::import::testing
