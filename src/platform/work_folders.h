#pragma once

#include "platform/installation_settings.h"

#include <QString>

namespace kestrane::platform {

// The folders the program names its files from, each with a trailing '/'.
struct WorkFolders {
    QString work;      // the current folder at start-up
    QString exchange;  // the installation's exchange folder
    QString diskette;  // the folder that stands for drive "A:"

    static WorkFolders fromCurrentFolder(const InstallationSettings& settings);
};

}  // namespace kestrane::platform
