/*
 * Runs the results tab: a clicked trimester option leads to either a computation on the selected
 * campaign or a read of the national file, and both end in showResults, which fills charts and
 * grids from one TrimesterResults. Options 0 to 2 are the campaign's trimesters, 3 to 5 the
 * national ones. shown_ and shownCampaign_ record what is on display, so that a change of campaign
 * can clear figures that no longer belong to it; vue_nationale_ picks the set of comment boxes. A
 * failure clears the display, disables the report button and is then told to the user.
 */
#include "results/results_pane.h"

#include "chartstate/diag/diag.h"
#include "platform/nocase_files.h"
#include "results/chart_drawing.h"
#include "results/chart_figures.h"
#include "results/computation_progress_bar.h"
#include "results/national_figures.h"
#include "results/result_cells.h"
#include "results/results_host.h"
#include "store/data_source.h"
#include "store/reading_threads.h"
#include "widgets/index_tab.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace kestrane::results {

namespace {

// Same order as the boxes in bindComments, which pairs them by index.
const QStringList kCommentFields = {QStringLiteral("COMM_GLOB"), QStringLiteral("COMM_VIT"),
                                    QStringLiteral("COMM_PERF")};

}  // namespace

// runner_ and texts_ are declared before computation_ in the class, so both exist when it is
// constructed from them; keep that order.
ResultsPane::ResultsPane(ResultsHost& host, store::DataSource& RQU_LIBRE, store::DataSource& CAMPAGNE, QWidget* parent)
    : QWidget(parent),
      host_(host),
      runner_(RQU_LIBRE, store::ReadingThreads::available()),
      computation_(runner_, texts_),
      CAMPAGNE_(CAMPAGNE) {
    setObjectName(QStringLiteral("ResultsPane"));
    // The control pointers are null until the layout is built, so hiding and binding must follow.
    buildLayout();
    Text7->hide();
    Text8->hide();
    Text9->hide();
    bindComments();
}

// The data source outlives the pane and was given raw pointers, so each box is unbound while
// comments_ still owns it.
ResultsPane::~ResultsPane() {
    for (const auto& box : comments_) {
        CAMPAGNE_.unbind(box.get());
    }
}

void ResultsPane::bindComments() {
    const std::array<QPlainTextEdit*, 3> boxes = {Text2, Text5, Text6};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        comments_.push_back(std::make_unique<BoundTextBox>(*boxes.at(i), kCommentFields.at(i)));
        CAMPAGNE_.bind(comments_.back().get());
    }
}

void ResultsPane::setNationalPresent(bool present) {
    Label39->setVisible(present);
    for (int index = 3; index < 6; ++index) {
        Option6.at(static_cast<std::size_t>(index))->setVisible(present);
    }
}

void ResultsPane::forgetCampaignTrimester() {
    Command3->setEnabled(false);
    for (int index = 0; index < 3; ++index) {
        Option6.at(static_cast<std::size_t>(index))->setChecked(false);
    }
}

void ResultsPane::showFirstPage() { VideoSoftIndexTab3->setCurrentIndex(0); }

void ResultsPane::followSelectedCampaign() {
    // An empty number means a national trimester or a cleared display, neither tied to a campaign.
    if (shownCampaign_.isEmpty() || shownCampaign_ == host_.selectedCampaign()) {
        return;
    }
    // Clearing also empties shownCampaign_, so a second call returns at once.
    showResults(clearedResults());
    forgetCampaignTrimester();
}

bool ResultsPane::campaignTrimesterSelected() const {
    return std::any_of(Option6.begin(), Option6.begin() + 3,
                       [](const QRadioButton* option) { return option->isChecked(); });
}

std::array<QString, 3> ResultsPane::shownComments() const {
    if (vue_nationale_) {
        return {Text7->toPlainText(), Text8->toPlainText(), Text9->toPlainText()};
    }
    return {Text2->toPlainText(), Text5->toPlainText(), Text6->toPlainText()};
}

QStringList ResultsPane::campaignComments() const {
    return {Text2->toPlainText(), Text5->toPlainText(), Text6->toPlainText()};
}

void ResultsPane::setNationalYear(const QString& year) {
    nationalYear_ = year;
    Label41->setText(year);
}

Status ResultsPane::Edit_rapport(int trimsel) {
    ProgressBar1->setValue(0);
    const auto results =
        computation_.compute(host_.selectedCampaign(), trimsel,
                             [this](TrimesterComputation::Progress kind) { advanceProgressBar(ProgressBar1, kind); });
    // Reset before the result is examined, so that a failed computation leaves the bar at 0 too.
    ProgressBar1->setValue(0);
    if (!results) {
        showResults(clearedResults());
        return results.status();
    }
    // Passing the campaign's number is what lets followSelectedCampaign detect later that these
    // figures belong to another campaign.
    showResults(*results, host_.selectedCampaign());
    return Status::success();
}

