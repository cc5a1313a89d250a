/*
 * Compares two ways of computing a trimester's results on the same database: one query after
 * another through DataSourceQueryRunner, and the same computation through ParallelQueryRunner.
 * Both go through compute(), which packs the results and the state left in the database into an
 * Outcome that the tests compare. Both runners work on the fixture's RQU_LIBRE_, so a run can
 * replace the scratch state of the one before it, and an Outcome has to be complete before the
 * next run starts. Some tests keep one runner alive while the view, the file or the computation
 * asked for changes.
 */
#include "results/parallel_query_runner.h"
#include "pupil_database_fixture.h"
#include "results/data_source_query_runner.h"
#include "results/trimester_computation.h"
#include "store/query_def.h"
#include "store/recordset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kestrane::results {
namespace {

const QLocale kFrench(QLocale::French, QLocale::France);

// What a computation leaves: its outcome, its progress steps, and what the
// database and the data source RQU_LIBRE hold afterwards.
struct Outcome {
    bool ok = false;
    QString message;
    std::optional<TrimesterResults> results;
    QList<int> steps;
    QString scratchSql;
    QStringList queryNames;
    QList<QVariantList> scratchRows;

    // Row order and step order count too, so two runs are equal only when results, message and
    // what they left in the database all match.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

class ParallelQueryRunnerTest : public testing::PupilDatabaseTest {
protected:
    void SetUp() override {
        PupilDatabaseTest::SetUp();
        // addPupils numbers schools by position in the whole list, 25 pupils to each: campaign 3
        // fills schools 1 to 36, campaign 4 schools 37 to 48, campaign 5 schools 49 to 56, and
        // campaign 7 starts at 57. Campaign 5 draws levels 0 and 2 only, so it has no CM1 pupils.
        QList<testing::Pupil> pupils = testing::generatedPupils(3, 900, {0, 1, 2}, 17);
        pupils << testing::generatedPupils(4, 300, {0, 1, 2}, 19);
        pupils << testing::generatedPupils(5, 200, {0, 2}, 23);
        pupils << testing::edgeCasePupils(7);
        addPupils(pupils);
    }

    Outcome compute(ResultQueryRunner& runner, const QVariant& campaign, int trimester) {
        const ResultQueryTexts texts;
        const TrimesterComputation computation(runner, texts, kFrench);
        Outcome outcome;
        const auto results = computation.compute(campaign, trimester, [&outcome](TrimesterComputation::Progress kind) {
            outcome.steps << static_cast<int>(kind);
        });
        outcome.ok = results.ok();
        outcome.message = results.message();
        if (results) {
            outcome.results = *results;
        }
        outcome.scratchSql = db_->queryDef(QStringLiteral("RQU_LIBRE"))->sql();
        outcome.queryNames = db_->queryDefNames();
        store::Recordset* recordset = RQU_LIBRE_.recordset();
        // Without a recordset the loop starts from false and scratchRows stays empty. It also ends
        // at the first move that fails, not just after the last row.
        for (auto more = recordset ? recordset->moveFirst() : Result<bool>(false); more && *more;
             more = recordset->moveNext()) {
            QVariantList values;
            for (const QString& field : recordset->fieldNames()) {
                values << *recordset->field(field);
            }
            outcome.scratchRows << values;
        }
        return outcome;
    }

    Outcome sequential(const QVariant& campaign, int trimester) {
        DataSourceQueryRunner runner(RQU_LIBRE_);
        return compute(runner, campaign, trimester);
    }

