/*
 * Drives the results tab as a user would and checks what it shows. A click on a trimester option
 * makes the pane take the campaign from its host, or the national file from the host's import
 * folder, and fill charts, grids and comment boxes; the same figures are then offered to the
 * report. The tests also cover what must be cleared on a failure, on a change of campaign or for a
 * level without pupils. Failures open a modal box, so a timer that closes it has to be set before
 * the click.
 */
#include "results/results_pane.h"
#include "chartstate/diag/diag.h"
#include "pupil_rows.h"
#include "results/chart_figures.h"
#include "results/results_host.h"
#include "store/data_source.h"
#include "store/recordset.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

namespace kestrane::results {
namespace {

// The fields are public so that a test can change the campaign or the import folder while the pane
// is in use. The pane shows such a change only at the next click or call to
// followSelectedCampaign.
class TestHost : public ResultsHost {
public:
    QString selectedCampaign() const override { return campaign; }
    QString rep_travail() const override { return QStringLiteral(KESTRANE_DELIVERED_DIR "/"); }
    // Returned as set, so a test has to include the trailing slash.
    QString rep_importe() const override { return importFolder; }

    QString campaign = QStringLiteral("7");
    QString importFolder;
};

class ResultsPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = testing::newDatabase(engine_, dir_.path() + u'/');
        ASSERT_TRUE(db_);
        // Campaign 7 holds the edge cases. Campaign 5 gets pupils of levels 0 and 2 only, so it
        // has none in CM1.
        QList<testing::Pupil> pupils = testing::edgeCasePupils(7);
        pupils << testing::generatedPupils(5, 40, {0, 2}, 13);
        ASSERT_TRUE(testing::insertPupils(*db_, pupils));
        for (store::DataSource* source : {&RQU_LIBRE_, &CAMPAGNE_}) {
            ASSERT_TRUE(testing::openDataSource(engine_, *source, dir_.path() + u'/'));
        }
        // The expected texts use a decimal comma, so the French locale is set before the pane is
        // built.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        pane_ = std::make_unique<ResultsPane>(host_, RQU_LIBRE_, CAMPAGNE_);
        // "Rapport" needs both a report window and a chosen trimester; the first is granted here
        // so that the tests depend on the second.
        pane_->setReportAvailable(true);
        pane_->resize(800, 520);
        // A child of a hidden window is never visible, so the isVisible checks need the pane to be
        // shown.
        pane_->show();
    }

    // The default locale belongs to the whole process and would otherwise carry over into later
    // tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    template <typename T>
    T* control(const QString& name) {
        // The search matches type and object name together, so a control that was renamed or given
        // another class is reported by its name.
        T* found = pane_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString label(const QString& name) { return control<QLabel>(name)->text(); }
    chartstate::DIAG* chart(const QString& name) { return control<chartstate::DIAG>(name); }

    // Every grid cell shows the figure that the pane gives the report.
    void expectGridsShowShownResults() {
        const TrimesterResults& shown = pane_->shownResults();
        for (int i = 0; i < kSpeedCellCount; ++i) {
            EXPECT_EQ(label(QString("Label32_%1").arg(i)), shown.speedCells.at(static_cast<std::size_t>(i))) << i;
        }
        for (int i = 0; i < kWeakCellCount; ++i) {
            EXPECT_EQ(label(QString("Label35_%1").arg(i)), shown.weakCells.at(static_cast<std::size_t>(i))) << i;
        }
    }

    QTemporaryDir dir_;
    store::Engine engine_;
    std::shared_ptr<store::Database> db_;
    store::DataSource RQU_LIBRE_{QStringLiteral("RQU_LIBRE")};
    store::DataSource CAMPAGNE_{QStringLiteral("CAMPAGNE"), QStringLiteral("CAMPAGNE")};
    TestHost host_;
    // Declared last so that it is destroyed first, before the host and the data sources it was
    // built with.
    std::unique_ptr<ResultsPane> pane_;
};

TEST_F(ResultsPaneTest, StartsWithoutAChoice) {
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());
    // Until a first choice is made, the grids keep their placeholder text.
    EXPECT_EQ(label("Label32_0"), "88,88");
    EXPECT_EQ(label("Label35_29"), "88,88");
    for (int index = 0; index < 6; ++index) {
        const auto* option = control<QRadioButton>(QString("Option6_%1").arg(index));
        EXPECT_FALSE(option->isChecked());
        // Options 0 to 2 are the campaign trimesters and 3 to 5 the national ones, with the same
        // captions: index 4 gives 4 % 3 + 1 = 2. The national ones stay hidden until a national
        // file is announced.
        EXPECT_EQ(option->text(), QString("Trim %1").arg(index % 3 + 1));
        EXPECT_EQ(option->isVisible(), index < 3) << index;
    }
    EXPECT_FALSE(control<QLabel>("Label39")->isVisible());
    pane_->setNationalPresent(true);
    EXPECT_TRUE(control<QRadioButton>("Option6_5")->isVisible());
    EXPECT_TRUE(control<QLabel>("Label39")->isVisible());
    EXPECT_TRUE(pane_->trim_rapport().isEmpty());
}

