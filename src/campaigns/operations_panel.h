#pragma once

#include "campaigns/campaign_lists.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kestrane::campaigns {

class WideColumn;

// The operation list ListView2 of the "&Import données" tab with its frame
// "Détail", which shows one operation and offers its deletion (Command5).
class OperationsPanel : public QWidget {
    Q_OBJECT
public:
    explicit OperationsPanel(QWidget* parent = nullptr);

    void setOperations(const QList<OperationItem>& operations);
    void clearOperations();
    int operationCount() const;
    // Selects and scrolls to the first item whose number begins with `number`.
    bool selectOperation(const QString& number);
    // Shows one operation in the frame "Détail" (empty texts clear it).
    void showDetail(const OperationItem& operation);
    OperationItem detail() const;

signals:
    void operationClicked(const QString& number);
    void deleteClicked();

private:
    QTreeWidget* ListView2 = nullptr;
    WideColumn* labelColumn_ = nullptr;  // owned by ListView2
    QLabel* Label22 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label28 = nullptr;
    QPushButton* Command5 = nullptr;
};

}  // namespace kestrane::campaigns
