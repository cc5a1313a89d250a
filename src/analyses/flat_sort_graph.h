#pragma once

#include "analyses/flat_sort_output.h"
#include "analyses/flat_sort_tables.h"
#include "results/query_rows.h"

#include <QString>

namespace kestrane::graph {
class Graph;
}  // namespace kestrane::graph

namespace kestrane::analyses {

// Fills the flat-sort graph from the count query of a criterion (ITEM and
// nb_item rows): points of the values 1 to n - 1 in order, then value 0
// ("Non renseigné") last, with their colours, labels and, for the first set,
// their legend entries.
class FlatSortGraph : public FlatSortOutput {
public:
    // `graph` and `tables` must outlive this object.
    FlatSortGraph(graph::Graph& graph, const FlatSortTables& tables);

    // Starts a new graph of `num_set` sets whose set 1 is criterion `index`,
    // and draws it. A result without rows changes nothing.
    void maj_data(int index, int num_set, const results::QueryRows& rows) override;

    // Fills set `no_set` (2 or more) with criterion `index`; draws nothing.
    // A result without rows leaves the set empty.
    void ajout_data(int index, int no_set, const results::QueryRows& rows) override;

    // Draws the graph from its data (DrawMode 2), or clears it (DrawMode 1).
    void draw() override;
    void clear() override;
    // Discards the data and clears the graph, which then says that the level
    // has no pupil.
    void showNoPupils() override;

    // The legend entry of a value: its share of the total with the pattern
    // "##0.00%", " / ", then a blank and its count; 0 for both when the
    // total is 0 ("0,00% /  0" in French).
    static QString legendText(double count, double total);

    // The text size of a criterion of `n` values: 200, 65 or 50.
    static int fontSizeFor(int n);

private:
    // The values, colours and labels of the current set, value 0 last.
    void sendPoints(int index, const double* v, int n);

    graph::Graph& graph_;
    const FlatSortTables& tables_;
};

}  // namespace kestrane::analyses
