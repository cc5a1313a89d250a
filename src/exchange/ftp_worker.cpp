/*
 * Executes a session's numbered commands on its connection, one after the other, and returns each
 * outcome to the caller. open must come before run, which otherwise reports an aborted command.
 * The session cancels from its own thread by raising the shared number, which is read here before
 * a command starts and by the connection's callback.
 */
#include "exchange/ftp_worker.h"

#include "exchange/ftp_errors.h"

#include <curl/curl.h>

namespace kestrane::exchange {

FtpWorker::FtpWorker(std::shared_ptr<const std::atomic<quint64>> cancelledUpTo)
    : cancelledUpTo_(std::move(cancelledUpTo)) {}

void FtpWorker::open(const FtpServerAccess& access) {
    connection_.reset();
    // True once the running command is cancelled: with command 4 running, a shared number of 4 or
    // more.
    connection_ = std::make_unique<FtpConnection>(access, [this] { return running_ <= *cancelledUpTo_; });
}

void FtpWorker::close() {
    if (connection_) {
        connection_->close();
    }
}

FtpOutcome FtpWorker::run(quint64 sequence, const FtpCommand& command, const QStringList& folder) {
    // Set before the connection is used: with 5 cancelled and still standing here, command 6 would
    // look cancelled too.
    running_ = sequence;
    if (!connection_ || sequence <= *cancelledUpTo_) {
        return FtpOutcome::failure(CURLE_ABORTED_BY_CALLBACK, ftpErrorText(CURLE_ABORTED_BY_CALLBACK));
    }
    switch (command.kind) {
    case FtpCommand::Kind::Dir:
        return connection_->list(folder);
    case FtpCommand::Kind::Cd:
        return connection_->enter(folder, command.remoteName);
    case FtpCommand::Kind::CdFromRoot:
        return connection_->enter({}, command.remoteName);
    case FtpCommand::Kind::Mkdir:
        return connection_->makeFolder(folder, command.remoteName);
    case FtpCommand::Kind::Put:
        return connection_->upload(folder, command.remoteName, command.localPath);
    case FtpCommand::Kind::Get:
        return connection_->download(folder, command.remoteName, command.localPath);
    case FtpCommand::Kind::Delete:
        return connection_->remove(folder, command.remoteName);
    case FtpCommand::Kind::Rename:
        return connection_->rename(folder, command.remoteName, command.newName);
    case FtpCommand::Kind::Cdup:
        return {};
    case FtpCommand::Kind::Quit:
    case FtpCommand::Kind::Invalid:
        break;
    }
    return FtpOutcome::failure(kFtpCommandRefused, ftpErrorText(kFtpCommandRefused));
}

}  // namespace kestrane::exchange
