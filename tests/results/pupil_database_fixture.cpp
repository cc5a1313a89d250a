/*
 * Opens a new work database for each test, fills it with pupils and passes the same pupils as CSV
 * to a Python script that returns its own figures as JSON.
 */
#include "pupil_database_fixture.h"

#include "support/system_python.h"

#include <QJsonDocument>

namespace kestrane::results::testing {

void PupilDatabaseTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // Comes before openDataSource, which opens the file created here.
    db_ = newDatabase(engine_, dir_.path() + u'/');
    ASSERT_TRUE(db_);
    ASSERT_TRUE(openDataSource(engine_, RQU_LIBRE_, dir_.path() + u'/'));
}

void PupilDatabaseTest::addPupils(const QList<Pupil>& pupils) {
    ASSERT_TRUE(db_);
    ASSERT_TRUE(insertPupils(*db_, pupils, 25));
    csv_ = dir_.filePath(QStringLiteral("pupils.csv"));
    ASSERT_TRUE(writePupilsCsv(csv_, pupils));
}

QJsonObject PupilDatabaseTest::oracle(int campaign, int trimester) const {
    return runOracle({QString::number(campaign), QString::number(trimester)});
}

QJsonObject PupilDatabaseTest::oracleRecord(int campaign, int trimester, qint64 annee) const {
    return runOracle(
        {QString::number(campaign), QString::number(trimester), QStringLiteral("--record"), QString::number(annee)});
}

// csv_ is the script's first argument, so addPupils must have run. Output that is not a JSON
// object gives an empty object, not an error.
QJsonObject PupilDatabaseTest::runOracle(const QStringList& arguments) const {
    const QString oracle = QStringLiteral(KESTRANE_SOURCE_DIR "/tests/results/results_oracle.py");
    return QJsonDocument::fromJson(runPythonFile(oracle, QStringList{csv_} + arguments)).object();
}

}  // namespace kestrane::results::testing
