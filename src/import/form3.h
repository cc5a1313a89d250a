#pragma once

#include "import/descriptor.h"
#include "import/school_choice.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrane::import {

// Form3: "Sélection des écoles à importer", the choice of the schools of an
// export set; choice() holds the lines chosen, none when abandoned. A list
// of one school shows it selected; "Valider" with no school selected says so
// and keeps the dialog open.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Adds the line of descriptor entry `n` (1..50) as the next line of the
    // list; its key is "<n>_<name>" and its tag n. Null when `n` is out of range.
    QTreeWidgetItem* addSchool(const DescriptorTables& tables, int n);

    // The lines chosen by "Valider"; none until then, after Abandon or the
    // close box, and again each time the dialog is shown.
    const std::optional<SchoolChoice>& choice() const { return choice_; }

    // Abandon and the close box report abandonment.
    void reject() override;

    // Item data roles of a line.
    static constexpr int kTagRole = Qt::UserRole;
    static constexpr int kKeyRole = Qt::UserRole + 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void validate();

    std::optional<SchoolChoice> choice_;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* VideoSoftElastic1 = nullptr;
    QPushButton* VideoSoftElastic2 = nullptr;
};

}  // namespace kestrane::import
