#pragma once

#include "platform/status.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace kestrane::dbase {

// The name of the memo file made with a new table named `tableFileName`: the
// table's name without its extension, then ".DBT" when the table's extension
// is ".DBF", else ".dbt".
QString newMemoFileName(const QString& tableFileName);

// The memo file (.DBT) of a table: texts kept in blocks, referred to from the
// records by block number. dBase IV memos start with FF FF 08 00 and their
// length; dBase III memos end with 0x1A. Both are read; new memos are written
// in the style of the table. Every block and length is checked against the
// file's size before it is read.
class DbtMemo {
public:
    static constexpr int kDefaultBlockSize = 512;

    // Reads the memo file's header from `device` (open for reading, and for
    // writing if memos are to be added). Faults do not name the file.
    static Result<DbtMemo> attach(std::unique_ptr<QIODevice> device, bool dbase3);

    // The bytes of an empty dBase IV memo file, its header block alone, for
    // the table whose file name without extension is `tableBaseName`.
    static QByteArray emptyFile(const QString& tableBaseName);

    DbtMemo(DbtMemo&&) noexcept;
    DbtMemo& operator=(DbtMemo&&) noexcept;
    ~DbtMemo();

    // The bytes of the memo at `block`, without its header or end marks.
    Status read(qint64 block, QByteArray* bytes);

    // The header against the file: the blocks in use that it declares (those
    // before its next free block) must reach into the file, or the file was
    // cut. A failure says why in a French phrase without capital or full stop.
    Status checkHeader() const;

    // Reads the memo at `block` as read does, but a dBase III memo must also
    // end with its end mark before the end of the file, or it was cut.
    Status checkWhole(qint64 block);

    // The blocks that hold `bytes` as one memo, in the style of dBase III
    // (`dbase3`) or IV, padded to whole blocks of `blockSize` bytes.
    static QByteArray memoBlocks(const QByteArray& bytes, bool dbase3, int blockSize);

    // The first bytes of a memo file's header: the next free block.
    static QByteArray nextFreeBlock(qint64 block);

    // Stores `bytes` as a new memo at the end of the file and gives its block;
    // a failure holds the system's words. A failed read says why in a French
    // phrase without capital or full stop.
    Result<qint64> append(const QByteArray& bytes);

private:
    DbtMemo(std::unique_ptr<QIODevice> device, bool dbase3, int blockSize);
    Status readDbase4(qint64 offset, qint64 block, QByteArray* bytes);
    void readDbase3(qint64 offset, QByteArray* bytes);
    bool endsDbase3(qint64 offset);

    std::unique_ptr<QIODevice> device_;
    bool dbase3_;
    int blockSize_;
};

}  // namespace kestrane::dbase
