/*
 * Pins the byte layout of a saved chart state and checks that the reader gives back what the
 * encoder wrote. The layout runs from a 16-byte header through fixed-width values and texts to
 * sized blobs for the lists. The tests check known offsets, the points where a length or count
 * needs a wider prefix, and whole round trips. Some patch the encoded bytes to show what the
 * reader accepts, skips or leaves unread.
 */
#include "chartstate/chart_state_format.h"

#include "state_bytes.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

namespace kestrane::chartstate {
namespace {

using testing::blobOffset;
using testing::kFirstTextOffset;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Doubles sit at offsets such as 20 that are not multiples of 8, so the bytes are read as a 64-bit
// pattern first; memcpy then turns the bits into a double without breaking the aliasing rules.
double doubleAt(const QByteArray& bytes, qsizetype at) {
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Also expects the reader to have consumed all the bytes, so callers notice leftovers at the end.
// Its checks are EXPECT ones: after a failure the caller still gets a model and goes on.
ChartModel readBack(const QByteArray& bytes) {
    ChartModel model;
    ChartStateReader reader;
    EXPECT_TRUE(succeeded(reader.read(bytes, model)));
    EXPECT_EQ(reader.bytesRead(), bytes.size());
    return model;
}

TEST(ChartStateFormat, FreshStateHasTheHeaderAndFixedOffsets) {
    ChartModel model;
    model.setExtent(4471, 2805);
    const QByteArray bytes = encodeChartState(model);
    // Four little-endian 32-bit fields: the version 0x00010000, the width 4471 (0x1177), the
    // height 2805 (0x0AF5) and the property mask 0.
    EXPECT_EQ(bytes.left(16), hex("00000100"
                                  "77110000"
                                  "f50a0000"
                                  "00000000"));
    const struct {
        qsizetype offset;
        QByteArray expected;
    } fields[] = {
        {16, hex("ffffff00")},                    // PlotBackgroundColor
        {36, hex("0a000000")},                    // MajorTickSize
        {60, hex("00000000ffffff00")},            // WindowBorderColor, WindowBackgroundColor
        {72, hex("01000000")},                    // WindowBorderThickness
        {92, hex("00000000")},                    // the four zoom booleans
        {136, hex("ff000000")},                   // PrintBorder true, then three false
        {216, hex("01000000")},                   // SLegendBorderThickness
        {kFirstTextOffset, hex("05417269616c")},  // "Arial"
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.offset);
        EXPECT_EQ(bytes.mid(field.offset, field.expected.size()), field.expected);
    }
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 20), 0.2);
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 124), 10);
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 200), 0.99);
}

TEST(ChartStateFormat, ListOfFourIntegersIsTheWorkedBlob) {
    ChartModel model;
    model.list(ListProperty::DataCursorHandle) = QList<qint32>{1, 3, 0, 0};
    const QByteArray bytes = encodeChartState(model);
    // The size 0x12 covers the 2-byte count and four 4-byte integers, 2 + 16 = 18, but not its own
    // 4 bytes; with them the blob takes 22.
    EXPECT_EQ(bytes.mid(blobOffset(bytes, 0), 22), hex("12000000"
                                                       "0400"
                                                       "01000000"
                                                       "03000000"
                                                       "00000000"
                                                       "00000000"));
}

TEST(ChartStateFormat, EmptyListsAndListsNeverStored) {
    ChartModel model;
    model.list(ListProperty::AxisHandle) = QList<qint32>();
    const QByteArray bytes = encodeChartState(model);
    // An empty list still has its count, so its size is 2; a list that is never stored has size 0
    // and no count at all.
    EXPECT_EQ(bytes.mid(blobOffset(bytes, 1), 6), hex("02000000"
                                                      "0000"));
    for (ListProperty never :
         {ListProperty::AxisLabelStringsSecond, ListProperty::XRawPlotData, ListProperty::YRawPlotData}) {
        SCOPED_TRACE(describe(never).name);
        EXPECT_EQ(testing::u32At(bytes, blobOffset(bytes, static_cast<int>(never))), 0u);
    }
}

