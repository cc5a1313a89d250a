/*
 * Describes every property of a chart in three constant tables: single values, chart-wide lists
 * and lists kept once per data set. A property's enum value is its row number, so describe() is a
 * plain array lookup and the order of the rows must follow the enums exactly. ChartModel's
 * constructor walks the tables by number to build the default state, using emptyList() to turn an
 * element kind into the right storage type. The assertions at the end tie the counts that size the
 * tables to the last member of each enum.
 */
#include "chartstate/chart_properties.h"

namespace kestrane::chartstate {

namespace {

using V = ValueKind;
using E = ElementKind;

// These are default list lengths, not index limits. ChartModel's setters have limits of their own,
// and lists may grow beyond the lengths given here.
constexpr int kAxes = 4;
// The 4, 3 and 16 used here appear again in ChartModel as kAxisCount, kTitleCount and kMaxGroups,
// and nothing compares them; change both places together.
constexpr int kTitles = 3;
constexpr int kSets = kDataSetCount;
// If this alone were raised to 20, the default lists would have groups 16 to 19, but
// ChartModel::setIntegerAt would still refuse to set them.
constexpr int kGroups = 16;

// Each row gives name, kind, default number and default text. The number counts for every kind but
// Text, the text for Text alone; the other field is ignored. PrintBorder defaults to -1 and is
// true, while the lists below write true as 1, so test a truth value against 0 and never against
// 1. In the plot area, print and legend rows the top is the smaller number and the bottom the
// larger: TopPlotArea is 0.2 and BottomPlotArea 0.8.
constexpr std::array<SingleDescriptor, kSingleCount> kSingles = {{
    {"PlotBackgroundColor", V::Colour, 0xFFFFFF, ""},
    {"LeftPlotArea", V::Double, 0.2, ""},
    {"RightPlotArea", V::Double, 0.8, ""},
    {"MajorTickSize", V::Int32, 10, ""},
    {"MinorTickSize", V::Int32, 5, ""},
    {"BottomPlotArea", V::Double, 0.8, ""},
    {"TopPlotArea", V::Double, 0.2, ""},
    {"WindowBorderColor", V::Colour, 0, ""},
    {"WindowBackgroundColor", V::Colour, 0xFFFFFF, ""},
    {"WindowBorderStyle", V::Int32, 0, ""},
    {"WindowBorderThickness", V::Int32, 1, ""},
    {"EventZoom", V::Int32, 0, ""},
    {"EventShowPropPage", V::Int32, 0, ""},
    {"EventRetrieveDataValue", V::Int32, 0, ""},
    {"EventDataCursorType", V::Int32, 0, ""},
    {"EventZoomY", V::Boolean, 0, ""},
    {"EventZoomXRoundMode", V::Boolean, 0, ""},
    {"EventZoomYRoundMode", V::Boolean, 0, ""},
    {"EventZoomX", V::Boolean, 0, ""},
    {"EventZoomReset", V::Int32, 0, ""},
    {"EventZoomResetMinX", V::Double, 0, ""},
    {"EventZoomResetMinY", V::Double, 0, ""},
    {"EventZoomResetMaxX", V::Double, 10, ""},
    {"EventZoomResetMaxY", V::Double, 10, ""},
    {"PrintStyle", V::Int32, 0, ""},
    {"PrintBorder", V::Boolean, -1, ""},
    {"PrintMaintainAspectRatio", V::Boolean, 0, ""},
    {"PrintPlotBackground", V::Boolean, 0, ""},
    {"PrintGraphBackground", V::Boolean, 0, ""},
    {"PrintLeft", V::Double, 0, ""},
    {"PrintBottom", V::Double, 1, ""},
    {"PrintRight", V::Double, 1, ""},
    {"PrintTop", V::Double, 0, ""},
    {"SLegendType", V::Int32, 0, ""},
    {"SLegendTop", V::Double, 0.01, ""},
    {"SLegendBottom", V::Double, 0.3, ""},
    {"SLegendLeft", V::Double, 0.7, ""},
    {"SLegendRight", V::Double, 0.99, ""},
    {"SLegendBackgroundColor", V::Colour, 0xFFFFFF, ""},
    {"SLegendBorderColor", V::Colour, 0, ""},
    {"SLegendBorderThickness", V::Int32, 1, ""},
    {"SLegendFont", V::Text, 0, "Arial"},
    {"SLegendFontStyle", V::Int32, 0, ""},
    {"SLegendFontColor", V::Colour, 0, ""},
    {"SLegendOrientation", V::Boolean, 0, ""},
    {"SLegendEnable", V::Boolean, 0, ""},
    {"SLegendStrings", V::Text, 0, ""},
    {"SLegendFontSize", V::Int32, 6, ""},
}};

// Each row gives name, element kind, default length, default number and default text. Rows of
// length kSets hold one element per data set, yet each is a single list for the whole chart. Names
// are not unique: AxisLabelStrings stands at row 26 as texts and again at row 30 as Nothing, so a
// search by name would stop at the first; use the enum instead. A length of 0 with a real kind, as
// in AxisLableHandle, is an empty list that can grow, whereas a Nothing row has no element type
// and refuses every element.
constexpr std::array<ListDescriptor, kListCount> kLists = {{
    {"DataCursorHandle", E::Integer, kSets, 0, ""},
    {"AxisHandle", E::Integer, kAxes, 0, ""},
    {"AxisLableHandle", E::Integer, 0, 0, ""},
    {"AxisMin", E::Double, kAxes, 0, ""},
    {"AxisMax", E::Double, kAxes, 10, ""},
    {"ScaleEnable", E::Truth, 2, 1, ""},
    {"AxisEnable", E::Truth, kAxes, 1, ""},
    {"AxisInterceptTrack", E::Truth, kAxes, 0, ""},
    {"AxisLabelsEnable", E::Truth, kAxes, 1, ""},
    {"AxisScaleMode", E::Integer, kAxes, 0, ""},
    {"AxisIntercept", E::Double, kAxes, 0, ""},
    {"AxisColor", E::Colour, kAxes, 0, ""},
    {"AxisLineWidth", E::Integer, kAxes, 1, ""},
    {"AxisMinorTicks", E::Integer, kAxes, 0, ""},
    {"AxisMajorTickInterval", E::Double, kAxes, 1, ""},
    {"AxisTickStyle", E::Integer, kAxes, 0, ""},
    {"AxisAutoAxis", E::Truth, kAxes, 1, ""},
    {"AxisLabelPos", E::Integer, kAxes, 0, ""},
    {"AxisLabelDecs", E::Integer, kAxes, 0, ""},
    {"AxisLabelColor", E::Colour, kAxes, 0, ""},
    {"AxisLabelFont", E::Text, kAxes, 0, "Arial"},
    {"AxisLabelFontStyle", E::Integer, kAxes, 0, ""},
    {"AxisLabelFontSize", E::Integer, kAxes, 6, ""},
    {"AxisNumericStyle", E::Integer, kAxes, 0, ""},
    {"AxisTitleString", E::Text, kAxes, 0, ""},
    {"AxisTitleFont", E::Text, kAxes, 0, "Arial"},
    {"AxisLabelStrings", E::Text, kAxes, 0, ""},
    {"NumAxisLabelStrings", E::Integer, kAxes, 0, ""},
    {"AxisLabelStringsEnable", E::Truth, kAxes, 0, ""},
    {"AxisLabelStringsStart", E::Integer, kAxes, 0, ""},
    {"AxisLabelStrings", E::Nothing, 0, 0, ""},
    {"AxisTitleColor", E::Colour, kAxes, 0, ""},
    {"AxisTitleFontStyle", E::Integer, kAxes, 0, ""},
    {"AxisTitleFontSize", E::Integer, kAxes, 6, ""},
    {"AxisTitlePos", E::Integer, kAxes, 0, ""},
    {"AxisGridEnable", E::Truth, kAxes, 0, ""},
    {"AxisGridColor", E::Colour, kAxes, 0xC0C0C0, ""},
    {"AxisGridLineWidth", E::Integer, kAxes, 1, ""},
    {"AxisGridLineStyle", E::Integer, kAxes, 0, ""},
    {"AxisGridType", E::Integer, kAxes, 0, ""},
    {"TitleString", E::Text, kTitles, 0, ""},
    {"TitleFont", E::Text, kTitles, 0, "Arial"},
    {"TitleColor", E::Colour, kTitles, 0, ""},
    {"TitleFontStyle", E::Integer, kTitles, 0, ""},
    {"TitleFontSize", E::Integer, kTitles, 8, ""},
    {"TitlePos", E::Integer, kTitles, 1, ""},
    {"XRawPlotData", E::Nothing, 0, 0, ""},
    {"YRawPlotData", E::Nothing, 0, 0, ""},
    {"PlotHandle", E::Integer, kSets, 0, ""},
    {"DataSet", E::Integer, kSets, 0, ""},
    {"SDataNumPlotPoints", E::Integer, kSets, 0, ""},
    {"SDataEnable", E::Truth, kSets, 0, ""},
    {"SDataName", E::Text, kSets, 0, ""},
    {"SDataNumGroups", E::Integer, kSets, 0, ""},
    {"SDataType", E::Integer, kSets, 0, ""},
    {"SPlotSpline", E::Integer, kSets, 0, ""},
    {"SPlotType", E::Integer, kSets, 0, ""},
    {"SPlotDataset", E::Integer, kSets, 0, ""},
    {"SPlotRefAxes", E::Integer, kSets, 0, ""},
    {"SPlotLineColor", E::Colour, kSets, 0, ""},
    {"SPlotLineStyle", E::Integer, kSets, 0, ""},
    {"SPlotLineThickness", E::Integer, kSets, 1, ""},
    {"SPlotAreaFill", E::Truth, kSets, 0, ""},
    {"SPlotBarType", E::Integer, kSets, 0, ""},
    {"SPlotBarWidth", E::Double, kSets, 0.5, ""},
    {"SPlotBarJustify", E::Integer, kSets, 0, ""},
    {"SPlotBarHatch", E::Integer, kSets, 0, ""},
    {"SPlotBarColor", E::Colour, kSets, 0, ""},
    {"SPlotScatterColor", E::Colour, kSets, 0, ""},
    {"SPlotScatterShape", E::Integer, kSets, 0, ""},
    {"SPlotScatterSize", E::Integer, kSets, 3, ""},
    {"SPlotScatterDrop", E::Truth, kSets, 0, ""},
    {"SPlotScatterLine", E::Truth, kSets, 0, ""},
    {"SPlotScatterStyle", E::Truth, kSets, 0, ""},
    {"SPlotObjectOutlineColor", E::Integer, kSets, 0, ""},
    {"GPlotType", E::Integer, kSets, 0, ""},
    {"GPlotDataset", E::Integer, kSets, 0, ""},
    {"GPlotRefAxes", E::Integer, kSets, 0, ""},
    {"GPlotAreaFill", E::Truth, kSets, 0, ""},
    {"GPlotBarType", E::Integer, kSets, 0, ""},
    {"GPlotBarWidth", E::Double, kSets, 0.6, ""},
    {"GPlotBarJustify", E::Integer, kSets, 0, ""},
    {"GPlotLineThickness", E::Integer, kSets, 1, ""},
    {"GPlotScatterShape", E::Integer, kSets, 0, ""},
    {"GPlotScatterSize", E::Integer, kSets, 3, ""},
    {"GPlotScatterStyle", E::Truth, kSets, 0, ""},
    {"PieNumericStyle", E::Integer, kSets, 0, ""},
    {"Pie3DLook", E::Truth, kSets, 0, ""},
    {"PieNumberPos", E::Truth, kSets, 0, ""},
    {"PieCenterX", E::Double, kSets, 0.5, ""},
    {"PieCenterY", E::Double, kSets, 0.5, ""},
    {"PieDiameter", E::Double, kSets, 0.5, ""},
    {"PieNumericFont", E::Text, kSets, 0, "Arial"},
    {"PieFontStyle", E::Integer, kSets, 0, ""},
    {"PieFontSize", E::Integer, kSets, 6, ""},
    {"PieFontColor", E::Colour, kSets, 0, ""},
}};

// Group colours default to blue, the colour of a chart's first group.
constexpr std::array<ListDescriptor, kDataSetListCount> kDataSetLists = {{
    {"SDataXData", E::Double, 0, 0, ""},
    {"SDataYData", E::Double, 0, 0, ""},
    {"GPlotLineColor", E::Colour, kGroups, 0xFF0000, ""},
    {"GPlotBarColor", E::Colour, kGroups, 0xFF0000, ""},
    {"GPlotLineStyle", E::Integer, kGroups, 0, ""},
    {"GPlotBarHatch", E::Integer, kGroups, 0, ""},
    {"PieSliceHatch", E::Integer, kGroups, 0, ""},
    {"PieSliceFillColor", E::Colour, kGroups, 0xFF0000, ""},
    {"PieSliceBorderColor", E::Colour, kGroups, 0, ""},
    {"PieSliceExplode", E::Double, kGroups, 0, ""},
    {"PieSliceLabel", E::Text, kGroups, 0, ""},
}};

}  // namespace

// The enum type picks the table and its value the row: 3 is MajorTickSize as a SingleProperty but
// AxisMin as a ListProperty. The value is not checked, so a number cast to the enum must be below
// kSingleCount. The reference points into a constant table and stays valid for the whole run.
const SingleDescriptor& describe(SingleProperty property) { return kSingles[static_cast<std::size_t>(property)]; }

const ListDescriptor& describe(ListProperty property) { return kLists[static_cast<std::size_t>(property)]; }

// One row serves all 32 data sets; ChartModel makes a separate list for each of them. The point
// lists have length 0 here and get their size from DefineGroupDataSet.
const ListDescriptor& describe(DataSetProperty property) { return kDataSetLists[static_cast<std::size_t>(property)]; }

// Returns an empty list that already has its type, so that ChartModel's get_if finds it and
// setExtending can append to it. A monostate in its place would make every setter refuse the
// property.
ListValue emptyList(ElementKind kind) {
    switch (kind) {
    case ElementKind::Integer:
    case ElementKind::Truth:
    // Integers, truth values and colours share one storage type, so the variant alone cannot tell
    // them apart; ask the descriptor's kind.
    case ElementKind::Colour:
        return QList<qint32>();
    case ElementKind::Double:
        return QList<double>();
    case ElementKind::Text:
        return QStringList();
    // Written out instead of a default label, so that a compiler which warns about unhandled enum
    // values can point here when a kind is added.
    case ElementKind::Nothing:
        break;
    }
    // Reached for Nothing: the slot keeps its place in the numbering but holds no list at all.
    return std::monostate();
}

}  // namespace kestrane::chartstate

// Enum values start at 0, so the last member plus one is the number of members. Adding a property
// after SLegendFontSize means naming the new last member here, raising kSingleCount and adding the
// row. The assertion does not look at the rows: one put in the wrong position still compiles, and
// gives two properties each other's defaults.
static_assert(static_cast<int>(kestrane::chartstate::SingleProperty::SLegendFontSize) + 1 ==
              kestrane::chartstate::kSingleCount);
// Catches a ListProperty member added or removed without changing kListCount, which also sizes
// ChartModel's array of lists.
static_assert(static_cast<int>(kestrane::chartstate::ListProperty::PieFontColor) + 1 ==
              kestrane::chartstate::kListCount);
// The same check for the lists per data set, where the count sizes the outer array of
// dataSetLists_.
static_assert(static_cast<int>(kestrane::chartstate::DataSetProperty::PieSliceLabel) + 1 ==
              kestrane::chartstate::kDataSetListCount);
