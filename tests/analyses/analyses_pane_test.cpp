#include "analyses/analyses_pane.h"
#include "chartstate/graph/graph.h"
#include "program/module_variables.h"
#include "store/data_source.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

namespace kestrane::analyses {
namespace {

class AnalysesPaneTest : public ::testing::Test {
protected:
    void chooseType(int option) { pane_.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(option))->click(); }
    QComboBox* Combo1() { return pane_.findChild<QComboBox*>(QStringLiteral("Combo1")); }
    QStringList styleNames() {
        QStringList names;
        for (int i = 0; i < Combo1()->count(); ++i) {
            names << Combo1()->itemText(i);
        }
        return names;
    }

    program::ModuleVariables variables_;
    store::DataSource RQU_LIBRE_{QStringLiteral("RQU_LIBRE")};
    AnalysesPane pane_{variables_, RQU_LIBRE_, [] { return QString(); }};
};

TEST_F(AnalysesPaneTest, AStyleStaysWhenTheNewTypeHasItElseStyleZero) {
    pane_.maj_style(3);
    EXPECT_EQ(Combo1()->count(), 8);
    Combo1()->setCurrentIndex(7);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 7);
    chooseType(4);
    EXPECT_EQ(pane_.Graph1()->GraphType(), 5);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 0);
    EXPECT_EQ(Combo1()->currentText(), QStringLiteral("Barres adjacentes"));

    chooseType(0);
    Combo1()->setCurrentIndex(1);
    chooseType(5);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 1);
    EXPECT_EQ(Combo1()->currentText(), QStringLiteral("Symboles"));

    chooseType(8);
    EXPECT_EQ(styleNames(), QStringList{QStringLiteral("Symboles uniquement")});
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 0);
}

TEST_F(AnalysesPaneTest, ChoosingAStyleDrawsTheGraph) {
    pane_.maj_style(2);
    EXPECT_EQ(pane_.Graph1()->DrawMode(), graph::Graph::kDraw);
    EXPECT_EQ(styleNames().size(), 6);
    pane_.Graph1()->setDrawMode(graph::Graph::kClear);
    Combo1()->setCurrentIndex(4);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 4);
    EXPECT_EQ(pane_.Graph1()->DrawMode(), graph::Graph::kDraw);
}

}  // namespace
}  // namespace kestrane::analyses
