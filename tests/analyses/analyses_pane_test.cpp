/*
 * Drives an analyses pane through its radio buttons, style list and toolbar, and reads the outcome
 * from its graph, the clipboard or the windows it opens. The fixture builds a new pane for each
 * test, so no choice carries over from one to the next. Two tests hand the pane a runner that only
 * records the window it receives; the last one lets the help window really show and searches the
 * application for it.
 */
#include "analyses/analyses_pane.h"
#include "analyses/form7.h"
#include "chartstate/graph/graph.h"
#include "program/module_variables.h"
#include "store/data_source.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QScreen>

namespace kestrane::analyses {
namespace {

class AnalysesPaneTest : public ::testing::Test {
protected:
    // click() emits clicked as a user's click does; setChecked() would only change the state.
    void chooseType(int option) { pane_.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(option))->click(); }
    QComboBox* Combo1() { return pane_.findChild<QComboBox*>(QStringLiteral("Combo1")); }
    QStringList styleNames() {
        QStringList names;
        for (int i = 0; i < Combo1()->count(); ++i) {
            names << Combo1()->itemText(i);
        }
        return names;
    }

    // The pane is built from the two members above it, so they are declared first and destroyed
    // after it.
    program::ModuleVariables variables_;
    store::DataSource RQU_LIBRE_{QStringLiteral("RQU_LIBRE")};
    AnalysesPane pane_{variables_, RQU_LIBRE_, [] { return QString(); }};
};

// The style is kept by its position in the list, not by its name: position 7 exists among the
// eight styles of option 3 but not among the two of option 4, so the graph falls back to 0.
TEST_F(AnalysesPaneTest, AStyleStaysWhenTheNewTypeHasItElseStyleZero) {
    pane_.maj_style(3);
    EXPECT_EQ(Combo1()->count(), 8);
    Combo1()->setCurrentIndex(7);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 7);
    chooseType(4);
    // Options count from 0 and graph types from 1, so option 4 gives type 5.
    EXPECT_EQ(pane_.Graph1()->GraphType(), 5);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 0);
    EXPECT_EQ(Combo1()->currentText(), QStringLiteral("Barres adjacentes"));

    chooseType(0);
    Combo1()->setCurrentIndex(1);
    chooseType(5);
    // Position 1 exists in both lists, so it survives the change from option 0 to option 5 and now
    // carries the new list's name.
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 1);
    EXPECT_EQ(Combo1()->currentText(), QStringLiteral("Symboles"));

    chooseType(8);
    // Only real names reach the list; the entries that pad a short style table are not offered.
    EXPECT_EQ(styleNames(), QStringList{QStringLiteral("Symboles uniquement")});
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 0);
}

TEST_F(AnalysesPaneTest, ChoosingAStyleDrawsTheGraph) {
    pane_.maj_style(2);
    EXPECT_EQ(pane_.Graph1()->DrawMode(), graph::Graph::kDraw);
    EXPECT_EQ(styleNames().size(), 6);
    // Clearing the mode first makes sure that the kDraw expected below comes from the style choice
    // and not from maj_style.
    pane_.Graph1()->setDrawMode(graph::Graph::kClear);
    Combo1()->setCurrentIndex(4);
    EXPECT_EQ(pane_.Graph1()->GraphStyle(), 4);
    EXPECT_EQ(pane_.Graph1()->DrawMode(), graph::Graph::kDraw);
}

// The enlarged graph is a modal window of the main window: it runs through
// the runner the pane is given, which skips the main window's next
// activation.
TEST_F(AnalysesPaneTest, TheEnlargedGraphRunsThroughTheHostsRunner) {
    QStringList shown;
    // Returning 0 without running the dialog keeps the test from blocking in a modal loop.
    pane_.setModalRunner([&shown](QDialog& dialog) {
        shown << dialog.objectName() << dialog.windowTitle();
        return 0;
    });
    emit pane_.Graph1()->DblClick();
    EXPECT_EQ(shown, (QStringList{"Form2", "Visualisation agrandie du graphique"}));
}

