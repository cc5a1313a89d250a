#pragma once

#include "platform/status.h"

#include <QString>

#include <optional>

namespace kestrane::exchange {

// Where the FTP password is kept out of the settings file: the user's
// protected storage of the desktop session.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;

    // The password kept under `key`; nullopt when none is kept there. Fails
    // with a message for the user when the storage cannot be reached.
    virtual Result<std::optional<QString>> read(const QString& key) = 0;

    // Keeps `password` under `key`. Fails with a message for the user when
    // the storage cannot be reached or refuses it; with an empty message when
    // the user was already told so in this run.
    virtual Status write(const QString& key, const QString& password) = 0;
};

}  // namespace kestrane::exchange
