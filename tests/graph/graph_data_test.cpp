/*
 * Checks how a graph's data store is filled by repeated assignments. Counts come first, then
 * setThisSet picks a set, and the values, colours and texts assigned next go to successive points
 * of it. Results are read back through 1-based indices or as tab-separated text.
 */
#include "chartstate/graph/graph_data.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace kestrane::graph {
namespace {

QList<double> valuesOf(const GraphData& data, int set) {
    QList<double> values;
    for (int point = 1; point <= data.pointCount(set); ++point) {
        values << data.value(set, point);
    }
    return values;
}

TEST(GraphData, AssignmentsFillTheCurrentSetPointByPointAndWrap) {
    GraphData data;
    data.setNumPoints(3);
    data.setNumSets(2);
    data.setThisSet(1);
    // Four values for three points: 20, 30 and 5 fill points 1 to 3, then 7 goes back to point 1
    // and replaces 20.
    for (double value : {20.0, 30.0, 5.0, 7.0}) {
        data.setGraphData(value);
    }
    for (int colour : {13, 0, 15, 17}) {
        data.setColorData(colour);
    }
    EXPECT_EQ(valuesOf(data, 1), (QList<double>{7, 30, 5}));
    EXPECT_EQ(data.colour(1, 1), 1);  // 17 is taken modulo 16, over 13
    EXPECT_EQ(data.colour(1, 2), 0);
    EXPECT_EQ(data.colour(1, 3), 15);

    data.setThisSet(2);
    data.setGraphData(4);
    EXPECT_EQ(valuesOf(data, 2), (QList<double>{4, 0, 0}));
    data.setThisSet(3);  // no such set: the current set stays
    EXPECT_EQ(data.ThisSet(), 2);
}

TEST(GraphData, EachSetKeepsThePointCountItWasChosenWith) {
    GraphData data;
    data.setNumPoints(5);
    data.setNumSets(2);
    data.setThisSet(1);
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        data.setGraphData(value);
    }
    // Set 1 was chosen with five points and keeps them; the new count takes effect for set 2,
    // chosen after it.
    data.setNumPoints(3);
    data.setThisSet(2);
    for (double value : {6.0, 7.0, 8.0}) {
        data.setGraphData(value);
    }
    EXPECT_EQ(valuesOf(data, 1), (QList<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(valuesOf(data, 2), (QList<double>{6, 7, 8}));
    EXPECT_EQ(data.maxPointCount(), 5);
    // The shorter set gives a shorter row, with no padding up to maxPointCount.
    EXPECT_EQ(data.quickData(), QStringLiteral("1\t2\t3\t4\t5\r\n6\t7\t8\r\n"));
}

TEST(GraphData, LabelsAndLegendRestartWithTheSetAndResetDiscardsThem) {
    GraphData data;
    data.setNumPoints(2);
    data.setNumSets(2);
    data.setThisSet(1);
    data.setLabelText(QStringLiteral("Non"));
    data.setLabelText(QStringLiteral("Oui"));
    data.setLegendText(QStringLiteral("a"));
    data.setLegendText(QStringLiteral("b"));
    data.setThisSet(2);
    // Choosing set 2 sends the label position back to point 1. Labels are shared by the sets, so
    // Sans replaces Non while Oui stays.
    data.setLabelText(QStringLiteral("Sans"));
    EXPECT_EQ(data.label(1), QStringLiteral("Sans"));
    EXPECT_EQ(data.label(2), QStringLiteral("Oui"));
    EXPECT_EQ(data.legend(), (QStringList{"a", "b"}));

    data.setGraphData(9);
    data.DataReset();
    EXPECT_TRUE(data.legend().isEmpty());
    EXPECT_TRUE(data.label(1).isEmpty());
    EXPECT_EQ(data.value(2, 1), 0.0);
}

TEST(GraphData, FontSizeAppliesToTheTextsFontUseSelects) {
    GraphData data;
    data.setFontUse(2);
    data.setFontSize(65);
    EXPECT_EQ(data.fontSize(GraphText::Labels), 65);
    EXPECT_EQ(data.fontSize(GraphText::Legend), 100);
    data.setFontUse(4);
    data.setFontSize(50);
    EXPECT_EQ(data.fontSize(GraphText::Title), 50);
    EXPECT_EQ(data.fontSize(GraphText::Legend), 50);
    // A size of 0 is ignored: Labels keeps the 50 that font use 4 gave it in place of 65.
    data.setFontSize(0);
    EXPECT_EQ(data.fontSize(GraphText::Labels), 50);
}

TEST(GraphData, QuickDataWritesFractionsWithTheLocaleSeparator) {
    // The default locale is process-wide, so it is put back at the end for the tests that run
    // after this one.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    GraphData data;
    data.setNumPoints(2);
    data.setThisSet(1);
    data.setGraphData(1.5);
    data.setGraphData(1000000);
    EXPECT_EQ(data.quickData(), QStringLiteral("1,5\t1000000\r\n"));
    QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace kestrane::graph
