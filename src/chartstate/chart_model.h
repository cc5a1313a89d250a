#pragma once

#include "chartstate/chart_properties.h"

#include <QList>
#include <QString>

#include <array>

namespace kestrane::chartstate {

// The whole state of a chart: its extent, the single values, the chart-wide
// lists and the lists of its 32 data sets. A new model holds the values of a
// chart that has loaded nothing. Index arguments out of range are refused
// (getters give 0 or an empty text, setters return false), never a crash.
class ChartModel {
public:
    ChartModel();

    // Size of the control in hundredths of a millimetre.
    qint32 extentWidth() const { return extentWidth_; }
    qint32 extentHeight() const { return extentHeight_; }
    void setExtent(qint32 width, qint32 height);

    const SingleValue& single(SingleProperty property) const;
    // Refuses (false) a value whose type does not suit the property's kind.
    bool setSingle(SingleProperty property, SingleValue value);
    qint32 integer(SingleProperty property) const;
    double real(SingleProperty property) const;
    QString text(SingleProperty property) const;
    bool truth(SingleProperty property) const;

    const ListValue& list(ListProperty property) const;
    ListValue& list(ListProperty property);
    const ListValue& list(DataSetProperty property, int dataSet) const;
    ListValue& list(DataSetProperty property, int dataSet);

    // Element i of an integer, truth or colour list; 0 when out of range.
    qint32 integerAt(ListProperty property, int i) const;
    qint32 integerAt(DataSetProperty property, int dataSet, int i) const;
    // Element i of a list of doubles; fallback when out of range.
    double realAt(ListProperty property, int i, double fallback = 0) const;
    // Element i of a list of texts; empty when out of range.
    QString textAt(ListProperty property, int i) const;
    // Element i of a per-data-set list of doubles; empty list when out of range.
    const QList<double>& reals(DataSetProperty property, int dataSet) const;

    // Setting an element past the end of a list extends it with zeros / empty
    // texts; negative indexes and indexes beyond maxIndex are refused.
    bool setIntegerAt(ListProperty property, int i, qint32 value);
    bool setIntegerAt(DataSetProperty property, int dataSet, int i, qint32 value);
    bool setTextAt(ListProperty property, int i, const QString& value);
    bool setRealAt(ListProperty property, int i, double value);

    // Drops every data set: handles in DataSet become 0 and the point data of
    // the 32 data sets is emptied. Every other property is kept.
    void discardDataSets();

    // Replaces data set dataSet by `points` points of `groups` groups: the X
    // values x[0..points), the Y values y[g * points + p] of group g, point p.
    // False, and nothing changed, for an index outside 0..31, a negative count,
    // more than kMaxGroups groups or arrays too short for the counts.
    bool DefineGroupDataSet(int dataSet, const QString& name, const QList<double>& x, const QList<double>& y,
                            int points, int groups);

    // Colour (0x00BBGGRR) of group `group` of a data set.
    qint32 GPlotLineColor(int dataSet, int group) const;
    bool setGPlotLineColor(int dataSet, int group, qint32 colour);

    // Legend texts, separated by carriage returns.
    QString SLegendStrings() const;
    void setSLegendStrings(const QString& texts);

    // Text of title 0, 1 or 2.
    QString TitleString(int title) const;
    bool setTitleString(int title, const QString& text);

    // Whether axis 0..3 scales itself to the data.
    bool AxisAutoAxis(int axis) const;
    bool setAxisAutoAxis(int axis, bool automatic);

    friend bool operator==(const ChartModel&, const ChartModel&) = default;

    static constexpr int kMaxGroups = 16;
    static constexpr int kAxisCount = 4;
    static constexpr int kTitleCount = 3;

private:
    qint32 extentWidth_ = 0;
    qint32 extentHeight_ = 0;
    std::array<SingleValue, kSingleCount> singles_;
    std::array<ListValue, kListCount> lists_;
    std::array<std::array<ListValue, kDataSetCount>, kDataSetListCount> dataSetLists_;
};

// A truth value as the program stores it: -1 for true, 0 for false.
constexpr qint32 truthValue(bool value) { return value ? -1 : 0; }

}  // namespace kestrane::chartstate
