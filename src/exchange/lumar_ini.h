#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QString>

namespace kestrane::exchange {

// The bytes of the settings file Lumar.ini: four fixed records of 52 bytes,
// each a little-endian 16-bit record number followed by 50 characters of
// Windows-1252 text, left-aligned and padded with blanks; a byte 0 ends a
// text, so a record never written reads as empty text.
class LumarIni {
public:
    static constexpr int kRecordCount = 4;
    static constexpr int kRecordSize = 52;
    static constexpr int kTextSize = 50;

    // Record numbers.
    static constexpr int kIdentifiant = 1;  // district identifier
    static constexpr int kSite = 2;         // FTP server address
    static constexpr int kCodeAcces = 3;    // login
    static constexpr int kMotDePasse = 4;   // password, 50 blanks when kept in the keyring

    LumarIni() = default;

    // Reads the file at `path`; a missing file reads as four empty records.
    // Fails with a message naming the file when it is not a regular file,
    // is larger than four records or cannot be read.
    static Result<LumarIni> read(const QString& path);

    // Writes the records to `path` through a temporary file renamed over it,
    // so that a failed write leaves the previous file whole and a symbolic
    // link bearing the name is replaced, never written through. The file is
    // readable and writable by its owner alone (0600) wherever the file
    // system keeps permissions. Records beyond the last one ever written are
    // left out; those before it that were never written hold bytes 0.
    Status write(const QString& path) const;

    // The text of `record` (1 to 4) up to its first byte 0, without its
    // leading and trailing blanks.
    QString text(int record) const;

    // Sets `record` (1 to 4) to `text` without its leading and trailing blanks,
    // cut to 50 characters or padded with blanks.
    void setText(int record, const QString& text);

    const QByteArray& bytes() const { return bytes_; }

private:
    explicit LumarIni(QByteArray bytes) : bytes_(std::move(bytes)) {}

    QByteArray bytes_;
};

}  // namespace kestrane::exchange
