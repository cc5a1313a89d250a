/*
 * Keeps the current row of a result set and its pending edit, while subclasses read and write the
 * rows through the virtual methods. A move calls leave(), drops the edit, fetches a row and hands
 * it to land(), which sets current_, eof_ and bof_ and calls arrive(). An edit starts in edit() or
 * addNew(), gathers values in buffer_ through setField(), and update() passes them to writeRow().
 * Database failures travel back as a Status; finding no row is a plain false.
 */
#include "store/recordset.h"

namespace kestrane::store {

namespace {

Status noCurrentRow() { return Status::failure(QStringLiteral("Aucun enregistrement en cours.")); }

}  // namespace

// Makes the outcome of a fetch current. A failed fetch returns before anything changes, so the old
// row and flags stay and the arrived hook does not run. With no row, pastEnd chooses between eof_
// and bof_.
Result<bool> Recordset::land(Result<std::optional<Row>> found, bool pastEnd) {
    if (!found) {
        return found.status();
    }
    if (found->has_value()) {
        current_ = std::move(**found);
        eof_ = bof_ = false;
        arrive();
        return true;
    }
    current_.reset();
    if (pastEnd) {
        eof_ = true;
    } else {
        bof_ = true;
    }
    arrive();
    return false;
}

void Recordset::setRowChangeHooks(std::function<Status()> leaving, std::function<void()> arrived) {
    leaving_ = std::move(leaving);
    arrived_ = std::move(arrived);
}

Status Recordset::leave() { return leaving_ ? leaving_() : Status::success(); }

void Recordset::arrive() {
    if (arrived_) {
        arrived_();
    }
}

Result<bool> Recordset::moveFirst() {
    // leave() runs while the edit is still pending, so the hook can save it with update();
    // cancelUpdate() then drops whatever is left.
    if (Status left = leave(); !left) {
        return left;
    }
    cancelUpdate();
    Result<bool> moved = land(fetchEnd(Direction::Forward), true);
    if (moved && !*moved) {
        // land() was told pastEnd and set eof_; an empty result has both flags true.
        bof_ = true;
    }
    return moved;
}

Result<bool> Recordset::moveLast() {
    if (Status left = leave(); !left) {
        return left;
    }
    cancelUpdate();
    Result<bool> moved = land(fetchEnd(Direction::Backward), true);
    if (moved && !*moved) {
        bof_ = true;
    }
    return moved;
}

Result<bool> Recordset::moveNext() { return move(1); }

Result<bool> Recordset::movePrevious() { return move(-1); }

Result<bool> Recordset::move(int rows) {
    if (!current_) {
        return noCurrentRow();
    }
    if (Status left = leave(); !left) {
        return left;
    }
    cancelUpdate();
    if (rows == 0) {
        return true;
    }
    const Direction direction = rows > 0 ? Direction::Forward : Direction::Backward;
    // move(-3) asks for the row 3 back from the current key; if there is none, rows > 0 is false
    // and land() sets bof_.
    return land(fetchFrom(current_->key, std::abs(rows), direction), rows > 0);
}

Result<bool> Recordset::findFirst(const QString& condition, const QVariantList& values) {
    if (Status left = leave(); !left) {
        return left;
    }
    Result<std::optional<Row>> found = fetchMatch(condition, values, Direction::Forward);
    if (!found) {
        return found.status();
    }
    // Without a match land() is not called, so the current row, eof_ and bof_ are left alone and
    // the arrived hook does not run.
    return found->has_value() ? land(std::move(found), true) : Result<bool>(false);
}

Result<bool> Recordset::findLast(const QString& condition, const QVariantList& values) {
    if (Status left = leave(); !left) {
        return left;
    }
    Result<std::optional<Row>> found = fetchMatch(condition, values, Direction::Backward);
    if (!found) {
        return found.status();
    }
    return found->has_value() ? land(std::move(found), true) : Result<bool>(false);
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldNames_.size(); ++i) {
        if (fieldNames_[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

Result<QVariant> Recordset::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) {
        return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
    }
    // A pending edit hides the current row, so after addNew() fields can be read even when no row
    // is current.
    if (mode_ != EditMode::None) {
        return buffer_.value(index);
    }
    if (!current_) {
        return noCurrentRow();
    }
    return current_->values.value(index);
}

Status Recordset::edit() {
    if (!updatable()) {
        return Status::failure(QStringLiteral("Ce jeu d'enregistrements n'est pas modifiable."));
    }
    if (mode_ != EditMode::None) {
        return Status::failure(QStringLiteral("Une modification est déjà en cours."));
    }
    if (!current_) {
        return noCurrentRow();
    }
    buffer_ = current_->values;
    // buffer_ holds the whole row, but writeRow() is told which fields to write by assigned_, so
    // it starts empty.
    assigned_.clear();
    mode_ = EditMode::Edit;
    return Status::success();
}

Status Recordset::addNew() {
    if (!updatable()) {
        return Status::failure(QStringLiteral("Ce jeu d'enregistrements n'est pas modifiable."));
    }
    if (mode_ != EditMode::None) {
        return Status::failure(QStringLiteral("Une modification est déjà en cours."));
    }
    buffer_ = QVariantList(fieldNames_.size());
    assigned_.clear();
    mode_ = EditMode::Add;
    return Status::success();
}

Status Recordset::setField(const QString& name, const QVariant& value) {
    if (mode_ == EditMode::None) {
        return Status::failure(QStringLiteral("Mise à jour sans AddNew ni Edit : %1").arg(name));
    }
    const int index = fieldIndex(name);
    if (index < 0) {
        return Status::failure(QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
    }
    buffer_[index] = value;
    assigned_.insert(index);
    return Status::success();
}

Status Recordset::update() {
    if (mode_ == EditMode::None) {
        return Status::failure(QStringLiteral("Mise à jour sans AddNew ni Edit."));
    }
    // The key is copied because current_ is replaced below; the lack of a key tells writeRow()
    // that the row is new.
    const std::optional<QVariant> key = mode_ == EditMode::Edit ? std::optional<QVariant>(current_->key) : std::nullopt;
    if (Status written = writeRow(key, buffer_, assigned_); !written) {
        return written;
    }
    mode_ = EditMode::None;
    forgetCache();
    if (key) {
        Result<std::optional<Row>> reread = fetchKey(*key);
        if (!reread) {
            return reread.status();
        }
        current_ = std::move(*reread);
        // The row may no longer be found under its key; there is then no current row and both
        // flags are true.
        eof_ = bof_ = !current_.has_value();
    }
    return Status::success();
}

void Recordset::cancelUpdate() {
    mode_ = EditMode::None;
    buffer_.clear();
    assigned_.clear();
}

Result<bool> Recordset::requery() {
    // The edit is dropped before moveFirst() calls leave(), so the hook finds none pending.
    cancelUpdate();
    forgetCache();
    return moveFirst();
}

Result<qint64> Recordset::recordCount() { return countRows(); }

Result<std::unique_ptr<Recordset>> Recordset::openOnFirstRow(std::unique_ptr<Recordset> recordset,
                                                             Result<Statement> probe) {
    if (!probe) {
        return probe.status();
    }
    QStringList names;
    for (int i = 0; i < probe->columnCount(); ++i) {
        names << probe->columnName(i);
    }
    recordset->setFieldNames(names);
    // This tests for a failure, not for the bool inside: an empty result gives false and the
    // recordset still opens, without a current row.
    if (Result<bool> first = recordset->moveFirst(); !first) {
        return first.status();
    }
    return recordset;
}

}  // namespace kestrane::store
