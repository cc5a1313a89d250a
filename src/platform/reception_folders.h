#pragma once

#include <QString>

namespace kestrane::platform {

// The name of a folder made inside a destination folder to receive files
// that are put in place only once all of them are there, as a template for
// QTemporaryDir: a hidden name followed by a random part.
inline constexpr char kReceptionFolderTemplate[] = ".reception-XXXXXX";

// Removes, with everything in it, each reception folder of `folder`: one is
// left behind when the program stops before its files were put in place, and
// none of what it holds is of use. Symbolic links are never followed: inside
// such a folder a link goes as a link, and a link bearing such a name stays.
void removeLeftoverReceptionFolders(const QString& folder);

}  // namespace kestrane::platform