TEST_F(ResultsPaneTest, ClickingATrimesterShowsItsResults) {
    control<QRadioButton>("Option6_0")->click();
    EXPECT_TRUE(control<QPushButton>("Command3")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("Option6_0")->isChecked());
    // The value is the option's index plus one, so it also tells campaign trimesters (1 to 3) from
    // national ones (4 to 6).
    EXPECT_EQ(pane_->trim_rapport(), "1");
    EXPECT_FALSE(pane_->vue_nationale());
    // The bar is back at 0 once the results are shown.
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 0);

    EXPECT_EQ(chart("DIAG1_1")->model().TitleString(0), "CM1 trim 1");
    EXPECT_EQ(chart("DIAG1_1")->model().SLegendStrings(), "1,5\r2,3\r0,0");
    EXPECT_EQ(chart("DIAG1_0")->model().GPlotLineColor(0, 1), 0x000000FF);
    EXPECT_EQ(chart("DIAG2_0")->model().TitleString(0), "CE2 Nar trim 1");
    // One line for each of the five categories, separated by carriage returns. The shares add up
    // to 100: 28,21 + 20,51 + 51,28. A zero share is written without decimals.
    EXPECT_EQ(chart("DIAG2_0")->model().SLegendStrings(), "28,21%\r0%\r20,51%\r51,28%\r0%");
    EXPECT_EQ(chart("DIAG2_0")->model().GPlotLineColor(0, 4), 0x00FF0000);
    EXPECT_FALSE(chart("DIAG2_0")->model().AxisAutoAxis(1));
    EXPECT_EQ(chart("DIAG2_8")->model().TitleString(0), "CM2 Ari trim 1");
    EXPECT_EQ(label("Label32_0"), "25,0 %");
    EXPECT_EQ(label("Label32_3"), "75,0 %");
    // An underscore stands for a cell without a figure, unlike the "0" that Label35_8 shows for
    // trimester 2 below.
    EXPECT_EQ(label("Label35_4"), "_");
    EXPECT_EQ(label("Label35_8"), "39");
    EXPECT_EQ(label("Label35_22"), "6");
    EXPECT_EQ(label("Label35_23"), "100,0 %");
    EXPECT_TRUE(pane_->campaignTrimesterSelected());
    expectGridsShowShownResults();
    control<QPlainTextEdit>("Text5")->setPlainText(QStringLiteral("vitesse"));
    // The order is Text2, Text5, Text6, and the text is read from the boxes, so an edit counts
    // before it is saved.
    EXPECT_EQ(pane_->shownComments(),
              (std::array<QString, 3>{control<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("vitesse"),
                                      control<QPlainTextEdit>("Text6")->toPlainText()}));

    control<QRadioButton>("Option6_1")->click();
    EXPECT_FALSE(control<QRadioButton>("Option6_0")->isChecked());
    EXPECT_EQ(pane_->trim_rapport(), "2");
    EXPECT_EQ(chart("DIAG2_4")->model().TitleString(0), "CM1 Doc trim 2");
    // CM1 Doc has no counted pupil in this trimester. The legend is then "0.0%" with a point,
    // whatever the locale, while a real share of zero reads "0%".
    EXPECT_EQ(chart("DIAG2_4")->model().SLegendStrings(), "0.0%\r0.0%\r0.0%\r0.0%\r0.0%");
    EXPECT_EQ(label("Label32_0"), "_");
    EXPECT_EQ(label("Label35_8"), "0");
}

TEST_F(ResultsPaneTest, ReportStaysDisabledWithoutAReportWindow) {
    pane_->setReportAvailable(false);
    control<QRadioButton>("Option6_0")->click();
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());
}

