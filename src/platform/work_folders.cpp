/*
 * Builds the folder set, reading the current directory at the call, so a later directory change
 * leaves the returned paths alone.
 */
#include "platform/work_folders.h"

#include "platform/nocase_files.h"

#include <QDir>

namespace kestrane::platform {

WorkFolders WorkFolders::fromCurrentFolder(const InstallationSettings& settings) {
    return {withTrailingSlash(QDir::currentPath()), withTrailingSlash(settings.exchange_folder),
            withTrailingSlash(settings.diskette_folder)};
}

}  // namespace kestrane::platform
