#pragma once

#include "import/descriptor.h"
#include "program/module_variables.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrane::import {

// Form3: "Sélection des écoles à importer", the choice of the schools of an
// export set. It reports through ecoles_choisies and abandon_dialogue. A list
// of one school shows it selected; "Valider" with no school selected says so
// and keeps the dialog open.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(program::ModuleVariables& variables, QWidget* parent = nullptr);

    // Adds the line of descriptor entry `n` (1..50) as the next line of the
    // list; its key is "<n>_<name>" and its tag n. Null when `n` is out of range.
    QTreeWidgetItem* addSchool(const DescriptorTables& tables, int n);

    // Abandon and the close box report abandonment.
    void reject() override;

    // Item data roles of a line.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kKeyRole = Qt::UserRole + 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void validate();

    program::ModuleVariables& variables_;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* VideoSoftElastic1 = nullptr;
    QPushButton* VideoSoftElastic2 = nullptr;
};

}  // namespace kestrane::import
