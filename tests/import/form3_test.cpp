/*
 * Tests the dialog that lets the user pick which schools to import. Schools are added from
 * descriptor tables, one line each, then lines are selected and a button is clicked; choice()
 * holds a result only after a validated run. Lines and table entries count from 1, while the tree
 * widget counts from 0. Tests that call exec() queue their click beforehand, because exec()
 * doesn't return until the dialog closes.
 */
#include "import/form3.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace kestrane::import {
namespace {

// Fills entries 1 to 3 and leaves entry 0 alone; names is an ordinary list, hence n - 1.
DescriptorTables threeSchools() {
    DescriptorTables tables;
    const QStringList names = {"Ecole du Centre", "Ecole des Lilas", "Ecole Jules Ferry"};
    for (int n = 1; n <= 3; ++n) {
        tables.desc_nom[n] = names[n - 1];
        tables.desc_coll[n] = "Collège des Tilleuls";
        tables.desc_date[n] = "12/03/2005";
        tables.desc_rep[n] = "/work/Dezip";
    }
    return tables;
}

class SchoolSelection : public ::testing::Test {
protected:
    SchoolSelection() {
        for (int n = 1; n <= 3; ++n) {
            form_.addSchool(tables_, n);
        }
        list_ = form_.findChild<QTreeWidget*>("ListView1");
    }

    // Takes line numbers from 1: select({1, 3}) selects the items at 0 and 2.
    void select(std::initializer_list<int> lines) {
        for (const int line : lines) {
            list_->topLevelItem(line - 1)->setSelected(true);
        }
    }

    void click(const char* button) { form_.findChild<QPushButton*>(button)->click(); }

    DescriptorTables tables_ = threeSchools();
    Form3 form_;
    QTreeWidget* list_ = nullptr;
};

TEST_F(SchoolSelection, LinesShowTheEntriesInOrder) {
    EXPECT_EQ(form_.windowTitle(), "Sélection des écoles à importer");
    EXPECT_FALSE(form_.choice());
    ASSERT_NE(list_, nullptr);
    ASSERT_EQ(list_->topLevelItemCount(), 3);
    const QTreeWidgetItem* third = list_->topLevelItem(2);
    EXPECT_EQ(third->text(0), "Ecole Jules Ferry");
    EXPECT_EQ(third->text(1), "Collège des Tilleuls");
    EXPECT_EQ(third->text(2), "12/03/2005");
    EXPECT_EQ(third->text(3), "/work/Dezip");
    // The key joins the entry number and the name with an underscore; the tag keeps the number
    // alone.
    EXPECT_EQ(third->data(0, Form3::kKeyRole).toString(), "3_Ecole Jules Ferry");
    EXPECT_EQ(third->data(0, Form3::kTagRole).toInt(), 3);
    // An entry number out of range yields a null item.
    EXPECT_EQ(form_.addSchool(tables_, 51), nullptr);
}

TEST_F(SchoolSelection, ValidateRecordsEachLineAndNoEntryBeyondThem) {
    select({1, 3});
    // The zero timer fires once exec() has started its event loop, so the click reaches a dialog
    // that is already running.
    QTimer::singleShot(0, [this] { click("VideoSoftElastic1"); });
    EXPECT_EQ(form_.exec(), QDialog::Accepted);
    ASSERT_TRUE(form_.choice());
    EXPECT_TRUE(form_.choice()->ecoles_choisies[1]);
    EXPECT_FALSE(form_.choice()->ecoles_choisies[2]);
    EXPECT_TRUE(form_.choice()->ecoles_choisies[3]);
    // There are only three lines, so entry 4 has to stay false.
    EXPECT_FALSE(form_.choice()->ecoles_choisies[4]);
}

TEST_F(SchoolSelection, ValidateWithoutSelectionSaysSoAndKeepsTheDialogOpen) {
    form_.show();
    QString shown;
    // The click below blocks inside the message box's own event loop, where this timer fires. It
    // must accept the box, or click() would never return. If no message box is active, shown stays
    // empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + u'|' + box->text();
            box->accept();
        }
    });
    click("VideoSoftElastic1");
    EXPECT_EQ(shown, QStringLiteral("ATTENTION|Vous n'avez sélectionné aucune école.\nSélectionnez les écoles à "
                                    "importer, ou cliquez sur Abandon pour ne rien importer."));
    EXPECT_TRUE(form_.isVisible());
    EXPECT_FALSE(form_.choice());
}

TEST(SchoolSelectionOfOne, TheOnlySchoolIsSelectedWhenShown) {
    const DescriptorTables tables = threeSchools();
    Form3 form;
    form.addSchool(tables, 1);
    // Nothing is selected by the test: a single line has to be selected by the dialog itself, or
    // validating would bring up the warning instead.
    QTimer::singleShot(0, [&form] { form.findChild<QPushButton*>("VideoSoftElastic1")->click(); });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    ASSERT_TRUE(form.choice());
    EXPECT_TRUE(form.choice()->ecoles_choisies[1]);
    EXPECT_FALSE(form.choice()->ecoles_choisies[2]);
}

TEST_F(SchoolSelection, AbandonAndCloseBoxLeaveNoChoiceAfterAnEarlierOne) {
    select({2});
    QTimer::singleShot(0, [this] { click("VideoSoftElastic1"); });
    // Leaves a recorded choice behind, so the loop proves that reopening and giving up clears it.
    ASSERT_EQ(form_.exec(), QDialog::Accepted);
    for (const char* way : {"VideoSoftElastic2", "close box"}) {
        SCOPED_TRACE(way);
        select({1});
        QTimer::singleShot(0, [this, way] {
            if (QString(way) == "close box") {
                // Closing a visible QDialog rejects it, so exec() returns the same result as for
                // the button.
                form_.close();
            } else {
                click(way);
            }
        });
        EXPECT_EQ(form_.exec(), QDialog::Rejected);
        EXPECT_FALSE(form_.choice());
    }
}

}  // namespace
}  // namespace kestrane::import
