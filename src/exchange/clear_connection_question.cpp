/*
 * Turns the Yes/No box on an unencrypted connection into a bool: an answer other than Yes counts
 * as a refusal.
 */
#include "exchange/clear_connection_question.h"

#include "exchange/server_encryption.h"
#include "widgets/message_box.h"

namespace kestrane::exchange {

bool askClearConnection(QWidget* parent, const QString& server) {
    return widgets::MsgBox(parent, QStringLiteral("ATTENTION"), clearConnectionQuestion(server),
                           widgets::MsgIcon::Question, widgets::MsgButtons::YesNo,
                           widgets::MsgAnswer::No) == widgets::MsgAnswer::Yes;
}

}  // namespace kestrane::exchange