Status ResultsPane::Edit_rapport_nat(int trimsel) {
    ProgressBar1->setValue(0);
    const QString file = platform::findNoCase(host_.rep_importe(), QStringLiteral("NATIONAL.DBF"));
    const Result<NationalRecord> record = readNationalRecord(file, trimsel);
    const std::array<QPlainTextEdit*, 3> boxes = {Text7, Text8, Text9};
    // Runs on failure too, emptying the boxes so that no earlier trimester's comments remain; a
    // missing comment reads as an empty string.
    for (std::size_t c = 0; c < boxes.size(); ++c) {
        boxes.at(c)->setPlainText(record ? record->comments.value(static_cast<qsizetype>(c)) : QString());
    }
    showResults(record ? nationalResults(*record, trimsel) : clearedResults());
    return record.status();
}

void ResultsPane::showResults(const TrimesterResults& results, const QString& campaign) {
    shown_ = results;
    shownCampaign_ = campaign;
    LevelNote->setText(levelsWithoutPupilsNote(results.levelsWithoutPupils));
    const QString folder = host_.rep_travail();
    for (int l = 0; l < kLevelCount; ++l) {
        tellTemplateFailure(drawChart(*DIAG1(l), results.meansCharts.at(static_cast<std::size_t>(l)), folder),
                            results.meansCharts.at(static_cast<std::size_t>(l)).templateFile);
    }
    for (int v = 0; v < kDistributionChartCount; ++v) {
        tellTemplateFailure(drawChart(*DIAG2(v), results.distributionCharts.at(static_cast<std::size_t>(v)), folder),
                            results.distributionCharts.at(static_cast<std::size_t>(v)).templateFile);
    }
    for (std::size_t i = 0; i < Label32.size(); ++i) {
        Label32.at(i)->setText(results.speedCells.at(i));
    }
    for (std::size_t i = 0; i < Label35.size(); ++i) {
        Label35.at(i)->setText(results.weakCells.at(i));
    }
}

// Told once a session for each template, not at every chart drawn.
void ResultsPane::tellTemplateFailure(const Status& loaded, const QString& templateFile) {
    if (loaded || templatesTold_.contains(templateFile)) {
        return;
    }
    // Recorded before the message opens, so a redraw while it is up does not tell it again.
    templatesTold_.insert(templateFile);
    widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                    QStringLiteral("Le modèle de graphique %1 n'a pas pu être lu : les graphiques sont tracés sans "
                                   "sa mise en forme.\n%2")
                        .arg(templateFile, loaded.message()),
                    widgets::MsgIcon::Exclamation);
}

void ResultsPane::onOptionClicked(int index) {
    const bool national = index >= 3;
    vue_nationale_ = national;
    for (QPlainTextEdit* box : {Text2, Text5, Text6}) {
        box->setVisible(!national);
    }
    for (QPlainTextEdit* box : {Text7, Text8, Text9}) {
        box->setVisible(national);
    }
    for (int other = 0; other < 6; ++other) {
        Option6.at(static_cast<std::size_t>(other))->setChecked(other == index);
    }
    VideoSoftIndexTab3->setCurrentIndex(0);
    // Repainting draws the first page at once, before the work started below occupies the thread.
    VideoSoftIndexTab3->repaint();
    showTrimester(index);
}

void ResultsPane::showTrimester(int index) {
    Status status;
    {
        // The block ends the hourglass's lifetime before any message box opens.
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        // Both kinds share one numbering here, 1 to 6: index 4 gives "5", while Edit_rapport_nat
        // gets 4 - 2 = 2, the second national trimester.
        trim_rapport_ = QString::number(index + 1);
        if (index < 3) {
            status = Edit_rapport(index + 1);
        } else {
            status = Edit_rapport_nat(index - 2);
        }
    }
    // setReportAvailable changes only the flag; the button follows at the next trimester shown.
    Command3->setEnabled(status.ok() && reportAvailable_);
    if (!status) {
        widgets::MsgBox(this, QStringLiteral("Attention"), status.message(), widgets::MsgIcon::Exclamation);
    }
}

// The preview shows the busy pointer itself while it builds the report, and
// not while the user reads it.
void ResultsPane::onCommand3Clicked() { emit reportRequested(); }

}  // namespace kestrane::results
