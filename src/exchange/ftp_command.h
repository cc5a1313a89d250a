#pragma once

#include <QString>

namespace kestrane::exchange {

// One command text of the exchange procedures, as they write it: "DIR",
// "DIR *.*", "DIR name", "CD name", "CD \name", "CDUP", "MKDIR name",
// "PUT localpath remotename", "GET remotename localpath", "DELETE remotename",
// "RENAME remotename newname", "QUIT".
struct FtpCommand {
    enum class Kind { Invalid, Dir, Cd, CdFromRoot, Cdup, Mkdir, Put, Get, Delete, Rename, Quit };

    Kind kind = Kind::Invalid;
    QString remoteName;  // the entry looked for (Dir, empty for the whole folder), entered, made, moved or deleted
    QString localPath;   // Put and Get
    QString newName;     // Rename: the name the file takes

    // True for the commands that wait for a listing text (DIR, CD, CDUP).
    bool isListing() const {
        return kind == Kind::Dir || kind == Kind::Cd || kind == Kind::CdFromRoot || kind == Kind::Cdup;
    }

    // Reads a command text. A local path may hold blanks: PUT takes the name
    // after the last blank as the remote name, GET the name before the first
    // blank. A remote name that could reach another folder ("/", "\", ":",
    // "..") or is missing makes the command Invalid.
    static FtpCommand parse(const QString& text);
};

// True when `text` holds a control character (CR, LF, NUL, tab, DEL or one of
// the C1 characters), which would end the FTP command line it goes in and
// start another.
bool holdsControlCharacter(const QString& text);

}  // namespace kestrane::exchange
