#include "import/school_import.h"

#include "school_sets/school_archive.h"
#include "school_sets/zip_writer.h"

#include "session_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
        calls.chooseSchools = [this, chooseNone](const DescriptorTables&, int count) -> std::optional<SchoolChoice> {
            listed << count;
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
    QList<int> listed;  // the number of schools of each selection shown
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

// A school whose descriptor cannot be read (here one of 2 MB, whose third
// line lies far beyond what a descriptor holds) is not offered, and the user
// is told which and why; an archive with no readable descriptor is given up
// without an empty selection.
TEST_F(SchoolImportTest, ADescriptorThatCannotBeReadIsToldBeforeTheSelection) {
    const QByteArray huge = QByteArray(2 * 1024 * 1024, 'x') + "\r\n\t\t\t\r\nEcole\tCollège\t01/01/2005\tC:\\\r\n";
    const QByteArray readable = descriptorBytes({"Ecole Lisible", "Collège", "01/01/2005", "C:\\"});
    const struct {
        const char* name;
        bool withReadable;
        QString message;
        QList<int> listed;
    } cases[] = {
        {"alone", false, "Message|Aucune école de l'archive ne peut être importée :\n", {}},
        {"beside a readable one", true, "Message|Ces écoles de l'archive ne sont pas proposées :\n", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tools::ZipWriter zip;
        zip.addFile("ECOLE.i01", huge);
        if (c.withReadable) {
            zip.addFile("ECOLE.i02", readable);
        }
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(zip.finish());
        file.close();
        user = RecordingUser();
        listed.clear();

        const SchoolImportOutcome outcome = importArchive(false, true);

        EXPECT_FALSE(outcome.completed);
        EXPECT_EQ(listed, c.listed);
        ASSERT_EQ(user.shown.size(), 2) << user.shown.join('\n').toStdString();
        EXPECT_TRUE(user.shown[0].startsWith(c.message)) << user.shown[0].toStdString();
        EXPECT_TRUE(user.shown[0].endsWith("ECOLE.i01 est trop grand (" + QString::number(huge.size()) +
                                           " octets) : un descripteur tient en quelques centaines d'octets"))
            << user.shown[0].toStdString();
        EXPECT_EQ(user.shown[1], "Message|La procédure est abandonnées !");
        EXPECT_EQ(query("SELECT COUNT(*) FROM OPERATION"), "0");
    }
}

}  // namespace
}  // namespace kestrane::import
