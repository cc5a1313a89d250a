/*
 * Builds small windows in which a text gets too little room and its counterpart gets enough, then
 * reads what cutTexts reports for each window. The window is shown before the call, because only
 * visible controls are examined. An entry is the object name followed by the quoted text,
 * sometimes with a note such as "(an item)" or "(the title)" inside the quotes, so the object
 * names given here decide which entries the expectations look for.
 */
#include "text_fit.h"

#include "chartstate/graph/graph.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrane::driver {
namespace {

// Each control is shown once too narrow for its text, once at its own size:
// only the first is reported, under its name.
TEST(TextFit, FindsCutButtonsComboBoxesAndTabs) {
    // At 300 wide letters this item outgrows the open list, while the current item, "Symboles
    // uniquement", outgrows the 60-pixel box. The two causes give two separate entries for
    // narrowCombo.
    const QString longItem(300, u'W');
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* narrowButton = new QPushButton(QStringLiteral("import résultats nationaux"));
    narrowButton->setObjectName(QStringLiteral("narrowButton"));
    narrowButton->setFixedWidth(80);
    auto* button = new QPushButton(QStringLiteral("&Rapport"));
    button->setObjectName(QStringLiteral("button"));
    auto* narrowCombo = new QComboBox;
    narrowCombo->setObjectName(QStringLiteral("narrowCombo"));
    narrowCombo->addItems({QStringLiteral("Symboles uniquement"), longItem});
    narrowCombo->setFixedWidth(60);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo"));
    combo->addItems({QStringLiteral("Courbes"), QStringLiteral("Courbes et symboles")});
    // With this policy the size hint follows the contents, so the box has room for "Courbes et
    // symboles" although "Courbes" is the current item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* narrowTabs = new QTabWidget;
    // The bar gets the name, not the QTabWidget, since the entry for a cut tab starts with the
    // name of the tab bar.
    narrowTabs->tabBar()->setObjectName(QStringLiteral("narrowTabs"));
    auto* tabs = new QTabWidget;
    tabs->tabBar()->setObjectName(QStringLiteral("tabs"));
    for (QTabWidget* set : {narrowTabs, tabs}) {
        for (const QString& title :
             {QStringLiteral("Résultats Globaux"), QStringLiteral("&Performances"), QStringLiteral("Distribution")}) {
            set->addTab(new QWidget, title);
        }
    }
    narrowTabs->setFixedWidth(120);
    // The hint of the bar covers its three tabs in whatever font is in use, which a fixed number
    // of pixels would not.
    tabs->setMinimumWidth(tabs->tabBar()->sizeHint().width());
    for (QWidget* control :
         {static_cast<QWidget*>(narrowButton), static_cast<QWidget*>(button), static_cast<QWidget*>(narrowCombo),
          static_cast<QWidget*>(combo), static_cast<QWidget*>(narrowTabs), static_cast<QWidget*>(tabs)}) {
        layout->addWidget(control);
    }
    window.show();

    const QStringList cut = cutTexts(&window);
    EXPECT_TRUE(cut.contains(QStringLiteral("narrowButton \"import résultats nationaux\"")))
        << cut.join(u'|').toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("narrowCombo \"Symboles uniquement\""))) << cut.join(u'|').toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("narrowCombo \"%1 (an item)\"").arg(longItem)));
    EXPECT_TRUE(cut.contains(QStringLiteral("narrowTabs \"Distribution\""))) << cut.join(u'|').toStdString();
    // The names button, combo and tabs do not start with "narrow", so an entry for a control of
    // sufficient size fails here.
    for (const QString& entry : cut) {
        EXPECT_TRUE(entry.startsWith(u"narrow")) << entry.toStdString();
    }
    EXPECT_FALSE(narrowCombo->view()->isVisible()) << "the open list is closed again";
}

// A graph told too small for its labels, and a window narrower than its
// title, are reported; the same shown large enough are not.
TEST(TextFit, FindsTextsCutInAGraphAndWindowTitles) {
    const QString title = QStringLiteral("Récupération de la Mise A Jour du Kestrane");
    for (const bool narrow : {true, false}) {
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.setWindowTitle(title);
        auto* graph = new graph::Graph(&window);
        graph->setObjectName(QStringLiteral("Graph1"));
        graph->setDataReset(1);
        graph->setNumPoints(2);
        graph->setNumSets(1);
        graph->setThisSet(1);
        for (const QString& label : {QStringLiteral("Artisan / Commerçant"), QStringLiteral("Non renseigné")}) {
            graph->setGraphData(10);
            graph->setLabelText(label);
            graph->setLegendText(QStringLiteral("50,00% /  10"));
        }
        graph->setGraphType(1);
        graph->setDrawMode(graph::Graph::kDraw);
        const QSize size = narrow ? QSize(120, 80) : QSize(640, 400);
        // Graph and window get the same size before they are shown, so one value decides both the
        // labels and the title.
        graph->setGeometry(QRect(QPoint(0, 0), size));
        window.resize(size);
        window.show();

        const QStringList cut = cutTexts(&window);
        // Comparing with narrow checks both directions: the entry must be present at 120 x 80 and
        // absent at 640 x 400.
        EXPECT_EQ(cut.contains(QStringLiteral("window \"%1 (the title)\"").arg(title)), narrow)
            << cut.join(u'|').toStdString();
        EXPECT_EQ(cut.contains(QStringLiteral("Graph1 \"Artisan / Commerçant\"")), narrow)
            << cut.join(u'|').toStdString();
        // An empty list also covers the texts not looked for by name, such as "Non renseigné" and
        // the legends.
        if (!narrow) {
            EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
        }
    }
}

}  // namespace
}  // namespace kestrane::driver
