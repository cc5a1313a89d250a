/*
 * Builds the campaign list with its guidance, toolbar and progress widgets, and turns what the
 * user does there into signals. The pane reads and writes no campaign data: its owner fills the
 * list with setCampaigns, reacts to the signals and pushes results back through methods such as
 * setLabelOfRow. An item carries its campaign number as hidden data in column 0, which is how a
 * row or a number is matched to a campaign. Label editing starts disabled, until the owner allows
 * it.
 */
#include "campaigns/campaign_pane.h"

#include "campaigns/label_edit_delegate.h"
#include "campaigns/wide_column.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrane::campaigns {

namespace {

QLabel* guidance(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// `index` identifies the button to the outside: it is the argument of toolbarButtonClicked and
// setButtonEnabled, and part of the action's object name.
struct ToolbarButton {
    int index;
    const char* tooltip;
    QStyle::StandardPixmap icon;
};

// The indexes are identifiers, not positions: 3 and 6 have no button, so do not renumber the
// entries to close the gaps. The order of the entries is the order on the toolbar.
constexpr ToolbarButton kButtons[] = {
    {1, "Créer une nouvelle campagne", QStyle::SP_FileDialogNewFolder},
    {2, "Supprimer une campagne", QStyle::SP_TrashIcon},
    {4, "Exporter la campagne sélectionnée sur disquette", QStyle::SP_DriveFDIcon},
    {5, "Exporter la campagne sélectionnée Vers Internet", QStyle::SP_DriveNetIcon},
    {7, "Mise à Jour du Kestrane par Internet", QStyle::SP_BrowserReload},
};

}  // namespace

CampaignPane::CampaignPane(QWidget* parent) : QWidget(parent) {
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("N°"), QStringLiteral("Date")});
    ListView1->setRootIsDecorated(false);
    ListView1->setToolTip(QStringLiteral("Pour modificer le libellé d'une campagne cliquez une fois sur celui-ci"));
    labelColumn_ = new WideColumn(ListView1, 0);
    auto* delegate = new LabelEditDelegate(ListView1);
    ListView1->setItemDelegateForColumn(0, delegate);
    setLabelEditing(false);
    // The delegate does not change the item, so the new label shows only if the owner answers this
    // signal with setLabelOfRow.
    connect(delegate, &LabelEditDelegate::editFinished, this, &CampaignPane::labelEditFinished);
    // Whichever column is clicked, the label in column 0 is sent, not the campaign number.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit campaignClicked(item->text(0)); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(guidance(QStringLiteral("Pour sélectionner une campagne cliquer dans la liste ci-contre."), this));
    texts->addWidget(
        guidance(QStringLiteral("Pour Changer son nom cliquez sur le libellé sélectionné dans la liste."), this));
    texts->addWidget(guidance(
        QStringLiteral("Pour réaliser des actions sur la campagne sélectionnée, utilisez la barre d'outil ci-dessous."),
        this));
    auto* warning = guidance(QStringLiteral("ATTENTION : ne pas importer dans une même campagne les résultats d'une "
                                            "même école de deux trimestres différents."),
                             this);
    warning->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: black; padding: 4px; }"));
    texts->addWidget(warning);
    texts->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(ListView1, 3);
    lists->addLayout(texts, 2);

    buildToolbar();
    Label44 = new QLabel(this);
    Label44->setObjectName(QStringLiteral("Label44"));
    ProgressBar3 = new QProgressBar(this);
    ProgressBar3->setObjectName(QStringLiteral("ProgressBar3"));
    ProgressBar3->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(Toolbar1);
    layout->addWidget(Label44);
    layout->addWidget(ProgressBar3);
}

void CampaignPane::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    for (const ToolbarButton& button : kButtons) {
        // Sets the buttons apart in three groups: 1 and 2, then 4 and 5, then 7.
        if (button.index == 4 || button.index == 7) {
            Toolbar1->addSeparator();
        }
        QAction* action = Toolbar1->addAction(style()->standardIcon(button.icon), QString::fromUtf8(button.tooltip));
        // This name is the key by which setButtonEnabled finds the action again, for example
        // "Toolbar1_4" for index 4; both places must build it alike.
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(button.index));
        action->setToolTip(QString::fromUtf8(button.tooltip));
        const int index = button.index;
        connect(action, &QAction::triggered, this, [this, index] { emit toolbarButtonClicked(index); });
    }
}

// clear() deletes the old items, so no QTreeWidgetItem pointer may be kept across this call. The
// selection goes with them, and the owner has to call selectCampaign to restore it.
void CampaignPane::setCampaigns(const QList<CampaignItem>& campaigns) {
    ListView1->clear();
    for (const CampaignItem& campaign : campaigns) {
        auto* item = new QTreeWidgetItem(ListView1, {campaign.label, campaign.number, campaign.date});
        // selectCampaign and numberOfRow read the number from here and not from the text of column
        // 1, so they do not depend on what the columns show.
        item->setData(0, Qt::UserRole, campaign.number);
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        // Tree items are not editable by default. The flag only makes an edit possible; the edit
        // triggers chosen in setLabelEditing decide whether one can start.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    labelColumn_->fit();
}

bool CampaignPane::selectCampaign(const QString& number) {
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = ListView1->topLevelItem(row);
        if (item->data(0, Qt::UserRole).toString().startsWith(number)) {
            ListView1->scrollToItem(item);
            // Setting the current item from code does not raise itemClicked, so campaignClicked is
            // not emitted and the owner must refresh whatever depends on the selection.
            ListView1->setCurrentItem(item);
            ListView1->setFocus();
            return true;
        }
    }
    return false;
}

void CampaignPane::setLabelOfRow(int row, const QString& label) {
    if (QTreeWidgetItem* item = ListView1->topLevelItem(row)) {
        item->setText(0, label);
    }
    // The new label may be longer or shorter than the old one, so the column is fitted again.
    labelColumn_->fit();
}

QString CampaignPane::numberOfRow(int row) const {
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString CampaignPane::labelOfRow(int row) const {
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    return item ? item->text(0) : QString();
}

void CampaignPane::setLabelEditing(bool allowed) {
    // When allowed, an edit starts with a click on an already selected item or with the platform's
    // edit key; a first click only selects.
    ListView1->setEditTriggers(allowed ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                       : QAbstractItemView::NoEditTriggers);
}

void CampaignPane::setButtonEnabled(int index, bool enabled) {
    // The toolbar is the parent of its actions, so findChild reaches them. An index without a
    // button, such as 3, finds nothing and is ignored.
    if (auto* action = Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(index))) {
        action->setEnabled(enabled);
    }
}

}  // namespace kestrane::campaigns
