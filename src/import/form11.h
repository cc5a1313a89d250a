#pragma once

#include "import/chooser_drives.h"
#include "program/module_variables.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kestrane::import {

class FolderList;

// Form11: the file and folder chooser of the imports and the campaign export.
// Its mode comes from choix_rep_export / choix_rep_campagne when it is built;
// it reports through lecteur_source, rep_choisi and fichier_choisi.
class Form11 : public QDialog {
    Q_OBJECT
public:
    enum class Mode { SchoolArchive, CampaignFolder, ExportFolder };

    // `disketteFolder` is the folder shown as the drive "A:".
    Form11(program::ModuleVariables& variables, const QString& disketteFolder, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }

    // Abandon and the close box: the chosen folder and file are cleared.
    void reject() override;

private:
    void buildControls();
    void openOn(const QString& folder);
    void driveChanged(int index);
    void folderChanged(const QString& folder);
    void fileSelectionChanged();
    void validate();
    bool fileSelected() const;

    program::ModuleVariables& variables_;
    Mode mode_;
    QString pattern_;
    QList<ChooserDrive> drives_;
    int driveIndex_ = -1;
    QComboBox* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

}  // namespace kestrane::import
