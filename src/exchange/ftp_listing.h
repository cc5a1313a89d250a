#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrane::exchange {

// One entry of a server folder.
struct FtpEntry {
    QString name;
    bool folder = false;

    bool operator==(const FtpEntry&) const = default;
};

// The entries of a machine listing (MLSD): one "facts; name" line each. Lines
// without a type, the folder itself and its parent are left out.
QList<FtpEntry> parseMachineListing(const QString& text);

// The entries of a plain listing (LIST) in the Unix ("drwxr-xr-x ... name")
// or DOS ("01-02-06  10:00AM  <DIR>  name") form; other lines are left out.
QList<FtpEntry> parsePlainListing(const QString& text);

// The listing text the exchange procedures read: one entry a line, each
// folder with "/" appended. Only the entries named `name` (compared without
// regard to case) when it is not empty. Entries whose names may not become a
// path (see isSafeListedName) are never shown.
QString listingText(const QList<FtpEntry>& entries, const QString& name = {});

// Splits a listing text into folder names: a "/" ends a name, every other
// character of code 32 or below is dropped, characters after the last "/" are
// dropped, and a line break drops what its line held without a "/" (a file),
// so that a file never becomes part of the next folder's name.
// Names that may not become a path are left out, and so is "NATIONAL" in any
// case when `leaveOutNational` is set.
QStringList decoupe_liste(const QString& text, bool leaveOutNational);

// True when `name` followed by "/" stands in `listing` at its start or right
// after a character of code 32 or below. `ignoreCase` compares in capitals.
bool repertoire_present(const QString& listing, const QString& name, bool ignoreCase);

// True when the listing text holds the file `name` alone on a line, letters
// compared without regard to case.
bool fichier_present(const QString& listing, const QString& name);

}  // namespace kestrane::exchange
