#include "analyses/analyses_pane.h"

#include "analyses/flat_sort.h"
#include "analyses/flat_sort_graph.h"
#include "analyses/form2.h"
#include "analyses/form7.h"
#include "chartstate/graph/graph.h"
#include "program/module_variables.h"
#include "store/data_source.h"
#include "widgets/message_box.h"
#include "widgets/mouse_pointer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace kestrane::analyses {

namespace {

constexpr int kActivationTypeOption = 3;

}  // namespace

AnalysesPane::AnalysesPane(program::ModuleVariables& variables, store::DataSource& RQU_LIBRE,
                           CampaignNumber campaignNumber, QWidget* parent)
    : QWidget(parent),
      variables_(variables),
      campaignNumber_(std::move(campaignNumber)),
      tables_(FlatSortTables::filled()),
      RQU_LIBRE_(RQU_LIBRE),
      runner_(RQU_LIBRE) {
    buildLayout();
    connectControls();
}

AnalysesPane::~AnalysesPane() { delete Form7_; }

QString AnalysesPane::supplementaryTitle() const { return Text3->text(); }

void AnalysesPane::connectControls() {
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectingInCode_) {
            scheduleFlatSort();
        }
    });
    // A click on the criterion already selected changes no selection but
    // draws the flat sort again all the same.
    connect(List1, &QListWidget::itemPressed, this, &AnalysesPane::scheduleFlatSort);
    for (QRadioButton* option : Option3) {
        connect(option, &QRadioButton::clicked, this, &AnalysesPane::List1_Click);
    }
    for (int i = 0; i < kGraphTypeCount; ++i) {
        connect(Option1[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    connect(Combo1, &QComboBox::currentIndexChanged, this, &AnalysesPane::Combo1_Click);
    connect(Graph1_, &graph::Graph::DblClick, this, &AnalysesPane::Graph1_DblClick);
}

// A change of selection runs the flat sort once its event is over, when the
// list's current item has followed it too; changes made together (a click
// that clears and selects) give one flat sort.
void AnalysesPane::scheduleFlatSort() {
    if (flatSortScheduled_) {
        return;
    }
    flatSortScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            flatSortScheduled_ = false;
            List1_Click();
        },
        Qt::QueuedConnection);
}

// A flat sort asked for while one runs (the window repaints between two
// criteria) runs once the first has ended.
void AnalysesPane::List1_Click() {
    if (sorting_) {
        sortAgain_ = true;
        return;
    }
    sorting_ = true;
    do {
        sortAgain_ = false;
        if (guard_) {
            guard_([this] { runFlatSort(); });
        } else {
            runFlatSort();
        }
    } while (sortAgain_);
    sorting_ = false;
}

void AnalysesPane::runFlatSort() {
    Status status;
    {
        widgets::MousePointer hourglass(widgets::PointerShape::Hourglass);
        const QList<int> criteria = selectedCriteria();
        if (!criteria.isEmpty()) {
            variables_.niveau_tri = chosenLevel();
        }
        bool numeric = false;
        const double campaign = campaignNumber_().trimmed().toDouble(&numeric);
        FlatSortGraph graph(*Graph1_, tables_);
        FlatSort flatSort(runner_, graph, tables_);
        // Between two criteria the window repaints; the command guard keeps
        // the user's commands away meanwhile.
        status = flatSort.run(criteria, numeric ? campaign : 0.0, variables_.niveau_tri,
                              [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        variables_.critere_courant = List1->currentRow() + 1;
    }
    if (!status) {
        widgets::MsgBox(this, QStringLiteral("Attention"),
                        QStringLiteral("Le tri à plat n'a pas pu être établi.\n") + status.message(),
                        widgets::MsgIcon::Exclamation);
    }
}

QList<int> AnalysesPane::selectedCriteria() const {
    QList<int> criteria;
    for (int row = 0; row < List1->count(); ++row) {
        if (List1->item(row)->isSelected()) {
            criteria.append(row + 1);
        }
    }
    return criteria;
}

QString AnalysesPane::chosenLevel() const {
    const QString levels[] = {QStringLiteral("CE2"), QStringLiteral("CM1"), QStringLiteral("CM2")};
    for (std::size_t i = 0; i < Option3.size(); ++i) {
        if (Option3[i]->isChecked()) {
            return levels[i];
        }
    }
    return QString();
}

void AnalysesPane::maj_style(int index) {
    const auto& names = tables_.styles_graphe[static_cast<std::size_t>(index)];
    {
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        for (const QString& name : names) {
            if (name == kEndOfStyles) {
                break;
            }
            Combo1->addItem(name);
        }
        if (Graph1_->GraphStyle() > Combo1->count() - 1) {
            Graph1_->setGraphStyle(0);
        }
        Combo1->setCurrentIndex(-1);
    }
    Combo1->setCurrentIndex(Graph1_->GraphStyle());
}

void AnalysesPane::Option1_Click(int index) {
    maj_style(index);
    Graph1_->setGraphType(index + 1);
    Graph1_->setDrawMode(graph::Graph::kDraw);
}

void AnalysesPane::Combo1_Click() {
    if (Combo1->currentIndex() < 0) {
        return;
    }
    Graph1_->setGraphStyle(Combo1->currentIndex());
    Graph1_->setDrawMode(graph::Graph::kDraw);
}

void AnalysesPane::Graph1_DblClick() {
    Form2 enlarged([this](QSize size) { return Graph1_->renderImage(size); }, this);
    enlarged.setTextSource([this](QSize size) { return Graph1_->drawnTexts(size); });
    if (modalRunner_) {
        modalRunner_(enlarged);
    } else {
        enlarged.exec();
    }
}

// Item 0 selected; it becomes the current item too while the list has none,
// so that the criterion drawn is the one the print page takes.
void AnalysesPane::selectFirstItem() {
    selectingInCode_ = true;
    if (List1->currentRow() < 0) {
        List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
    List1->item(0)->setSelected(true);
    selectingInCode_ = false;
}

void AnalysesPane::activationRefresh() {
    maj_style(kActivationTypeOption);
    selectFirstItem();
    // Without a database the activation has told the user already.
    if (RQU_LIBRE_.database()) {
        List1_Click();
    }
}

// The campaign or its pupils may have changed since the last flat sort:
// every entry draws it again.
void AnalysesPane::enterTab() {
    if (List1->currentRow() == 0) {
        selectFirstItem();
    }
    List1_Click();
}

}  // namespace kestrane::analyses
