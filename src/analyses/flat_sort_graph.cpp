/*
 * Turns the rows of a criterion's count query into calls on a Graph that it refers to but does not
 * own. Both filling methods count the rows with countValues and hand the array to sendPoints,
 * which sends the current set's points with value 0 last. maj_data starts over and draws at its
 * end, while sets added by ajout_data need a later draw().
 */
#include "analyses/flat_sort_graph.h"

#include "analyses/criterion_counts.h"
#include "chartstate/graph/graph.h"
#include "platform/number_format.h"

#include <algorithm>

namespace kestrane::analyses {

namespace {

constexpr int kValueZeroColour = 15;
constexpr int kLabelTexts = 2;

}  // namespace

FlatSortGraph::FlatSortGraph(graph::Graph& graph, const FlatSortTables& tables) : graph_(graph), tables_(tables) {}

// A total of 0 is caught before the division. With a count of 3 out of 12 the share is 0.25 and
// the French text "25,00% /  3"; the cast drops any fraction of the count.
QString FlatSortGraph::legendText(double count, double total) {
    const double share = total == 0.0 ? 0.0 : count / total;
    const double shown = total == 0.0 ? 0.0 : count;
    return platform::formatNumber(share, u"##0.00%") + QStringLiteral(" / ") + u' ' +
           QString::number(static_cast<qint64>(shown));
}

void FlatSortGraph::draw() { graph_.setDrawMode(graph::Graph::kDraw); }

void FlatSortGraph::clear() {
    graph_.setNote(QString());
    graph_.setDrawMode(graph::Graph::kClear);
}

void FlatSortGraph::showNoPupils() {
    graph_.setDataReset(1);
    graph_.setNote(QStringLiteral("Aucun élève pour ce niveau"));
    graph_.setDrawMode(graph::Graph::kClear);
}

// `n` includes value 0: a yes/no criterion has n = 3 and gets 200, one of four categories has n =
// 5 and gets 65.
int FlatSortGraph::fontSizeFor(int n) {
    if (n < 4) {
        return 200;
    }
    return n <= 6 ? 65 : 50;
}

// `v` is read from 1 to n, v[1] being value 0 and v[value + 1] the others: with n = 3 the points
// are v[2], v[3], v[1]. Colours and labels must follow the same order, or they would land on
// another value's point.
void FlatSortGraph::sendPoints(int index, const double* v, int n) {
    for (int value = 1; value < n; ++value) {
        graph_.setGraphData(v[value + 1]);
    }
    graph_.setGraphData(v[1]);
    for (int p = 1; p < n; ++p) {
        graph_.setColorData(tables_.couleurs_graphe[static_cast<std::size_t>(1 + (p - 1) % 12)]);
    }
    graph_.setColorData(kValueZeroColour);
    const QStringList& labels = tables_.libelles_items[static_cast<std::size_t>(index)];
    for (int value = 1; value < n; ++value) {
        graph_.setLabelText(labels.value(value));
    }
    graph_.setLabelText(labels.value(0));
    graph_.setFontUse(kLabelTexts);
    graph_.setFontSize(fontSizeFor(n));
}

void FlatSortGraph::maj_data(int index, int num_set, const results::QueryRows& rows) {
    if (rows.rows.isEmpty()) {
        return;
    }
    const int n = tables_.nb_items[static_cast<std::size_t>(index)];
    graph_.setNote(QString());
    graph_.setDrawMode(graph::Graph::kClear);
    graph_.setDataReset(1);
    graph_.setNumPoints(n);
    graph_.setNumSets(num_set);
    graph_.setThisSet(1);
    const CriterionCounts counts = countValues(rows, n);
    sendPoints(index, counts.v.data(), n);
    for (int value = 1; value < n; ++value) {
        graph_.setLegendText(legendText(counts.v[static_cast<std::size_t>(value + 1)], counts.total));
    }
    graph_.setLegendText(legendText(counts.v[1], counts.total));
    graph_.setDrawMode(graph::Graph::kDraw);
}

// Nothing is reset here, so maj_data must have run first.
void FlatSortGraph::ajout_data(int index, int no_set, const results::QueryRows& rows) {
    if (rows.rows.isEmpty()) {
        return;
    }
    const int n = tables_.nb_items[static_cast<std::size_t>(index)];
    graph_.setNumPoints(n);
    graph_.setThisSet(no_set);
    const CriterionCounts counts = countValues(rows, n);
    sendPoints(index, counts.v.data(), n);
}

}  // namespace kestrane::analyses
