#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QObject;

namespace kestrane::driver {

// What a user reads on a graph control: its legend entries in order, and
// its data as text (the values of each set separated by tabs, one line a
// set, lines ending with CR LF). Nothing when `control` is no graph.
std::optional<QStringList> graphLegend(QObject* control);
std::optional<QString> graphDataText(QObject* control);
// The note the graph shows in place of a drawing (empty when it shows none).
std::optional<QString> graphNote(QObject* control);

}  // namespace kestrane::driver
