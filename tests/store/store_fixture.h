/*
 * Gives a test an open work database in a temporary folder of its own, with helpers to run SQL on
 * it and fill it with campaigns. SetUp makes the file and opens it as db_, which sql(), scalar()
 * and addCampaign() go through, so none of them can be used before SetUp or once db_ is reset. A
 * derived fixture with its own SetUp must call this one first.
 */
#pragma once

#include "store/database.h"
#include "store/delivered_database.h"
#include "support/query_values.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kestrane::store::testing {

// A work folder holding a new BDD.MDB, opened.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(ensureWorkDatabase(folder())) << "cannot create the database";
        auto opened = Database::open(databasePath());
        ASSERT_TRUE(opened) << opened.message().toStdString();
        db_ = *opened;
    }

    // Ends with '/', so a file name can be appended as it is.
    QString folder() const { return dir_.path() + u'/'; }
    QString databasePath() const { return folder() + QStringLiteral("BDD.MDB"); }

    // Runs SQLite text directly (fixtures only).
    void sql(const QString& text) {
        Status ran = db_->connection().executeScript(text);
        // A fatal assertion leaves just this function: the test is marked as failed, but the
        // caller goes on with its next line.
        ASSERT_TRUE(ran) << ran.message().toStdString() << "\n" << text.toStdString();
    }

    // The single value of a scalar SQLite query.
    QVariant scalar(const QString& text) { return firstColumn(db_->connection(), text).value(0); }

    // Adds one campaign with one school, one class of `level` and `pupils`
    // pupils, all carrying operation `operation`.
    void addCampaign(int campaign, int operation, const QString& level, int pupils) {
        // Each arg() fills the lowest number left, wherever it occurs, so the calls below must
        // keep the order campaign, operation, pupils, level. The school and the class are both
        // number 1, which the pupils' rows below refer to.
        sql(QStringLiteral("INSERT INTO CAMPAGNE (NO_CAMP, LIBELLE, DATE) VALUES (%1, 'Camp %1', '2005-10-01');"
                           "INSERT INTO OPERATION (NO_CAMP, NO_OPER, DATE, NB_ELEVE, LIBELLE) VALUES (%1, %2, "
                           "'2005-10-02', %3, 'Ecole : x');"
                           "INSERT INTO C_ECOLE (NO_CAMP, NO_OPER, NO_ECOLE, NOM_ECOLE, ZEP, BCD) VALUES (%1, %2, 1, "
                           "'École %1', 1, 2);"
                           "INSERT INTO C_CLASSE (NO_CAMP, NO_OPER, NO_ECOLE, NOCLASSE, NIVEAU, STAGE) VALUES (%1, %2, "
                           "1, 1, '%4', 1);"
                           "INSERT INTO C_ITEM (NO_CAMP, NO_OPER, NOECOLE) VALUES (%1, %2, 1);"
                           "INSERT INTO C_VALITEM (NO_CAMP, NO_OPER, NOECOLE) VALUES (%1, %2, 1);")
                .arg(campaign)
                .arg(operation)
                .arg(pupils)
                .arg(level));
        // The values cycle with the pupil's number so that they differ but can be foretold: pupil
        // 4 gets CSP 1, T1_EVALN 4, T1_EVALD 0, T1_EVALA 1 and T1_VITN 1. With 0 pupils no row is
        // added.
        for (int p = 1; p <= pupils; ++p) {
            sql(QStringLiteral(
                    "INSERT INTO C_ELEVE (NO_CAMP, NO_OPER, NOECOLE, NOCLASSE, NOELEVE, NOM, CSP, "
                    "T1_EVALN, T1_EVALD, T1_EVALA, T1_VITN) VALUES (%1, %2, 1, 1, %3, 'Nom%3', %4, %5, %6, %7, %8);")
                    .arg(campaign)
                    .arg(operation)
                    .arg(p)
                    .arg(p % 3)
                    .arg(p % 5)
                    .arg((p + 1) % 5)
                    .arg((p + 2) % 5)
                    .arg(p % 3));
        }
    }

    QTemporaryDir dir_;
    // Declared after dir_ and so destroyed before it: the fixture lets the database go before the
    // folder is removed.
    std::shared_ptr<Database> db_;
};

}  // namespace kestrane::store::testing
