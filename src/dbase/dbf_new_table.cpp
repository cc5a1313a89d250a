/*
 * Streams encoded records into a file that takes the target name only at the end, keeping just
 * running totals in memory. start() writes a provisional header and, for memo fields, an empty
 * memo file; append() encodes one record into a reused buffer, storing its memos before the record
 * that refers to them; finish() goes back to write the final headers and commits both files. The
 * calls must come in that order, and the record count and next memo block held in Impl must match
 * what has been written.
 */
#include "dbase/dbf_new_table.h"

#include "dbase/code_page.h"
#include "dbase/dbf_cell.h"
#include "dbase/dbf_header.h"
#include "dbase/dbt_memo.h"
#include "platform/file_replacement.h"
#include "platform/nocase_files.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kestrane::dbase {

struct NewDbfTable::Impl {
    Impl(const QString& path, const QList<DbfField>& fields)
        : name(QDir::toNativeSeparators(path)),
          header(newDbfHeader(fields, CodePage::kWindows1252Driver)),
          table(path) {}

    QString name;  // the table as messages show it
    DbfHeader header;
    CodePage codePage;
    platform::FileReplacement table;
    // Null for a table without memo fields, which is how finish() knows there is no memo file to
    // commit.
    std::unique_ptr<platform::FileReplacement> memo;
    QString memoFolder;
    QString memoName;
    // Block 0 holds the memo file's header, so the first text goes to block 1.
    qint64 nextMemoBlock = 1;
    // Read once, so that the provisional and final headers get the same date even if the export
    // runs past midnight.
    QDate today = QDate::currentDate();
    QByteArray record;  // the record being encoded

    // `fault` is a phrase without a full stop, as the sentence built here supplies it. Both texts
    // go into one arg() call, so a "%2" inside a file name is not taken for a placeholder.
    Status refused(const QString& fault) const {
        return Status::failure(
            QStringLiteral("Un enregistrement n'a pas été écrit dans le fichier %1 : %2.").arg(name, fault));
    }
    Status encodeMemo(const QVariant& value, QByteArray* bytes);
    Status encodeRecord(const QVariantList& values, QByteArray* record);
};

