#pragma once

#include "exchange/ftp_command.h"
#include "exchange/ftp_connection.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace kestrane::exchange {

// The connection of a session, living on the session's worker thread: each
// command runs there to its end. A command whose number is at most
// `cancelledUpTo` ends at once.
class FtpWorker : public QObject {
    Q_OBJECT
public:
    explicit FtpWorker(std::shared_ptr<const std::atomic<quint64>> cancelledUpTo);

    // Replaces the connection by one to `access`; the previous one ends with QUIT.
    void open(const FtpServerAccess& access);
    // Runs command number `sequence` in the server folder `folder`.
    FtpOutcome run(quint64 sequence, const FtpCommand& command, const QStringList& folder);
    // Ends the connection with QUIT when the server can still hear it.
    void close();

private:
    std::shared_ptr<const std::atomic<quint64>> cancelledUpTo_;
    std::atomic<quint64> running_{0};
    std::unique_ptr<FtpConnection> connection_;
};

}  // namespace kestrane::exchange
