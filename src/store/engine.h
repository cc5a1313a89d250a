#pragma once

#include "store/database.h"

#include <map>
#include <memory>

namespace kestrane::store {

// Hands out the open databases of the program: every data source bound to the
// same file shares one connection, so that all of them see the changes of a
// transaction in progress. A database closes when the last data source,
// query or recordset using it lets it go. Owned by the main window's module
// state; not a global.
class Engine {
public:
    // The open database at `path` (see Database::open for the refusals).
    Result<std::shared_ptr<Database>> openDatabase(const QString& path);

    // True when some holder still uses the database at `path`.
    bool isOpen(const QString& path) const;

private:
    std::map<QString, std::weak_ptr<Database>> open_;
};

}  // namespace kestrane::store
