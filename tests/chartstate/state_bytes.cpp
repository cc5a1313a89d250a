/*
 * Locates fields inside the bytes of a saved chart state and builds a model to save. blobOffset
 * passes the two variable-length texts with textEnd, then hops over length-prefixed blobs;
 * blobIndex supplies its index for a per-data-set list. Offsets are taken as given, so callers
 * pass ones that leave enough bytes to read or write.
 */
#include "state_bytes.h"

#include <QtEndian>

namespace kestrane::chartstate::testing {

quint32 u32At(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

void putU32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

// A length below 255 takes one byte; 0xFF announces a 16-bit length, and 0xFFFF there a 32-bit
// one. A 300-byte text thus ends at `at` + 303.
qsizetype textEnd(const QByteArray& state, qsizetype at) {
    const auto first = static_cast<quint8>(state.at(at));
    if (first != 0xFF) {
        return at + 1 + first;
    }
    const quint16 middle = qFromLittleEndian<quint16>(state.constData() + at + 1);
    if (middle != 0xFFFF) {
        return at + 3 + middle;
    }
    return at + 7 + u32At(state, at + 3);
}

qsizetype blobOffset(const QByteArray& state, int index) {
    // SLegendFont, then style, colour, two booleans, SLegendStrings, font size.
    qsizetype at = textEnd(state, kFirstTextOffset) + 4 + 4 + 1 + 1;
    at = textEnd(state, at) + 4;
    // Blobs vary in length, so reaching one means reading the length of each blob before it.
    for (int i = 0; i < index; ++i) {
        at += 4 + u32At(state, at);
    }
    return at;
}

// Data sets vary fastest: with 96 lists and 32 data sets, property 2 of data set 5 is blob 96 + 2
// * 32 + 5 = 165.
int blobIndex(DataSetProperty property, int dataSet) {
    return kListCount + static_cast<int>(property) * kDataSetCount + dataSet;
}

namespace {

ListValue changedList(const ListValue& value, int i) {
    const int n = (i % 5) + 2;
    if (std::holds_alternative<QList<qint32>>(value)) {
        QList<qint32> list;
        for (int k = 0; k < n; ++k) {
            list.append(-1000 * i - k - 1);
        }
        return list;
    }
    if (std::holds_alternative<QList<double>>(value)) {
        QList<double> list;
        for (int k = 0; k < n; ++k) {
            list.append(i + k / 8.0 + 0.1);
        }
        return list;
    }
    if (std::holds_alternative<QStringList>(value)) {
        QStringList list;
        for (int k = 0; k < n; ++k) {
            list.append(QStringLiteral("Non passé %1-%2 €\r\n").arg(i).arg(k));
        }
        return list;
    }
    return value;
}

SingleValue changedSingle(const SingleValue& value, ValueKind kind, int i) {
    // Booleans are held as qint32 too, so they must be caught before the integers. Zero becomes -1
    // or 1 by the parity of `i`, so both forms of true occur.
    if (kind == ValueKind::Boolean) {
        return qint32(std::get<qint32>(value) == 0 ? (i % 2 ? -1 : 1) : 0);
    }
    if (const auto* integer = std::get_if<qint32>(&value)) {
        return *integer + 7 + i;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real + 0.25 + i;
    }
    return QStringLiteral("Légende %1\r").arg(i);
}

}  // namespace

ChartModel stateAwayFromDefaults() {
    ChartModel model;
    model.setExtent(4471, -2805);
    for (int i = 0; i < kSingleCount; ++i) {
        const auto p = static_cast<SingleProperty>(i);
        model.setSingle(p, changedSingle(model.single(p), describe(p).kind, i));
    }
    for (int i = 0; i < kListCount; ++i) {
        const auto p = static_cast<ListProperty>(i);
        model.list(p) = changedList(model.list(p), i);
    }
    for (int i = 0; i < kDataSetListCount; ++i) {
        const auto p = static_cast<DataSetProperty>(i);
        for (int d = 0; d < kDataSetCount; ++d) {
            model.list(p, d) = changedList(model.list(p, d), i + d);
        }
    }
    // Set after the loops, which would overwrite it. The largest element, 30015 * 0x010203, still
    // fits a qint32.
    QList<qint32> longList;
    for (int k = 0; k < 30016; ++k) {
        longList.append(k * 0x010203);
    }
    model.list(ListProperty::AxisTitleColor) = longList;
    return model;
}

}  // namespace kestrane::chartstate::testing
