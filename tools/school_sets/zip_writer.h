#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kestrane::tools {

// Builds a zip archive in memory with stored (uncompressed) entries, as the
// school program's export sets may hold them. Entry names use '/' between
// folders and are written as given.
class ZipWriter {
public:
    // Entries carry this modification time (default: 1 January 2005, noon).
    void setTimestamp(const QDateTime& moment) { timestamp_ = moment; }

    void addFile(const QString& name, const QByteArray& data);

    // A symbolic link entry pointing at `target`, as Unix zip programs store it.
    void addSymlink(const QString& name, const QString& target);

    // The whole archive: local entries, central directory, end record.
    QByteArray finish() const;

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        quint32 crc = 0;
        quint32 externalAttributes = 0;
        quint32 offset = 0;
    };

    void add(const QString& name, const QByteArray& data, quint32 unixMode);
    void putShared(QByteArray& out, const Entry& entry) const;

    QDateTime timestamp_{QDate(2005, 1, 1), QTime(12, 0)};
    QByteArray body_;
    QList<Entry> entries_;
};

// The CRC-32 of zip archives (polynomial 0xEDB88320).
quint32 crc32(const QByteArray& data);

}  // namespace kestrane::tools
