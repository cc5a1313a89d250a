// Building of the results tab's controls.
#include "results/results_pane.h"

#include "chartstate/diag/diag.h"
#include "chartstate/diag/initial_states.h"
#include "widgets/index_tab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrane::results {

namespace {

// The caption of a grid cell before the first computation.
const QString kInitialCaption = QStringLiteral("88,88");

// The maximum equals the steps a trimester computation reports: 3 means charts, 9 distribution
// charts, 9 speed totals and 18 speed cells make 39. The weak-results queries report none, so the
// bar is full before they run. A section that gains or loses a step needs this number changed too.
constexpr int kProgressMaximum = 39;
// Narrow margins in the speed and weak-results frames leave their captions
// the width; the speed grids, three abreast beside the trimester column, have
// the narrowest.
constexpr int kFrameMargin = 4;
// Also the spacing between the three speed frames and the margin around the whole global page, so
// a change here moves more than the grids.
constexpr int kSpeedMargin = 2;
constexpr int kSpeedSpacing = 3;

// The object name is set beside the text so that the label can be looked up by name; `parent` owns
// the label.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Two indexes come in: `index` numbers the chart within its own family and ends its object name,
// as in "DIAG2_4", while `stateIndex` runs over both families, 0 to 2 for DIAG1 and from 3 on for
// DIAG2. Chart DIAG2_4 therefore asks for state 7.
chartstate::DIAG* initialChart(const QString& name, int index, int stateIndex, QWidget* parent) {
    auto* chart = new chartstate::DIAG(index, parent);
    chart->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    // An index without a stored state leaves the chart as constructed, with no model set here.
    if (const auto state = chartstate::initialChartState(stateIndex)) {
        chart->setModel(*state);
    }
    return chart;
}

}  // namespace

// Creates the controls that the pane's members point to, so it has to run before anything reads
// those members. The tab takes all the spare width (stretch 1) and the choice column keeps its
// own.
void ResultsPane::buildLayout() {
    auto* layout = new QHBoxLayout(this);
    // The speed grids and the national import button take the whole width.
    layout->setContentsMargins(kSpeedMargin, layout->contentsMargins().top(), kSpeedMargin,
                               layout->contentsMargins().bottom());
    VideoSoftIndexTab3 = new widgets::IndexTab(QStringLiteral("VideoSoftIndexTab3"), this);
    VideoSoftIndexTab3->addPane(buildGlobalPage());
    VideoSoftIndexTab3->addPane(buildPerformancePage());
    VideoSoftIndexTab3->addPane(buildDistributionPage());
    // The captions, separated by '|', stand in the order in which the pages were added above;
    // moving a page means moving its caption.
    VideoSoftIndexTab3->setCaption(QStringLiteral("Résultats Globaux|Performances|Distribution"));
    VideoSoftIndexTab3->setCurrentIndex(0);
    layout->addWidget(VideoSoftIndexTab3, 1);
    layout->addWidget(buildChoiceColumn());
    // Comes last, once the pages and the choice column exist, so that the pane starts in the state
    // without national results.
    setNationalPresent(false);
}

// The box starts as a child of the pane and passes to the page when the page's layout takes it, so
// callers must add it to a layout or it would float over the pane.
QPlainTextEdit* ResultsPane::commentBox(const QString& name, bool readOnly) {
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    return box;
}

