/*
 * Gathers written bytes in memory, sends them in blocks to a randomly named file beside the
 * target, then renames that file over the target. start() must succeed before anything is written,
 * and commit() or abandon() ends the work; the destructor removes the temporary file if neither
 * was reached. Three fields carry the state between calls: the descriptor (-1 when closed), the
 * temporary name (empty when there is nothing to remove) and the first write error, which stops
 * later writes. replaceFile() and replaceFileBytes() run the whole sequence for a caller.
 */
#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace kestrane::platform {

namespace {

constexpr qsizetype kBlockSize = 64 * 1024;
constexpr int kNameAttempts = 100;

const QString kNoRoom =
    QStringLiteral("il n'y a plus assez de place sur le disque. Libérez de la place sur le disque, puis recommencez");

// A used-up quota and a file over the size limit are told to the user as a full disk.
bool isNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString randomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(6, u'0');
    for (QChar& c : suffix) {
        // sizeof counts the terminating zero, hence the - 1: bounded(36) draws an index from 0 to
        // 35, one of the 36 characters.
        c = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    }
    return suffix;
}

QString creationReason(int error) {
    if (isNoRoom(error)) {
        return kNoRoom;
    }
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le répertoire n'existe pas");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("le répertoire est protégé en écriture. Vérifiez que vous avez le droit d'y écrire");
    default:
        return QStringLiteral("le fichier ne peut pas être créé. Vérifiez que le répertoire est accessible");
    }
}

QString renameReason(int error) {
    switch (error) {
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("un dossier porte déjà ce nom");
    default:
        return QStringLiteral(
            "le fichier existant n'a pas pu être remplacé. Vérifiez que vous avez le droit d'écrire dans le "
            "répertoire");
    }
}

// Writes all of `bytes` to `descriptor`: at its position, or from the byte
// `at` on, leaving its position alone; the system's error, or 0.
int writeAll(int descriptor, const char* bytes, qsizetype size, std::optional<off_t> at = std::nullopt) {
    // write() may take fewer bytes than asked, so the loop goes on from `done`: if 4096 of 10000
    // bytes were taken, the next call offers the remaining 5904.
    qsizetype done = 0;
    while (done < size) {
        const auto left = static_cast<size_t>(size - done);
        const ssize_t written = at ? ::pwrite(descriptor, bytes + done, left, *at + static_cast<off_t>(done))
                                   : ::write(descriptor, bytes + done, left);
        if (written < 0) {
            if (errno == EINTR) {
                // A signal interrupted the call before any byte was taken; the same bytes are
                // offered again.
                continue;
            }
            return errno;
        }
        done += written;
    }
    return 0;
}

}  // namespace

FileReplacement::FileReplacement(QString path, Access access) : path_(std::move(path)), access_(access) {}

FileReplacement::~FileReplacement() { removeTemporary(); }

Status FileReplacement::start() {
    // lstat() looks at the name itself, so a symbolic link does not count as a former file and its
    // target's permissions play no part.
    struct stat former {};
    const bool formerFile = ::lstat(encoded(path_).constData(), &former) == 0 && S_ISREG(former.st_mode);
    // A file that no one may write is protected, even from an administrator,
    // whom the system would let write anything.
    int protection = 0;
    if (formerFile && (former.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        protection = EACCES;
    } else if (formerFile && ::access(encoded(path_).constData(), W_OK) != 0) {
        protection = errno;
    }
    if (protection != 0) {
        return failure(
            QStringLiteral(
                "le fichier existant est protégé en écriture. Retirez-lui cette protection, puis recommencez"),
            protection);
    }
    // The umask still takes its bits off 0666, which gives the usual permissions for a new file.
    const mode_t creationMode = access_ == Access::OwnerOnly ? 0600 : 0666;
    // Starting at EEXIST lets the loop run a first time. O_EXCL makes open() fail on a name
    // already in use, and only that error draws another suffix; any other one ends the loop at
    // once.
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        temporary_ = path_ + u'.' + randomSuffix();
        descriptor_ = ::open(encoded(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
        error = descriptor_ < 0 ? errno : 0;
    }
    if (descriptor_ < 0) {
        // No file was created under this name, so the destructor must not try to remove it.
        temporary_.clear();
        return failure(creationReason(error), error);
    }
    // A file system without permissions (a FAT key) refuses them, which is
    // no reason to stop.
    if (access_ == Access::OwnerOnly) {
        static_cast<void>(::fchmod(descriptor_, 0600));
    } else if (formerFile) {
        // The new file keeps the permissions the user gave the former one;
        // failing that, it has the usual ones.
        static_cast<void>(::fchmod(descriptor_, former.st_mode & 07777));
    }
    // QIODevice refuses write() until the mode is set, so a device whose start() failed accepts
    // nothing.
    setOpenMode(QIODevice::WriteOnly);
    return Status::success();
}

bool FileReplacement::rewriteStart(const QByteArray& bytes) {
    // The gathered bytes go out first: they may include the very start of the file, and flushed
    // later they would overwrite the new header.
    if (descriptor_ < 0 || !flushBuffer()) {
        return false;
    }
    // Writing at offset 0 leaves the descriptor's position at the end, so later blocks still
    // follow what was written before.
    writeError_ = writeAll(descriptor_, bytes.constData(), bytes.size(), 0);
    if (writeError_ != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(writeError_)));
    }
    return writeError_ == 0;
}