NewDbfTable::NewDbfTable(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
// These members are defined here because unique_ptr needs the complete Impl to destroy it. A
// moved-from table has a null d_ and may only be destroyed or assigned to.
NewDbfTable::NewDbfTable(NewDbfTable&&) noexcept = default;
NewDbfTable& NewDbfTable::operator=(NewDbfTable&&) noexcept = default;
NewDbfTable::~NewDbfTable() = default;

Result<NewDbfTable> NewDbfTable::start(const QString& path, const QList<DbfField>& fields) {
    // The fields are checked before anything is created on disk, so a refusal has nothing to undo.
    if (Status valid = validateNewFields(fields); !valid) {
        return Status::failure(QStringLiteral("Le fichier %1 ne peut pas être créé : %2.")
                                   .arg(QDir::toNativeSeparators(path), valid.message()));
    }
    auto impl = std::make_unique<Impl>(path, fields);
    if (Status started = impl->table.start(); !started) {
        return started;
    }
    // The header's room, written again with the count once the table is whole.
    const QByteArray header = serializeDbfHeader(impl->header, impl->today);
    if (impl->table.write(header) != header.size()) {
        return impl->table.abandon();
    }
    if (impl->header.hasMemo()) {
        const QFileInfo info(path);
        // Folder and name are kept apart because finish() needs both to look for case variants of
        // the memo file.
        impl->memoFolder = info.absolutePath();
        impl->memoName = newMemoFileName(info.fileName());
        impl->memo = std::make_unique<platform::FileReplacement>(QDir(impl->memoFolder).filePath(impl->memoName));
        if (Status started = impl->memo->start(); !started) {
            return started;
        }
        // The complete base name drops only the last suffix: "a.b.dbf" gives "a.b".
        const QByteArray memoHeader = DbtMemo::emptyFile(info.completeBaseName());
        if (impl->memo->write(memoHeader) != memoHeader.size()) {
            return impl->memo->abandon();
        }
    }
    return NewDbfTable(std::move(impl));
}

// Stores the text at the end of the memo file and returns in `bytes` the reference that goes into
// the record. A null or empty text takes no block and gets the reference for block 0, meaning no
// memo.
Status NewDbfTable::Impl::encodeMemo(const QVariant& value, QByteArray* bytes) {
    const QString text = value.isNull() ? QString() : value.toString();
    qint64 block = 0;
    if (!text.isEmpty()) {
        const QByteArray blocks = DbtMemo::memoBlocks(codePage.encode(text), false, DbtMemo::kDefaultBlockSize);
        if (memo->write(blocks) != blocks.size()) {
            return memo->abandon();
        }
        block = nextMemoBlock;
        // The division relies on memoBlocks() filling whole blocks. A text put at block 1 that
        // takes two blocks moves the next one to block 3.
        nextMemoBlock += blocks.size() / DbtMemo::kDefaultBlockSize;
    }
    *bytes = encodeMemoReference(block);
    return Status::success();
}

// Memos are stored last, once every other value is known to fit, so that a
// refused record leaves no memo behind.
Status NewDbfTable::Impl::encodeRecord(const QVariantList& values, QByteArray* record) {
    // Blanks cover the whole record, including its first byte, where a blank marks a record that
    // is not deleted.
    record->fill(' ', header.recordLength);
    QByteArray bytes;
    for (int field = 0; field < header.fields.size(); ++field) {
        if (header.fields[field].type == 'M') {
            continue;
        }
        if (Status encoded = encodeCell(header.fields[field], values[field], codePage, &bytes); !encoded) {
            return refused(encoded.message());
        }
        // As many bytes are replaced as are inserted, so the record keeps its length and the
        // offsets of later fields stay right.
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    for (int field = 0; field < header.fields.size(); ++field) {
        if (header.fields[field].type != 'M') {
            continue;
        }
        if (Status encoded = encodeMemo(values[field], &bytes); !encoded) {
            return encoded;
        }
        record->replace(header.offsets[field], bytes.size(), bytes);
    }
    return Status::success();
}

Status NewDbfTable::append(const QVariantList& values) {
    // encodeRecord() indexes `values` by field number without a check of its own, so the counts
    // must agree first.
    if (values.size() != d_->header.fields.size()) {
        return d_->refused(QStringLiteral("un enregistrement a %1 valeurs, et non %2")
                               .arg(d_->header.fields.size())
                               .arg(values.size()));
    }
    if (Status encoded = d_->encodeRecord(values, &d_->record); !encoded) {
        return encoded;
    }
    if (d_->table.write(d_->record) != d_->record.size()) {
        return d_->table.abandon();
    }
    // Counted only after the whole record is written, so a refused one does not appear in the
    // final header.
    ++d_->header.recordCount;
    return Status::success();
}

qint64 NewDbfTable::recordCount() const { return d_->header.recordCount; }

Status NewDbfTable::finish() {
    if (d_->memo) {
        // The memo header can be completed only now, since its next free block depends on every
        // memo stored.
        if (!d_->memo->rewriteStart(DbtMemo::nextFreeBlock(d_->nextMemoBlock))) {
            return d_->memo->abandon();
        }
        if (Status committed = d_->memo->commit(); !committed) {
            return committed;
        }
        // Where names differ by case, a leftover "X.DBT" beside "x.dbt" could be the one found
        // when the table is opened, as that search ignores case.
        if (!platform::removeOtherCaseVariants(d_->memoFolder, d_->memoName)) {
            return Status::failure(
                QStringLiteral("Le fichier mémo %1 ne peut pas être remplacé. Vérifiez qu'aucun autre "
                               "programme ne l'utilise et qu'il n'est pas protégé en écriture.")
                    .arg(QDir::toNativeSeparators(QDir(d_->memoFolder).filePath(d_->memoName))));
        }
    }
    // The end mark must be written first, while the file still ends at the last record; the header
    // is then rewritten over the provisional one, which has the same length because the fields
    // have not changed.
    if (d_->table.write("\x1A", 1) != 1 || !d_->table.rewriteStart(serializeDbfHeader(d_->header, d_->today))) {
        return d_->table.abandon();
    }
    return d_->table.commit();
}

}  // namespace kestrane::dbase
