#pragma once

#include "import/import_tables.h"
#include "import/work_session.h"
#include "platform/installation_settings.h"
#include "program/module_variables.h"
#include "program/user_port.h"
#include "store/data_sources.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrane::import::testing {

// The user as a command reaches it: messages, failures and questions recorded
// as "title|text", questions given `answer`, texts asked answered from
// `texts` in turn (a cancel once they run out), the report's lines, and the
// busy pointer, which must be restored as often as it was shown.
class RecordingUser : public program::UserPort {
public:
    void message(const QString& title, const QString& text) override { shown << title + u'|' + text; }
    void failure(const QString& title, const QString& text) override { shown << u'!' + title + u'|' + text; }
    bool question(const QString& title, const QString& text) override {
        shown << title + u'|' + text;
        return answer;
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override;
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void trace(const QString& line) override { lines << line; }

    QStringList shown;
    QStringList lines;
    QStringList texts;
    bool answer = true;
    int busyDepth = 0;
};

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
