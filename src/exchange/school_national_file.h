#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"

#include <QString>

#include <functional>

namespace kestrane::exchange {

// What Cherche_version_internet does: 0 reads the server's version, any other
// value fetches the national file for the schools.
enum class NationalFileJob { Version, Download };
inline NationalFileJob jobOf(int typeTrait) {
    return typeTrait == 0 ? NationalFileJob::Version : NationalFileJob::Download;
}

enum class NationalFileEnd {
    Done,            // the version was read, or both national files were fetched
    Stopped,         // the connection ended (error, abandon, closing): the session told why, if anyone must
    ZivMissing,      // the server has no folder ZIV
    FolderMissing,   // ZIV has no fichiers, or fichiers no National
    VersionRefused,  // the server's version.txt is too large or no text: detail says why
    NotStored,       // the fetched files could not take their place: detail says why
};

struct NationalFileOutcome {
    NationalFileEnd end = NationalFileEnd::Done;
    QString serverVersion;  // Version, Done: the first line of the server's version.txt, "..." when it has none
    QString detail;
};

// The server side of the national file for the schools, on a session whose
// connection is opened: walks ZIV / fichiers / National (each listed, then
// entered; folder names compared with their case), then fetches into the
// folder `natecol` (made when missing) either version.txt, whose first line
// is copied over version.txt of `workFolder` unless it reads "...", or
// national.dbf and national.dbt. The national files are fetched into a
// folder of their own inside `natecol` and take the place of the previous
// ones only once both are whole, so that a broken transfer leaves the
// previous pair as it was. `status` receives the status lines.
NationalFileOutcome chercheFichierNational(FtpSession& session, FtpFlags& flags, NationalFileJob job,
                                           const QString& natecol, const QString& workFolder,
                                           const std::function<void(const QString&)>& status);

}  // namespace kestrane::exchange