// Campaign 5 has no CM1 pupil: its other levels are shown, CM1 is empty and
// named, and nothing of the campaign shown before stays.
TEST_F(ResultsPaneTest, ALevelWithoutPupilsIsShownEmptyAndNamed) {
    // Campaign 7 is shown first so that any of its figures left behind would be noticed after the
    // change.
    control<QRadioButton>("Option6_0")->click();
    EXPECT_EQ(label("LevelNote"), "");
    host_.campaign = QStringLiteral("5");
    // The option is already checked; clicking it again must still load the campaign now selected.
    control<QRadioButton>("Option6_0")->click();
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_EQ(label("LevelNote"), "Aucun élève de CM1 dans cette campagne.");
    EXPECT_TRUE(control<QPushButton>("Command3")->isEnabled());
    EXPECT_EQ(chart("DIAG1_0")->model().TitleString(0), "CE2 trim 1");
    EXPECT_EQ(chart("DIAG1_1")->model().TitleString(0), "");
    EXPECT_EQ(chart("DIAG1_1")->model().SLegendStrings(), "");
    EXPECT_EQ(chart("DIAG2_3")->model().TitleString(0), "");
    EXPECT_EQ(chart("DIAG2_8")->model().TitleString(0), "CM2 Ari trim 1");
    // These cells belong to CM1 in both grids, while cells 8 and 28 of the second grid belong to
    // the other two levels and must hold figures.
    for (const char* cell : {"Label32_6", "Label32_11", "Label35_10", "Label35_18"}) {
        EXPECT_EQ(label(cell), "_") << cell;
    }
    EXPECT_NE(label("Label35_8"), "_");
    EXPECT_NE(label("Label35_28"), "_");
    expectGridsShowShownResults();
    EXPECT_TRUE(pane_->Edit_rapport(2));  // a level without pupils is no failure

    host_.campaign = QStringLiteral("7");
    // The note has to go when the next campaign has pupils in all levels.
    control<QRadioButton>("Option6_0")->click();
    EXPECT_EQ(label("LevelNote"), "");
}

// Another campaign selected: the figures of the one shown go, its trimester
// and "Rapport" with them; with none shown, the tab stays as it is.
TEST_F(ResultsPaneTest, FollowsTheSelectedCampaign) {
    // Nothing is shown yet, so the placeholder text must survive the call.
    pane_->followSelectedCampaign();
    EXPECT_EQ(label("Label32_0"), "88,88");
    control<QRadioButton>("Option6_0")->click();
    // The campaign selected is still the one shown, so the figures stay.
    pane_->followSelectedCampaign();
    EXPECT_EQ(label("Label32_0"), "25,0 %");
    host_.campaign = QStringLiteral("5");
    pane_->followSelectedCampaign();
    EXPECT_EQ(label("Label32_0"), "_");
    EXPECT_EQ(label("Label35_8"), "_");
    EXPECT_EQ(chart("DIAG1_0")->model().TitleString(0), "");
    EXPECT_EQ(chart("DIAG2_8")->model().SLegendStrings(), "");
    EXPECT_FALSE(control<QRadioButton>("Option6_0")->isChecked());
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());
    // The report must not keep figures that the tab has dropped, so the stored results are
    // compared as a whole with the cleared ones.
    EXPECT_EQ(pane_->shownResults(), clearedResults());
}

