#pragma once

#include "exchange/ftp_flags.h"
#include "exchange/ftp_session.h"
#include "platform/status.h"

#include <QString>

#include <functional>

namespace kestrane::exchange {

enum class FetchEnd {
    Done,     // the file took its place
    Stopped,  // the connection ended (error, abandon, closing): the session told why, if anyone must
    NotKept,  // the file failed its check or could not take its place: failure says why
};

struct FetchedFile {
    FetchEnd end = FetchEnd::Done;
    Status failure;
};

// Fetches `name` of the server's current folder for the user: the GET writes
// it into a folder made for it inside `folder`, `check` is given the received
// file's path, then the file takes the place of `folder`/`name` in one step,
// replacing every case variant of that name; a symbolic link there is
// replaced by the file, never written through. Unless Done, the previous file
// stays as it was and nothing of the transfer is left. `flags.rep_reception`
// is `folder` afterwards.
FetchedFile fetchIntoPlace(FtpSession& session, FtpFlags& flags, const QString& name, const QString& folder,
                           const std::function<Status(const QString&)>& check);

}  // namespace kestrane::exchange
