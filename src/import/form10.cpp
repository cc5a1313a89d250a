#include "import/form10.h"

#include "platform/common_helpers.h"
#include "widgets/message_box.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrane::import {

namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 3000;

template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

Form10::Form10(program::ModuleVariables& variables, const QDate& today, QWidget* parent)
    : QDialog(parent), variables_(variables) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Sélection de l'année et du trimestre"));
    buildControls();
    variables_.annee_scolaire = platform::DonneAnneeScolaire(today, variables_.decalage_annee);
    UpDown1->setValue(today.year() + variables_.decalage_annee - 1);
    yearChanged(UpDown1->value());
    connect(UpDown1, &QSpinBox::valueChanged, this, &Form10::yearChanged);
    connect(Command1, &QPushButton::clicked, this, &Form10::valider);
}

void Form10::buildControls() {
    auto* Frame2 = named(new QGroupBox(QStringLiteral("Année d'import"), this), QStringLiteral("Frame2"));
    UpDown1 = named(new QSpinBox(Frame2), QStringLiteral("UpDown1"));
    UpDown1->setRange(kFirstYear, kLastYear);
    UpDown1->setSingleStep(1);
    Label1_2 = named(new QLabel(QStringLiteral("Année en cours"), Frame2), QStringLiteral("Label1_2"));
    auto* yearLayout = new QHBoxLayout(Frame2);
    yearLayout->addWidget(UpDown1);
    yearLayout->addWidget(Label1_2);

    auto* Frame1 = named(new QGroupBox(QStringLiteral("Trimestre à importer"), this), QStringLiteral("Frame1"));
    auto* trimesterLayout = new QVBoxLayout(Frame1);
    auto* trimesters = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = named(new QRadioButton(QStringLiteral("Trimestre %1").arg(i + 1), Frame1),
                           QStringLiteral("Option1_%1").arg(i));
        trimesters->addButton(Option1[i]);
        trimesterLayout->addWidget(Option1[i]);
    }

    Command1 = named(new QPushButton(QStringLiteral("Valider"), this), QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame2);
    layout->addWidget(Frame1);
    layout->addWidget(Command1, 0, Qt::AlignRight);
}

void Form10::yearChanged(int year) {
    variables_.annee_scolaire = QString::number(year) + QString::number(year + 1);
    Label1_2->setText(variables_.annee_scolaire);
}

void Form10::valider() {
    if (!Option1[0]->isChecked() && !Option1[1]->isChecked() && !Option1[2]->isChecked()) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    const QString suffix = Option1[2]->isChecked()   ? QStringLiteral("_3")
                           : Option1[1]->isChecked() ? QStringLiteral("_2")
                                                     : QStringLiteral("_1");
    variables_.annee_trimestre = variables_.annee_scolaire + suffix;
    accept();
}

}  // namespace kestrane::import