TEST_F(ResultsPaneTest, AFailureClearsTheTabAndLeavesTheReportDisabled) {
    control<QRadioButton>("Option6_0")->click();
    // Unchecks the trimester without another one being chosen.
    pane_->forgetCampaignTrimester();
    EXPECT_FALSE(control<QRadioButton>("Option6_0")->isChecked());
    // No pupil was inserted for this campaign, so the computation fails.
    host_.campaign = QStringLiteral("40000");
    QString message;
    // The box runs its own event loop inside click(), which would not return until it is closed.
    // The timer is queued beforehand, fires in that loop, notes the title and closes the box. If
    // no box opens, the message stays empty and the check fails.
    QTimer::singleShot(0, [&message] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            message = box->windowTitle();
            box->reject();
        }
    });
    control<QRadioButton>("Option6_1")->click();
    EXPECT_EQ(message, "Attention");
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());
    EXPECT_EQ(chart("DIAG1_0")->model().TitleString(0), "");
    EXPECT_EQ(label("Label32_3"), "_");
    // A wait cursor left in place after a failure would stay over the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ResultsPaneTest, NationalOptionsShowTheNationalFile) {
    const QString folder = dir_.path() + QStringLiteral("/importe/");
    ASSERT_TRUE(QDir().mkpath(folder));
    host_.importFolder = folder;
    const QString fixtures = QStringLiteral(KESTRANE_SOURCE_DIR "/tests/fixtures/national/");
    // QFile::copy does not overwrite, so the earlier file is removed first. The table and its memo
    // file are replaced together because the comments are stored in the second.
    auto useNationalFile = [&](const QString& set) {
        for (const char* name : {"national.dbf", "national.dbt"}) {
            QFile::remove(folder + name);
            ASSERT_TRUE(QFile::copy(fixtures + set + u'/' + name, folder + name));
        }
    };
    useNationalFile(QStringLiteral("hand"));
    pane_->setNationalPresent(true);
    control<QRadioButton>("Option6_1")->click();
    // Typed into a campaign box to show below that the national display hides the box without
    // changing its text.
    control<QPlainTextEdit>("Text2")->setPlainText(QStringLiteral("commentaire de la campagne"));
    control<QRadioButton>("Option6_4")->click();
    EXPECT_FALSE(control<QRadioButton>("Option6_1")->isChecked());
    EXPECT_TRUE(pane_->vue_nationale());
    // Option 4 gives 5 here, although the charts are titled with trimester 2.
    EXPECT_EQ(pane_->trim_rapport(), "5");
    for (const char* name : {"Text2", "Text5", "Text6"}) {
        // isHidden tells whether the box itself was hidden, whatever the state of its parents.
        EXPECT_TRUE(control<QPlainTextEdit>(name)->isHidden()) << name;
    }
    for (const char* name : {"Text7", "Text8", "Text9"}) {
        EXPECT_FALSE(control<QPlainTextEdit>(name)->isHidden()) << name;
    }
    EXPECT_TRUE(control<QPlainTextEdit>("Text9")->isReadOnly());
    EXPECT_EQ(control<QPlainTextEdit>("Text7")->toPlainText(),
              "Résultats nationaux : élèves en progrès, « très bien » !");
    // Text that looks like markup has to appear character by character.
    EXPECT_EQ(control<QPlainTextEdit>("Text9")->toPlainText(), "<b>pas de mise en forme</b>");
    EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), "commentaire de la campagne");
    // The report takes the national comments, and titles a national trimester.
    EXPECT_EQ(pane_->shownComments(), (std::array<QString, 3>{control<QPlainTextEdit>("Text7")->toPlainText(),
                                                              control<QPlainTextEdit>("Text8")->toPlainText(),
                                                              control<QPlainTextEdit>("Text9")->toPlainText()}));
    EXPECT_FALSE(pane_->campaignTrimesterSelected());
    EXPECT_TRUE(control<QPushButton>("Command3")->isEnabled());
    // The charts keep the template and colours of the campaign display.
    EXPECT_EQ(chart("DIAG2_0")->model().GPlotLineColor(0, 4), 0x00FF0000);
    EXPECT_FALSE(chart("DIAG2_0")->model().AxisAutoAxis(1));
    EXPECT_EQ(chart("DIAG2_0")->model().SLegendStrings(), "12,5%\r25%\r33,33%\r20,17%\r9%");
    EXPECT_EQ(chart("DIAG2_4")->model().TitleString(0), "non passé Doc trim 2");
    EXPECT_EQ(chart("DIAG1_2")->model().SLegendStrings(), "4,0\r2,1\r0,05");
    EXPECT_EQ(label("Label32_6"), "66,7 %");
    // An empty text in the national file stays an empty cell, distinct from a zero, which is shown
    // as "0,0 %" in the next check.
    EXPECT_EQ(label("Label35_9"), "");
    EXPECT_EQ(label("Label35_21"), "0,0 %");
    expectGridsShowShownResults();
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 0);

    // The file replaced meanwhile: the next choice shows the new one.
    useNationalFile(QStringLiteral("other"));
    // A click on the option already checked has to read the file again, so nothing may be kept
    // from the first reading.
    control<QRadioButton>("Option6_4")->click();
    EXPECT_EQ(chart("DIAG1_0")->model().SLegendStrings(), "3,5\r0,0\r0,0");
    EXPECT_EQ(control<QPlainTextEdit>("Text7")->toPlainText(), "autre fichier");
    EXPECT_EQ(label("Label32_0"), "100,0 %");
}

