/*
 * Shows the operations of a campaign in a list, with one of them detailed in a frame below. The
 * list and the frame are independent: a click only emits the operation's number, and the owner
 * answers with showDetail. The frame's labels are themselves the store of the detailed operation,
 * and detail() reads it back from them, for instance when deleteClicked arrives. Items carry their
 * number as hidden data in column 0, as in the campaign list.
 */
#include "campaigns/operations_panel.h"

#include "campaigns/wide_column.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrane::campaigns {

namespace {

QLabel* namedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

OperationsPanel::OperationsPanel(QWidget* parent) : QWidget(parent) {
    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels(
        {QStringLiteral("N°"), QStringLiteral("Date"), QStringLiteral("Nb. élèves"), QStringLiteral("Libellé")});
    ListView2->setRootIsDecorated(false);
    // Column 3 is the label, the last of the headers above; the index has to follow if the columns
    // are reordered.
    labelColumn_ = new WideColumn(ListView2, 3);
    connect(ListView2, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit operationClicked(item->data(0, Qt::UserRole).toString()); });

    auto* frame = new QGroupBox(QStringLiteral("Détail"), this);
    frame->setObjectName(QStringLiteral("Frame_Detail"));
    auto* fields = new QFormLayout;
    Label22 = namedLabel("Label22", frame);
    Label24 = namedLabel("Label24", frame);
    Label26 = namedLabel("Label26", frame);
    Label28 = namedLabel("Label28", frame);
    fields->addRow(QStringLiteral("N°"), Label22);
    fields->addRow(QStringLiteral("Date"), Label24);
    fields->addRow(QStringLiteral("Libellé"), Label26);
    fields->addRow(QStringLiteral("Nb élèves"), Label28);
    Command5 = new QPushButton(QStringLiteral("Supprimer"), frame);
    Command5->setObjectName(QStringLiteral("Command5"));
    connect(Command5, &QPushButton::clicked, this, &OperationsPanel::deleteClicked);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(fields);
    frameLayout->addWidget(Command5, 0, Qt::AlignRight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView2, 1);
    layout->addWidget(frame);
}

// The items are made apart and inserted at once, with one icon shared by all:
// a campaign holds hundreds of operations and the list is rebuilt after each.
void OperationsPanel::setOperations(const QList<OperationItem>& operations) {
    ListView2->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> items;
    items.reserve(operations.size());
    for (const OperationItem& operation : operations) {
        // Created without a parent, so the list is not updated for each item; addTopLevelItems
        // below hands their ownership to the tree.
        auto* item = new QTreeWidgetItem({operation.number, operation.date, operation.pupils, operation.label});
        item->setData(0, Qt::UserRole, operation.number);
        item->setIcon(0, icon);
        items.append(item);
    }
    ListView2->addTopLevelItems(items);
    labelColumn_->fit();
}

// Empties the frame as well, whereas setOperations leaves it showing the operation it had.
void OperationsPanel::clearOperations() {
    ListView2->clear();
    showDetail({});
}

int OperationsPanel::operationCount() const { return ListView2->topLevelItemCount(); }

bool OperationsPanel::selectOperation(const QString& number) {
    for (int row = 0; row < ListView2->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = ListView2->topLevelItem(row);
        // Compares with the hidden number, not the displayed text. The first match in list order
        // wins.
        if (item->data(0, Qt::UserRole).toString().startsWith(number)) {
            ListView2->scrollToItem(item);
            // Does not raise itemClicked, so operationClicked is not emitted and the frame keeps
            // its content until showDetail is called. Unlike selectCampaign, this leaves the
            // keyboard focus where it is.
            ListView2->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void OperationsPanel::showDetail(const OperationItem& operation) {
    Label22->setText(operation.number);
    Label24->setText(operation.date);
    Label26->setText(operation.label);
    Label28->setText(operation.pupils);
}

OperationItem OperationsPanel::detail() const {
    // Follows the field order of OperationItem (number, date, pupils, label), not that of the
    // frame, hence Label28 before Label26. Both are texts, so the compiler would not notice a
    // swap. After clearOperations all four are empty.
    return {Label22->text(), Label24->text(), Label28->text(), Label26->text()};
}

}  // namespace kestrane::campaigns