Status FileReplacement::commit() {
    // No temporary file is open, as when start() failed or was not called, so there is nothing to
    // put in place.
    if (descriptor_ < 0) {
        return abandon();
    }
    // EINVAL: a file system that cannot be asked to synchronise.
    if (flushBuffer() && ::fsync(descriptor_) != 0 && errno != EINVAL) {
        writeError_ = errno;
    }
    // Closed even after a failed write. close() can itself report a write the system had delayed,
    // so its result counts, but an earlier error is kept as the cause.
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0 && writeError_ == 0) {
        writeError_ = errno;
    }
    setOpenMode(QIODevice::NotOpen);
    if (writeError_ != 0) {
        return abandon();
    }
    if (std::rename(encoded(temporary_).constData(), encoded(path_).constData()) != 0) {
        // Saved before removeTemporary(), whose system calls may change errno.
        const int error = errno;
        removeTemporary();
        return failure(renameReason(error), error);
    }
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to remove.
    temporary_.clear();
    return Status::success();
}

Status FileReplacement::abandon() {
    removeTemporary();
    setOpenMode(QIODevice::NotOpen);
    // Tells a refused write apart from a caller that could not produce the content while the disk
    // accepted everything.
    if (writeError_ != 0) {
        return writeFailure();
    }
    return failure(QStringLiteral("son contenu n'a pas pu être produit"), 0);
}

qint64 FileReplacement::readData(char*, qint64) { return -1; }

qint64 FileReplacement::writeData(const char* data, qint64 size) {
    if (descriptor_ < 0 || writeError_ != 0) {
        return -1;
    }
    // Success here means gathered, not on the disk: a refusal may show only at a later write or in
    // commit().
    buffer_.append(data, static_cast<qsizetype>(size));
    // With 60000 bytes waiting, a write of 6000 makes 66000, past 65536, and all 66000 go out
    // together.
    if (buffer_.size() >= kBlockSize && !flushBuffer()) {
        return -1;
    }
    return size;
}

bool FileReplacement::flushBuffer() {
    // After an error nothing more is sent: part of a block may already be in the file, and sending
    // the block again would repeat that part. The waiting bytes are dropped.
    if (writeError_ == 0) {
        writeError_ = writeAll(descriptor_, buffer_.constData(), buffer_.size());
    }
    // Emptied, not freed: the next block is gathered in the same memory.
    buffer_.resize(0);
    if (writeError_ != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(writeError_)));
    }
    return writeError_ == 0;
}

// Closes and removes whatever is left, resetting each field, so the destructor can call it again
// after commit() or abandon().
void FileReplacement::removeTemporary() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(encoded(temporary_).constData());
        temporary_.clear();
    }
}

Status FileReplacement::failure(const QString& reason, int systemError) {
    // Without a system error the reason itself becomes errorString(), and the message gets no
    // technical line.
    setErrorString(systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : reason);
    QString message =
        QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.").arg(QDir::toNativeSeparators(path_), reason);
    if (systemError != 0) {
        message += QStringLiteral("\nDétail technique : ") + QString::fromLocal8Bit(std::strerror(systemError));
    }
    return Status::failure(message);
}

Status FileReplacement::writeFailure() {
    return failure(isNoRoom(writeError_) ? kNoRoom
                                         : QStringLiteral("l'écriture sur le disque a échoué. Vérifiez que le "
                                                          "disque est toujours accessible, puis recommencez"),
                   writeError_);
}

Status replaceFile(const QString& path, const std::function<bool(QIODevice&)>& write, FileReplacement::Access access) {
    FileReplacement file(path, access);
    if (Status started = file.start(); !started) {
        return started;
    }
    if (!write(file)) {
        return file.abandon();
    }
    return file.commit();
}

bool replaceFileBytes(const QString& path, const QByteArray& bytes, QString& reason, FileReplacement::Access access) {
    FileReplacement file(path, access);
    // Stops at the first step that fails; errorString() then holds that step's words, and the
    // destructor removes any temporary file left.
    if (!file.start() || file.write(bytes) != bytes.size() || !file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace kestrane::platform
