#pragma once

#include "exchange/password_store.h"

namespace kestrane::exchange {

// The password storage of the desktop session (Secret Service, through
// QtKeychain), with entries of the service "Kestrane". Each call waits for
// its answer while letting other events run.
class KeychainPasswordStore : public PasswordStore {
public:
    Result<std::optional<QString>> read(const QString& key) override;
    Status write(const QString& key, const QString& password) override;
};

}  // namespace kestrane::exchange