TEST_F(ResultsPaneTest, ADamagedNationalFileLeavesAnEmptyDisplay) {
    const QString folder = dir_.path() + QStringLiteral("/importe/");
    ASSERT_TRUE(QDir().mkpath(folder));
    host_.importFolder = folder;
    // The table has two rows where three trimesters are needed, so it opens correctly but cannot
    // be shown.
    ASSERT_TRUE(testing::newResultTable(folder + "NATIONAL.DBF", true, 2));
    pane_->setNationalPresent(true);
    // Campaign figures and a leftover comment are put in place first, so that the checks for an
    // empty display prove a clearing.
    control<QRadioButton>("Option6_0")->click();
    control<QPlainTextEdit>("Text7")->setPlainText(QStringLiteral("reste d'un autre fichier"));
    QString message;
    // Queued before the click for the same reason as in the failure test above. Title and text are
    // joined so that one comparison covers both.
    QTimer::singleShot(0, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->windowTitle() + u'|' + box->text();
            box->reject();
        }
    });
    control<QRadioButton>("Option6_3")->click();
    EXPECT_EQ(message,
              "Attention|Le fichier des résultats nationaux NATIONAL.DBF ne contient pas les trois trimestres.\n"
              "Les résultats nationaux ne peuvent pas être affichés.");
    EXPECT_TRUE(control<QPlainTextEdit>("Text7")->toPlainText().isEmpty());
    EXPECT_EQ(chart("DIAG1_0")->model().TitleString(0), "");
    EXPECT_EQ(chart("DIAG2_0")->model().SLegendStrings(), "");
    EXPECT_EQ(label("Label32_0"), "_");
    EXPECT_EQ(label("Label35_8"), "_");
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ResultsPaneTest, CommentBoxesEditTheCampaignRow) {
    ASSERT_TRUE(CAMPAGNE_.refresh(engine_));  // the pupils' campaign rows were added after the opening
    // Moving the recordset to a row fills the comment boxes with that row's texts, so the row must
    // be current before anything is typed.
    ASSERT_TRUE(CAMPAGNE_.recordset()->findFirst(QStringLiteral("NO_CAMP = ?"), {7}).value());
    EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), "");
    // insertPlainText edits at the cursor as typing does and marks the document as modified,
    // whereas setPlainText replaces the document's content and resets that state.
    control<QPlainTextEdit>("Text2")->insertPlainText(QStringLiteral("Bonne année"));
    control<QPlainTextEdit>("Text6")->insertPlainText(QStringLiteral("À revoir"));
    ASSERT_TRUE(CAMPAGNE_.saveBoundEdits());

    // A second recordset reads the saved row from the database, independent of the one the boxes
    // are bound to.
    auto again = db_->openTable(QStringLiteral("CAMPAGNE"));
    ASSERT_TRUE(again);
    ASSERT_TRUE((*again)->findFirst(QStringLiteral("NO_CAMP = ?"), {7}).value());
    EXPECT_EQ((*again)->field(QStringLiteral("COMM_GLOB"))->toString(), "Bonne année");
    EXPECT_EQ((*again)->field(QStringLiteral("COMM_PERF"))->toString(), "À revoir");
    EXPECT_TRUE((*again)->field(QStringLiteral("COMM_VIT"))->toString().isEmpty());

    // Another campaign's row must show its own empty comment, and going back must bring the saved
    // text again.
    ASSERT_TRUE(CAMPAGNE_.recordset()->findFirst(QStringLiteral("NO_CAMP = ?"), {5}).value());
    EXPECT_EQ(control<QPlainTextEdit>("Text2")->toPlainText(), "");
    ASSERT_TRUE(CAMPAGNE_.recordset()->findFirst(QStringLiteral("NO_CAMP = ?"), {7}).value());
    EXPECT_EQ(control<QPlainTextEdit>("Text6")->toPlainText(), "À revoir");
}

TEST_F(ResultsPaneTest, ClicksOnChartsAndReport) {
    QList<chartstate::DIAG*> clicked;
    int reports = 0;
    QObject::connect(pane_.get(), &ResultsPane::chartClicked, [&clicked](chartstate::DIAG* c) { clicked << c; });
    QObject::connect(pane_.get(), &ResultsPane::reportRequested, [&reports] { ++reports; });
    // The chart's signal is emitted directly, with no trimester chosen: the pane passes on the
    // chart itself.
    emit chart("DIAG2_5")->Click(5);
    EXPECT_EQ(clicked, QList<chartstate::DIAG*>{chart("DIAG2_5")});
    // The report button is disabled until a trimester is chosen, and click() does nothing on a
    // disabled button.
    control<QRadioButton>("Option6_0")->click();
    control<QPushButton>("Command3")->click();
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace kestrane::results
