/*
 * Exercises loading and saving chart states through real files in a temporary folder. The load
 * tests use damaged or missing files and things that are not ordinary files, and check both the
 * French message and what survives in the model. The save tests compare the file byte for byte
 * with the encoder's output and look at what becomes of older files, links and paths that cannot
 * be created. Round trips tie the two sides together.
 */
#include "chartstate/chart_state_file.h"
#include "chartstate/chart_state_format.h"

#include "state_bytes.h"

#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kestrane::chartstate {
namespace {

// Gives the model data, a line colour and a title, so a test can tell which of them a load dropped
// or kept.
ChartModel filledChart() {
    ChartModel model;
    model.DefineGroupDataSet(0, QStringLiteral("First"), {1, 2, 3, 1, 2, 3}, {2.5, 0, 0, 0, 3, 0, 0, 0, 1}, 3, 3);
    model.setGPlotLineColor(0, 1, 0x000000FF);
    model.setTitleString(0, QStringLiteral("CM1 trim 2"));
    return model;
}

// Each test gets its own folder, removed with the fixture, so tests can reuse file names.
class ChartStateFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// A pipe would block the reading, a device never end it, a huge file freeze
// the program: none is opened.
TEST_F(ChartStateFile, OnlyARegularFileOfSaneSizeIsRead) {
    // Nothing writes to this pipe, so a load that opened it would hang the test rather than fail
    // it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.ser")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.ser")));
    QFile huge(path("huge.ser"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The qint64 keeps the product from overflowing: 3 GiB is 3221225472, above the int maximum of
    // 2147483647. resize sets the length without the test writing those bytes.
    ASSERT_TRUE(huge.resize(qint64(3) * 1024 * 1024 * 1024));
    huge.close();
    for (const char* name : {"pipe.ser", "zero.ser", "huge.ser"}) {
        ChartModel model = filledChart();
        const Status loaded = SerializeLoadFile(model, path(name));
        EXPECT_FALSE(loaded) << name;
        EXPECT_TRUE(loaded.message().startsWith(
            QStringLiteral("Le fichier %1 n'est pas un état de graphique : ").arg(path(name))))
            << loaded.message().toStdString();
        EXPECT_EQ(model.TitleString(0), QStringLiteral("CM1 trim 2"));
    }
}

// The user reads what is wrong with which file in French; the reader's or the
// system's own words follow on the last line only.
TEST_F(ChartStateFile, FailuresToReadAreToldInFrenchWithTheDetailApart) {
    // Four bytes are fewer than the 16 of the header, so this file is an ordinary one that cannot
    // be read as a state.
    ASSERT_TRUE(writeFile(path("short.ser"), QByteArray("KSTR")));
    const struct {
        const char* name;
        QString start;
    } cases[] = {
        {"missing.ser", QStringLiteral("Le fichier %1 n'est pas un état de graphique : ce n'est pas un fichier "
                                       "ordinaire.")},
        {"short.ser", QStringLiteral("Le fichier %1 est endommagé : remplacez-le par une copie en bon état.\n"
                                     "Détail technique : ")},
    };
    for (const auto& c : cases) {
        ChartModel model;
        const Status loaded = SerializeLoadFile(model, path(c.name));
        EXPECT_TRUE(loaded.message().startsWith(c.start.arg(path(c.name)))) << loaded.message().toStdString();
    }
}

TEST_F(ChartStateFile, MissingFileDiscardsDataSetsAndKeepsTheRest) {
    ChartModel model = filledChart();
    // A nonzero handle makes the reset to 0 visible below.
    model.setIntegerAt(ListProperty::DataSet, 0, 1234);
    EXPECT_FALSE(SerializeLoadFile(model, path("missing.ser")));
    EXPECT_TRUE(model.reals(DataSetProperty::SDataXData, 0).isEmpty());
    EXPECT_TRUE(model.reals(DataSetProperty::SDataYData, 0).isEmpty());
    EXPECT_EQ(model.integerAt(ListProperty::DataSet, 0), 0);
    EXPECT_EQ(model.TitleString(0), QStringLiteral("CM1 trim 2"));
    EXPECT_EQ(model.GPlotLineColor(0, 1), 0x000000FF);
}

TEST_F(ChartStateFile, LoadedHandlesAreZeroAndTheRestIsTheFile) {
    ChartModel saved = testing::stateAwayFromDefaults();
    // The handles are nonzero before saving, so the zeros expected after loading show that they
    // are not carried over.
    QList<qint32> handles(kDataSetCount, 0x51);
    saved.list(ListProperty::DataSet) = handles;
    ASSERT_TRUE(SerializeSaveFile(saved, path("state.ser")));

    // Starts from a filled chart, so that anything the load fails to overwrite breaks the
    // comparison.
    ChartModel loaded = filledChart();
    ASSERT_TRUE(SerializeLoadFile(loaded, path("state.ser")));
    // Once on disk, the saved model is turned into the expected one: the same state with its
    // handles at 0.
    saved.list(ListProperty::DataSet) = QList<qint32>(kDataSetCount, 0);
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.integerAt(ListProperty::DataSet, kDataSetCount - 1), 0);
}

TEST_F(ChartStateFile, SaveReplacesAnExistingFileEntirely) {
    QFile old(path("state.ser"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Any x left beyond the end of the new state would break the comparison below.
    old.write(QByteArray(500000, 'x'));
    old.close();
    ASSERT_TRUE(SerializeSaveFile(filledChart(), path("state.ser")));
    EXPECT_EQ(readFile(path("state.ser")), encodeChartState(filledChart()));
}

// A link bearing the template's name, to a file present or gone, is replaced
// by the saved state; the file it points to is never written, nor made.
TEST_F(ChartStateFile, SaveReplacesALinkBearingTheNameNotWritingThroughIt) {
    for (const bool targetPresent : {true, false}) {
        SCOPED_TRACE(targetPresent ? "link to a file" : "dangling link");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("précieux.txt"));
        if (targetPresent) {
            ASSERT_TRUE(writeFile(target, "précieux"));
        }
        // The second round finds the state saved by the first under this name, and QFile::link
        // does not replace an existing file.
        QFile::remove(path("modele.ser"));
        ASSERT_TRUE(QFile::link(target, path("modele.ser")));

        ASSERT_TRUE(SerializeSaveFile(filledChart(), path("modele.ser")));

        EXPECT_FALSE(QFileInfo(path("modele.ser")).isSymLink());
        EXPECT_EQ(readFile(path("modele.ser")), encodeChartState(filledChart()));
        // With a dangling link the folder must stay empty, as writing through the link would have
        // created the target.
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
                  targetPresent ? QStringList{QStringLiteral("précieux.txt")} : QStringList());
        if (targetPresent) {
            EXPECT_EQ(readFile(target), "précieux");
        }
    }
}

TEST_F(ChartStateFile, SaveIntoAPathThatCannotBeCreatedFails) {
    // An ordinary file stands where the folder should be, so creating the state fails whatever
    // rights the user has, even for root.
    QFile blocker(path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Status saved = SerializeSaveFile(filledChart(), path("not-a-folder/state.ser"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.message().startsWith(
        QStringLiteral("Le fichier %1 n'a pas pu être écrit : vérifiez que son dossier existe, que vous avez le droit "
                       "d'y écrire et que le disque n'est pas plein.\nDétail technique : ")
            .arg(path("not-a-folder/state.ser"))))
        << saved.message().toStdString();
    EXPECT_EQ(readFile(path("not-a-folder")), QByteArray());
}

TEST_F(ChartStateFile, LoadThenSaveGivesTheSameBytes) {
    ASSERT_TRUE(SerializeSaveFile(filledChart(), path("first.ser")));
    ChartModel model;
    // Loading sets the data set handles to 0, so equal bytes also mean that the first file held
    // zeros there.
    ASSERT_TRUE(SerializeLoadFile(model, path("first.ser")));
    ASSERT_TRUE(SerializeSaveFile(model, path("second.ser")));
    EXPECT_EQ(readFile(path("second.ser")), readFile(path("first.ser")));
}

}  // namespace
}  // namespace kestrane::chartstate
