#pragma once

#include "exchange/password_store.h"

#include <QMap>

namespace kestrane::exchange {

// The password storage as one run of the program sees it: the session's
// keyring, and, when the keyring cannot keep a password, that password held
// in memory until the program ends, so that every dialog of the run reads and
// connects with the password the user typed. The first refusal to keep a
// password fails with the keyring's message; later ones fail with an empty
// message, the user having been told once in this run.
class SessionPasswordStore : public PasswordStore {
public:
    explicit SessionPasswordStore(PasswordStore& keyring) : keyring_(keyring) {}

    Result<std::optional<QString>> read(const QString& key) override;
    Status write(const QString& key, const QString& password) override;

private:
    PasswordStore& keyring_;
    QMap<QString, QString> typed_;
    bool refusalTold_ = false;
};

}  // namespace kestrane::exchange
