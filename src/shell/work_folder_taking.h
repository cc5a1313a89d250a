#pragma once

#include "platform/work_folder_lock.h"

#include <QString>

#include <memory>

namespace kestrane::shell {

// Takes the work folder for this program before anything in it is touched.
// A lock left on another machine is taken only once the user agreed (the
// question answers No by default). Null, after telling the user why, when
// another Kestrane works there, the user kept the other machine's lock, or
// the folder cannot be written: the program must then end at once.
std::unique_ptr<platform::WorkFolderLock> takeWorkFolder(const QString& workFolder);

}  // namespace kestrane::shell
