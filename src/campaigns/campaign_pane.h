#pragma once

#include "campaigns/campaign_lists.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrane::campaigns {

class WideColumn;

// The "&Sélection campagne" pane: the campaign list ListView1, whose labels
// are edited in place, the campaign toolbar Toolbar1 and the fixed guidance.
class CampaignPane : public QWidget {
    Q_OBJECT
public:
    explicit CampaignPane(QWidget* parent = nullptr);

    // Replaces the list's items, in the given order; selects nothing.
    void setCampaigns(const QList<CampaignItem>& campaigns);
    // Selects, scrolls to and focuses the first item whose number begins with
    // `number`; false when there is none.
    bool selectCampaign(const QString& number);
    void setLabelOfRow(int row, const QString& label);
    // The campaign number of the item at `row`; empty when there is none.
    QString numberOfRow(int row) const;
    QString labelOfRow(int row) const;
    void setLabelEditing(bool allowed);
    // Enables or disables the toolbar button of that index (1, 2, 4, 5, 7).
    void setButtonEnabled(int index, bool enabled);

    QLabel* progressText() const { return Label44; }
    QProgressBar* progressBar() const { return ProgressBar3; }

signals:
    void campaignClicked(const QString& label);
    void labelEditFinished(int row, const QString& newText);
    void toolbarButtonClicked(int index);

private:
    void buildToolbar();

    QTreeWidget* ListView1 = nullptr;
    WideColumn* labelColumn_ = nullptr;  // owned by ListView1
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label44 = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
};

}  // namespace kestrane::campaigns
