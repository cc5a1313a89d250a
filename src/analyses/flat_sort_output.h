#pragma once

#include "results/query_rows.h"

namespace kestrane::analyses {

// What a flat sort draws its criteria on: the graph of the analyses tab, filled
// set by set from each criterion's count query.
class FlatSortOutput {
public:
    virtual ~FlatSortOutput() = default;

    // Starts a new graph of `num_set` sets whose set 1 is criterion `index`,
    // and draws it.
    virtual void maj_data(int index, int num_set, const results::QueryRows& rows) = 0;
    // Fills set `no_set` (2 or more) with criterion `index`; draws nothing.
    virtual void ajout_data(int index, int no_set, const results::QueryRows& rows) = 0;
    // Draws the graph from its data, or clears it.
    virtual void draw() = 0;
    virtual void clear() = 0;
    // Discards the data and clears the graph, which then says that the level
    // has no pupil.
    virtual void showNoPupils() = 0;
};

}  // namespace kestrane::analyses
