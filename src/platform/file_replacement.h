#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace kestrane::platform {

// A file written for the user, as a device to write it through. What is
// written goes to a new temporary file beside `path`; commit() makes sure all
// of it reached the disk, then renames it over the name `path` itself, so a
// symbolic link bearing that name is replaced, never written through. Until
// commit() succeeds, and whenever anything fails, `path` keeps its former
// content and the temporary file is removed.
//
// Writes are gathered and go to the disk in blocks; the first one the disk
// refuses (full, gone) makes every later write fail, and commit() or
// abandon() tell it. Failures are in French: they name the file, say what to
// check and give the system's words on a last "Détail technique" line. The
// device's errorString() holds those words (or the reason, when the system
// gave none), for a caller that words the failure its own way.
class FileReplacement : public QIODevice {
public:
    // Who may read and write the new file.
    enum class Access {
        AsFormer,   // as the former file allowed, or as usual when there is none
        OwnerOnly,  // its owner alone (0600), whatever the former file allowed
    };

    explicit FileReplacement(QString path, Access access = Access::AsFormer);
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file and opens the device for writing. Refuses a
    // former file that is protected against writing.
    Status start();

    // Writes `bytes` again over the start of the file, where at least as many
    // bytes were written first: a header whose counts are known only once the
    // rest is written. False when the disk refuses it; commit() or abandon()
    // then tell it, as for any write.
    [[nodiscard]] bool rewriteStart(const QByteArray& bytes);

    // Puts the file in place once all that was written is on the disk.
    Status commit();

    // Gives up: the temporary file is removed and `path` left as it was. The
    // failure is the disk's when a write was refused, otherwise that the
    // content could not be produced.
    Status abandon();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool flushBuffer();
    void removeTemporary();
    Status failure(const QString& reason, int systemError);
    Status writeFailure();

    QString path_;
    Access access_;
    QString temporary_;
    int descriptor_ = -1;
    QByteArray buffer_;
    int writeError_ = 0;
};

// Writes `path` through a FileReplacement: `write` fills the device and
// returns false when the content could not be produced.
Status replaceFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                   FileReplacement::Access access = FileReplacement::Access::AsFormer);

// Puts a file holding `bytes` in place of `path` through a FileReplacement,
// for a caller that words its own message: false on failure, the system's
// words (or the reason when it gave none) then in `reason`.
bool replaceFileBytes(const QString& path, const QByteArray& bytes, QString& reason,
                      FileReplacement::Access access = FileReplacement::Access::AsFormer);

}  // namespace kestrane::platform
