/*
 * Turns the bytes of a chart state into a ChartModel in one forward pass. ChartStateReader::read
 * hands a copy of the caller's model to StateDecoder::decode, which reads the header, the single
 * values, the chart-wide lists and the per-data-set lists. The format carries no tags, so this
 * order has to match encodeChartState exactly. One Cursor walks the whole input, and each list is
 * decoded through a second Cursor confined to its blob. The first failing Status is passed up
 * unchanged and ends the decoding.
 */
#include "chartstate/chart_state_format.h"

#include "platform/windows1252.h"

#include <QtEndian>

#include <cstring>

namespace kestrane::chartstate {

namespace {

// Reads little-endian fields from a byte range; every read is checked against
// the bytes left and reports the absolute offset of a failure.
class Cursor {
public:
    // base is the offset of the range's first byte in the whole input. For a blob starting at
    // offset 20, offset() gives 26 once 6 of its bytes are read.
    Cursor(QByteArrayView bytes, qsizetype base) : bytes_(bytes), base_(base) {}

    qsizetype remaining() const { return bytes_.size() - pos_; }
    qsizetype offset() const { return base_ + pos_; }

    // On failure neither the position nor out changes, so offset() still points at the field that
    // could not be read. out is a view into the input, not a copy.
    bool take(qsizetype n, QByteArrayView& out) {
        if (n < 0 || n > remaining()) {
            return false;
        }
        out = bytes_.sliced(pos_, n);
        pos_ += n;
        return true;
    }

    // The type of out decides how many bytes are consumed, so a caller's variable must have
    // exactly the width of the stored field.
    template <typename T>
    bool number(T& out) {
        QByteArrayView raw;
        if (!take(sizeof(T), raw)) {
            return false;
        }
        out = qFromLittleEndian<T>(raw.data());
        return true;
    }

