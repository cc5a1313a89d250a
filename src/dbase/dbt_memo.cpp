/*
 * Reads, checks and extends memo files, in which each text starts on a block boundary and block 0
 * is the header. attach settles the block size, on which all later offsets depend. The two formats
 * differ in how a memo's end is found: dBase IV stores a length in front of the text, dBase III
 * only puts a mark after it. The methods share one device and move its position, so each public
 * operation seeks before it reads or writes.
 */
#include "dbase/dbt_memo.h"

#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

namespace kestrane::dbase {

namespace {

// Four marker bytes and a four-byte length stand before the text of a dBase IV memo.
constexpr int kMemoHeaderSize = 8;

// Keeps what comes before the first 0x1A or 0x1F, for memos whose stated length takes in their end
// marks. Text without either byte is returned whole.
QByteArray cutAtEndMark(QByteArray bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1A' || bytes[i] == '\x1F') {
            bytes.truncate(i);
            break;
        }
    }
    return bytes;
}

}  // namespace

// Only the last extension is replaced, so "a.b.dbf" gives "a.b.dbt". The comparison is exact:
// "Stock.Dbf" gets the lower-case ".dbt".
QString newMemoFileName(const QString& tableFileName) {
    const QFileInfo info(tableFileName);
    const QString extension = info.suffix() == QStringLiteral("DBF") ? QStringLiteral(".DBT") : QStringLiteral(".dbt");
    return info.completeBaseName() + extension;
}

DbtMemo::DbtMemo(std::unique_ptr<QIODevice> device, bool dbase3, int blockSize)
    : device_(std::move(device)), dbase3_(dbase3), blockSize_(blockSize) {}

DbtMemo::DbtMemo(DbtMemo&&) noexcept = default;
DbtMemo& DbtMemo::operator=(DbtMemo&&) noexcept = default;
DbtMemo::~DbtMemo() = default;

Result<DbtMemo> DbtMemo::attach(std::unique_ptr<QIODevice> device, bool dbase3) {
    if (!device->seek(0)) {
        return Status::failure(QStringLiteral("l'en-tête du fichier mémo ne peut pas être lu"));
    }
    const QByteArray header = device->read(24);
    if (header.size() < 24) {
        return Status::failure(QStringLiteral("le fichier mémo est trop court pour contenir son en-tête"));
    }
    int blockSize = kDefaultBlockSize;
    // The block size is a two-byte number at offset 20, hence the 24 bytes read above. It is
    // ignored for dBase III, and 0 leaves the default of 512.
    const int declared = qFromLittleEndian<quint16>(header.constData() + 20);
    if (!dbase3 && declared != 0) {
        if (declared < 64) {
            return Status::failure(
                QStringLiteral("la taille de bloc du fichier mémo (%1 octets) est trop petite").arg(declared));
        }
        blockSize = declared;
    }
    return DbtMemo(std::move(device), dbase3, blockSize);
}

QByteArray DbtMemo::emptyFile(const QString& tableBaseName) {
    QByteArray header(kDefaultBlockSize, '\0');
    // The next free block is 1, as the header takes up block 0. The table's name follows at offset
    // 8, cut to 8 bytes, and the block size at offset 20, where attach looks for it.
    qToLittleEndian<quint32>(1, header.data());
    const QByteArray name = tableBaseName.toLatin1().left(8);
    header.replace(8, name.size(), name);
    qToLittleEndian<quint16>(kDefaultBlockSize, header.data() + 20);
    return header;
}

Status DbtMemo::read(qint64 block, QByteArray* bytes) {
    const qint64 offset = block * blockSize_;
    // With blocks of 512 bytes, block 3 starts at 1536, and the file must be longer than that.
    // Block 0 is refused because it is the header.
    if (block < 1 || offset >= device_->size()) {
        return Status::failure(QStringLiteral("le bloc mémo %1 est au-delà de la fin du fichier mémo (%2 octets)")
                                   .arg(block)
                                   .arg(device_->size()));
    }
    if (!device_->seek(offset)) {
        return Status::failure(QStringLiteral("le bloc mémo %1 ne peut pas être lu").arg(block));
    }
    if (dbase3_) {
        readDbase3(offset, bytes);
        return Status::success();
    }
    return readDbase4(offset, block, bytes);
}

Status DbtMemo::readDbase4(qint64 offset, qint64 block, QByteArray* bytes) {
    const QByteArray header = device_->read(kMemoHeaderSize);
    if (header.size() < kMemoHeaderSize || header[0] != '\xFF' || header[1] != '\xFF' || header[2] != '\x08') {
        return Status::failure(QStringLiteral("le bloc mémo %1 ne commence pas un mémo").arg(block));
    }
    // The length includes the 8 header bytes, so 13 announces 5 bytes of text. It is compared with
    // the file's size before the read, so a damaged length can't ask for a huge buffer.
    const qint64 length = qFromLittleEndian<quint32>(header.constData() + 4);
    if (length < kMemoHeaderSize || offset + length > device_->size()) {
        return Status::failure(QStringLiteral("le mémo du bloc %1 annonce %2 octets, au-delà de la fin du fichier mémo")
                                   .arg(block)
                                   .arg(length));
    }
    *bytes = device_->read(length - kMemoHeaderSize);
    if (bytes->size() != length - kMemoHeaderSize) {
        return Status::failure(QStringLiteral("le mémo du bloc %1 est tronqué").arg(block));
    }
    *bytes = cutAtEndMark(std::move(*bytes));
    return Status::success();
}

