#pragma once

#include "import/chooser_drives.h"
#include "import/folder_choice.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;

namespace kestrane::import {

class FolderList;

// Form11: the file and folder chooser of the imports and the campaign export.
// Its mode is given when it is built; choice() holds its answer once closed.
class Form11 : public QDialog {
    Q_OBJECT
public:
    using Mode = ChooserMode;

    // `disketteFolder` is the folder shown as the drive "A:".
    Form11(Mode mode, const QString& disketteFolder, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }

    // The drive, folder and file chosen; abandoned until "Valider".
    const FolderChoice& choice() const { return choice_; }

    // Abandon and the close box: the choice is abandoned, no folder nor file.
    void reject() override;

private:
    void buildControls();
    void openOn(const QString& folder);
    void driveChanged(int index);
    void folderChanged(const QString& folder);
    void fileSelectionChanged();
    void validate();
    bool fileSelected() const;

    Mode mode_;
    FolderChoice choice_;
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
