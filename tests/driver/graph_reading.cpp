/*
 * Each function casts the object to graph::Graph and passes on one of its readings; a null pointer
 * or an object of another class fails the cast and gives nullopt, which differs from an empty
 * reading.
 */
#include "graph_reading.h"

#include "chartstate/graph/graph.h"

namespace kestrane::driver {

std::optional<QStringList> graphLegend(QObject* control) {
    if (auto* graph = qobject_cast<graph::Graph*>(control)) {
        return graph->legendEntries();
    }
    return std::nullopt;
}

std::optional<QString> graphDataText(QObject* control) {
    if (auto* graph = qobject_cast<graph::Graph*>(control)) {
        return graph->QuickData();
    }
    return std::nullopt;
}

std::optional<QString> graphNote(QObject* control) {
    if (auto* graph = qobject_cast<graph::Graph*>(control)) {
        return graph->shownNote();
    }
    return std::nullopt;
}

}  // namespace kestrane::driver
