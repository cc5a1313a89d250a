#pragma once

#include "analyses/flat_sort_tables.h"
#include "results/data_source_query_runner.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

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

// The "&Analyses" tab of the main window: the page "Tris à plat" of
// VideoSoftIndexTab2 with the criteria list List1 (several criteria at once),
// the level options Option3_0..2, the supplementary title Text3, the graph
// Graph1, its type options Option1_0..10 and its style list Combo1.
class AnalysesPane : public QWidget {
    Q_OBJECT
public:
    // Runs a long procedure with the window's command guard.
    using Guard = std::function<void(const std::function<void()>& procedure)>;
    // The selected campaign's number as the main window's hidden field holds it.
    using CampaignNumber = std::function<QString()>;

    // `variables` (niveau_tri, critere_courant) and `RQU_LIBRE` must outlive
    // the pane; the count queries run on RQU_LIBRE.
    AnalysesPane(program::ModuleVariables& variables, store::DataSource& RQU_LIBRE, CampaignNumber campaignNumber,
                 QWidget* parent = nullptr);
    ~AnalysesPane() override;

    // The long procedures run through `guard` (directly without one).
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // The click handler of List1: the flat sort of the selected criteria at
    // the chosen level, then critere_courant set. A failing query is told
    // in a message and leaves the graph clear.
    void List1_Click();
    // Refills Combo1 with the style names of graph type option `index` and
    // keeps the graph's style among them (style 0 otherwise).
    void maj_style(int index);

    // At each activation of the main window: the style list of option 3,
    // then item 0 of List1 selected (the others stay) and the flat sort,
    // unless the database is not open.
    void activationRefresh();
    // On entering the tab: when item 0 is List1's current item, selects it
    // and runs the flat sort.
    void enterTab();

    const FlatSortTables& tables() const { return tables_; }
    graph::Graph* Graph1() const { return Graph1_; }

private:
    void buildLayout();
    QWidget* buildChoiceColumn();
    QWidget* buildGraphColumn();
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
};

}  // namespace kestrane::analyses