TEST(ChartStateFormat, TextLengthPrefixBoundaries) {
    // One byte holds lengths up to 254. From 255 on, FF is followed by 16 bits, and from 65534 on,
    // FF FFFF is followed by 32 bits. The 16-bit form stops at 65533 because the reader refuses
    // FFFE there as a length.
    const struct {
        int length;
        QByteArray prefix;
    } cases[] = {
        {254, hex("fe")},
        {255, hex("ffff00")},
        {65533, hex("fffdff")},
        {65534, hex("fffffffeff0000")},
        {65535, hex("ffffffffff0000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ChartModel model;
        model.setSingle(SingleProperty::SLegendFont, QString(c.length, QLatin1Char('a')));
        const QByteArray bytes = encodeChartState(model);
        EXPECT_EQ(bytes.mid(kFirstTextOffset, c.prefix.size()), c.prefix);
        EXPECT_EQ(readBack(bytes).text(SingleProperty::SLegendFont).size(), c.length);
    }
}

TEST(ChartStateFormat, ListCountBoundaries) {
    // Counts start at 16 bits and have no one-byte form. Only 65535 needs the escape, FFFF and
    // then 32 bits; 65534 still fits, unlike a text's length.
    const struct {
        int count;
        QByteArray prefix;
    } cases[] = {
        {254, hex("fe00")},   {255, hex("ff00")},           {65533, hex("fdff")},
        {65534, hex("feff")}, {65535, hex("ffffffff0000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ChartModel model;
        QList<qint32> list(c.count, 0);
        // A mark in the last place shows that the list was read to its end.
        list.last() = 77;
        model.list(ListProperty::DataCursorHandle) = list;
        const QByteArray bytes = encodeChartState(model);
        const qsizetype blob = blobOffset(bytes, 0);
        // For 65535 integers this is 6 + 4 * 65535 = 262146.
        EXPECT_EQ(testing::u32At(bytes, blob), quint32(c.prefix.size() + 4 * c.count));
        EXPECT_EQ(bytes.mid(blob + 4, c.prefix.size()), c.prefix);
        EXPECT_EQ(readBack(bytes).list(ListProperty::DataCursorHandle), ListValue(list));
    }
}

TEST(ChartStateFormat, RoundTripOfEveryPropertyAwayFromDefault) {
    const ChartModel state = testing::stateAwayFromDefaults();
    ASSERT_FALSE(state == ChartModel());
    const ChartModel back = readBack(encodeChartState(state));
    for (int i = 0; i < kSingleCount; ++i) {
        const auto p = static_cast<SingleProperty>(i);
        SCOPED_TRACE(describe(p).name);
        // A property left at its default would compare equal even if it were never stored.
        EXPECT_NE(state.single(p), ChartModel().single(p));
        EXPECT_EQ(back.single(p), state.single(p));
    }
    EXPECT_EQ(std::get<QList<qint32>>(back.list(ListProperty::AxisTitleColor)).size(), 30016);
    EXPECT_TRUE(back == state);
}

TEST(ChartStateFormat, BooleansKeepTheByteTheyWereWrittenFrom) {
    ChartModel model;
    model.setSingle(SingleProperty::SLegendEnable, qint32(1));
    model.setSingle(SingleProperty::SLegendOrientation, truthValue(true));
    // 256 is 0x100 and its low byte is 0, so it leaves no trace in the one byte a boolean takes.
    model.setSingle(SingleProperty::EventZoomX, qint32(256));
    QByteArray bytes = encodeChartState(model);
    EXPECT_EQ(bytes.mid(92, 4), QByteArray::fromHex("00000001"));
    const ChartModel back = readBack(bytes);
    EXPECT_EQ(back.integer(SingleProperty::SLegendEnable), 1);
    // True is -1 and is stored as FF; reading must give -1 back, not 255 or 1.
    EXPECT_EQ(back.integer(SingleProperty::SLegendOrientation), -1);
    EXPECT_TRUE(back.truth(SingleProperty::SLegendOrientation));
    // Any byte other than 0 is true: PrintMaintainAspectRatio at offset 137.
    bytes[137] = char(0x2A);
    EXPECT_TRUE(readBack(bytes).truth(SingleProperty::PrintMaintainAspectRatio));
}

TEST(ChartStateFormat, VersionAndMaskAreReadNotChecked) {
    QByteArray bytes = encodeChartState(ChartModel());
    // Offsets 0 and 12 hold the first and last header fields. Any value there must be reported as
    // found and must not stop the reading.
    testing::putU32(bytes, 0, 0xDEADBEEF);
    testing::putU32(bytes, 12, 7);
    ChartModel model;
    ChartStateReader reader;
    ASSERT_TRUE(succeeded(reader.read(bytes, model)));
    EXPECT_EQ(reader.version(), 0xDEADBEEFu);
    EXPECT_EQ(reader.propertyMask(), 7u);
}

TEST(ChartStateFormat, ReaderStopsAtTheLastBlob) {
    const QByteArray state = encodeChartState(ChartModel());
    ChartModel model;
    ChartStateReader reader;
    ASSERT_TRUE(succeeded(reader.read(state + "tail", model)));
    // The four extra bytes are no error to the reader; a caller that minds them has to compare
    // bytesRead with the size.
    EXPECT_EQ(reader.bytesRead(), state.size());
}

// Bytes found in the blob of a list that is never stored are skipped, even
// when they would read as a list, and every field after them reads as written.
TEST(ChartStateFormat, BytesOfAListNeverStoredAreNotInterpreted) {
    const ChartModel state = testing::stateAwayFromDefaults();
    const QByteArray asList =
        hex("0100"
            "2a000000");  // one integer, 42
    // The first filler breaks off inside a 32-bit count, the second is a well-formed list, so
    // parsing either would show: as a refusal or as a stray 42.
    for (const QByteArray& stray : {hex("ffffff"), asList}) {
        SCOPED_TRACE(stray.toHex().toStdString());
        QByteArray bytes = encodeChartState(state);
        const qsizetype at = blobOffset(bytes, static_cast<int>(ListProperty::XRawPlotData));
        // The size must match the inserted bytes, as the reader finds the next blob from it.
        testing::putU32(bytes, at, quint32(stray.size()));
        bytes.insert(at + 4, stray);
        const ChartModel back = readBack(bytes);
        // The list must stay unset, which is not the same as an empty list of integers.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(back.list(ListProperty::XRawPlotData)));
        EXPECT_TRUE(back == state);
    }
}

}  // namespace
}  // namespace kestrane::chartstate
