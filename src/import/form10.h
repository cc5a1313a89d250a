#pragma once

#include "program/module_variables.h"

#include <QDate>
#include <QDialog>

class QPushButton;

namespace kestrane::widgets {
class SchoolYearBox;
class TrimesterOptions;
}  // namespace kestrane::widgets

namespace kestrane::import {

// Form10: the year and trimester dialog, "Sélection de l'année et du
// trimestre". It opens on the school year of `today` (setting annee_scolaire
// and decalage_annee), keeps annee_scolaire in step with its year box, and on
// "Valider" with a trimester selected sets annee_trimestre and closes. The
// close box closes it without an answer.
class Form10 : public QDialog {
    Q_OBJECT
public:
    Form10(program::ModuleVariables& variables, const QDate& today, QWidget* parent = nullptr);

private:
    void buildControls();
    void valider();

    program::ModuleVariables& variables_;
    widgets::SchoolYearBox* years_ = nullptr;
    widgets::TrimesterOptions* trimesters_ = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace kestrane::import
