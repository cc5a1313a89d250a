#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "platform/status.h"

#include <QString>

#include <functional>

namespace kestrane::exchange {

// The verdict on a district identifier typed at the prompt, taken without
// its leading and trailing blanks: only the letters A to Z, a to z and the
// digits 0 to 9, never "National" in any case, and no longer than the
// settings record that keeps it, so that the folder the district sends to
// is the one its next export finds, and one the server import takes.
enum class IdentifierCheck { Accepted, Empty, National, NotAlphanumeric, TooLong };
IdentifierCheck checkIdentifier(const QString& answer);
// The message, titled "ATTENTION", that refuses an identifier; empty for an
// accepted one and for an empty answer, which just brings the prompt back.
QString identifierRefusal(IdentifierCheck check);

// Whether an identifier read from the settings must be asked again before a
// campaign export: empty, "Indéfini", or refused at the prompt.
bool identifierNeedsPrompt(const QString& identifier);

// What the server export asks of its window while it runs.
struct ServerExportSteps {
    std::function<void(const QString&)> progress;  // the progress text (Label5)
    std::function<bool()> confirmOverwrite;        // the year folder exists: overwrite it?
    // Campaign mode: writes the campaign export set into the given folder,
    // made for this export alone.
    std::function<Status(const QString& folder)> prepare;
};

enum class ServerExportEnd {
    Sent,              // every file is on the server under its name
    Declined,          // the user kept the existing year folder
    Stopped,           // the connection ended (error, abandon, closing): the session told why
    PreparationFailed  // the export set could not be built: nothing was sent
};

struct ServerExportOutcome {
    ServerExportEnd end = ServerExportEnd::Sent;
    Status preparation;  // why the preparation failed
};

// The server part of the export, on a session whose connection is opened:
// the folders "importe", the identifier and the year folder, each made when
// missing (the year folder after the overwrite question when it exists);
// then, in national mode, NATIONAL.DBT and NATIONAL.DBF of the exchange
// folder, the table last; in campaign mode, the export set built by
// `steps.prepare` in a folder made for it inside the exchange folder, its
// tables first and expcamp.txt last; files left in the exchange folder by
// other procedures are never sent. The files travel under other names and
// take theirs only once all have arrived whole, the table or the descriptor
// last, that of a set sent earlier having been deleted just before: a
// transfer cut off part-way leaves the set sent earlier as it was, and the
// folder never shows a table or descriptor beside files of two sets. Ends
// with a listing and the closing of the connection.
ServerExportOutcome envoie_export(FtpSession& session, const QString& identifier, const QString& yearFolder,
                                  bool national, const QString& exchangeFolder, const ServerExportSteps& steps);

}  // namespace kestrane::exchange
