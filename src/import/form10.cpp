#include "import/form10.h"

#include "platform/common_helpers.h"
#include "widgets/message_box.h"
#include "widgets/named.h"
#include "widgets/trimester_options.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrane::import {

using widgets::named;

namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 3000;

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
    trimesters_ = new widgets::TrimesterOptions(Frame1, new QVBoxLayout(Frame1));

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
    const int trimester = trimesters_->chosen();
    if (trimester == 0) {
        widgets::MsgBox(this, QStringLiteral("ATTENTION"),
                        QStringLiteral("Vous devez sélectionner le trimestre d'exportation !"),
                        widgets::MsgIcon::Exclamation);
        return;
    }
    variables_.annee_trimestre = variables_.annee_scolaire + u'_' + QString::number(trimester);
    accept();
}

}  // namespace kestrane::import
