/*
 * Encodes a ChartModel as a flat run of little-endian fields. encodeChartState writes the header,
 * the single values and then the lists, in the same loop order as StateDecoder::decode, so the two
 * have to change together. ByteSink appends fields to a byte array it refers to, and each stored
 * list is first encoded into an array of its own because its byte length precedes it.
 */
#include "chartstate/chart_state_format.h"

#include "platform/windows1252.h"

#include <QtEndian>

#include <cstring>

namespace kestrane::chartstate {

namespace {

// Holds a reference, so the array must outlive the sink. Bytes appended to the array directly land
// between the sink's own, which writeBlob makes use of.
class ByteSink {
public:
    explicit ByteSink(QByteArray& out) : out_(out) {}

    void u8(quint8 value) { out_.append(static_cast<char>(value)); }

    void u16(quint16 value) { append(qToLittleEndian(value)); }

    void u32(quint32 value) { append(qToLittleEndian(value)); }

    void i32(qint32 value) { append(qToLittleEndian(value)); }

    void f64(double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        append(qToLittleEndian(bits));
    }

    // Length prefix: one byte up to 254, FF + uint16 up to 65533, else FF FFFF + uint32.
    void text(const QString& value) {
        // The length counts encoded bytes, not the characters of the QString, so the conversion
        // comes first.
        const QByteArray bytes = platform::toWindows1252(value);
        const auto length = static_cast<quint32>(bytes.size());
        if (length <= 254) {
            u8(static_cast<quint8>(length));
        } else if (length <= 65533) {
            u8(0xFF);
            u16(static_cast<quint16>(length));
        } else {
            u8(0xFF);
            u16(0xFFFF);
            u32(length);
        }
        out_.append(bytes);
    }

    // Here 65534 still fits the short form, as FFFF alone marks the long one. 70000 is written as
    // FF FF 70 11 01 00.
    void count(qsizetype n) {
        if (n <= 65534) {
            u16(static_cast<quint16>(n));
        } else {
            u16(0xFFFF);
            u32(static_cast<quint32>(n));
        }
    }

private:
    template <typename T>
    void append(T value) {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray& out_;
};

// The low byte of the truth value (-1 gives 255, 1 gives 1); a true value
// whose low byte is 0 (256, for one) is written as 1 so that it stays true.
quint8 truthByte(qint32 value) {
    const auto low = static_cast<quint8>(value & 0xFF);
    return value != 0 && low == 0 ? 1 : low;
}

// std::get throws if the value does not hold the alternative that belongs to its kind.
void writeSingle(ByteSink& sink, ValueKind kind, const SingleValue& value) {
    switch (kind) {
    case ValueKind::Double:
        sink.f64(std::get<double>(value));
        break;
    case ValueKind::Text:
        sink.text(std::get<QString>(value));
        break;
    case ValueKind::Boolean:
        sink.u8(truthByte(std::get<qint32>(value)));
        break;
    default:
        sink.i32(std::get<qint32>(value));
        break;
    }
}

// An empty list still gives two bytes, its count of 0.
QByteArray listBytes(const ListValue& value) {
    QByteArray bytes;
    ByteSink sink(bytes);
    if (const auto* ints = std::get_if<QList<qint32>>(&value)) {
        sink.count(ints->size());
        for (qint32 v : *ints) {
            sink.i32(v);
        }
    } else if (const auto* reals = std::get_if<QList<double>>(&value)) {
        sink.count(reals->size());
        for (double v : *reals) {
            sink.f64(v);
        }
    } else if (const auto* texts = std::get_if<QStringList>(&value)) {
        sink.count(texts->size());
        for (const QString& v : *texts) {
            sink.text(v);
        }
    }
    return bytes;
}

// sink must write to out itself: the length goes through the sink and the content straight into
// the array. A list of three integers gives a length of 2 + 3 * 4 = 14.
void writeBlob(ByteSink& sink, QByteArray& out, ElementKind kind, const ListValue& value) {
    if (kind == ElementKind::Nothing) {
        sink.u32(0);
        return;
    }
    const QByteArray bytes = listBytes(value);
    sink.u32(static_cast<quint32>(bytes.size()));
    out.append(bytes);
}

}  // namespace

QByteArray encodeChartState(const ChartModel& model) {
    QByteArray out;
    ByteSink sink(out);
    sink.u32(kChartStateVersion);
    sink.i32(model.extentWidth());
    sink.i32(model.extentHeight());
    sink.u32(0);
    for (int i = 0; i < kSingleCount; ++i) {
        const auto property = static_cast<SingleProperty>(i);
        writeSingle(sink, describe(property).kind, model.single(property));
    }
    for (int i = 0; i < kListCount; ++i) {
        const auto property = static_cast<ListProperty>(i);
        writeBlob(sink, out, describe(property).kind, model.list(property));
    }
    // Grouped by property: the lists of all data sets for one property, then those for the next.
    for (int p = 0; p < kDataSetListCount; ++p) {
        const auto property = static_cast<DataSetProperty>(p);
        for (int d = 0; d < kDataSetCount; ++d) {
            writeBlob(sink, out, describe(property).kind, model.list(property, d));
        }
    }
    return out;
}

}  // namespace kestrane::chartstate
