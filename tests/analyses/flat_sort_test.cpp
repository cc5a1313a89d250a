/*
 * Checks how a list of criterion numbers becomes count queries and then the sets of a graph,
 * without a database. A scripted runner answers each query with fixed rows and keeps what it was
 * asked, and the fixture joins it to a graph and the graph's filler in one FlatSort. A test runs
 * the sort, then reads the runner's calls and the graph's legend, points and note. Runner settings
 * changed between two runs make a query fail or a level come back without rows.
 */
#include "analyses/flat_sort.h"
#include "analyses/flat_sort_graph.h"
#include "analyses/flat_sort_tables.h"
#include "chartstate/graph/graph.h"

#include <gtest/gtest.h>

namespace kestrane::analyses {
namespace {

// Answers each count query with the rows given for its field, and records
// what it was asked.
class ScriptedRunner : public results::ResultQueryRunner {
public:
    struct Call {
        QString sql;
        QVariant campaign;
        QString level;
    };

    Result<results::QueryRows> run(const QString& jetSql, const QVariant& campaign, const QString& level) override {
        calls.append({jetSql, campaign, level});
        // The field is searched for in the SQL text itself. The call was recorded just before, so
        // a failed query still counts in calls.
        if (jetSql.contains(failingField)) {
            return Status::failure(QStringLiteral("La requête a échoué."));
        }
        if (level == levelWithoutPupils) {
            return results::QueryRows{{QStringLiteral("ITEM"), QStringLiteral("nb_item")}, {}};
        }
        // The middle count is ten times the number of calls so far, 10 for the first query and 20
        // for the second, so a value found in the graph tells which query it came from.
        return results::QueryRows{{QStringLiteral("ITEM"), QStringLiteral("nb_item")},
                                  {{0, 1}, {1, calls.size() * 10}, {2, 3}}};
    }

    Status runTogether(const std::function<Status()>& work, const QList<results::ResultQuery>&,
                       const QVariant&) override {
        return work();
    }

    QList<Call> calls;
    // Must stay a non-empty text that no query contains: contains() finds an empty string in every
    // text, and every query would then fail.
    QString failingField = QStringLiteral("no field fails");
    QString levelWithoutPupils;
};

class FlatSortTest : public ::testing::Test {
protected:
    // The order of these members matters: they are built from top to bottom, and the filler and
    // the sort take the members above them.
    const FlatSortTables tables_ = FlatSortTables::filled();
    graph::Graph graph_;
    FlatSortGraph filler_{graph_, tables_};
    ScriptedRunner runner_;
    FlatSort flatSort_{runner_, filler_, tables_};
};

TEST_F(FlatSortTest, CriteriaBecomeSetsInListOrderWithTheCampaignAndLevel) {
    int pauses = 0;
    ASSERT_TRUE(flatSort_.run({1, 17}, 12.0, QStringLiteral("CM2"), [&] { ++pauses; }).ok());
    ASSERT_EQ(runner_.calls.size(), 2);
    EXPECT_EQ(runner_.calls[0].sql, tables_.requetes_tri[1]);
    EXPECT_EQ(runner_.calls[1].sql, tables_.requetes_tri[17]);
    for (const ScriptedRunner::Call& call : runner_.calls) {
        EXPECT_EQ(call.campaign.toInt(), 12);
        EXPECT_EQ(call.level, QStringLiteral("CM2"));
    }
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(graph_.NumSets(), 2);
    EXPECT_EQ(graph_.data().pointCount(1), 5);
    EXPECT_EQ(graph_.data().pointCount(2), 3);
    // Set 2 comes from the second query, whose middle count is 2 * 10.
    EXPECT_EQ(graph_.data().value(2, 1), 20.0);
    EXPECT_EQ(graph_.legendEntries().size(), 5);
}

TEST_F(FlatSortTest, NoCriterionRedrawsTheGraphUnchanged) {
    ASSERT_TRUE(flatSort_.run({10}, 1.0, QStringLiteral("CE2")).ok());
    const QStringList legend = graph_.legendEntries();
    // The level differs from the first run's, yet no second query is made for it.
    ASSERT_TRUE(flatSort_.run({}, 1.0, QStringLiteral("CM1")).ok());
    EXPECT_EQ(runner_.calls.size(), 1);
    EXPECT_EQ(graph_.legendEntries(), legend);
}

TEST_F(FlatSortTest, ALevelWithoutPupilsEmptiesTheGraphThatSaysSo) {
    runner_.levelWithoutPupils = QStringLiteral("CM2");
    ASSERT_TRUE(flatSort_.run({10, 17}, 1.0, QStringLiteral("CE2")).ok());
    ASSERT_TRUE(flatSort_.run({10, 17}, 1.0, QStringLiteral("CM2")).ok());
    EXPECT_TRUE(graph_.legendEntries().isEmpty());
    // Two lines of three zeros: the counts of the CE2 run must leave the data as well as the
    // legend.
    EXPECT_EQ(graph_.QuickData(), QStringLiteral("0\t0\t0\r\n0\t0\t0\r\n"));
    EXPECT_EQ(graph_.shownNote(), QStringLiteral("Aucun élève pour ce niveau"));

    ASSERT_TRUE(flatSort_.run({10}, 1.0, QStringLiteral("CM1")).ok());
    EXPECT_EQ(graph_.legendEntries().size(), 3);
    EXPECT_TRUE(graph_.shownNote().isEmpty());
    // Brings the note back first, so that the failing run below has a note to remove.
    ASSERT_TRUE(flatSort_.run({10}, 1.0, QStringLiteral("CM2")).ok());
    runner_.failingField = QStringLiteral("ZEP");
    EXPECT_FALSE(flatSort_.run({10}, 1.0, QStringLiteral("CE2")).ok());
    EXPECT_TRUE(graph_.shownNote().isEmpty());
}

TEST_F(FlatSortTest, AFailingQueryStopsAndClearsTheGraph) {
    runner_.failingField = QStringLiteral("CSP");
    const Status status = flatSort_.run({10, 16, 17}, 1.0, QStringLiteral("CE2"));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), QStringLiteral("La requête a échoué."));
    // The second of three criteria fails: its call is recorded, and 17 is never asked. The first
    // one's rows do not stay in the graph either.
    EXPECT_EQ(runner_.calls.size(), 2);
    EXPECT_TRUE(graph_.legendEntries().isEmpty());
}

}  // namespace
}  // namespace kestrane::analyses
