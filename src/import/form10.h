#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QPushButton;

namespace kestrane::widgets {
class SchoolYearBox;
class TrimesterOptions;
}  // namespace kestrane::widgets

namespace kestrane::import {

// Form10: the year and trimester dialog, "Sélection de l'année et du
// trimestre". It opens on the school year of `today` (setting the program's
// decalage_annee), keeps annee_scolaire in step with its year box, and on
// "Valider" with a trimester selected answers annee_trimestre and closes. The
// close box closes it without an answer.
class Form10 : public QDialog {
    Q_OBJECT
public:
    Form10(const QDate& today, int& decalage_annee, QWidget* parent = nullptr);

    // The school year the year box shows ("20052006").
    const QString& annee_scolaire() const { return annee_scolaire_; }
    // The year folder answered ("20052006_2"); none until "Valider" takes a trimester.
    const std::optional<QString>& annee_trimestre() const { return annee_trimestre_; }

private:
    void buildControls();
    void valider();

    QString annee_scolaire_;
    std::optional<QString> annee_trimestre_;
    widgets::SchoolYearBox* years_ = nullptr;
    widgets::TrimesterOptions* trimesters_ = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace kestrane::import
