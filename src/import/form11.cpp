/*
 * Lets the user pick a drive, a folder and, depending on the mode, a file, and keeps the answer in
 * choice_. A change of drive moves Dir1, whose pathChanged signal refills File1 and sets the state
 * of Command1. That state is the one test of whether the choice can be taken, and validate relies
 * on it. choice_ counts as abandoned until validate fills it in, and reject puts it back to that
 * state.
 */
#include "import/form11.h"

#include "import/folder_list.h"
#include "platform/nocase_files.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace kestrane::import {

namespace {

// 9345 x 2715 twips at 15 twips a pixel.
constexpr QSize kDesignSize(623, 181);

QString captionOf(Form11::Mode mode) {
    switch (mode) {
    case Form11::Mode::CampaignFolder:
        return QStringLiteral("Choisissez le répertoire contenant la campagne");
    case Form11::Mode::ExportFolder:
        return QStringLiteral("Choisissez le répertoire d'export les données");
    case Form11::Mode::SchoolArchive:
        break;
    }
    return QStringLiteral("Choisissez le fichier Ecole à importer");
}

}  // namespace

// pattern_ is worked out from mode_, so mode_ must stay declared before it in the class. Both
// folder modes list expcamp.txt.
Form11::Form11(Mode mode, const QString& disketteFolder, QWidget* parent)
    : QDialog(parent),
      mode_(mode),
      pattern_(mode_ == Mode::SchoolArchive ? QStringLiteral("Ecole??.zip") : QStringLiteral("expcamp.txt")),
      drives_(chooserDrives(disketteFolder)) {
    setObjectName(QStringLiteral("Form11"));
    choice_.lecteur_source = QStringLiteral("a:");
    setWindowTitle(captionOf(mode_));
    buildControls();
    // Runs before the connections below, so opening the lists calls neither driveChanged nor
    // folderChanged; openOn therefore fills File1 itself.
    openOn(QDir::currentPath());
    connect(Drive1, &QComboBox::currentIndexChanged, this, &Form11::driveChanged);
    connect(Dir1, &FolderList::pathChanged, this, &Form11::folderChanged);
    connect(File1, &QListWidget::itemSelectionChanged, this, &Form11::fileSelectionChanged);
    connect(File1, &QListWidget::itemDoubleClicked, this, &Form11::validate);
    connect(Command1, &QPushButton::clicked, this, &Form11::validate);
    connect(Command2, &QPushButton::clicked, this, &Form11::reject);
}

void Form11::buildControls() {
    auto* layout = new QGridLayout(this);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    for (const ChooserDrive& drive : drives_) {
        Drive1->addItem(drive.label, drive.path);
    }
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    Command1 = new QPushButton(QStringLiteral("Valider"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setEnabled(false);
    Command1->setDefault(true);
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command2 = new QPushButton(QStringLiteral("Abandonner"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    layout->addWidget(Drive1, 0, 0);
    layout->addWidget(Dir1, 1, 0, 2, 1);
    layout->addWidget(File1, 0, 1, 3, 1);
    layout->addWidget(Command1, 0, 2);
    layout->addWidget(Command2, 1, 2);
    resize(kDesignSize.expandedTo(sizeHint()));
}

// The lists open on the process's current folder, on the drive that holds it.
void Form11::openOn(const QString& folder) {
    driveIndex_ = driveIndexOf(drives_, folder);
    if (driveIndex_ < 0) {
        return;
    }
    Drive1->setCurrentIndex(driveIndex_);
    Dir1->setRoot(drives_[driveIndex_].path);
    // If the starting folder cannot be read, the list falls back to the root of its drive.
    if (!Dir1->setPath(folder)) {
        Dir1->setPath(drives_[driveIndex_].path);
    }
    File1->addItems(platform::filesMatching(Dir1->path(), pattern_));
}

// A drive that cannot be read leaves the chooser on the previous drive.
void Form11::driveChanged(int index) {
    if (index < 0 || index >= drives_.size() || index == driveIndex_) {
        return;
    }
    const ChooserDrive& drive = drives_[index];
    const QString previousRoot = driveIndex_ >= 0 ? drives_[driveIndex_].path : QString();
    // The root is replaced before the move, so that the chain of folders starts at the new drive.
    // When setPath succeeds, its signal has already refreshed the files through folderChanged.
    Dir1->setRoot(drive.path);
    if (!Dir1->setPath(drive.path)) {
        // The failed setPath left the old folder and its lines in place, so only the root and the
        // combo box have to be put back. The blocker keeps that reset from calling driveChanged
        // again.
        Dir1->setRoot(previousRoot);
        const QSignalBlocker blocker(Drive1);
        Drive1->setCurrentIndex(driveIndex_);
        return;
    }
    driveIndex_ = index;
    choice_.lecteur_source = drive.lecteur;
}

void Form11::folderChanged(const QString& folder) {
    File1->clear();
    File1->addItems(platform::filesMatching(folder, pattern_));
    // The refilled list has no selection, so a mode that needs a file waits for a new one; for an
    // export, the folder alone is enough.
    Command1->setEnabled(fileSelected());
    if (mode_ == Mode::ExportFolder) {
        Command1->setEnabled(!Dir1->path().isEmpty());
    }
}

void Form11::fileSelectionChanged() {
    Command1->setEnabled(mode_ == Mode::ExportFolder ? !Dir1->path().isEmpty() : fileSelected());
}

bool Form11::fileSelected() const { return !File1->selectedItems().isEmpty(); }

void Form11::validate() {
    // A double click on a file also leads here, without going through the button, so the button's
    // state is tested again.
    if (!Command1->isEnabled()) {
        return;
    }
    // With no known drive, the "a:" set in the constructor stays.
    if (driveIndex_ >= 0) {
        choice_.lecteur_source = drives_[driveIndex_].lecteur;
    }
    choice_.rep_choisi = Dir1->path();
    // The file may be empty only for an export, since the other modes enable the button on a
    // selection.
    choice_.fichier_choisi = fileSelected() ? File1->selectedItems().first()->text() : QString();
    choice_.abandon_dialogue = false;
    accept();
}

// Command2, Escape and the close box all lead here. The fields are cleared before the dialog
// closes, so the caller finds no folder or file; lecteur_source keeps its value.
void Form11::reject() {
    choice_.fichier_choisi.clear();
    choice_.rep_choisi.clear();
    choice_.abandon_dialogue = true;
    QDialog::reject();
}

}  // namespace kestrane::import
