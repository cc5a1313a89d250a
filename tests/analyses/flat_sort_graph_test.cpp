/*
 * Feeds made-up query results to the filler that turns them into graph sets, then reads back what
 * the graph holds. Results go in as rows of value and count; drawnSet collects one set's values,
 * colours and labels together with the legend and the label size, so that a test can compare them
 * as plain lists. The filler writes into the fixture's one graph, and a test that calls it several
 * times therefore sees what each call leaves of the previous one.
 */
#include "analyses/flat_sort_graph.h"
#include "chartstate/graph/graph.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace kestrane::analyses {
namespace {

// The two column names are those the criteria's queries give their result.
results::QueryRows rowsOf(const QList<QVariantList>& rows) {
    return results::QueryRows{{QStringLiteral("ITEM"), QStringLiteral("nb_item")}, rows};
}

struct Drawn {
    QList<double> values;
    QList<int> colours;
    QStringList labels;
    QStringList legend;
    int fontSize = 0;
};

// Points count from 1. Only values and colours belong to the set: labels are held per point and
// the legend and font size per graph, so reading another set can return the same ones.
Drawn drawnSet(const graph::Graph& graph, int set) {
    Drawn drawn;
    const graph::GraphData& data = graph.data();
    for (int point = 1; point <= data.pointCount(set); ++point) {
        drawn.values << data.value(set, point);
        drawn.colours << data.colour(set, point);
        drawn.labels << data.label(point);
    }
    drawn.legend = graph.legendEntries();
    drawn.fontSize = data.fontSize(graph::GraphText::Labels);
    return drawn;
}

class FlatSortGraphTest : public ::testing::Test {
protected:
    // The expected legends have a decimal comma, as in "40,00%", which depends on the default
    // locale. That locale is global to the process, so TearDown sets the C locale for the tests
    // that follow.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The filler is built from the graph and the tables, so it must be declared after both.
    const FlatSortTables tables_ = FlatSortTables::filled();
    graph::Graph graph_;
    FlatSortGraph filler_{graph_, tables_};
};

// One result and what it must draw. values and legend are in point order: value 1 first, value 0
// last.
struct GraphCase {
    const char* name;
    int criterion;
    QList<QVariantList> rows;
    QList<double> values;
    QStringList legend;
};

// Criterion 10: values 1 "Non", 2 "Oui", then 0 "Non renseigné".
const GraphCase kCriterion10Cases[] = {
    {"normal", 10, {{0, 5}, {1, 20}, {2, 30}}, {20, 30, 5}, {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"no row for value 1", 10, {{0, 5}, {2, 30}}, {0, 30, 5}, {"0,00% /  0", "100,00% /  30", "16,67% /  5"}},
    {"only value 0", 10, {{0, 12}}, {0, 0, 12}, {"0,00% /  0", "0,00% /  0", "0,00% /  0"}},
    {"null value skipped",
     10,
     {{QVariant(), 0}, {0, 5}, {1, 20}, {2, 30}},
     {20, 30, 5},
     {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"only a null value", 10, {{QVariant(), 0}}, {0, 0, 0}, {"0,00% /  0", "0,00% /  0", "0,00% /  0"}},
    // Rows are looked up by their value: a negative value or one beyond the
    // criterion's values is left out and never shifts the others.
    {"negative value",
     10,
     {{-1, 7}, {0, 5}, {1, 20}, {2, 30}},
     {20, 30, 5},
     {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"value n counts nowhere",
     10,
     {{0, 5}, {1, 20}, {2, 30}, {3, 50}},
     {20, 30, 5},
     {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"greater value",
     10,
     {{0, 5}, {1, 20}, {2, 30}, {9, 4}},
     {20, 30, 5},
     {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"rows in another order",
     10,
     {{2, 30}, {0, 5}, {1, 20}},
     {20, 30, 5},
     {"40,00% /  20", "60,00% /  30", "10,00% /  5"}},
    {"value given as text",
     10,
     {{QStringLiteral("1"), 20}, {QStringLiteral(""), 3}, {2, 30}},
     {20, 30, 0},
     {"40,00% /  20", "60,00% /  30", "0,00% /  0"}},
};

// Percentages are shares of the sum of the values from 1 up, without value 0: with 20, 30 and 5
// the sum is 50, giving 40, 60 and 10 %, so the entries can add up to more than 100. A sum of 0
// gives zeros throughout. Rows left out do not count in the sum either, and all cases reuse one
// graph, so anything left from the case before would show.
TEST_F(FlatSortGraphTest, CountsValuesLabelsAndLegend) {
    for (const GraphCase& c : kCriterion10Cases) {
        SCOPED_TRACE(c.name);
        filler_.maj_data(c.criterion, 1, rowsOf(c.rows));
        const Drawn drawn = drawnSet(graph_, 1);
        EXPECT_EQ(drawn.values, c.values);
        EXPECT_EQ(drawn.legend, c.legend);
        EXPECT_EQ(drawn.colours, (QList<int>{13, 0, 15}));
        EXPECT_EQ(drawn.labels, (QStringList{"Non", "Oui", "Non renseigné"}));
        EXPECT_EQ(drawn.fontSize, 200);
    }
}

TEST_F(FlatSortGraphTest, ColoursAndTextSizeFollowTheValueCount) {
    // Two rows are enough for all eight points, since the number of points comes from the
    // criterion and not from the result.
    filler_.maj_data(16, 1, rowsOf({{5, 1}, {0, 2}}));
    const Drawn csp = drawnSet(graph_, 1);
    // The first seven are the colour table's entries 1 to 7; the last point, value 0, gets 15
    // where the table's next entry would be 2.
    EXPECT_EQ(csp.colours, (QList<int>{13, 0, 10, 9, 15, 12, 11, 15}));
    EXPECT_EQ(csp.labels.first(), QStringLiteral("Sans emploi"));
    EXPECT_EQ(csp.labels.last(), QStringLiteral("Non renseigné"));
    EXPECT_EQ(csp.fontSize, 50);
    // These criteria have four or five values, the middle size between 200 for three and 50 for
    // seven or more.
    for (int criterion : {11, 15, 1, 5, 9, 13, 14}) {
        SCOPED_TRACE(criterion);
        filler_.maj_data(criterion, 1, rowsOf({{1, 1}}));
        EXPECT_EQ(drawnSet(graph_, 1).fontSize, 65);
    }
    EXPECT_EQ(FlatSortGraph::fontSizeFor(3), 200);
    EXPECT_EQ(FlatSortGraph::fontSizeFor(7), 50);
}

TEST_F(FlatSortGraphTest, FurtherSetsKeepTheFirstSetsLegend) {
    // The second argument is the number of sets to prepare; ajout_data then fills set 2.
    filler_.maj_data(1, 2, rowsOf({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    filler_.ajout_data(17, 2, rowsOf({{0, 6}, {1, 7}, {2, 8}}));
    graph_.setDrawMode(graph::Graph::kDraw);
    EXPECT_EQ(drawnSet(graph_, 1).values, (QList<double>{2, 3, 4, 5, 1}));
    const Drawn second = drawnSet(graph_, 2);
    EXPECT_EQ(second.values, (QList<double>{7, 8, 6}));
    EXPECT_EQ(second.legend, (QStringList{"14,29% /  2", "21,43% /  3", "28,57% /  4", "35,71% /  5", "7,14% /  1"}));
    // The last set's labels are the last sent: they cover the first three points.
    EXPECT_EQ(second.labels, (QStringList{"Non francophone", "Francophone", "Non renseigné"}));
    // The first set has five points and the second only three, so point 4 keeps the label of the
    // first.
    EXPECT_EQ(graph_.data().label(4), QStringLiteral("Cat. 4"));
    EXPECT_EQ(second.fontSize, 200);
    // One line per set, values parted by tabs, each set with its own number of points.
    EXPECT_EQ(graph_.QuickData(), QStringLiteral("2\t3\t4\t5\t1\r\n7\t8\t6\r\n"));
}

TEST_F(FlatSortGraphTest, AResultWithoutRowsChangesNothing) {
    filler_.maj_data(10, 2, rowsOf({{1, 20}}));
    filler_.ajout_data(10, 2, rowsOf({}));
    // An empty result returns before the number of sets is touched: NumSets stays 2 although 1 is
    // asked for here.
    filler_.maj_data(12, 1, rowsOf({}));
    EXPECT_EQ(graph_.NumSets(), 2);
    EXPECT_EQ(drawnSet(graph_, 1).values, (QList<double>{20, 0, 0}));
    EXPECT_EQ(drawnSet(graph_, 2).values, (QList<double>{0, 0, 0}));
    // Criterion 12 would have put "Sans" here, so the labels too are still those of criterion 10.
    EXPECT_EQ(drawnSet(graph_, 1).labels.first(), QStringLiteral("Non"));
}

}  // namespace
}  // namespace kestrane::analyses
