#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "exchange/server_layout.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kestrane::exchange {

enum class ServerImportEnd {
    Done,           // the procedure went to its end
    ImportMissing,  // the server has no folder "importe" (or, for a national year, "National")
    NotPublished,   // the district has not published the chosen year folder
    Stopped,        // the connection ended (error, abandon, closing): the session told why
    NotKept,        // the files arrived but are defective or could not be stored; nothing was replaced
};

struct ServerImportOutcome {
    ServerImportEnd end = ServerImportEnd::Done;
    Status failure;  // why the files were not kept
};

// The text of the status box (Text2) while a procedure runs.
using StatusText = std::function<void(const QString&)>;

// The listing of the server import dialog, on a session whose connection is
// opened: enters "importe" (and its "National" in national mode) and lists
// the folders there, which stand in the session's noms_repertoires()
// ("NATIONAL" in any case and names unfit for a path left out). The
// connection stays open in that folder. Done, ImportMissing or Stopped.
ServerImportEnd listeServeur(FtpSession& session, bool national);

// One district's set of `yearFolder`, on a session whose connection is
// opened at the root, into `destination`: the seven files are fetched into a
// folder made for them inside `destination`, checked (each table a readable
// dBase file), and only then replace the files of the same names there, all
// together. A year folder without its descriptor expcamp.txt, sent last, is
// not published. A broken transfer or a defective set leaves `destination`
// as it was. Done, ImportMissing, NotPublished, Stopped or NotKept.
ServerImportOutcome importeCirconscription(FtpSession& session, FtpFlags& flags, const QString& district,
                                           const QString& yearFolder, const QString& destination,
                                           const StatusText& status);

// What "Importe tous les KRP" asks of its window while it runs.
struct AllDistrictsSteps {
    StatusText status;                                     // the status box (Text2)
    std::function<void(const QString&)> reportLine;        // appends and selects a line of List2
    std::function<void(const QString&)> districtNotTaken;  // the message for a district not taken
    std::function<void()> advance;                         // ProgressBar1 goes one step
};

struct AllDistrictsOutcome {
    ServerImportEnd end = ServerImportEnd::Done;  // Done, ImportMissing or Stopped
    QStringList notTaken;  // districts whose folders the server would not enter, or whose set could not be kept
};

// "Importe tous les KRP", on a session whose connection is opened at the
// root: for each district of `districts`, its set of `yearFolder` into
// ResuKRP/<district>/<yearFolder>/ of the exchange folder, complete sets
// only, each as importeCirconscription stores it. A district whose folder,
// or year folder, the server will not enter, that has not published the year
// folder, lacks one of the seven files, or whose set cannot be kept gets its
// report line and the others go on; names unfit for a path are skipped.
// Ends with the closing of the connection.
AllDistrictsOutcome importeTousKrp(FtpSession& session, FtpFlags& flags, const QStringList& districts,
                                   const QString& yearFolder, const ExchangeFolder& exchange,
                                   const AllDistrictsSteps& steps);

// The national result of `year`, in the connection that listeServeur left
// open in "importe/National": NATIONAL.DBF and NATIONAL.DBT are fetched into
// a folder made for them, checked (a readable dBase table with ANNEE and its
// three trimester rows, and a memo file whole for every memo a row points
// to; the failure names the file at fault), then replace the pair of the exchange folder, then
// the pair of `importFolder` (as NATIONAL.dbf and NATIONAL.dbt), each pair
// all together. Closes the connection. Done, Stopped or NotKept.
ServerImportOutcome importeNational(FtpSession& session, FtpFlags& flags, const QString& year,
                                    const QString& exchangeFolder, const QString& importFolder,
                                    const StatusText& status);

}  // namespace kestrane::exchange
