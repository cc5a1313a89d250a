#pragma once

#include <QString>

namespace kestrane::exchange {

// The windows that hold an FTP session; each has its own error message and
// its own way of reading listings.
enum class FtpWindow {
    Form1,  // main window, Internet tab: the version check
    Form5,  // server export dialog
    Form6,  // server import dialog
    Form9,  // program update dialog
};

// Error number given to a command refused before anything was sent.
inline constexpr int kFtpCommandRefused = 501;

// The French text of an FTP error number (libcurl's, or kFtpCommandRefused).
QString ftpErrorText(int code);

// The error text of a server folder that the server will not enter, named
// by its path from the root where the login lands ("importe/NORD").
QString refusedFolderText(const QString& folder);

// The message that `window` shows, titled "ATTENTION", when its connection
// ends in error: the window's own text, and for the dialogs that give the
// cause, the error number and text. The update dialog, which gives no cause
// for a problem with the connection, gives the text of a received file
// refused for its size or by the disk.
QString messageErreurFtp(FtpWindow window, int code, const QString& info);

// The line the update dialog writes in its listing box on an error.
QString ligneErreurMiseAJour(int code, const QString& info);

}  // namespace kestrane::exchange