    // The byte order is settled on the 64-bit integer, and its bits are then copied unchanged into
    // the double.
    bool f64(double& out) {
        quint64 bits = 0;
        if (!number(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype base_;
    qsizetype pos_ = 0;
};

// Decoding of one state; the first failure stops it and names its offset,
// its property and its cause.
class StateDecoder {
public:
    explicit StateDecoder(QByteArrayView bytes) : in_(bytes, 0) {}

    Status decode(ChartModel& model, quint32& version, quint32& mask);
    qsizetype consumed() const { return in_.offset(); }

private:
    static Status fail(const Cursor& at, const char* property, const QString& cause);
    // A number of a list, read (`read` true) or running past its blob.
    Status numberRead(const Cursor& blob, bool read) const {
        return read ? Status::success() : fail(blob, current_, QStringLiteral("element runs past the end"));
    }
    Status readHeader(ChartModel& model, quint32& version, quint32& mask);
    Status readSingle(ChartModel& model, SingleProperty property);
    Status readText(Cursor& in, QString& out);
    Status readBlob(const char* name, ElementKind kind, ListValue& out);
    Status readList(Cursor& blob, ElementKind kind, ListValue& out);
    template <typename T, typename ReadOne>
    Status readElements(Cursor& blob, quint64 n, qsizetype minSize, QList<T>& out, ReadOne readOne);

    Cursor in_;
    // Name put into failures by readText, readList and readElements, which are not given one.
    // readSingle and readBlob set it before they read anything.
    const char* current_ = "";
};

Status StateDecoder::fail(const Cursor& at, const char* property, const QString& cause) {
    return Status::failure(QStringLiteral("offset %1, %2: %3").arg(at.offset()).arg(QLatin1String(property), cause));
}

Status StateDecoder::readHeader(ChartModel& model, quint32& version, quint32& mask) {
    qint32 width = 0;
    qint32 height = 0;
    // The chain reads the fields in file order and stops at the first one missing. With 10 bytes
    // of input, version and width are read and the failure names offset 8.
    if (!in_.number(version) || !in_.number(width) || !in_.number(height) || !in_.number(mask)) {
        return fail(in_, "header", QStringLiteral("file shorter than the 16-byte header"));
    }
    model.setExtent(width, height);
    return Status::success();
}

// Text prefix: one byte up to 254; FF + uint16; FF FFFF + uint32. The prefix
// FF FE FF is never written and is refused.
Status StateDecoder::readText(Cursor& in, QString& out) {
    quint8 shortLength = 0;
    if (!in.number(shortLength)) {
        return fail(in, current_, QStringLiteral("text length missing"));
    }
    // The bytes FF 2C 01 mean a length of 300, because a first byte of FF passes the length on to
    // the next two bytes.
    quint64 length = shortLength;
    if (shortLength == 0xFF) {
        quint16 middle = 0;
        if (!in.number(middle)) {
            return fail(in, current_, QStringLiteral("text length missing"));
        }
        // The bytes FE FF read as 0xFFFE, so a length of 65534 cannot use the two-byte form; the
        // writer gives it the four-byte one.
        if (middle == 0xFFFE) {
            return fail(in, current_, QStringLiteral("unsupported text prefix FF FE FF"));
        }
        length = middle;
        quint32 longLength = 0;
        if (middle == 0xFFFF) {
            if (!in.number(longLength)) {
                return fail(in, current_, QStringLiteral("text length missing"));
            }
            length = longLength;
        }
    }
    QByteArrayView chars;
    // The length is compared unsigned before the cast, since a 32-bit length need not fit a
    // qsizetype on every platform.
    if (length > quint64(in.remaining()) || !in.take(qsizetype(length), chars)) {
        return fail(in, current_, QStringLiteral("text of %1 bytes runs past the end").arg(length));
    }
    out = platform::fromWindows1252(chars);
    return Status::success();
}

// The alternative stored in value has to be the one writeSingle later fetches for the same kind:
// double, QString, or qint32 for booleans and the remaining kinds.
Status StateDecoder::readSingle(ChartModel& model, SingleProperty property) {
    const SingleDescriptor& descriptor = describe(property);
    current_ = descriptor.name;
    bool ok = false;
    SingleValue value;
    if (descriptor.kind == ValueKind::Double) {
        double real = 0;
        ok = in_.f64(real);
        value = real;
    } else if (descriptor.kind == ValueKind::Text) {
        QString text;
        // A text failure is returned as it is, because readText already names the cause more
        // closely than the shared message below.
        if (Status read = readText(in_, text); !read) {
            return read;
        }
        ok = true;
        value = text;
    } else if (descriptor.kind == ValueKind::Boolean) {
        quint8 byte = 0;
        ok = in_.number(byte);
        value = qint32(qint8(byte));  // 255 reads back as the -1 it was written from
    } else {
        qint32 integer = 0;
        ok = in_.number(integer);
        value = integer;
    }
    if (!ok) {
        return fail(in_, descriptor.name, QStringLiteral("value runs past the end"));
    }
    model.setSingle(property, value);
    return Status::success();
}

template <typename T, typename ReadOne>
Status StateDecoder::readElements(Cursor& blob, quint64 n, qsizetype minSize, QList<T>& out, ReadOne readOne) {
    // Checked before reserve, so that a damaged count cannot ask for a huge allocation, and by
    // division, so that nothing overflows. A count of 1000 integers with 100 bytes left fails, as
    // 1000 > 100 / 4. For texts minSize is a lower bound, and readText checks the rest.
    if (n > quint64(blob.remaining()) / quint64(minSize)) {
        return fail(blob, current_, QStringLiteral("%1 elements do not fit in the blob").arg(n));
    }
    out.reserve(qsizetype(n));
    for (quint64 i = 0; i < n; ++i) {
        T element{};
        if (Status read = readOne(element); !read) {
            return read;
        }
        out.append(element);
    }
    return Status::success();
}

// The count takes two bytes, or FFFF followed by four bytes. A count of 65535 is therefore stored
// as FF FF FF FF 00 00.
Status StateDecoder::readList(Cursor& blob, ElementKind kind, ListValue& out) {
    quint16 shortCount = 0;
    if (!blob.number(shortCount)) {
        return fail(blob, current_, QStringLiteral("list count missing"));
    }
    quint64 n = shortCount;
    quint32 longCount = 0;
    if (shortCount == 0xFFFF) {
        if (!blob.number(longCount)) {
            return fail(blob, current_, QStringLiteral("list count missing"));
        }
        n = longCount;
    }
    // Replaces what the copied model held, since the elements are appended. The alternative chosen
    // here decides which of the element readers below runs.
    out = emptyList(kind);
    if (auto* ints = std::get_if<QList<qint32>>(&out)) {
        return readElements(blob, n, 4, *ints, [&](qint32& v) { return numberRead(blob, blob.number(v)); });
    }
    if (auto* reals = std::get_if<QList<double>>(&out)) {
        return readElements(blob, n, 8, *reals, [&](double& v) { return numberRead(blob, blob.f64(v)); });
    }
    auto& texts = std::get<QStringList>(out);
    // An empty text still takes its one prefix byte, hence the minimum size of 1.
    return readElements(blob, n, 1, texts, [&](QString& v) { return readText(blob, v); });
}

Status StateDecoder::readBlob(const char* name, ElementKind kind, ListValue& out) {
    current_ = name;
    quint32 size = 0;
    if (!in_.number(size)) {
        return fail(in_, name, QStringLiteral("blob length missing"));
    }
    // Taken after the length field, so that failures inside the blob report offsets in the whole
    // input.
    const qsizetype start = in_.offset();
    QByteArrayView bytes;
    if (quint64(size) > quint64(in_.remaining()) || !in_.take(qsizetype(size), bytes)) {
        return fail(in_, name, QStringLiteral("blob of %1 bytes runs past the end").arg(size));
    }
    // The blob's bytes have been skipped by now, whatever their number, and out keeps what it held
    // before.
    if (kind == ElementKind::Nothing) {
        return Status::success();
    }
    Cursor blob(bytes, start);
    if (Status read = readList(blob, kind, out); !read) {
        return read;
    }
    // A 10-byte blob holding a count of 1 and one integer uses 2 + 4 bytes; the 4 left over make
    // it a failure.
    if (blob.remaining() != 0) {
        return fail(blob, name, QStringLiteral("list ends %1 bytes before its blob").arg(blob.remaining()));
    }
    return Status::success();
}

// Writes into model as it goes, so after a failure model is partly filled; read() passes a copy
// for that reason. The data sets form the inner loop: one property is read for all of them before
// the next property starts.
Status StateDecoder::decode(ChartModel& model, quint32& version, quint32& mask) {
    if (Status read = readHeader(model, version, mask); !read) {
        return read;
    }
    for (int i = 0; i < kSingleCount; ++i) {
        if (Status read = readSingle(model, static_cast<SingleProperty>(i)); !read) {
            return read;
        }
    }
    for (int i = 0; i < kListCount; ++i) {
        const auto property = static_cast<ListProperty>(i);
        const ListDescriptor& descriptor = describe(property);
        if (Status read = readBlob(descriptor.name, descriptor.kind, model.list(property)); !read) {
            return read;
        }
    }
    for (int p = 0; p < kDataSetListCount; ++p) {
        const auto property = static_cast<DataSetProperty>(p);
        const ListDescriptor& descriptor = describe(property);
        for (int d = 0; d < kDataSetCount; ++d) {
            if (Status read = readBlob(descriptor.name, descriptor.kind, model.list(property, d)); !read) {
                return read;
            }
        }
    }
    return Status::success();
}

}  // namespace

Status ChartStateReader::read(QByteArrayView bytes, ChartModel& model) {
    StateDecoder decoder(bytes);
    ChartModel state = model;
    // Cleared first, so that a header cut short does not leave the values of an earlier read.
    version_ = 0;
    propertyMask_ = 0;
    Status decoded = decoder.decode(state, version_, propertyMask_);
    // Set on failure too. If the failure lies inside a blob, this is already the offset after that
    // blob, because the outer cursor passes it before its list is decoded.
    bytesRead_ = decoder.consumed();
    if (decoded) {
        model = std::move(state);
    }
    return decoded;
}

}  // namespace kestrane::chartstate
