/*
 * Stands in for the session's password storage: a test fills or inspects the map directly, and
 * clears the flag to make both operations fail.
 */
#pragma once

#include "exchange/password_store.h"

#include <QMap>

namespace kestrane::exchange {

// A password storage held in memory, reachable or not as the test says.
class MemoryPasswordStore : public PasswordStore {
public:
    bool reachable = true;
    QMap<QString, QString> entries;

    Result<std::optional<QString>> read(const QString& key) override {
        if (!reachable) {
            return Status::failure("Le trousseau de mots de passe de la session n'est pas accessible.");
        }
        // An absent key is a success without a value, not a failure. Testing contains first keeps
        // operator[] from inserting an empty entry.
        return entries.contains(key) ? std::optional<QString>(entries[key]) : std::optional<QString>();
    }

    Status write(const QString& key, const QString& password) override {
        if (!reachable) {
            return Status::failure("Le trousseau de mots de passe de la session n'est pas accessible.");
        }
        entries[key] = password;
        return Status::success();
    }
};

}  // namespace kestrane::exchange
