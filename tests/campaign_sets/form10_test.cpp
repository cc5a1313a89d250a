/*
 * Drives the Form10 dialog through its child controls to check how a date, a year and a trimester
 * become names such as 20052006 and 20052006_2. The constructor picks the first year from the date
 * it is given and writes the caller's decalage_annee; the spin box then moves the year, and
 * Command1 validates the choice. An answer exists once a chosen trimester has been validated, and
 * is empty after a refusal or a close.
 */
#include "import/form10.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace kestrane::import {
namespace {

// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value. A
// wrong name is reported here, before the caller uses the pointer.
template <typename T>
T* control(QWidget& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(Form10, OpensOnTheSchoolYearOfToday) {
    const struct {
        QDate today;
        int year;
        const char* label;
        // 0 up to 31 August and 1 from 1 September. The school year is the calendar year minus 1
        // plus this number, then held within 1998 to 3000: May 2005 gives 2004, October 2005 gives
        // 2005.
        int decalage;
    } cases[] = {{QDate(2005, 5, 10), 2004, "20042005", 0},
                 {QDate(2005, 10, 3), 2005, "20052006", 1},
                 {QDate(2005, 8, 31), 2004, "20042005", 0},
                 {QDate(2005, 9, 1), 2005, "20052006", 1},
                 // A clock outside the box's years: the dialog keeps the year it can show.
                 {QDate(1980, 3, 1), 1998, "19981999", 0},
                 {QDate(3001, 10, 1), 3000, "30003001", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // Starts at a value that no case expects, so a match proves that the constructor wrote it.
        int decalage_annee = -1;
        Form10 dialog(c.today, decalage_annee);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sélection de l'année et du trimestre"));
        EXPECT_EQ(control<QSpinBox>(dialog, "UpDown1")->value(), c.year);
        EXPECT_EQ(control<QLabel>(dialog, "Label1_2")->text(), QLatin1String(c.label));
        EXPECT_EQ(dialog.annee_scolaire(), QLatin1String(c.label));
        EXPECT_EQ(decalage_annee, c.decalage);
        for (const char* option : {"Option1_0", "Option1_1", "Option1_2"}) {
            EXPECT_FALSE(control<QRadioButton>(dialog, option)->isChecked()) << option;
        }
    }
}

TEST(Form10, YearStaysWithinItsBoundsAndSetsTheSchoolYear) {
    int decalage_annee = 0;
    Form10 dialog(QDate(2005, 10, 3), decalage_annee);
    auto* year = control<QSpinBox>(dialog, "UpDown1");
    const struct {
        int typed;
        const char* label;
    } cases[] = {{1990, "19981999"}, {1998, "19981999"}, {2010, "20102011"}, {3000, "30003001"}, {3005, "30003001"}};
    // One dialog serves all the cases, so some leave the value unchanged, as 3005 does after 3000;
    // the label must then keep its text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        year->setValue(c.typed);
        EXPECT_EQ(control<QLabel>(dialog, "Label1_2")->text(), QLatin1String(c.label));
        EXPECT_EQ(dialog.annee_scolaire(), QLatin1String(c.label));
    }
    year->setValue(1998);
    // At the lower bound a step down must stay put and not wrap round to 3000.
    year->stepDown();
    EXPECT_EQ(year->value(), 1998);
}

TEST(Form10, ValiderWithoutTrimesterWarnsAndStaysOpen) {
    int decalage_annee = 0;
    Form10 dialog(QDate(2005, 10, 3), decalage_annee);
    dialog.show();
    QString shown;
    // click() does not return while the modal box is open, so the timer is queued beforehand and
    // fires inside the box's own event loop, where it reads the text and closes the box.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->windowTitle() + u'|' + box->text();
            box->accept();
        }
    });
    control<QPushButton>(dialog, "Command1")->click();
    EXPECT_EQ(shown, QStringLiteral("ATTENTION|Vous devez sélectionner le trimestre d'exportation !"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.annee_trimestre());
}

TEST(Form10, ValiderLeavesTheYearFolderName) {
    const struct {
        const char* option;
        // The suffix is the option's index plus 1, whatever trimester the date falls in.
        const char* expected;
    } cases[] = {{"Option1_0", "20052006_1"}, {"Option1_1", "20052006_2"}, {"Option1_2", "20052006_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        int decalage_annee = 0;
        Form10 dialog(QDate(2006, 3, 1), decalage_annee);
        dialog.show();
        control<QSpinBox>(dialog, "UpDown1")->setValue(2005);
        control<QRadioButton>(dialog, c.option)->click();
        control<QPushButton>(dialog, "Command1")->click();
        EXPECT_EQ(dialog.annee_trimestre(), QLatin1String(c.expected));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(Form10, ClosingGivesNoAnswer) {
    int decalage_annee = 0;
    Form10 dialog(QDate(2005, 10, 3), decalage_annee);
    dialog.show();
    // A trimester is chosen so that the empty answer comes from closing the dialog and not from a
    // missing choice.
    control<QRadioButton>(dialog, "Option1_0")->click();
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.annee_trimestre());
}

}  // namespace
}  // namespace kestrane::import