// Stacks charts, comments on them, speed grids and comments on speed. The page has no parent yet:
// the tab receives it in buildLayout().
QWidget* ResultsPane::buildGlobalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* charts = new QHBoxLayout;
    for (int l = 0; l < kLevelCount; ++l) {
        DIAG1_.at(static_cast<std::size_t>(l)) = initialChart(QStringLiteral("DIAG1"), l, l, page);
        // The lambda copies `l`, so each chart reports itself; a reference would outlive the loop
        // variable. The chart is stored in DIAG1_ first because DIAG1(l) is already used for this
        // connection.
        connect(DIAG1(l), &chartstate::DIAG::Click, this, [this, l] { emit chartClicked(DIAG1(l)); });
        charts->addWidget(DIAG1(l));
    }
    // Stretch 3 here against 1 for each of the four comment boxes gives the charts about three
    // sevenths of the height left over by the rows without stretch.
    layout->addLayout(charts, 3);
    layout->setContentsMargins(kSpeedMargin, kSpeedMargin, kSpeedMargin, kSpeedMargin);
    layout->addWidget(new QLabel(QStringLiteral("Commentaire sur les graphiques"), page));
    Text2 = commentBox(QStringLiteral("Text2"));
    Text7 = commentBox(QStringLiteral("Text7"));
    layout->addWidget(Text2, 1);
    layout->addWidget(Text7, 1);
    auto* speed = new QHBoxLayout;
    speed->setSpacing(kSpeedMargin);
    for (int l = 0; l < kLevelCount; ++l) {
        // The frame is built without a parent and gets the page as its parent once `speed` is
        // added to the page's layout below.
        speed->addWidget(buildSpeedFrame(l));
    }
    layout->addLayout(speed);
    layout->addWidget(new QLabel(QStringLiteral("Commentaire sur la vitesse"), page));
    Text5 = commentBox(QStringLiteral("Text5"));
    Text8 = commentBox(QStringLiteral("Text8"));
    layout->addWidget(Text5, 1);
    layout->addWidget(Text8, 1);
    // Belongs to the page but to no layout, so it takes no room while hidden.
    Image17 = namedLabel(QStringLiteral("Image17"), QString(), page);
    Image17->hide();
    return page;
}

// Builds one level's grid of test columns by two speed classes. Row 0 and column 0 hold captions,
// hence the + 1 on the test column.
QWidget* ResultsPane::buildSpeedFrame(int level) {
    auto* frame = new QGroupBox(QStringLiteral("Vitesse lecture en %1").arg(levelName(level)));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(kSpeedMargin, kSpeedMargin, kSpeedMargin, kSpeedMargin);
    grid->setHorizontalSpacing(kSpeedSpacing);
    for (int t = 0; t < kTestCount; ++t) {
        grid->addWidget(new QLabel(testName(t), frame), 0, t + 1);
    }
    // The upper row shows class 2 ("Acc."), the lower row class 1 ("Fai.").
    const QString rows[] = {QStringLiteral("Fai."), QStringLiteral("Acc.")};
    for (int s = 0; s < 2; ++s) {
        // 2 - s turns the order round: s = 0 lands in grid row 2 and s = 1 in row 1, while the
        // label indexes still count from s = 0.
        grid->addWidget(new QLabel(rows[s], frame), 2 - s, 0);
        for (int t = 0; t < kTestCount; ++t) {
            // Six cells a level, three a class: level 1, s = 1, t = 2 gives 6 + 3 + 2 = 11.
            // TimesterComputation::speedSection() splits the same index back into level and test,
            // so both must change together.
            const int i = 6 * level + 3 * s + t;
            Label32.at(static_cast<std::size_t>(i)) =
                namedLabel(QStringLiteral("Label32_%1").arg(i), kInitialCaption, frame);
            grid->addWidget(Label32.at(static_cast<std::size_t>(i)), 2 - s, t + 1);
        }
    }
    return frame;
}

QWidget* ResultsPane::buildPerformancePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* frames = new QHBoxLayout;
    for (int l = 0; l < kLevelCount; ++l) {
        frames->addWidget(buildPerformanceFrame(l));
    }
    layout->addLayout(frames);
    layout->addWidget(new QLabel(QStringLiteral("Commentaire sur le niveau de performance"), page));
    Text6 = commentBox(QStringLiteral("Text6"));
    // Text9 is the one box of this page that the user cannot type in.
    Text9 = commentBox(QStringLiteral("Text9"), true);
    layout->addWidget(Text6, 1);
    layout->addWidget(Text9, 1);
    return page;
}

