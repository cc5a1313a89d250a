/*
 * Finds or opens databases through a map of weak pointers keyed by resolved path, where the entry
 * of a closed database stays, expired, until the next successful open overwrites it.
 */
#include "store/engine.h"

#include <QFileInfo>

namespace kestrane::store {

namespace {

// Relative spellings and symbolic links of one file give one key; canonicalFilePath() is empty for
// a missing file, hence the absolute path.
QString keyOf(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

}  // namespace

Result<std::shared_ptr<Database>> Engine::openDatabase(const QString& path) {
    const QString key = keyOf(path);
    if (auto found = open_.find(key); found != open_.end()) {
        if (std::shared_ptr<Database> database = found->second.lock()) {
            return database;
        }
    }
    Result<std::shared_ptr<Database>> opened = Database::open(path);
    if (opened) {
        open_[key] = *opened;
    }
    return opened;
}

bool Engine::isOpen(const QString& path) const {
    const auto found = open_.find(keyOf(path));
    return found != open_.end() && !found->second.expired();
}

}  // namespace kestrane::store
