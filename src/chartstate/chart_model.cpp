/*
 * Keeps a chart's state in tables of variants, one slot per property, or one per property and data
 * set. The constructor fills the slots from the descriptors that describe() returns, and this also
 * settles which type each variant holds. Typed getters look for that type and give a fallback such
 * as zero or an empty list when the type or the index does not match; the element setters go
 * through setExtending, which refuses both. The mutable list() overloads hand out the slot itself,
 * so code that assigns through them must keep its type, or the typed accessors stop finding it.
 */
#include "chartstate/chart_model.h"

#include <utility>

namespace kestrane::chartstate {

namespace {

// The empty list decides the type, and the matching branch fills it: AxisMax becomes four doubles
// of 10. A count of 0 leaves an empty but typed list, which can still grow; a list of kind Nothing
// matches no branch and stays monostate.
ListValue defaultList(const ListDescriptor& descriptor) {
    ListValue value = emptyList(descriptor.kind);
    const int n = descriptor.defaultCount;
    if (auto* ints = std::get_if<QList<qint32>>(&value)) {
        ints->fill(static_cast<qint32>(descriptor.defaultNumber), n);
    } else if (auto* reals = std::get_if<QList<double>>(&value)) {
        reals->fill(descriptor.defaultNumber, n);
    } else if (auto* texts = std::get_if<QStringList>(&value)) {
        for (int i = 0; i < n; ++i) {
            texts->append(QString::fromLatin1(descriptor.defaultText));
        }
    }
    return value;
}

SingleValue defaultSingle(const SingleDescriptor& descriptor) {
    switch (descriptor.kind) {
    case ValueKind::Double:
        return descriptor.defaultNumber;
    case ValueKind::Text:
        return QString::fromLatin1(descriptor.defaultText);
    default:
        // Int32, Boolean and Colour all land here. Without the cast the variant would hold a
        // double, and integer() would then read 0.
        return static_cast<qint32>(descriptor.defaultNumber);
    }
}

bool inRange(int i, int count) { return i >= 0 && i < count; }

template <typename T>
const T* listOf(const ListValue& value) {
    return std::get_if<T>(&value);
}

// Writes value at index i, extending the list with fill values when needed.
template <typename List, typename Element>
bool setExtending(ListValue& value, int i, const Element& element, int maxIndex) {
    auto* list = std::get_if<List>(&value);
    // maxIndex is the last index allowed, hence the + 1. A null list means the slot stores another
    // type; in both cases the slot is left as it was.
    if (list == nullptr || !inRange(i, maxIndex + 1)) {
        return false;
    }
    // Grows the list just far enough: setting index 6 of a 4-element list appends elements 4, 5
    // and 6, then overwrites the last of them.
    while (list->size() <= i) {
        list->append(typename List::value_type());
    }
    (*list)[i] = element;
    return true;
}

// reals() returns a reference, so its empty answer must be an object that outlives the call.
const QList<double> kNoReals;

}  // namespace

ChartModel::ChartModel() {
    for (int i = 0; i < kSingleCount; ++i) {
        singles_[i] = defaultSingle(describe(static_cast<SingleProperty>(i)));
    }
    for (int i = 0; i < kListCount; ++i) {
        lists_[i] = defaultList(describe(static_cast<ListProperty>(i)));
    }
    for (int p = 0; p < kDataSetListCount; ++p) {
        const ListValue list = defaultList(describe(static_cast<DataSetProperty>(p)));
        // Each of the 32 data sets starts with its own copy of the default, so a later change to
        // one does not show in the others.
        dataSetLists_[p].fill(list);
    }
}

void ChartModel::setExtent(qint32 width, qint32 height) {
    extentWidth_ = width;
    extentHeight_ = height;
}

const SingleValue& ChartModel::single(SingleProperty property) const {
    return singles_[static_cast<std::size_t>(property)];
}

bool ChartModel::setSingle(SingleProperty property, SingleValue value) {
    SingleValue& slot = singles_[static_cast<std::size_t>(property)];
    // Only the storage type is compared: a colour, a truth value and a plain integer are all
    // qint32 and pass for one another. A qint32 offered to a Double property is refused, not
    // converted.
    if (slot.index() != value.index()) {
        return false;
    }
    slot = std::move(value);
    return true;
}

// Does not convert: a property stored as a double or a text gives 0, the same answer as a stored
// 0.
qint32 ChartModel::integer(SingleProperty property) const {
    const auto* value = std::get_if<qint32>(&single(property));
    return value ? *value : 0;
}

double ChartModel::real(SingleProperty property) const {
    const auto* value = std::get_if<double>(&single(property));
    return value ? *value : 0;
}

QString ChartModel::text(SingleProperty property) const {
    const auto* value = std::get_if<QString>(&single(property));
    return value ? *value : QString();
}

bool ChartModel::truth(SingleProperty property) const { return integer(property) != 0; }

const ListValue& ChartModel::list(ListProperty property) const { return lists_[static_cast<std::size_t>(property)]; }

ListValue& ChartModel::list(ListProperty property) { return lists_[static_cast<std::size_t>(property)]; }

const ListValue& ChartModel::list(DataSetProperty property, int dataSet) const {
    return dataSetLists_[static_cast<std::size_t>(property)][static_cast<std::size_t>(dataSet)];
}

// Neither this overload nor the const one checks dataSet, which must be within 0..31; integerAt,
// setIntegerAt and reals test it with inRange before calling.
ListValue& ChartModel::list(DataSetProperty property, int dataSet) {
    return dataSetLists_[static_cast<std::size_t>(property)][static_cast<std::size_t>(dataSet)];
}

qint32 ChartModel::integerAt(ListProperty property, int i) const {
    const auto* ints = listOf<QList<qint32>>(list(property));
    return ints && inRange(i, ints->size()) ? ints->at(i) : 0;
}

qint32 ChartModel::integerAt(DataSetProperty property, int dataSet, int i) const {
    if (!inRange(dataSet, kDataSetCount)) {
        return 0;
    }
    const auto* ints = listOf<QList<qint32>>(list(property, dataSet));
    return ints && inRange(i, ints->size()) ? ints->at(i) : 0;
}

double ChartModel::realAt(ListProperty property, int i, double fallback) const {
    const auto* reals = listOf<QList<double>>(list(property));
    return reals && inRange(i, reals->size()) ? reals->at(i) : fallback;
}

QString ChartModel::textAt(ListProperty property, int i) const {
    const auto* texts = listOf<QStringList>(list(property));
    return texts && inRange(i, texts->size()) ? texts->at(i) : QString();
}

const QList<double>& ChartModel::reals(DataSetProperty property, int dataSet) const {
    if (!inRange(dataSet, kDataSetCount)) {
        return kNoReals;
    }
    const auto* reals = listOf<QList<double>>(list(property, dataSet));
    return reals ? *reals : kNoReals;
}

// The chart-wide setters accept indexes up to 31 whatever the list's default length. A tighter
// limit is the caller's business, as in setTitleString.
bool ChartModel::setIntegerAt(ListProperty property, int i, qint32 value) {
    return setExtending<QList<qint32>>(list(property), i, value, kDataSetCount - 1);
}

bool ChartModel::setIntegerAt(DataSetProperty property, int dataSet, int i, qint32 value) {
    return inRange(dataSet, kDataSetCount) &&
           setExtending<QList<qint32>>(list(property, dataSet), i, value, kMaxGroups - 1);
}

bool ChartModel::setTextAt(ListProperty property, int i, const QString& value) {
    return setExtending<QStringList>(list(property), i, value, kDataSetCount - 1);
}

bool ChartModel::setRealAt(ListProperty property, int i, double value) {
    return setExtending<QList<double>>(list(property), i, value, kDataSetCount - 1);
}

void ChartModel::discardDataSets() {
    if (auto* handles = std::get_if<QList<qint32>>(&list(ListProperty::DataSet))) {
        // fill without a size keeps the number of handles and zeroes each one.
        handles->fill(0);
    }
    // Names, point counts and enable flags stay, so a count may be above zero while the point
    // lists are empty; go by the size of the list when reading points.
    for (int d = 0; d < kDataSetCount; ++d) {
        list(DataSetProperty::SDataXData, d) = QList<double>();
        list(DataSetProperty::SDataYData, d) = QList<double>();
    }
}

bool ChartModel::DefineGroupDataSet(int dataSet, const QString& name, const QList<double>& x, const QList<double>& y,
                                    int points, int groups) {
    // Every check comes before the first write, so a refusal leaves the model as it was. The
    // product is taken in qsizetype because points * groups may exceed an int. With 3 points and 2
    // groups, y needs 6 values and group 1 starts at y[3].
    if (!inRange(dataSet, kDataSetCount) || points < 0 || groups < 0 || groups > kMaxGroups || x.size() < points ||
        y.size() < qsizetype(points) * groups) {
        return false;
    }
    // Surplus values are cut off, so the stored lists match the counts written below exactly.
    list(DataSetProperty::SDataXData, dataSet) = x.first(points);
    list(DataSetProperty::SDataYData, dataSet) = y.first(qsizetype(points) * groups);
    setTextAt(ListProperty::SDataName, dataSet, name);
    setIntegerAt(ListProperty::SDataNumPlotPoints, dataSet, points);
    setIntegerAt(ListProperty::SDataNumGroups, dataSet, groups);
    setIntegerAt(ListProperty::SDataEnable, dataSet, 1);
    return true;
}

// An index out of range gives 0, which is also black, so the result alone does not tell the two
// apart.
qint32 ChartModel::GPlotLineColor(int dataSet, int group) const {
    return integerAt(DataSetProperty::GPlotLineColor, dataSet, group);
}

bool ChartModel::setGPlotLineColor(int dataSet, int group, qint32 colour) {
    return setIntegerAt(DataSetProperty::GPlotLineColor, dataSet, group, colour);
}

QString ChartModel::SLegendStrings() const { return text(SingleProperty::SLegendStrings); }

void ChartModel::setSLegendStrings(const QString& texts) { setSingle(SingleProperty::SLegendStrings, texts); }

QString ChartModel::TitleString(int title) const { return textAt(ListProperty::TitleString, title); }

bool ChartModel::setTitleString(int title, const QString& text) {
    // Without the title check, setTextAt would take index 5 and stretch the list to six titles.
    return inRange(title, kTitleCount) && setTextAt(ListProperty::TitleString, title, text);
}

bool ChartModel::AxisAutoAxis(int axis) const { return integerAt(ListProperty::AxisAutoAxis, axis) != 0; }

bool ChartModel::setAxisAutoAxis(int axis, bool automatic) {
    // Stores 1 for true, like the list's default; AxisAutoAxis accepts any value other than 0.
    return inRange(axis, kAxisCount) && setIntegerAt(ListProperty::AxisAutoAxis, axis, automatic ? 1 : 0);
}

}  // namespace kestrane::chartstate
