// The controls of the "&Analyses" tab and their places.
#include "analyses/analyses_pane.h"

#include "chartstate/graph/graph.h"
#include "widgets/index_tab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kestrane::analyses {

namespace {

constexpr int kChoiceColumnWidth = 250;
// Columns of the type grid, shared by the placing of the options and by the row of the style box,
// so a change here moves both.
constexpr int kTypeColumns = 4;
// The option checked at the start. activationRefresh fills Combo1 for its own
// kActivationTypeOption, also 3, without asking which button is checked, so the two constants have
// to agree.
constexpr int kInitialTypeOption = 3;

// Hands back the pointer with its own type, so a control can be created, named and stored in its
// member in one expression.
template <typename Control>
Control* named(Control* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

}  // namespace

// Fills the member pointers that connectControls then dereferences, which is why the constructor
// calls it first; tables_ has to be filled by then too, as the captions come from it. The widgets
// are created without a parent and get one when the layout they are added to is installed.
void AnalysesPane::buildLayout() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("VideoSoftElastic2_0"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(buildToolbar());
    auto* columns = new QHBoxLayout;
    columns->addWidget(buildChoiceColumn());
    columns->addWidget(buildGraphColumn(), 1);
    pageLayout->addLayout(columns, 1);

    VideoSoftIndexTab2 = new widgets::IndexTab(QStringLiteral("VideoSoftIndexTab2"), this);
    VideoSoftIndexTab2->addPane(page);
    VideoSoftIndexTab2->setCaption(QStringLiteral("Tris à plat"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VideoSoftIndexTab2);
}

QWidget* AnalysesPane::buildChoiceColumn() {
    auto* column = new QWidget;
    column->setFixedWidth(kChoiceColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Label9_0 = named(new QLabel(QStringLiteral("Choix du tri à plat")), QStringLiteral("Label9_0"));
    layout->addWidget(Label9_0);
    List1 = named(new QListWidget, QStringLiteral("List1"));
    // Ctrl and Shift extend the selection, and a plain click replaces it; selectedCriteria reads
    // back whatever rows remain selected.
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setWordWrap(true);
    List1->setTextElideMode(Qt::ElideNone);
    // Starts at 1 because criteria are numbered from 1: criterion n lands on row n - 1, and
    // selectedCriteria adds the 1 back, so row 4 is criterion 5. Sorting or inserting rows would
    // break that match.
    for (int n = 1; n <= kCriterionCount; ++n) {
        List1->addItem(tables_.listTexts[static_cast<std::size_t>(n)]);
    }
    layout->addWidget(List1, 1);

    auto* level = new QGroupBox(QStringLiteral("Niveau"));
    auto* levels = new QHBoxLayout(level);
    // Same order as the levels in chosenLevel, which picks the level by the button's position and
    // not by its caption.
    const QString captions[] = {QStringLiteral("CE2"), QStringLiteral("CM1"), QStringLiteral("CM2")};
    for (int i = 0; i < 3; ++i) {
        Option3[static_cast<std::size_t>(i)] =
            named(new QRadioButton(captions[i]), QStringLiteral("Option3_%1").arg(i));
        levels->addWidget(Option3[static_cast<std::size_t>(i)]);
    }
    // One level is checked from the start, so chosenLevel has one to return. The buttons share the
    // group box as parent, which makes them exclusive.
    Option3[0]->setChecked(true);
    layout->addWidget(level);

    layout->addWidget(new QLabel(QStringLiteral("Titre supplémentaire")));
    Text3 = named(new QLineEdit, QStringLiteral("Text3"));
    layout->addWidget(Text3);
    return column;
}

QWidget* AnalysesPane::buildGraphColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    Graph1_ = named(new graph::Graph, QStringLiteral("Graph1"));
    Graph1_->setToolTip(QStringLiteral("Double-cliquez pour avoir une vue en plein écran"));
    layout->addWidget(Graph1_, 1);

    auto* type = new QGroupBox(QStringLiteral("Type du graphique"));
    auto* types = new QGridLayout(type);
    types->setVerticalSpacing(2);
    for (int i = 0; i < kGraphTypeCount; ++i) {
        auto* option = named(new QRadioButton(tables_.typeCaptions[static_cast<std::size_t>(i)]),
                             QStringLiteral("Option1_%1").arg(i));
        Option1[static_cast<std::size_t>(i)] = option;
        // Filled row by row: option 6 goes to row 6 / 4 = 1, column 6 % 4 = 2.
        types->addWidget(option, i / kTypeColumns, i % kTypeColumns);
    }
    Option1[kInitialTypeOption]->setChecked(true);
    auto* style = new QHBoxLayout;
    style->addWidget(new QLabel(QStringLiteral("Style")));
    Combo1 = named(new QComboBox, QStringLiteral("Combo1"));
    // Plain numbers hold the places until maj_style puts in the names of a type. Combo1 is not
    // connected yet, so the first item becoming current does not reach Combo1_Click.
    for (int i = 0; i < kStyleNameCount; ++i) {
        Combo1->addItem(QString::number(i));
    }
    // The style names change with the type and are long: the box takes a row
    // of its own, as wide as the longest name of the type chosen.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Combo1->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    style->addWidget(Combo1);
    style->addStretch(1);
    // The division rounds up to give the first row below the options: with options 0 to 10, (11 +
    // 3) / 4 = 3, as rows 0 to 2 are taken. The style box spans all the columns.
    types->addLayout(style, (kGraphTypeCount + kTypeColumns - 1) / kTypeColumns, 0, 1, kTypeColumns);
    layout->addWidget(type);
    return column;
}

}  // namespace kestrane::analyses
