#pragma once

namespace kestrane::exchange {

// What the server import dialog downloads: a year's national result, or the
// district sets of a campaign's trimester, into the import folder or, on
// disk, into the exchange tree.
struct ServerImportMode {
    bool mode_national = false;
    bool mode_disque = false;
};

}  // namespace kestrane::exchange