// Relies on read having moved the device to offset; position only counts the blocks passed. A memo
// without an end mark yields everything up to the end of the file, which checkWhole is there to
// detect.
void DbtMemo::readDbase3(qint64 offset, QByteArray* bytes) {
    bytes->clear();
    for (qint64 position = offset; position < device_->size(); position += blockSize_) {
        const QByteArray chunk = device_->read(blockSize_);
        const qsizetype end = chunk.indexOf('\x1A');
        bytes->append(end < 0 ? chunk : chunk.first(end));
        if (end >= 0 || chunk.size() < blockSize_) {
            break;
        }
    }
}

Status DbtMemo::checkHeader() const {
    if (!device_->seek(0)) {
        return Status::failure(QStringLiteral("l'en-tête du fichier mémo ne peut pas être lu"));
    }
    const QByteArray next = device_->read(4);
    if (next.size() < 4) {
        return Status::failure(QStringLiteral("le fichier mémo est trop court pour contenir son en-tête"));
    }
    const qint64 nextFree = qFromLittleEndian<quint32>(next.constData());
    // If the next free block is 5, block 4 is the last in use and starts at 2048 with blocks of
    // 512, so a file of 2048 bytes or less has lost it. A value of 0 or 1 declares no memo and
    // passes.
    if (nextFree > 1 && (nextFree - 1) * blockSize_ >= device_->size()) {
        return Status::failure(QStringLiteral("le fichier mémo s'arrête avant son bloc %1, le dernier qu'il annonce "
                                              "(il ne fait que %2 octets)")
                                   .arg(nextFree - 1)
                                   .arg(device_->size()));
    }
    return Status::success();
}

Status DbtMemo::checkWhole(qint64 block) {
    QByteArray bytes;
    if (Status read = this->read(block, &bytes); !read) {
        return read;
    }
    // A dBase IV memo needs no second look, as read has already held its length against the file.
    if (dbase3_ && !endsDbase3(block * blockSize_)) {
        return Status::failure(
            QStringLiteral("le mémo du bloc %1 s'arrête avant sa marque de fin, le fichier mémo est tronqué")
                .arg(block));
    }
    return Status::success();
}

bool DbtMemo::endsDbase3(qint64 offset) {
    if (!device_->seek(offset)) {
        return false;
    }
    while (!device_->atEnd()) {
        const QByteArray chunk = device_->read(blockSize_);
        // An empty read before the end of the file means the device failed; without this exit the
        // loop would not end.
        if (chunk.isEmpty()) {
            return false;
        }
        if (chunk.contains('\x1A')) {
            return true;
        }
    }
    return false;
}

QByteArray DbtMemo::memoBlocks(const QByteArray& bytes, bool dbase3, int blockSize) {
    QByteArray memo;
    if (!dbase3) {
        memo = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0');
        // The stored length covers header and text but not the two end marks, which is what
        // readDbase4 expects.
        qToLittleEndian<quint32>(quint32(bytes.size() + kMemoHeaderSize), memo.data() + 4);
    }
    memo += bytes;
    memo += dbase3 ? "\x1A\x1A" : "\x1F\x1F";
    // A text of 5 bytes in dBase IV style takes 8 + 5 + 2 = 15 bytes and gets 497 of padding. The
    // outer remainder makes the padding 0, not a whole block, when the memo already fills its last
    // one, as a text of 502 bytes does.
    memo.append((blockSize - memo.size() % blockSize) % blockSize, '\0');
    return memo;
}

QByteArray DbtMemo::nextFreeBlock(qint64 block) {
    QByteArray next(4, '\0');
    qToLittleEndian<quint32>(quint32(block), next.data());
    return next;
}

// The file's size is rounded up to whole blocks: 1300 bytes with blocks of 512 give block 3, at
// offset 1536. The minimum of 1 keeps the header block from being overwritten.
Result<qint64> DbtMemo::append(const QByteArray& bytes) {
    // New memos go after the file's last block. The header's next-free
    // pointer is only written: a damaged one could point far past the end
    // (a huge sparse file) or back into memos still in use.
    const qint64 block = std::max<qint64>(1, (device_->size() + blockSize_ - 1) / blockSize_);
    const QByteArray memo = memoBlocks(bytes, dbase3_, blockSize_);
    const QByteArray next = nextFreeBlock(block + memo.size() / blockSize_);
    // The chain stops at the first failure, so the header's pointer moves on only after the whole
    // memo has been written.
    const bool written = device_->seek(block * blockSize_) && device_->write(memo) == memo.size() && device_->seek(0) &&
                         device_->write(next) == next.size();
    if (!written) {
        return Status::failure(device_->errorString());
    }
    return block;
}

}  // namespace kestrane::dbase
