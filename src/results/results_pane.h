#pragma once

#include "platform/status.h"
#include "results/bound_text_box.h"
#include "results/parallel_query_runner.h"
#include "results/result_query_texts.h"
#include "results/trimester_computation.h"
#include "results/trimester_results.h"

#include <QSet>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kestrane::chartstate {
class DIAG;
}  // namespace kestrane::chartstate
namespace kestrane::widgets {
class IndexTab;
}  // namespace kestrane::widgets
namespace kestrane::store {
class DataSource;
}  // namespace kestrane::store

namespace kestrane::results {

class ResultsHost;

// The results tab "&Rapports" of the main window: the trimester options, the
// means and distribution charts, the speed and weak-results grids, the
// comment boxes and the "Rapport" button. Every control carries its name as
// objectName (Option6_0 .. Option6_5, DIAG1_0, DIAG2_8, Label32_17, Text2 ...).
class ResultsPane : public QWidget {
    Q_OBJECT
public:
    // `host` and the data sources must outlive the pane. The result queries
    // run on RQU_LIBRE; the campaign comment boxes Text2, Text5 and Text6 are
    // bound to COMM_GLOB, COMM_VIT and COMM_PERF of CAMPAGNE's current row
    // (CAMPAGNE saves their edits when its row changes and on saveBoundEdits).
    ResultsPane(ResultsHost& host, store::DataSource& RQU_LIBRE, store::DataSource& CAMPAGNE,
                QWidget* parent = nullptr);
    ~ResultsPane() override;

    // Computes trimester trimsel (1 to 3) of the selected campaign and shows
    // it; nothing is written. A level without pupils shows empty charts and
    // "_" cells, and a note under the trimester options names it; that is no
    // failure. On failure every chart and grid is cleared.
    [[nodiscard]] Status Edit_rapport(int trimsel);

    // Shows national trimester trimsel (1 to 3), read afresh from
    // national.dbf of the import folder: the charts keep their look and get
    // the record's figures, the grids its values, Text7, Text8 and Text9 its
    // comments. A file that cannot be shown (missing, damaged, short of rows
    // or fields, a figure that is no number) leaves an empty display and
    // empty national comments, and is a failure that says why.
    Status Edit_rapport_nat(int trimsel);

    // "Rapport" can be enabled once something answers reportRequested (the
    // report preview); until then it stays disabled.
    void setReportAvailable(bool available) { reportAvailable_ = available; }

    // Shows or hides the national options with their label (presence_national).
    void setNationalPresent(bool present);
    // The campaign or its data changed: disables "Rapport" and clears the
    // campaign's trimester options (on entering the tab).
    void forgetCampaignTrimester();
    // Puts the inner tab set back on its first page.
    void showFirstPage();
    // The selected campaign changed: the figures of another campaign are
    // cleared from the charts and grids, its trimester option with them,
    // and "Rapport" is disabled. A national trimester shown stays.
    void followSelectedCampaign();

    // The tab shows a national trimester.
    bool vue_nationale() const { return vue_nationale_; }
    // "1" to "6": the chosen trimester option's index plus one; empty before.
    const QString& trim_rapport() const { return trim_rapport_; }
    // One of the campaign's trimester options is selected; otherwise the tab
    // shows a national trimester, or none.
    bool campaignTrimesterSelected() const;
    // The figures the charts and grids show now: the last computation or
    // national trimester shown, cleared after a failure.
    const TrimesterResults& shownResults() const { return shown_; }
    // The global, speed and performance comments of the trimester shown, as
    // their boxes hold them: Text2, Text5, Text6 for a campaign trimester,
    // Text7, Text8, Text9 for a national one.
    std::array<QString, 3> shownComments() const;
    // The selected campaign's global, speed and performance comments as
    // Text2, Text5 and Text6 hold them, whichever trimester is shown.
    QStringList campaignComments() const;

    // The national school year, "2005-2006", as Label41 shows it; empty when
    // the national results give none.
    const QString& nationalYear() const { return nationalYear_; }
    void setNationalYear(const QString& year);

    chartstate::DIAG* DIAG1(int index) const { return DIAG1_.at(static_cast<std::size_t>(index)); }
    chartstate::DIAG* DIAG2(int index) const { return DIAG2_.at(static_cast<std::size_t>(index)); }

signals:
    // "Rapport" was clicked: the report preview is to be shown.
    void reportRequested();
    // A chart was clicked: it is to be shown enlarged.
    void chartClicked(chartstate::DIAG* chart);
    // "import résultats nationaux" was clicked: the national results of a
    // year are to be fetched from the exchange server.
    void nationalImportRequested();

private:
    void buildLayout();
    QWidget* buildGlobalPage();
    QWidget* buildPerformancePage();
    QWidget* buildDistributionPage();
    QWidget* buildSpeedFrame(int level);
    QWidget* buildPerformanceFrame(int level);
    QWidget* buildChoiceColumn();
    QPlainTextEdit* commentBox(const QString& name, bool readOnly = false);
    void bindComments();

    void onOptionClicked(int index);
    void onCommand3Clicked();
    void showTrimester(int index);
    // `campaign`: the number of the campaign whose figures these are; empty
    // for a national trimester or a cleared display.
    void showResults(const TrimesterResults& results, const QString& campaign = {});
    void tellTemplateFailure(const Status& loaded, const QString& templateFile);

    ResultsHost& host_;
    ResultQueryTexts texts_;
    ParallelQueryRunner runner_;
    TrimesterComputation computation_;
    store::DataSource& CAMPAGNE_;
    std::vector<std::unique_ptr<BoundTextBox>> comments_;
    bool vue_nationale_ = false;
    QString trim_rapport_;
    TrimesterResults shown_;
    QString shownCampaign_;
    QString nationalYear_;
    QSet<QString> templatesTold_;

    widgets::IndexTab* VideoSoftIndexTab3 = nullptr;
    std::array<chartstate::DIAG*, kLevelCount> DIAG1_{};
    std::array<chartstate::DIAG*, kDistributionChartCount> DIAG2_{};
    std::array<QLabel*, kSpeedCellCount> Label32{};
    std::array<QLabel*, kWeakCellCount> Label35{};
    std::array<QRadioButton*, 6> Option6{};
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label41 = nullptr;
    // Names the levels of the shown campaign trimester that have no pupils.
    QLabel* LevelNote = nullptr;
    QLabel* Image17 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPlainTextEdit* Text5 = nullptr;
    QPlainTextEdit* Text6 = nullptr;
    QPlainTextEdit* Text7 = nullptr;
    QPlainTextEdit* Text8 = nullptr;
    QPlainTextEdit* Text9 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* VideoSoftElastic11 = nullptr;
    bool reportAvailable_ = false;
};

}  // namespace kestrane::results
