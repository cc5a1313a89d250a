/*
 * Keeps passwords in the keyring and, when a write to it fails, in a map in memory that read turns
 * to when the keyring fails.
 */
#include "exchange/session_password_store.h"

#include <utility>

namespace kestrane::exchange {

Result<std::optional<QString>> SessionPasswordStore::read(const QString& key) {
    Result<std::optional<QString>> kept = keyring_.read(key);
    if (!kept && typed_.contains(key)) {
        return std::optional<QString>(typed_.value(key));
    }
    return kept;
}

Status SessionPasswordStore::write(const QString& key, const QString& password) {
    const Status stored = keyring_.write(key, password);
    if (stored) {
        // The keyring holds the newer password now: an older typed copy must not come back at a
        // later failed read.
        typed_.remove(key);
        return stored;
    }
    typed_.insert(key, password);
    // An empty password keeps nothing: its refusal is nothing to tell yet.
    if (password.isEmpty() || !std::exchange(refusalTold_, true)) {
        return stored;
    }
    return Status::failure(QString());
}

}  // namespace kestrane::exchange
