#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QDate;
class QLabel;
class QSpinBox;
class QWidget;

namespace kestrane::widgets {

// The school year choice of a dialog's year frame: the year box UpDown1
// (1998 to 3000) and the label Label1_2 showing the school year that begins
// in the chosen year ("20052006" for 2005), made in `frame` and added to
// `layout` in that order.
class SchoolYearBox : public QObject {
public:
    SchoolYearBox(QWidget* frame, QBoxLayout* layout);

    // Shows the school year of `today`, sets decalage_annee for it and
    // returns the school year shown, which is the box's first or last one
    // when `today` falls outside its years; from then on each school year
    // chosen is passed to `chosen`, when given.
    QString openOn(const QDate& today, int& decalage_annee, std::function<void(const QString&)> chosen = {});

    // The school year shown.
    QString schoolYear() const;

private:
    void showYear(int year);

    QSpinBox* year_ = nullptr;
    QLabel* schoolYear_ = nullptr;
    std::function<void(const QString&)> chosen_;
};

}  // namespace kestrane::widgets
