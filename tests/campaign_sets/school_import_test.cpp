#include "import/school_import.h"

#include "school_sets/school_archive.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace kestrane::import {
namespace {

// A delivered work folder and a school archive "Ecole01.zip" of one school.
class SchoolImportTest : public testing::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        tools::DistrictOptions options;
        options.schools = 1;
        const Result<QStringList> written = tools::writeDistrict(folder() + "archives", options);
        ASSERT_TRUE(written) << written.message().toStdString();
        archive = written->first();
    }

    // Imports the archive, every school listed chosen unless `chooseNone`.
    SchoolImportOutcome importArchive(bool chooserClosed = false, bool chooseNone = false) {
        SchoolImportCalls calls;
        calls.chooseSchools = [chooseNone](const DescriptorTables&, int count) -> std::optional<SchoolChoice> {
            if (chooseNone) {
                return std::nullopt;
            }
            SchoolChoice all;
            for (int n = 1; n <= count; ++n) {
                all.ecoles_choisies[n] = true;
            }
            return all;
        };
        calls.copie_fichiers_dbf = [] { return Status::failure(QStringLiteral("no restoration expected")); };
        const FolderChoice choice{QString(), QFileInfo(archive).absolutePath(), QFileInfo(archive).fileName(),
                                  chooserClosed};
        return importe_ecoles(session, user, tables, choice, {QStringLiteral("1"), QDate(2005, 11, 20)}, calls);
    }

    QString archive;
    DescriptorTables tables;
};

// A school is recorded as one operation of the campaign; imported again, it
// is refused. Either way the window is told to show the campaign again.
TEST_F(SchoolImportTest, RecordsTheSchoolOnceAndRefusesItAfter) {
    const SchoolImportOutcome first = importArchive();
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(first.campaignChanged);
    EXPECT_EQ(query("SELECT COUNT(*) FROM OPERATION WHERE NO_CAMP = 1 AND LIBELLE LIKE 'Ecole : %'"), "1");
    EXPECT_TRUE(variables.campagne_modifiee);
    EXPECT_EQ(user.shown.value(user.shown.size() - 1), "Message|Fin de la procédure !");
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(QDir(folder() + "Dezip").isEmpty());

    user = RecordingUser();
    const SchoolImportOutcome again = importArchive();
    EXPECT_TRUE(again.completed);
    EXPECT_TRUE(again.campaignChanged);
    EXPECT_EQ(query("SELECT COUNT(*) FROM OPERATION WHERE NO_CAMP = 1"), "1");
    EXPECT_TRUE(user.lines.contains("L'Ecole est déjà présente dans la BDD"));
    EXPECT_EQ(user.busyDepth, 0);
    EXPECT_TRUE(importTablesOpen());
}

// An import abandoned before any school leaves the campaign alone and the
// window nothing to show again.
TEST_F(SchoolImportTest, AbandonedBeforeAnySchoolChangesNothing) {
    const struct {
        const char* name;
        bool chooserClosed;
        QStringList lines;
    } cases[] = {
        {"chooser closed", true, {"Abandon de la procédure !!!"}},
        {"no school chosen", false, {"Lecture de la disquette", "Abandon de la procédure !!!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user = RecordingUser();
        const SchoolImportOutcome outcome = importArchive(c.chooserClosed, true);
        EXPECT_FALSE(outcome.completed);
        EXPECT_FALSE(outcome.campaignChanged);
        EXPECT_EQ(user.lines, c.lines);
        EXPECT_EQ(user.shown, QStringList{"Message|La procédure est abandonnées !"});
        EXPECT_EQ(query("SELECT COUNT(*) FROM OPERATION"), "0");
        EXPECT_FALSE(variables.campagne_modifiee);
    }
}

}  // namespace
}  // namespace kestrane::import
