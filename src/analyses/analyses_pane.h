#pragma once

#include "analyses/flat_sort_tables.h"
#include "results/data_source_query_runner.h"
#include "store/make_table_export.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolBar;

namespace kestrane::graph {
class Graph;
}  // namespace kestrane::graph
namespace kestrane::program {
struct ModuleVariables;
}  // namespace kestrane::program
namespace kestrane::widgets {
class IndexTab;
}  // namespace kestrane::widgets
namespace kestrane::store {
class DataSource;
}  // namespace kestrane::store

namespace kestrane::analyses {

class Form7;

// The "&Analyses" tab of the main window: the page "Tris à plat" of
// VideoSoftIndexTab2 with the criteria list List1 (several criteria at once),
// the level options Option3_0..2, the supplementary title Text3, the graph
// Graph1, its type options Option1_0..10, its style list Combo1 and the
// toolbar Toolbar2 (actions Toolbar2_1 .. Toolbar2_9).
class AnalysesPane : public QWidget {
    Q_OBJECT
public:
    // Runs a long procedure with the window's command guard.
    using Guard = std::function<void(const std::function<void()>& procedure)>;
    // The selected campaign's number as the main window's hidden field holds it.
    using CampaignNumber = std::function<QString()>;
    // Runs a modal window of the pane and returns its result.
    using ModalRunner = std::function<int(QDialog& dialog)>;
    // Shows a modeless window of the pane, brought forward when already shown.
    using ModelessRunner = std::function<void(QWidget& window)>;

    // `variables` (niveau_tri, critere_courant) and `RQU_LIBRE` must outlive
    // the pane; the count queries run on RQU_LIBRE.
    AnalysesPane(program::ModuleVariables& variables, store::DataSource& RQU_LIBRE, CampaignNumber campaignNumber,
                 QWidget* parent = nullptr);
    ~AnalysesPane() override;

    // The long procedures run through `guard` (directly without one).
    void setGuard(Guard guard) { guard_ = std::move(guard); }
    // The pane's modal windows run through `runner`, so that the window
    // hosting the pane knows of them (by themselves without one).
    void setModalRunner(ModalRunner runner) { modalRunner_ = std::move(runner); }
    void setModelessRunner(ModelessRunner runner) { modelessRunner_ = std::move(runner); }

    // The click handler of List1 (a change of selection or a click on an
    // item): the flat sort of the selected criteria at the chosen level,
    // then critere_courant set. A failing query is told in a message and
    // leaves the graph clear.
    void List1_Click();
    // Refills Combo1 with the style names of graph type option `index` and
    // keeps the graph's style among them (style 0 otherwise).
    void maj_style(int index);

    // At each activation of the main window: the style list of option 3,
    // then item 0 of List1 selected (the others stay; it becomes the current
    // item when there is none) and the flat sort, unless the database is not
    // open.
    void activationRefresh();
    // On entering the tab: when item 0 is List1's current item, selects it;
    // then the flat sort of the selected campaign as it is now.
    void enterTab();

    // The handler of Toolbar2's buttons, by index: 1 the graph's picture and
    // 2 its data to the clipboard, 4 and 5 the Excel 4.0 and 5.0 exports of
    // the level (a failure is told), 7 asks for the print page, 9 shows the
    // help window (one window, brought forward).
    void Toolbar2_ButtonClick(int index);

    const FlatSortTables& tables() const { return tables_; }
    graph::Graph* Graph1() const { return Graph1_; }
    // The supplementary title the user typed (Text3).
    QString supplementaryTitle() const;

signals:
    // "Visualise/Imprime le Tri à plat": the print page is to be shown.
    void printPageRequested();

private:
    void buildLayout();
    QWidget* buildChoiceColumn();
    QWidget* buildGraphColumn();
    QToolBar* buildToolbar();
    // Shows the graph enlarged in Form2.
    void Graph1_DblClick();
    void exportWorkbook(store::MakeTableTarget::Format format);
    void showHelp();
    void connectControls();
    void scheduleFlatSort();
    void runFlatSort();
    QList<int> selectedCriteria() const;
    QString chosenLevel() const;
    void Option1_Click(int index);
    void Combo1_Click();
    void selectFirstItem();

    program::ModuleVariables& variables_;
    CampaignNumber campaignNumber_;
    Guard guard_;
    ModalRunner modalRunner_;
    ModelessRunner modelessRunner_;
    const FlatSortTables tables_;
    store::DataSource& RQU_LIBRE_;
    results::DataSourceQueryRunner runner_;
    bool flatSortScheduled_ = false;
    bool sorting_ = false;
    bool sortAgain_ = false;
    bool selectingInCode_ = false;

    widgets::IndexTab* VideoSoftIndexTab2 = nullptr;
    QLabel* Label9_0 = nullptr;
    QListWidget* List1 = nullptr;
    std::array<QRadioButton*, 3> Option3{};
    QLineEdit* Text3 = nullptr;
    graph::Graph* Graph1_ = nullptr;
    std::array<QRadioButton*, kGraphTypeCount> Option1{};
    QComboBox* Combo1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QPointer<Form7> Form7_;
};

}  // namespace kestrane::analyses
