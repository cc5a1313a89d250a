/*
 * Drives the chooser dialog through its child widgets, which are looked up by object name, and
 * checks what choice() reports afterwards. The fixture builds a small folder tree under the home
 * folder and makes its archives folder the current directory, where the dialog is then expected to
 * start. A test calls open() first, since that call fills the widget pointers, then acts on the
 * drive box, folder list, file list or buttons. The widgets belong to the returned form, so the
 * pointers are good only while it lives.
 */
#include "import/form11.h"

#include "import/folder_list.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace kestrane::import {
namespace {

QStringList texts(const QListWidget* list) {
    QStringList result;
    for (int row = 0; row < list->count(); ++row) {
        result.append(list->item(row)->text());
    }
    return result;
}

class Chooser : public ::testing::Test {
protected:
    // Ecole123.zip is there to be left out: school mode is expected to list Ecole01.zip and
    // ecole7.ZIP but not this one. notes.txt plays the same part beside EXPCAMP.TXT in campaign
    // mode.
    Chooser() {
        for (const char* folder : {"archives/sub", "disquette"}) {
            // mkpath also makes the missing parent, so archives exists before the files are
            // created in it.
            QDir(base_.path()).mkpath(folder);
        }
        for (const char* name : {"Ecole01.zip", "ecole7.ZIP", "Ecole123.zip", "notes.txt", "EXPCAMP.TXT"}) {
            QFile file(archives_ + "/" + name);
            // Opening for writing is enough to create an empty file; the QFile destructor closes
            // it.
            file.open(QIODevice::WriteOnly);
        }
        previous_ = QDir::currentPath();
        QDir::setCurrent(archives_);
    }
    // Runs before base_ is destroyed, so the process has left the temporary folder by the time it
    // is removed.
    ~Chooser() override { QDir::setCurrent(previous_); }

    // A second call points the members at the newer form's widgets. findChild gives null when the
    // name or the type doesn't match.
    std::unique_ptr<Form11> open(Form11::Mode mode = Form11::Mode::SchoolArchive) {
        auto form = std::make_unique<Form11>(mode, diskette_);
        form->show();
        drive_ = form->findChild<QComboBox*>("Drive1");
        dir_ = form->findChild<FolderList*>("Dir1");
        files_ = form->findChild<QListWidget*>("File1");
        valider_ = form->findChild<QPushButton*>("Command1");
        abandonner_ = form->findChild<QPushButton*>("Command2");
        return form;
    }

