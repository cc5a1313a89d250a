/*
 * Asks for a school year and a trimester and joins them into one year folder name. The year is
 * kept up to date by a callback from the year box, while the trimester is read only when valider
 * runs. The answer is set just before the dialog accepts, so closing it any other way leaves it
 * empty.
 */
#include "import/form10.h"

#include "widgets/message_box.h"
#include "widgets/named.h"
#include "widgets/school_year_box.h"
#include "widgets/trimester_options.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrane::import {

using widgets::named;

Form10::Form10(const QDate& today, int& decalage_annee, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Sélection de l'année et du trimestre"));
    // Must follow setWindowTitle, whose text sets the minimum width, and precede the use of years_
    // and Command1.
    buildControls();
    // The returned value gives the opening year; the callback brings the later ones.
    annee_scolaire_ = years_->openOn(today, decalage_annee, [this](const QString& year) { annee_scolaire_ = year; });
    connect(Command1, &QPushButton::clicked, this, &Form10::valider);
}

void Form10::buildControls() {
    auto* Frame2 = named(new QGroupBox(QStringLiteral("Année d'import"), this), QStringLiteral("Frame2"));
    years_ = new widgets::SchoolYearBox(Frame2, new QHBoxLayout(Frame2));
    // The dialog, as wide as its widest part, is wide enough for its title.
    Frame2->setMinimumWidth(widgets::titleBarWidth(windowTitle()));

    auto* Frame1 = named(new QGroupBox(QStringLiteral("Trimestre à importer"), this), QStringLiteral("Frame1"));
    trimesters_ = new widgets::TrimesterOptions(Frame1, new QVBoxLayout(Frame1));

    Command1 = named(new QPushButton(QStringLiteral("Valider"), this), QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
}

void Form10::valider() {
    const int trimester = trimesters_->chosen();
    // 0 means that no trimester is selected: the dialog stays open after the message, without an
    // answer.
    if (trimester == 0) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    annee_trimestre_ = annee_scolaire_ + u'_' + QString::number(trimester);
    accept();
}

}  // namespace kestrane::import
