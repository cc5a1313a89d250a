#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/program_version.h"

#include <QString>

#include <functional>
#include <optional>

namespace kestrane::exchange {

enum class UpdateEnd {
    Done,            // the version offered was read, or MAJ.ZIP was fetched
    Stopped,         // the connection ended (error, abandon, closing): the session told why, if anyone must
    FolderMissing,   // the server has no folder MAJ
    VersionRefused,  // the server's version.txt is too large, no text or could not be stored: detail says why
    NotKept,         // MAJ.ZIP is no whole zip archive or could not take its place: detail says why
};

struct UpdateCheckOutcome {
    UpdateEnd end = UpdateEnd::Done;
    std::optional<ProgramVersion> offered;  // Done of the check: the first line of the server's version.txt
    QString detail;
};

// What the update tells its window while it runs.
struct UpdateSteps {
    std::function<void()> connected;             // the server has answered (Label7)
    std::function<void(const QString&)> status;  // the status line (Text2)
};

// The first part of the program update, on a session whose connection is
// opened: lists and enters the server's folder MAJ and fetches its
// version.txt into `localFolder`, whose first line is the version offered;
// a version file refused keeps the previous one.
// The connection stays open for recupereMiseAJour.
UpdateCheckOutcome chercheVersionOfferte(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                                         const UpdateSteps& steps);

// The update archive MAJ.ZIP of the server's folder MAJ, named from the root,
// fetched into `localFolder` in the connection left open by
// chercheVersionOfferte, which it then closes. The archive is only stored:
// a previous MAJ.ZIP (or a symbolic link of that name) is replaced once the
// new one is received whole and ends with a zip archive's end record, else
// kept (NotKept).
UpdateCheckOutcome recupereMiseAJour(FtpSession& session, FtpFlags& flags, const QString& localFolder,
                                     const UpdateSteps& steps);

}  // namespace kestrane::exchange