    // The runner is built for this call alone, so it carries nothing over from an earlier
    // computation. Tests that need a kept runner call compute() directly.
    Outcome parallel(const QVariant& campaign, int trimester, int threads = 4) {
        ParallelQueryRunner runner(RQU_LIBRE_, threads);
        return compute(runner, campaign, trimester);
    }
};

TEST_F(ParallelQueryRunnerTest, GivesWhatTheOneByOneComputationGives) {
    const struct {
        const char* name;
        QVariant campaign;
        int trimester;
        int threads;
    } cases[] = {
        {"whole campaign", 3, 2, 4},
        {"campaign number as a text", QStringLiteral("3"), 1, 4},
        {"trimester not filled in", 4, 3, 4},
        {"level without pupils stops", 5, 2, 4},
        {"edge cases", 7, 1, 4},
        {"one reading thread", 4, 1, 1},
        {"more threads than queries", 3, 3, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome expected = sequential(c.campaign, c.trimester);
        ASSERT_TRUE(expected.ok) << expected.message.toStdString();
        const Outcome outcome = parallel(c.campaign, c.trimester, c.threads);
        // Compared field by field, so that a failure names the part that differs. The texts go
        // through std::string, which googletest prints readably.
        EXPECT_TRUE(outcome.results == expected.results);
        EXPECT_EQ(outcome.steps, expected.steps);
        EXPECT_EQ(outcome.scratchSql.toStdString(), expected.scratchSql.toStdString());
        EXPECT_EQ(outcome.queryNames.join(u' ').toStdString(), expected.queryNames.join(u' ').toStdString());
        EXPECT_EQ(outcome.scratchRows, expected.scratchRows);
    }
}

TEST_F(ParallelQueryRunnerTest, AKeptRunnerGivesWhatTheOneByOneComputationGives) {
    // One runner keeps its threads, connections, statements and compiled
    // queries from one computation to the next; the one-by-one computation
    // runs in between and rewrites the scratch query each time.
    ParallelQueryRunner runner(RQU_LIBRE_, 3);
    // Repeats a computation, changes campaign and trimester, then returns to campaign 3, trimester
    // 2, so that a stale value kept from an earlier round would show up as a difference.
    const struct {
        QVariant campaign;
        int trimester;
    } series[] = {{3, 2}, {3, 2}, {4, 1}, {5, 2}, {3, 2}, {7, 1}, {7, 1}};
    for (const auto& c : series) {
        SCOPED_TRACE(
            QStringLiteral("campaign %1, trimester %2").arg(c.campaign.toString()).arg(c.trimester).toStdString());
        const Outcome outcome = compute(runner, c.campaign, c.trimester);
        const Outcome expected = sequential(c.campaign, c.trimester);
        ASSERT_TRUE(expected.ok) << expected.message.toStdString();
        EXPECT_TRUE(outcome == expected);
        EXPECT_TRUE(compute(runner, c.campaign, c.trimester) == expected) << "computed again at once";
    }
}

TEST_F(ParallelQueryRunnerTest, FollowsAStoredViewChangedBetweenTwoComputations) {
    ParallelQueryRunner runner(RQU_LIBRE_, 4);
    const Outcome before = compute(runner, 3, 2);
    auto view = db_->queryDef(QStringLiteral("VIEW_RAPPORT"));
    ASSERT_TRUE(view);
    // Campaign 3 fills schools 1 to 36 with 25 pupils each, so NOECOLE > 5 takes its first 125
    // pupils out of the view.
    const QString narrowed = QString(view->sql())
                                 .replace(QStringLiteral("WHERE ((C_ELEVE.NO_CAMP = [NUM_CAMP]))"),
                                          QStringLiteral("WHERE ((C_ELEVE.NO_CAMP = [NUM_CAMP]) AND "
                                                         "(C_ELEVE.NOECOLE > 5))"));
    // replace() leaves the text as it is when the clause is not found, and the test would then go
    // on with an unchanged view.
    ASSERT_NE(narrowed, view->sql());
    ASSERT_TRUE(view->setSql(narrowed));
    const Outcome outcome = compute(runner, 3, 2);
    EXPECT_TRUE(outcome == sequential(3, 2));
    // Shows that the narrower view really changes the results; otherwise the comparison above
    // would also pass for a runner still using the old view.
    EXPECT_FALSE(outcome.results == before.results);
}

TEST_F(ParallelQueryRunnerTest, NeverReadsADatabaseFileSinceReplaced) {
    // Compaction and recovery put another file in place of BDD.MDB: the
    // connections kept from the last computation must not read the old one.
    ParallelQueryRunner runner(RQU_LIBRE_, 4);
    const Outcome before = compute(runner, 4, 1);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    {
        // The end of this block destroys the replacement's handle and its engine before the file
        // is moved.
        store::Engine engine;
        const auto replacement = testing::newDatabase(engine, other.path() + u'/');
        ASSERT_TRUE(replacement);
        ASSERT_TRUE(testing::insertPupils(*replacement, testing::generatedPupils(4, 400, {0, 1, 2}, 31), 25));
    }
    const QString path = dir_.path() + QStringLiteral("/BDD.MDB");
    // The data source is closed and db_ dropped before the files are renamed, while the runner
    // stays alive with what it kept. Afterwards db_ must point to the reopened database, because
    // compute() reads the scratch query through it.
    ASSERT_TRUE(RQU_LIBRE_.close());
    db_.reset();
    ASSERT_TRUE(QFile::rename(path, dir_.path() + QStringLiteral("/BDD.BAK")));
    ASSERT_TRUE(QFile::rename(other.path() + QStringLiteral("/BDD.MDB"), path));
    ASSERT_TRUE(testing::openDataSource(engine_, RQU_LIBRE_, dir_.path() + u'/'));
    db_ = *RQU_LIBRE_.database();
    const Outcome outcome = compute(runner, 4, 1);
    EXPECT_TRUE(outcome == sequential(4, 1));
    EXPECT_FALSE(outcome.results == before.results);
}

TEST_F(ParallelQueryRunnerTest, AComputationDoneAgainWritesNothing) {
    ParallelQueryRunner runner(RQU_LIBRE_, 4);
    ASSERT_TRUE(compute(runner, 3, 2).ok);
    // The change counter of the file header moves at every written transaction.
    const auto changeCounter = [this] {
        // Bytes 24 to 27 of an SQLite file hold this counter. A file that cannot be opened gives
        // an empty array.
        QFile file(dir_.path() + QStringLiteral("/BDD.MDB"));
        return file.open(QIODevice::ReadOnly) ? file.read(28).mid(24) : QByteArray();
    };
    const QByteArray before = changeCounter();
    // Rules out two empty arrays, which would compare as equal below.
    ASSERT_EQ(before.size(), 4);
    ASSERT_TRUE(compute(runner, 3, 2).ok);
    EXPECT_EQ(changeCounter(), before);
    ASSERT_TRUE(compute(runner, 3, 1).ok);
    EXPECT_NE(changeCounter(), before) << "another trimester writes its last query";
}

TEST_F(ParallelQueryRunnerTest, AFailedComputationChangesNothing) {
    const Outcome before = sequential(3, 1);
    for (const QVariant& campaign : {QVariant(40000), QVariant(QStringLiteral("abc"))}) {
        SCOPED_TRACE(campaign.toString().toStdString());
        const Outcome expected = sequential(campaign, 1);
        // Both runs with this campaign come after `before` was taken, so the scratch query must
        // still hold the text of campaign 3, trimester 1, when they are done.
        const Outcome outcome = parallel(campaign, 1);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message.toStdString(), expected.message.toStdString());
        EXPECT_EQ(outcome.scratchSql.toStdString(), before.scratchSql.toStdString());
        EXPECT_EQ(outcome.queryNames, before.queryNames);
    }
}

TEST_F(ParallelQueryRunnerTest, SeesTheChangesOfACallersTransaction) {
    const Outcome committed = parallel(4, 1);
    // Stays open through both computations. SQLite does not normally show one connection's
    // uncommitted rows to another, so a runner reading only through separate connections would
    // miss the new pupils.
    store::Transaction transaction(*db_);
    ASSERT_TRUE(transaction.started());
    // insertPupils starts its own transaction inside this one. Campaign 4 already has schools 37
    // to 48, so the 150 CM1 pupils go to new ones, 500 to 505.
    ASSERT_TRUE(testing::insertPupils(*db_, testing::generatedPupils(4, 150, {1}, 29), 25, 500));
    const Outcome expected = sequential(4, 1);
    const Outcome outcome = parallel(4, 1);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_TRUE(outcome == expected);
    EXPECT_FALSE(outcome.results == committed.results);
}

}  // namespace
}  // namespace kestrane::results
