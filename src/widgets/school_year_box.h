#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QBoxLayout;
class QDate;
class QLabel;
class QSpinBox;
class QWidget;

namespace kestrane::program {
struct ModuleVariables;
}  // namespace kestrane::program

namespace kestrane::widgets {

// The school year choice of a dialog's year frame: the year box UpDown1
// (1998 to 3000) and the label Label1_2 showing the school year that begins
// in the chosen year ("20052006" for 2005), made in `frame` and added to
// `layout` in that order.
class SchoolYearBox : public QObject {
public:
    SchoolYearBox(QWidget* frame, QBoxLayout* layout);

    // Sets annee_scolaire and decalage_annee to the school year of `today`
    // and shows that year; from then on each school year chosen is passed to
    // `chosen`, when given.
    void openOn(const QDate& today, program::ModuleVariables& variables,
                std::function<void(const QString&)> chosen = {});

    // The school year shown.
    QString schoolYear() const;

private:
    void showYear(int year);

    QSpinBox* year_ = nullptr;
    QLabel* schoolYear_ = nullptr;
    std::function<void(const QString&)> chosen_;
};

}  // namespace kestrane::widgets
