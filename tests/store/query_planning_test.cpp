/*
 * Checks that opening a database adds the result indexes and fixed planner statistics it lacks,
 * and that SQLite then answers the result queries from those indexes. Tests fill the database, may
 * strip it with makeEarlierDatabase, and call reopen, since the upgrade happens on opening. Plans
 * are read through EXPLAIN QUERY PLAN and matched by fragments of their steps, so renaming an
 * index or changing its leading columns breaks these expectations.
 */
#include "store/database.h"
#include "store/sqlite_handles.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <QMap>

#include <sqlite3.h>

namespace kestrane::store {
namespace {

using testing::StoreFixture;

// In name order, as the queries compared with this list sort by name.
const QStringList kResultIndexes = {"C_CLASSE_KEY", "C_CLASSE_NIVEAU", "C_ECOLE_KEY", "C_ELEVE_KEY", "C_ELEVE_RESULTS"};

// A speed count over VIEW_RAPPORT and a grouping over VIEW_CAMP, as the
// results tab runs them.
const QString kSpeedCount = QStringLiteral(
    "SELECT Count([T1_VITN]) AS nb_vit FROM VIEW_RAPPORT WHERE ((VIEW_RAPPORT.T1_VITN=1)) and VIEW_RAPPORT.NIVEAU = "
    "\"CM1\";");
// Takes its level from the X_NIV parameter, where the speed count has it in its text.
const QString kCspGrouping = QStringLiteral(
    "SELECT DISTINCTROW VIEW_CAMP.CSP AS ITEM, Count(VIEW_CAMP.CSP) AS nb_item From VIEW_CAMP GROUP BY VIEW_CAMP.CSP;");

class QueryPlanning : public StoreFixture {
protected:
    // Turns the database into one made before the result indexes existed:
    // the join keys only, no planner statistics.
    void makeEarlierDatabase() {
        sql("DROP INDEX C_ELEVE_RESULTS; DROP INDEX C_CLASSE_NIVEAU; DROP TABLE sqlite_stat1;");
    }

    void reopen() {
        // Lets go of the old connection first, so that the file is opened afresh.
        db_.reset();
        auto opened = Database::open(databasePath());
        ASSERT_TRUE(opened) << opened.message().toStdString();
        db_ = *opened;
    }

    QStringList column(const QString& text) {
        QStringList values;
        auto statement = db_->connection().prepare(text);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
        // loop condition covers the failure.
        EXPECT_TRUE(statement) << statement.message().toStdString();
        while (statement && statement->step(nullptr)) {
            values << statement->value(0).toString();
        }
        return values;
    }

    QStringList indexes() {
        return column(
            "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name IN ('C_ECOLE', 'C_CLASSE', "
            "'C_ELEVE') AND name NOT LIKE '%NO_OPER' ORDER BY name");
    }

    // The steps of SQLite's plan for a Jet query of campaign 1, level CM1.
    QStringList plan(const QString& jet, const QList<QueryParameter>& declared = {}) {
        auto compiled = db_->compile(jet, declared);
        EXPECT_TRUE(compiled) << compiled.message().toStdString();
        if (!compiled) return {};
        auto statement = db_->connection().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + compiled->sql);
        EXPECT_TRUE(statement) << statement.message().toStdString();
        if (!statement) return {};
        // Not every query has a level.
        const QMap<QString, QVariant> values = {{QStringLiteral(":NUM_CAMP"), 1},
                                                {QStringLiteral(":X_NIV"), QStringLiteral("CM1")}};
        // SQLite numbers parameters from 1. Asking the statement for its names binds just those
        // the query has.
        for (int i = 1; i <= statement->parameterCount(); ++i) {
            EXPECT_TRUE(statement->bind(i, values.value(statement->parameterName(i))));
        }
        QStringList steps;
        while (statement->step(nullptr)) {
            // Column 3 of EXPLAIN QUERY PLAN holds the readable description of the step.
            steps << statement->value(3).toString();
        }
        return steps;
    }

