#pragma once

#include "pupil_rows.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrane::results::testing {

// A new BDD.MDB in a temporary folder with the data source RQU_LIBRE open on
// it, where the results are computed, and the independent oracle over the
// pupils added.
class PupilDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Adds `pupils` to the campaign tables, 25 to a school, and writes them to
    // csv_ for the oracle.
    void addPupils(const QList<Pupil>& pupils);

    // The figures the oracle computes over csv_ for the campaign's trimester.
    QJsonObject oracle(int campaign, int trimester) const;
    // The result record of school year `annee` the oracle computes over csv_
    // for the campaign's trimester.
    QJsonObject oracleRecord(int campaign, int trimester, qint64 annee) const;

    QTemporaryDir dir_;
    store::Engine engine_;
    std::shared_ptr<store::Database> db_;
    store::DataSource RQU_LIBRE_{QStringLiteral("RQU_LIBRE")};
    QString csv_;

private:
    QJsonObject runOracle(const QStringList& arguments) const;
};

}  // namespace kestrane::results::testing
