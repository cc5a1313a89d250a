#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kestrane::graph {

// The texts of the graph that FontSize can resize, by their FontUse number;
// FontUse 4 selects them all.
enum class GraphText { Title = 0, Other = 1, Labels = 2, Legend = 3 };

// The graph's data as the program sends it, member by member: data sets of
// points (value and colour number), point labels and legend entries. Each
// assignment of a value, colour, label or legend text fills the current
// entry and moves to the next one, wrapping after the last point; choosing a
// set (ThisSet) or discarding the data (DataReset) starts again at point 1.
// Sets are numbered from 1, points from 1 as the program counts them.
class GraphData {
public:
    GraphData();

    // Discards the values, colours, labels and legend texts.
    void DataReset();

    // The number of points of the next set chosen; sets already filled keep
    // their own count, so that criteria of different sizes can share a graph.
    void setNumPoints(int count);
    int NumPoints() const { return numPoints_; }
    // The number of sets; new sets take NumPoints points, all 0.
    void setNumSets(int count);
    int NumSets() const { return static_cast<int>(sets_.size()); }
    // Chooses the set that the next values and colours fill (1 to NumSets;
    // other numbers are ignored) and gives it NumPoints points.
    void setThisSet(int set);
    int ThisSet() const { return thisSet_ + 1; }

    void setGraphData(double value);
    // A colour number 0 to 15 of the palette; other numbers are taken modulo 16.
    void setColorData(int colour);
    void setLabelText(const QString& text);
    void setLegendText(const QString& text);

    void setFontUse(int use) { fontUse_ = use; }
    int FontUse() const { return fontUse_; }
    // A percentage of the normal size for the texts FontUse selects; values
    // below 1 are ignored.
    void setFontSize(int size);
    int FontSize() const;
    int fontSize(GraphText text) const { return fontSizes_[static_cast<std::size_t>(text)]; }

    // Kind 1 to 11 and variant 0 to 7; numbers outside are ignored.
    void setGraphType(int type);
    int GraphType() const { return type_; }
    void setGraphStyle(int style);
    int GraphStyle() const { return style_; }

    // Reading the data for the drawing.
    int pointCount(int set) const;
    // The greatest point count of the sets.
    int maxPointCount() const;
    double value(int set, int point) const;
    // The colour number of a point; a point given none takes one from its number.
    int colour(int set, int point) const;
    // The label of point `point`, empty when none was given.
    QString label(int point) const;
    // The legend entries given since the last DataReset, in order.
    QStringList legend() const;

    // The data as text: one line a set, its values separated by tabs, lines
    // ending with CR LF; whole values written without decimals.
    QString quickData() const;

private:
    struct Set {
        std::vector<double> values;
        std::vector<int> colours;  // -1: automatic
    };
    static int advance(int cursor, int count);

    std::vector<Set> sets_;
    std::vector<QString> labels_;
    std::vector<QString> legend_;
    int numPoints_ = 5;
    int thisSet_ = 0;
    int valueCursor_ = 0;
    int colourCursor_ = 0;
    int labelCursor_ = 0;
    int legendCursor_ = 0;
    int fontUse_ = 0;
    int fontSizes_[4] = {100, 100, 100, 100};
    int type_ = 4;
    int style_ = 0;
};

}  // namespace kestrane::graph
