/*
 * Stores the numbers, colours and texts of a graph, written through one set of cursors and read
 * back by set and point number. A write goes to the entry under its cursor, then advance() moves
 * that cursor on. setNumPoints only records a count; the vectors take it when a set is created or
 * chosen, so the count has to be given before the set. Inside, sets and cursors count from 0,
 * while the public numbers count from 1. The reading methods answer numbers out of range with a
 * default instead of failing.
 */
#include "chartstate/graph/graph_data.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kestrane::graph {

namespace {

constexpr int kMaxPoints = 1000;
constexpr int kMaxSets = 100;
constexpr int kFontUseAll = 4;

// Whole values below 1e15 go through qint64, so 1234567890 keeps all its digits; the bound keeps
// the cast in range. Others get seven significant digits with the default locale's decimal sign
// and no group separators.
QString valueText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

}  // namespace

// The member defaults are already in place here, so this makes one set of 5 points, and thisSet_ 0
// has a set to refer to.
GraphData::GraphData() { setNumSets(1); }

// With 5 entries, cursor 3 moves to 4 and 4 wraps to 0. A count of 0 gives 0 and avoids a division
// by zero.
int GraphData::advance(int cursor, int count) { return count > 0 ? (cursor + 1) % count : 0; }

void GraphData::DataReset() {
    // Only the contents go: the sets keep their number and sizes, and the chosen set stays chosen.
    for (Set& set : sets_) {
        std::fill(set.values.begin(), set.values.end(), 0.0);
        std::fill(set.colours.begin(), set.colours.end(), -1);
    }
    labels_.clear();
    legend_.clear();
    valueCursor_ = colourCursor_ = labelCursor_ = legendCursor_ = 0;
}

void GraphData::setNumPoints(int count) { numPoints_ = std::clamp(count, 1, kMaxPoints); }

void GraphData::setNumSets(int count) {
    const auto wanted = static_cast<std::size_t>(std::clamp(count, 1, kMaxSets));
    const auto points = static_cast<std::size_t>(numPoints_);
    // Only added sets are copied from this pattern; a smaller count drops sets from the end.
    sets_.resize(wanted, Set{std::vector<double>(points, 0.0), std::vector<int>(points, -1)});
    thisSet_ = std::min(thisSet_, static_cast<int>(wanted) - 1);
}

void GraphData::setThisSet(int set) {
    if (set < 1 || set > NumSets()) {
        return;
    }
    thisSet_ = set - 1;
    Set& chosen = sets_[static_cast<std::size_t>(thisSet_)];
    // Values already there survive up to the new count. Both vectors change together because
    // colour() checks its index against the size of values.
    chosen.values.resize(static_cast<std::size_t>(numPoints_), 0.0);
    chosen.colours.resize(static_cast<std::size_t>(numPoints_), -1);
    valueCursor_ = colourCursor_ = labelCursor_ = legendCursor_ = 0;
}

void GraphData::setGraphData(double value) {
    Set& set = sets_[static_cast<std::size_t>(thisSet_)];
    set.values[static_cast<std::size_t>(valueCursor_)] = value;
    valueCursor_ = advance(valueCursor_, static_cast<int>(set.values.size()));
}

void GraphData::setColorData(int colour) {
    Set& set = sets_[static_cast<std::size_t>(thisSet_)];
    // The second modulo handles negative numbers: -1 becomes 15, so a given colour is never stored
    // as the -1 that means automatic.
    set.colours[static_cast<std::size_t>(colourCursor_)] = ((colour % 16) + 16) % 16;
    colourCursor_ = advance(colourCursor_, static_cast<int>(set.colours.size()));
}

void GraphData::setLabelText(const QString& text) {
    const auto at = static_cast<std::size_t>(labelCursor_);
    if (labels_.size() <= at) {
        labels_.resize(at + 1);
    }
    labels_[at] = text;
    labelCursor_ = advance(labelCursor_, numPoints_);
}

void GraphData::setLegendText(const QString& text) {
    const auto at = static_cast<std::size_t>(legendCursor_);
    if (legend_.size() <= at) {
        legend_.resize(at + 1);
    }
    legend_[at] = text;
    // With 5 points, a sixth entry replaces the first.
    legendCursor_ = advance(legendCursor_, numPoints_);
}

void GraphData::setFontSize(int size) {
    if (size < 1) {
        return;
    }
    for (int text = 0; text < 4; ++text) {
        if (fontUse_ == text || fontUse_ == kFontUseAll) {
            fontSizes_[text] = size;
        }
    }
}

// FontUse 4 has no size of its own, so the legend's, index 3, is returned.
int GraphData::FontSize() const { return fontSizes_[std::clamp(fontUse_, 0, 3)]; }

void GraphData::setGraphType(int type) {
    if (type >= 1 && type <= 11) {
        type_ = type;
    }
}

void GraphData::setGraphStyle(int style) {
    if (style >= 0 && style <= 7) {
        style_ = style;
    }
}

int GraphData::pointCount(int set) const {
    // An unknown set counts 0 points, so the point checks in value() and colour() reject bad set
    // numbers too.
    return set >= 1 && set <= NumSets() ? static_cast<int>(sets_[static_cast<std::size_t>(set - 1)].values.size()) : 0;
}

int GraphData::maxPointCount() const {
    int most = 0;
    for (const Set& set : sets_) {
        most = std::max(most, static_cast<int>(set.values.size()));
    }
    return most;
}

double GraphData::value(int set, int point) const {
    if (point < 1 || point > pointCount(set)) {
        return 0.0;
    }
    return sets_[static_cast<std::size_t>(set - 1)].values[static_cast<std::size_t>(point - 1)];
}

int GraphData::colour(int set, int point) const {
    int given = -1;
    if (point >= 1 && point <= pointCount(set)) {
        given = sets_[static_cast<std::size_t>(set - 1)].colours[static_cast<std::size_t>(point - 1)];
    }
    // Automatic colours run from 1 to 15 and leave out 0: point 15 gets 15 and point 16 gets 1
    // again.
    return given >= 0 ? given : 1 + ((point - 1) % 15 + 15) % 15;
}

QString GraphData::label(int point) const {
    return point >= 1 && point <= static_cast<int>(labels_.size()) ? labels_[static_cast<std::size_t>(point - 1)]
                                                                   : QString();
}

QStringList GraphData::legend() const { return QStringList(legend_.begin(), legend_.end()); }

QString GraphData::quickData() const {
    QString text;
    for (const Set& set : sets_) {
        QStringList values;
        for (double value : set.values) {
            values << valueText(value);
        }
        text += values.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace kestrane::graph
