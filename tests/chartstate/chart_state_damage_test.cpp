/*
 * Checks that damaged chart state bytes are refused. Each table entry breaks a well-formed
 * encoding in its own way, and both tests run the whole table: one hands the bytes to the reader
 * directly, the other writes them to a file and loads that. The reader must leave its model as it
 * was, while a failed file load must also drop the model's data sets.
 */
#include "chartstate/chart_state_file.h"
#include "chartstate/chart_state_format.h"

#include "state_bytes.h"
#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace kestrane::chartstate {
namespace {

using testing::blobIndex;
using testing::blobOffset;
using testing::putU32;
using testing::u32At;

ChartModel sampleState() {
    ChartModel model;
    model.DefineGroupDataSet(0, QStringLiteral("First"), {1, 2, 3}, {1, 0, 0, 0, 2, 0, 0, 0, 3}, 3, 3);
    model.setTitleString(0, QStringLiteral("CE2 trim 1"));
    model.setSLegendStrings(QStringLiteral("1.0\r2.0\r3.0"));
    return model;
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
};

// Grows a blob by `extra` zero bytes without changing the list inside it.
void padBlob(QByteArray& bytes, int index, int extra) {
    // blobOffset points at the blob's 32-bit size and the content starts 4 bytes further, so the
    // padding goes in at at + 4 + size, measured with the old size.
    const qsizetype at = blobOffset(bytes, index);
    const quint32 size = u32At(bytes, at);
    putU32(bytes, at, size + extra);
    bytes.insert(at + 4 + size, QByteArray(extra, '\0'));
}

const Damage kDamages[] = {
    {"empty file", [](QByteArray& b) { b.clear(); }},
    {"header cut", [](QByteArray& b) { b.truncate(10); }},
    {"cut in the fixed values", [](QByteArray& b) { b.truncate(100); }},
    {"cut inside a text", [](QByteArray& b) { b.truncate(testing::kFirstTextOffset + 3); }},
    {"cut inside a list", [](QByteArray& b) { b.truncate(blobOffset(b, 4) + 9); }},
    {"last byte missing", [](QByteArray& b) { b.chop(1); }},
    {"blob past the end", [](QByteArray& b) { putU32(b, blobOffset(b, 3), 0xFFFFFFF0u); }},
    {"last blob one byte past the end",
     [](QByteArray& b) {
         // No blob follows this one, so a size larger by 1 reaches just past the end of the bytes.
         const qsizetype at = blobOffset(b, blobIndex(DataSetProperty::PieSliceLabel, 31));
         putU32(b, at, u32At(b, at) + 1);
     }},
    {"list ends before its blob", [](QByteArray& b) { padBlob(b, 3, 8); }},
    {"data list ends before its blob", [](QByteArray& b) { padBlob(b, blobIndex(DataSetProperty::SDataYData, 0), 1); }},
    {"count beyond its blob", [](QByteArray& b) { b[blobOffset(b, 1) + 4] = char(5); }},
    {"huge count",
     [](QByteArray& b) {
         // The two count bytes become FFFF, which announces a 32-bit count, then FFFFFFFF. The
         // blob's size grows by the 4 added bytes, so that only the count is wrong.
         const qsizetype at = blobOffset(b, 1);
         b.replace(at + 4, 2, QByteArray::fromHex("ffffffffffff"));
         putU32(b, at, u32At(b, at) + 4);
     }},
    {"count missing", [](QByteArray& b) { putU32(b, blobOffset(b, 1), 1); }},
    {"text prefix FF FE FF",
     [](QByteArray& b) { b.replace(testing::kFirstTextOffset, 1, QByteArray::fromHex("fffeff05")); }},
    {"long text past the end",
     [](QByteArray& b) { b.replace(testing::kFirstTextOffset, 1, QByteArray::fromHex("ffffffffffff7f")); }},
    {"text in a list past its blob",
     [](QByteArray& b) {
         // Skips the blob's size and the 2-byte count to reach the first text's length byte. 0xFE
         // is the longest length that single byte can give, 254.
         const qsizetype at = blobOffset(b, static_cast<int>(ListProperty::TitleString));
         b[at + 4 + 2] = char(0xFE);
     }},
};

TEST(ChartStateDamage, EveryDamagedStateIsRefusedAndLeavesTheModel) {
    const QByteArray good = encodeChartState(sampleState());
    ChartModel check;
    // The undamaged bytes must read, or the refusals below would prove nothing.
    ASSERT_TRUE(succeeded(ChartStateReader().read(good, check)));
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = good;
        damage.apply(bytes);
        // Catches a damage that has no effect, such as setting a byte to the value it already has.
        ASSERT_NE(bytes, good);
        ChartModel model = sampleState();
        const Status read = ChartStateReader().read(bytes, model);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.message().contains(QStringLiteral("offset"))) << read.message().toStdString();
        // A reader that stored fields while still parsing would fail here on late damage, such as
        // the missing last byte.
        EXPECT_TRUE(model == sampleState());
    }
}

TEST(ChartStateDamage, DamagedFileLoadsLikeAMissingOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.ser"));
    ChartModel other;
    // The file has a title of its own, so the title check below shows that the failed load let
    // none of it through.
    other.setTitleString(0, QStringLiteral("from the file"));
    const QByteArray good = encodeChartState(other);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        QByteArray bytes = good;
        damage.apply(bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        ChartModel model = sampleState();
        const Status loaded = SerializeLoadFile(model, path);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(loaded.message().isEmpty());
        ChartModel expected = sampleState();
        expected.discardDataSets();
        EXPECT_TRUE(model == expected);
        EXPECT_EQ(model.TitleString(0), QStringLiteral("CE2 trim 1"));
    }
}

}  // namespace
}  // namespace kestrane::chartstate
