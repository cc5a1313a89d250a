#pragma once

#include <QString>

namespace kestrane::import {

// What the file chooser looks for: a school archive "Ecole??.zip", the
// descriptor of a campaign folder, or a folder to export into.
enum class ChooserMode { SchoolArchive, CampaignFolder, ExportFolder };

// The answer of the file chooser.
struct FolderChoice {
    QString lecteur_source;        // the chosen drive: "a:" for the diskette, else its folder
    QString rep_choisi;            // the chosen folder; empty when abandoned
    QString fichier_choisi;        // the chosen file, without folder; empty when none
    bool abandon_dialogue = true;  // the chooser was closed without "Valider"
};

}  // namespace kestrane::import