// The help window is shown through the host's runner too, so that its
// closing leaves the main window as it is; it opens beside the window that
// holds the pane.
TEST_F(AnalysesPaneTest, TheHelpWindowRunsThroughTheHostsRunnerBesideTheWindow) {
    QList<QWidget*> shown;
    pane_.setModelessRunner([&shown](QWidget& window) { shown << &window; });
    // A position away from the origin makes the placement depend on the pane's own frame.
    pane_.move(10, 20);
    pane_.show();
    pane_.Toolbar2_ButtonClick(9);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->objectName(), QStringLiteral("Form7"));
    const QRect screen = pane_.screen()->availableGeometry();
    EXPECT_EQ(shown.first()->pos(), Form7::placeBeside(pane_.frameGeometry(), shown.first()->size(), screen));
    EXPECT_TRUE(screen.contains(shown.first()->geometry()));
    // The runner is called again, but with the same window: the pane keeps it and does not build a
    // second.
    pane_.Toolbar2_ButtonClick(9);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), shown.first()) << "one help window";
}

TEST_F(AnalysesPaneTest, TheToolbarButtonsShowTheirTips) {
    // The indexes left out, 3, 6 and 8, have no action to find.
    const std::pair<int, const char*> tips[] = {
        {1, "Copier le graphique dans le presse-papier"}, {2, "Copie les données du graphique dans le presse papier"},
        {4, "Exporte les données au format Excel 4"},     {5, "Exporte les données au format Excel 5"},
        {7, "Visualise/Imprime le Tri à plat"},           {9, "Aide"},
    };
    for (const auto& [index, tip] : tips) {
        const auto* action = pane_.findChild<QAction*>(QStringLiteral("Toolbar2_%1").arg(index));
        ASSERT_NE(action, nullptr) << index;
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(tip));
    }
    EXPECT_EQ(pane_.Graph1()->toolTip(), QStringLiteral("Double-cliquez pour avoir une vue en plein écran"));
}

// The picture is drawn for the clipboard, never taken from the screen; the
// data go as text, one line per set.
TEST_F(AnalysesPaneTest, TheCopiesPutTheGraphsPictureAndDataOnTheClipboard) {
    graph::Graph* graph = pane_.Graph1();
    graph->resize(300, 200);
    graph->setNumSets(1);
    graph->setNumPoints(2);
    graph->setThisSet(1);
    graph->setGraphData(12);
    graph->setGraphData(3.5);
    graph->setDrawMode(graph::Graph::kDraw);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();

    pane_.Toolbar2_ButtonClick(1);
    const QImage picture = clipboard->image();
    EXPECT_EQ(picture.size(), QSize(300, 200));
    // QImage's comparison also looks at the pixel format, and the clipboard may hand back another
    // one than was put in, so the expected picture is converted first.
    EXPECT_EQ(picture, graph->renderImage().convertToFormat(picture.format()));

    pane_.Toolbar2_ButtonClick(2);
    EXPECT_EQ(clipboard->text(), graph->QuickData());
    EXPECT_TRUE(clipboard->text().endsWith(QStringLiteral("\r\n")));
}

TEST_F(AnalysesPaneTest, HelpIsOneWindowBroughtForwardAndThePrintPageIsAskedFor) {
    pane_.Toolbar2_ButtonClick(9);
    QWidget* first = nullptr;
    // The help window has no parent, so a search from the pane would not find it. The list covers
    // the whole application, so a help window left by another test would be counted below as well.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Form7") && window->isVisible()) {
            first = window;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Aide"));
    EXPECT_EQ(first->parentWidget(), nullptr) << "without owner";
    EXPECT_FALSE(first->isModal());
    // Hidden first, so that the second click has to show the existing window again and not merely
    // leave it up.
    first->hide();
    pane_.Toolbar2_ButtonClick(9);
    int helpWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows count too, so a second one that was created but not shown would still be
        // noticed.
        helpWindows += window->objectName() == QStringLiteral("Form7") ? 1 : 0;
    }
    EXPECT_EQ(helpWindows, 1);
    EXPECT_TRUE(first->isVisible());

    int printPages = 0;
    QObject::connect(&pane_, &AnalysesPane::printPageRequested, [&] { ++printPages; });
    pane_.Toolbar2_ButtonClick(7);
    EXPECT_EQ(printPages, 1);
}

}  // namespace
}  // namespace kestrane::analyses