    qint64 speedCount(int campaign) {
        auto compiled = db_->compile(kSpeedCount);
        auto statement = db_->connection().prepare(compiled->sql);
        // -1 marks a failure, as 0 is a possible count.
        if (!statement->bind(QStringLiteral(":NUM_CAMP"), campaign)) return -1;
        return statement->step(nullptr) ? statement->value(0).toLongLong() : -1;
    }
};

TEST_F(QueryPlanning, EarlierDatabaseGetsTheResultIndexesAndStatisticsWhenOpened) {
    addCampaign(1, 1, "CM1", 6);
    addCampaign(2, 2, "CE2", 3);
    makeEarlierDatabase();
    reopen();
    EXPECT_EQ(indexes(), kResultIndexes);
    // An index without a row in sqlite_stat1 has no statistics, so the same list is expected here.
    EXPECT_EQ(column("SELECT idx FROM sqlite_stat1 WHERE tbl IN ('C_ECOLE', 'C_CLASSE', 'C_ELEVE') AND idx NOT LIKE "
                     "'%NO_OPER' ORDER BY idx"),
              kResultIndexes);
    EXPECT_EQ(column("SELECT count(*) FROM C_ELEVE"), QStringList{"9"});
    EXPECT_EQ(speedCount(1), 2) << "pupils 1 and 4 of campaign 1 read at speed 1";
}

TEST_F(QueryPlanning, ResultQueriesReadTheClassesOfOneLevelThenTheirPupilsFromIndexesOnly) {
    addCampaign(1, 1, "CM1", 3);
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "earlier database, reopened" : "new database");
        if (earlier) {
            makeEarlierDatabase();
            reopen();
        }
        const QStringList speed = plan(kSpeedCount);
        // One step for each table of the join: classes outside, their pupils inside. No step for
        // C_ECOLE may appear.
        ASSERT_EQ(speed.size(), 2) << speed.join('\n').toStdString();
        // No index seeks the level: an index ordered by the column's own
        // collation would keep the stock sqlite3 tool from checking the file.
        EXPECT_TRUE(speed[0].contains("COVERING INDEX C_CLASSE_NIVEAU (NO_CAMP=?)")) << speed[0].toStdString();
        EXPECT_TRUE(speed[1].contains("COVERING INDEX C_ELEVE_RESULTS (NO_CAMP=? AND NOECOLE=? AND NOCLASSE=?)"))
            << speed[1].toStdString();
        for (const QString& step : plan(kCspGrouping)) {
            // A temporary b-tree may do the grouping, but tables have to be read from covering
            // indexes alone.
            EXPECT_TRUE(step.contains("COVERING INDEX") || step.contains("TEMP B-TREE")) << step.toStdString();
        }
        // A campaign's pupils read whole (an export) keep the order of their
        // school, class and entry.
        const QStringList whole = plan("SELECT C_ELEVE.* From C_ELEVE WHERE ((C_ELEVE.NO_CAMP=[NUM_CAMP]));",
                                       {{"NUM_CAMP", ParameterType::Integer}});
        ASSERT_EQ(whole.size(), 1);
        // Reading whole rows rules out a covering index. A single step also means no separate
        // sort, so rows come in index order.
        EXPECT_TRUE(whole[0].contains("USING INDEX C_ELEVE_KEY (NO_CAMP=?)")) << whole[0].toStdString();
    }
}

TEST_F(QueryPlanning, FixedStatisticsReplaceAnalysedOnesAndAPreparedDatabaseIsNotWritten) {
    addCampaign(1, 1, "CM1", 5);
    sql("ANALYZE;");
    const QStringList analysed = column("SELECT stat FROM sqlite_stat1 WHERE idx = 'C_ELEVE_RESULTS'");
    ASSERT_EQ(analysed.size(), 1);
    // The first number is the rows in the index, the next ones the average rows sharing the first
    // one, two and three columns. Five pupils of one class give 5 each time.
    EXPECT_TRUE(analysed[0].startsWith("5 5 5 5")) << analysed[0].toStdString();
    reopen();
    // Opening replaces the measured figures with fixed ones, here 4000000 rows and 1000000 per
    // campaign, whatever the table holds.
    EXPECT_TRUE(
        column("SELECT stat FROM sqlite_stat1 WHERE idx = 'C_ELEVE_RESULTS'")[0].startsWith("4000000 1000000 "));
    EXPECT_GT(sqlite3_total_changes(db_->connection().handle()), 0);
    reopen();
    // The count starts at 0 with each connection, so 0 means this opening inserted, updated and
    // deleted nothing.
    EXPECT_EQ(sqlite3_total_changes(db_->connection().handle()), 0);
}

}  // namespace
}  // namespace kestrane::store
