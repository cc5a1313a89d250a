/*
 * Builds a fixed-size dialog listing schools and turns the selected lines into flags numbered by
 * line. The caller fills the list through addSchool; showing the dialog clears the previous
 * choice, and then either validate stores a new one or reject leaves none. Line order is the link
 * between the two ends: the flags follow positions in the list, not descriptor numbers.
 */
#include "import/form3.h"

#include "widgets/message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrane::import {

namespace {

// 7950 x 5040 twips at 15 twips a pixel.
constexpr QSize kDesignSize(530, 336);

}  // namespace

Form3::Form3(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Sélection des écoles à importer"));
    // The selector matches the object name set above, which keeps the grey off the child widgets.
    setStyleSheet(QStringLiteral("QDialog#Form3 { background: #c0c0c0; }"));
    setFixedSize(kDesignSize);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The order of these headers must match the order of the texts in addSchool.
    ListView1->setHeaderLabels({QStringLiteral("Ecole"), QStringLiteral("Collège"), QStringLiteral("Date export"),
                                QStringLiteral("Répertoire")});
    ListView1->setRootIsDecorated(false);
    // Sorting would move lines away from the order they were added in, which validate relies on.
    ListView1->setSortingEnabled(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Each column as wide as its texts; a long folder scrolls rather than being cut.
    ListView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Stretching would override the resize mode for the last column.
    ListView1->header()->setStretchLastSection(false);

    VideoSoftElastic1 = new QPushButton(QStringLiteral("Valider"), this);
    VideoSoftElastic1->setObjectName(QStringLiteral("VideoSoftElastic1"));
    VideoSoftElastic2 = new QPushButton(QStringLiteral("Abandon"), this);
    VideoSoftElastic2->setObjectName(QStringLiteral("VideoSoftElastic2"));
    connect(VideoSoftElastic1, &QPushButton::clicked, this, &Form3::validate);
    connect(VideoSoftElastic2, &QPushButton::clicked, this, &Form3::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(VideoSoftElastic2);
    buttons->addStretch();
    buttons->addWidget(VideoSoftElastic1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(buttons);
}

QTreeWidgetItem* Form3::addSchool(const DescriptorTables& tables, int n) {
    if (!DescriptorTables::validIndex(n)) {
        return nullptr;
    }
    // Giving the list as parent appends the item and makes the list its owner.
    auto* item = new QTreeWidgetItem(
        ListView1, {tables.desc_nom[n], tables.desc_coll[n], tables.desc_date[n], tables.desc_rep[n]});
    item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    item->setData(0, kTagRole, n);
    // The name goes in last, so a "%1" inside it is not substituted.
    item->setData(0, kKeyRole, QStringLiteral("%1_%2").arg(n).arg(tables.desc_nom[n]));
    return item;
}

void Form3::showEvent(QShowEvent* event) {
    choice_.reset();
    // The only school of a set is the one to import: it shows selected, so
    // that "Valider" takes it.
    if (ListView1->topLevelItemCount() == 1) {
        QTreeWidgetItem* only = ListView1->topLevelItem(0);
        ListView1->setCurrentItem(only);
        only->setSelected(true);
    }
    QDialog::showEvent(event);
}

void Form3::validate() {
    if (ListView1->selectedItems().isEmpty()) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous n'avez sélectionné aucune école.\nSélectionnez les écoles à importer, ou "
                                       "cliquez sur Abandon pour ne rien importer."),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    SchoolChoice chosen;
    // Lines past kDescriptorEntries are not read.
    const int lines = std::min(ListView1->topLevelItemCount(), kDescriptorEntries);
    for (int k = 1; k <= lines; ++k) {
        // Flags count from 1, list items from 0: with the first and third of three lines selected,
        // flags 1 and 3 are true and 2 is false.
        chosen.ecoles_choisies[k] = ListView1->topLevelItem(k - 1)->isSelected();
    }
    // Stored before accept(), whose signals may lead a receiver to read choice().
    choice_ = chosen;
    accept();
}

void Form3::reject() {
    choice_.reset();
    QDialog::reject();
}

}  // namespace kestrane::import
