#include "widgets/school_year_box.h"

#include "platform/common_helpers.h"
#include "widgets/named.h"

#include <QBoxLayout>
#include <QDate>
#include <QLabel>
#include <QSpinBox>

namespace kestrane::widgets {

namespace {

constexpr int kFirstYear = 1998;
constexpr int kLastYear = 3000;

}  // namespace

SchoolYearBox::SchoolYearBox(QWidget* frame, QBoxLayout* layout) : QObject(frame) {
    year_ = named(new QSpinBox(frame), QStringLiteral("UpDown1"));
    year_->setRange(kFirstYear, kLastYear);
    schoolYear_ = named(new QLabel(frame), QStringLiteral("Label1_2"));
    layout->addWidget(year_);
    layout->addWidget(schoolYear_);
    connect(year_, &QSpinBox::valueChanged, this, &SchoolYearBox::showYear);
}

QString SchoolYearBox::openOn(const QDate& today, int& decalage_annee, std::function<void(const QString&)> chosen) {
    // DonneAnneeScolaire is called for the decalage_annee it sets; its school
    // year may lie outside the box's years, so the one returned is the one shown.
    static_cast<void>(platform::DonneAnneeScolaire(today, decalage_annee));
    year_->setValue(today.year() + decalage_annee - 1);
    showYear(year_->value());
    chosen_ = std::move(chosen);
    return schoolYear();
}

QString SchoolYearBox::schoolYear() const { return schoolYear_->text(); }

void SchoolYearBox::showYear(int year) {
    schoolYear_->setText(QString::number(year) + QString::number(year + 1));
    if (chosen_) {
        chosen_(schoolYear_->text());
    }
}

}  // namespace kestrane::widgets
