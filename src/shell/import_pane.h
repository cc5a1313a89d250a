#pragma once

#include <QWidget>

class QPushButton;

namespace kestrane::campaigns {
class OperationsPanel;
}  // namespace kestrane::campaigns
namespace kestrane::widgets {
class ImportReportList;
}  // namespace kestrane::widgets

namespace kestrane::shell {

// The "&Import données" pane: the import commands, the operation list of the
// selected campaign with its detail, and the import report List4.
class ImportPane : public QWidget {
    Q_OBJECT
public:
    explicit ImportPane(QWidget* parent = nullptr);

    campaigns::OperationsPanel* operations() const { return operations_; }
    widgets::ImportReportList* report() const { return List4; }
    // "Importer données Ecole" and "Importer campagne complète".
    QPushButton* schoolImportButton() const { return VideoSoftElastic4_1; }
    QPushButton* campaignImportButton() const { return VideoSoftElastic18_0; }

signals:
    void printReportClicked();
    void printReportToFileClicked();

private:
    campaigns::OperationsPanel* operations_ = nullptr;
    widgets::ImportReportList* List4 = nullptr;
    QPushButton* VideoSoftElastic4_1 = nullptr;
    QPushButton* VideoSoftElastic18_0 = nullptr;
};

}  // namespace kestrane::shell
