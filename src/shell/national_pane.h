#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kestrane::shell {

// The "National" page of the "&Internet" tab, VideoSoftElastic20: the national
// export with its report line and progress bar, and the district results'
// download, recovery and incorporation with the incorporation's progress bar.
class NationalPane : public QWidget {
    Q_OBJECT
public:
    explicit NationalPane(QWidget* parent = nullptr);

    // Shows the national export's button, report line and progress bar to the
    // national team only.
    void setNationalTeam(bool nationalTeam);

    // The national export's report line Label38 and progress bar ProgressBar2.
    QLabel* exportReport() const { return Label38; }
    QProgressBar* exportProgress() const { return ProgressBar2; }
    // The incorporation's progress bar ProgressBar4.
    QProgressBar* incorporationProgress() const { return ProgressBar4; }

signals:
    // "Export national".
    void nationalExportClicked();
    // "Import depuis Internet des résultats des KRP dans la campagne en cours".
    void districtResultsImportClicked();
    // "Récupération des résultats des KRPsur le disque dur".
    void districtResultsRecoveryClicked();
    // "Incorpore dans campagne".
    void incorporationClicked();

private:
    QPushButton* VideoSoftElastic21 = nullptr;
    QLabel* Label38 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QProgressBar* ProgressBar4 = nullptr;
};

}  // namespace kestrane::shell