    // Must stay ahead of archives_ and diskette_, whose initialisers use it. Being under the home
    // folder is what makes home the expected drive for archives_.
    QTemporaryDir base_{QDir::homePath() + "/chooserXXXXXX"};
    QString archives_ = base_.filePath("archives");
    QString diskette_ = base_.filePath("disquette");
    QString previous_;
    QComboBox* drive_ = nullptr;
    FolderList* dir_ = nullptr;
    QListWidget* files_ = nullptr;
    QPushButton* valider_ = nullptr;
    QPushButton* abandonner_ = nullptr;
};

TEST_F(Chooser, DrivesAreRootHomeAndDisketteAsA) {
    const QList<ChooserDrive> drives = chooserDrives(diskette_);
    ASSERT_GE(drives.size(), 3);
    EXPECT_EQ(drives[0].path, "/");
    EXPECT_EQ(drives[1].path, QDir::homePath());
    EXPECT_EQ(drives[2].label, "A:");
    EXPECT_EQ(drives[2].path, diskette_);
    EXPECT_EQ(drives[2].lecteur, "a:");
    // This path lies under the root, home and diskette folders alike; index 2 shows that the
    // closest drive wins. In the same way archives_ gives home, 1, and /usr only the root, 0.
    EXPECT_EQ(driveIndexOf(drives, diskette_ + "/x"), 2);
    EXPECT_EQ(driveIndexOf(drives, archives_), 1);
    EXPECT_EQ(driveIndexOf(drives, "/usr"), 0);
}

TEST_F(Chooser, SchoolArchiveModeListsArchivesAndAcceptsOnDoubleClick) {
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Choisissez le fichier Ecole à importer");
    EXPECT_TRUE(form->choice().abandon_dialogue);
    EXPECT_EQ(drive_->currentText(), QDir::homePath());
    EXPECT_EQ(dir_->path(), archives_);
    EXPECT_EQ(texts(files_), (QStringList{"Ecole01.zip", "ecole7.ZIP"}));
    EXPECT_FALSE(valider_->isEnabled());
    EXPECT_TRUE(valider_->isDefault());

    files_->setCurrentRow(1);
    EXPECT_TRUE(valider_->isEnabled());
    // Changing folder empties the file list and with it the selection, so the button goes grey
    // again. Going back lists the archives anew, which the item lookup below needs.
    dir_->setPath(archives_ + "/sub");
    EXPECT_FALSE(valider_->isEnabled());
    EXPECT_TRUE(texts(files_).isEmpty());
    dir_->setPath(archives_);

    // visualItemRect is in viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QRect rect = files_->visualItemRect(files_->item(1));
    QTest::mouseClick(files_->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(files_->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->choice().abandon_dialogue);
    EXPECT_EQ(form->choice().fichier_choisi, "ecole7.ZIP");
    EXPECT_EQ(form->choice().rep_choisi, archives_);
    EXPECT_EQ(form->choice().lecteur_source, QDir::homePath());
}

TEST_F(Chooser, EnterAcceptsWhenValiderIsEnabled) {
    auto form = open();
    files_->setCurrentRow(0);
    QTest::keyClick(files_, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->choice().fichier_choisi, "Ecole01.zip");
}

TEST_F(Chooser, AbandonAndCloseBoxLeaveNoChoice) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Abandonner");
        auto form = open();
        files_->setCurrentRow(0);
        if (closeBox) {
            form->close();
        } else {
            abandonner_->click();
        }
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_TRUE(form->choice().abandon_dialogue);
        EXPECT_TRUE(form->choice().rep_choisi.isEmpty());
        EXPECT_TRUE(form->choice().fichier_choisi.isEmpty());
        // The drive on show is home, yet the choice still holds its starting value: only accepting
        // copies the widgets' state into it.
        EXPECT_EQ(form->choice().lecteur_source, "a:");
    }
}

TEST_F(Chooser, CampaignModeListsTheDescriptorInAnyCase) {
    auto form = open(Form11::Mode::CampaignFolder);
    EXPECT_EQ(form->windowTitle(), "Choisissez le répertoire contenant la campagne");
    EXPECT_EQ(texts(files_), QStringList{"EXPCAMP.TXT"});
    EXPECT_FALSE(valider_->isEnabled());
}

TEST_F(Chooser, ExportModeAcceptsTheDisketteFolder) {
    auto form = open(Form11::Mode::ExportFolder);
    EXPECT_EQ(form->mode(), Form11::Mode::ExportFolder);
    EXPECT_EQ(form->windowTitle(), "Choisissez le répertoire d'export les données");
    EXPECT_FALSE(valider_->isEnabled());
    // No file is picked in this mode; moving to the diskette folder is what enables the button.
    drive_->setCurrentIndex(drive_->findText("A:"));
    EXPECT_EQ(dir_->path(), diskette_);
    EXPECT_TRUE(valider_->isEnabled());
    valider_->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->choice().rep_choisi, diskette_);
    EXPECT_EQ(form->choice().lecteur_source, "a:");
    EXPECT_TRUE(form->choice().fichier_choisi.isEmpty());
}

TEST_F(Chooser, UnreadableDriveKeepsThePreviousOne) {
    // Removed before the dialog opens, so that selecting A: fails and the box has to return to the
    // home entry.
    QDir(diskette_).removeRecursively();
    auto form = open();
    const int home = drive_->currentIndex();
    drive_->setCurrentIndex(drive_->findText("A:"));
    EXPECT_EQ(drive_->currentIndex(), home);
    EXPECT_EQ(dir_->path(), archives_);
    EXPECT_EQ(form->choice().lecteur_source, "a:");
}

}  // namespace
}  // namespace kestrane::import
