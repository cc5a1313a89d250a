#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <variant>

namespace kestrane::chartstate {

// Number of data sets of every chart.
inline constexpr int kDataSetCount = 32;

// Encoding of a single value in a chart-state file.
enum class ValueKind { Int32, Double, Boolean, Colour, Text };

// Encoding of the elements of a list; Nothing marks a list that is never stored.
enum class ElementKind { Integer, Truth, Colour, Double, Text, Nothing };

// The single values, in file order.
enum class SingleProperty {
    PlotBackgroundColor,
    LeftPlotArea,
    RightPlotArea,
    MajorTickSize,
    MinorTickSize,
    BottomPlotArea,
    TopPlotArea,
    WindowBorderColor,
    WindowBackgroundColor,
    WindowBorderStyle,
    WindowBorderThickness,
    EventZoom,
    EventShowPropPage,
    EventRetrieveDataValue,
    EventDataCursorType,
    EventZoomY,
    EventZoomXRoundMode,
    EventZoomYRoundMode,
    EventZoomX,
    EventZoomReset,
    EventZoomResetMinX,
    EventZoomResetMinY,
    EventZoomResetMaxX,
    EventZoomResetMaxY,
    PrintStyle,
    PrintBorder,
    PrintMaintainAspectRatio,
    PrintPlotBackground,
    PrintGraphBackground,
    PrintLeft,
    PrintBottom,
    PrintRight,
    PrintTop,
    SLegendType,
    SLegendTop,
    SLegendBottom,
    SLegendLeft,
    SLegendRight,
    SLegendBackgroundColor,
    SLegendBorderColor,
    SLegendBorderThickness,
    SLegendFont,
    SLegendFontStyle,
    SLegendFontColor,
    SLegendOrientation,
    SLegendEnable,
    SLegendStrings,
    SLegendFontSize,
};
inline constexpr int kSingleCount = 48;

// The chart-wide lists, in file order. AxisLabelStringsSecond is the second
// list named AxisLabelStrings, which is never stored.
enum class ListProperty {
    DataCursorHandle,
    AxisHandle,
    AxisLableHandle,
    AxisMin,
    AxisMax,
    ScaleEnable,
    AxisEnable,
    AxisInterceptTrack,
    AxisLabelsEnable,
    AxisScaleMode,
    AxisIntercept,
    AxisColor,
    AxisLineWidth,
    AxisMinorTicks,
    AxisMajorTickInterval,
    AxisTickStyle,
    AxisAutoAxis,
    AxisLabelPos,
    AxisLabelDecs,
    AxisLabelColor,
    AxisLabelFont,
    AxisLabelFontStyle,
    AxisLabelFontSize,
    AxisNumericStyle,
    AxisTitleString,
    AxisTitleFont,
    AxisLabelStrings,
    NumAxisLabelStrings,
    AxisLabelStringsEnable,
    AxisLabelStringsStart,
    AxisLabelStringsSecond,
    AxisTitleColor,
    AxisTitleFontStyle,
    AxisTitleFontSize,
    AxisTitlePos,
    AxisGridEnable,
    AxisGridColor,
    AxisGridLineWidth,
    AxisGridLineStyle,
    AxisGridType,
    TitleString,
    TitleFont,
    TitleColor,
    TitleFontStyle,
    TitleFontSize,
    TitlePos,
    XRawPlotData,
    YRawPlotData,
    PlotHandle,
    DataSet,
    SDataNumPlotPoints,
    SDataEnable,
    SDataName,
    SDataNumGroups,
    SDataType,
    SPlotSpline,
    SPlotType,
    SPlotDataset,
    SPlotRefAxes,
    SPlotLineColor,
    SPlotLineStyle,
    SPlotLineThickness,
    SPlotAreaFill,
    SPlotBarType,
    SPlotBarWidth,
    SPlotBarJustify,
    SPlotBarHatch,
    SPlotBarColor,
    SPlotScatterColor,
    SPlotScatterShape,
    SPlotScatterSize,
    SPlotScatterDrop,
    SPlotScatterLine,
    SPlotScatterStyle,
    SPlotObjectOutlineColor,
    GPlotType,
    GPlotDataset,
    GPlotRefAxes,
    GPlotAreaFill,
    GPlotBarType,
    GPlotBarWidth,
    GPlotBarJustify,
    GPlotLineThickness,
    GPlotScatterShape,
    GPlotScatterSize,
    GPlotScatterStyle,
    PieNumericStyle,
    Pie3DLook,
    PieNumberPos,
    PieCenterX,
    PieCenterY,
    PieDiameter,
    PieNumericFont,
    PieFontStyle,
    PieFontSize,
    PieFontColor,
};
inline constexpr int kListCount = 96;

// The lists kept once per data set, in file order.
enum class DataSetProperty {
    SDataXData,
    SDataYData,
    GPlotLineColor,
    GPlotBarColor,
    GPlotLineStyle,
    GPlotBarHatch,
    PieSliceHatch,
    PieSliceFillColor,
    PieSliceBorderColor,
    PieSliceExplode,
    PieSliceLabel,
};
inline constexpr int kDataSetListCount = 11;

// A single value: integers, truth values and colours are int32 (a colour is
// 0x00BBGGRR, a truth value is 0 for false and anything else for true).
using SingleValue = std::variant<qint32, double, QString>;

// A list: integers, truth values and colours as int32; monostate for a list
// that is never stored.
using ListValue = std::variant<std::monostate, QList<qint32>, QList<double>, QStringList>;

// A single value's name, encoding and value in a chart that has loaded nothing.
struct SingleDescriptor {
    const char* name;
    ValueKind kind;
    double defaultNumber;
    const char* defaultText;
};

// A list's name and element encoding, and the list of a chart that has loaded
// nothing: defaultCount elements of defaultNumber (or defaultText).
struct ListDescriptor {
    const char* name;
    ElementKind kind;
    int defaultCount;
    double defaultNumber;
    const char* defaultText;
};

// Name, encoding and default of each property, indexed by the enums above.
const SingleDescriptor& describe(SingleProperty property);
const ListDescriptor& describe(ListProperty property);
const ListDescriptor& describe(DataSetProperty property);

// An empty list of the kind's storage type.
ListValue emptyList(ElementKind kind);

}  // namespace kestrane::chartstate