// Builds one level's grid of weak results: a count and a percentage for 0 to 3 weak results, then
// the total.
QWidget* ResultsPane::buildPerformanceFrame(int level) {
    auto* frame = new QGroupBox(QStringLiteral("Niveau de performance %1").arg(levelName(level)));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    grid->setHorizontalSpacing(kFrameMargin);
    // Spare width goes to the captions, as the number columns have no stretch.
    grid->setColumnStretch(0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nb."), frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), frame), 0, 2);
    const QString rows[] = {QStringLiteral("Aucun résultat faible"), QStringLiteral("1 Résultat faible"),
                            QStringLiteral("2 Résultats faibles"), QStringLiteral("3 Résultats faibles"),
                            QStringLiteral("TOTAL")};
    for (int r = 0; r < 5; ++r) {
        // A caption wraps rather than being cut when the frame is narrow,
        // and its row keeps the height of two lines for it.
        auto* caption = new QLabel(rows[r], frame);
        caption->setWordWrap(true);
        caption->setMinimumHeight(2 * caption->fontMetrics().lineSpacing());
        grid->addWidget(caption, r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            // Ten cells a level, two a row, count before percentage: level 2, row 3, column 1
            // gives 20 + 6 + 1 = 27. weakSection() fills its cells by the same numbering.
            const int i = 10 * level + 2 * r + c;
            Label35.at(static_cast<std::size_t>(i)) =
                namedLabel(QStringLiteral("Label35_%1").arg(i), kInitialCaption, frame);
            grid->addWidget(Label35.at(static_cast<std::size_t>(i)), r + 1, c + 1);
        }
    }
    return frame;
}

QWidget* ResultsPane::buildDistributionPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int v = 0; v < kDistributionChartCount; ++v) {
        // The initial states of these charts follow those of the DIAG1 charts, hence the offset by
        // kLevelCount.
        DIAG2_.at(static_cast<std::size_t>(v)) = initialChart(QStringLiteral("DIAG2"), v, kLevelCount + v, page);
        connect(DIAG2(v), &chartstate::DIAG::Click, this, [this, v] { emit chartClicked(DIAG2(v)); });
        // One row a level and one column a test: v = 5 goes to row 1, column 2.
        grid->addWidget(DIAG2(v), v / kTestCount, v % kTestCount);
    }
    return page;
}

// Options 0 to 2 stand under "Campagne" and 3 to 5 under "National", each trio captioned Trim 1 to
// 3; index 4 is the national Trim 2.
QWidget* ResultsPane::buildChoiceColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, layout->contentsMargins().top(), 0, layout->contentsMargins().bottom());
    Label40 = namedLabel(QStringLiteral("Label40"), QStringLiteral("Campagne"), column);
    Label39 = namedLabel(QStringLiteral("Label39"), QStringLiteral("National"), column);
    for (int index = 0; index < 6; ++index) {
        // All six buttons share one parent, which Qt would treat as a single exclusive group, so
        // choosing a national trimester would clear the campaign's.
        auto* option = new QRadioButton(QStringLiteral("Trim %1").arg(index % 3 + 1), column);
        option->setObjectName(QStringLiteral("Option6_%1").arg(index));
        // The two groups of options are cleared by the click handler.
        option->setAutoExclusive(false);
        // clicked() comes from the user's clicks and not from setChecked(), so code that sets an
        // option does not re-enter the handler.
        connect(option, &QRadioButton::clicked, this, [this, index] { onOptionClicked(index); });
        Option6.at(static_cast<std::size_t>(index)) = option;
        if (index == 0) {
            layout->addWidget(Label40);
        } else if (index == 3) {
            layout->addWidget(Label39);
        }
        layout->addWidget(option);
    }
    Label41 = namedLabel(QStringLiteral("Label41"), QString(), column);
    layout->addWidget(Label41);
    VideoSoftElastic11 = new QPushButton(QStringLiteral("import résultats nationaux"), column);
    VideoSoftElastic11->setObjectName(QStringLiteral("VideoSoftElastic11"));
    connect(VideoSoftElastic11, &QPushButton::clicked, this, &ResultsPane::nationalImportRequested);
    layout->addWidget(VideoSoftElastic11);
    // Pushes the note, the progress bar and the report button to the bottom of the column.
    layout->addStretch(1);
    LevelNote = namedLabel(QStringLiteral("LevelNote"), QString(), column);
    LevelNote->setWordWrap(true);
    // As wide as the column, however long its text: it wraps.
    LevelNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(LevelNote);
    ProgressBar1 = new QProgressBar(column);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, kProgressMaximum);
    ProgressBar1->setValue(0);
    // The column is as wide as its captions and its national import button:
    // the rest of its width goes to the grids.
    ProgressBar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(ProgressBar1);
    Command3 = new QPushButton(QStringLiteral("Rapport"), column);
    Command3->setObjectName(QStringLiteral("Command3"));
    // The report button starts disabled and cannot be clicked until other code enables it.
    Command3->setEnabled(false);
    Command3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(Command3, &QPushButton::clicked, this, &ResultsPane::onCommand3Clicked);
    layout->addWidget(Command3);
    return column;
}

}  // namespace kestrane::results
