/*
 * Reads the delivered template files and checks the look they must have: extent, legend, title,
 * category labels, a fixed value axis and legible text sizes. The bytes go straight to the format
 * reader, so a template that does not parse exactly to its last byte fails too.
 */
#include "chartstate/chart_state_format.h"

#include "support/succeeded.h"

#include <gtest/gtest.h>

#include <QFile>

namespace kestrane::chartstate {
namespace {

// Extents are in hundredths of a millimetre: 4471 by 2805 is 169 by 106 pixels at 96 dots per
// inch.
struct Template {
    const char* file;
    qint32 width;
    qint32 height;
    const char* labels;
    int labelCount;
    double yMax;
};

const Template kTemplates[] = {
    {"NarDocAri.ser", 4471, 2805, "NAR\r\nDOC\r\nARI", 3, 4},
    {"Categ.ser", 4895, 2725, "Cat. 1\r\nCat. 2\r\nCat. 3\r\nCat. 4\r\nNon pass\xe9", 5, 100},
};

TEST(ChartTemplates, DeliveredTemplatesHoldTheDescribedLook) {
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(t.file);
        QFile file(QStringLiteral(KESTRANE_DELIVERED_DIR "/") + QLatin1String(t.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ChartModel model;
        ChartStateReader reader;
        ASSERT_TRUE(succeeded(reader.read(bytes, model)));
        EXPECT_EQ(reader.bytesRead(), bytes.size());
        // Searches the raw file, before any decoding, so the accented letter must be the single
        // byte E9.
        EXPECT_TRUE(bytes.contains(t.labels));  // Windows-1252 text
        EXPECT_EQ(model.extentWidth(), t.width);
        EXPECT_EQ(model.extentHeight(), t.height);
        EXPECT_TRUE(model.truth(SingleProperty::SLegendEnable));
        EXPECT_NE(model.integerAt(ListProperty::TitlePos, 0), 0);
        EXPECT_NE(model.integerAt(ListProperty::AxisLabelStringsEnable, 0), 0);
        EXPECT_EQ(model.integerAt(ListProperty::AxisLabelStringsStart, 0), 1);
        EXPECT_EQ(model.integerAt(ListProperty::NumAxisLabelStrings, 0), t.labelCount);
        // With automatic scaling off, axis 1 keeps the range from 0 to yMax, so shares are drawn
        // against 100 rather than against the largest of them.
        EXPECT_FALSE(model.AxisAutoAxis(1));
        EXPECT_EQ(model.realAt(ListProperty::AxisMin, 1), 0);
        EXPECT_EQ(model.realAt(ListProperty::AxisMax, 1), t.yMax);
        // Texts of 8 points at least.
        EXPECT_GE(model.integer(SingleProperty::SLegendFontSize), 8);
        EXPECT_GE(model.integerAt(ListProperty::TitleFontSize, 0), 8);
        EXPECT_GE(model.integerAt(ListProperty::AxisLabelFontSize, 0), 8);
        EXPECT_GE(model.integerAt(ListProperty::AxisLabelFontSize, 1), 8);
    }
}

}  // namespace
}  // namespace kestrane::chartstate
