#pragma once

#include "platform/status.h"
#include "store/sqlite_handles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace kestrane::store {

// An open result set with a current row, read from the database as it is
// visited (a dynaset): moves, searches, edits and an exact count. A recordset
// over a table reaches the table's rows in the table's order and can add and
// edit them; a recordset over a query is read-only.
//
// Field names are matched without regard to case. No statement stays open
// between two calls, so the database can be changed freely meanwhile; the
// changes show at the next move or requery.
class Recordset {
public:
    virtual ~Recordset() = default;

    // Names of the fields, in the order of the result.
    const QStringList& fieldNames() const { return fieldNames_; }

    // True when there is a current row (not before the first, not after the
    // last, not on an empty result).
    bool hasCurrent() const { return current_.has_value(); }
    // True after a move past the last row, or when the result is empty.
    bool eof() const { return eof_; }
    // True after a move before the first row, or when the result is empty.
    bool bof() const { return bof_; }

    // Moves to the first (last) row. False when the result is empty, then
    // eof() and bof() are both true. Failure status only on a database error.
    Result<bool> moveFirst();
    Result<bool> moveLast();
    // Moves to the next (previous) row; false and eof() (bof()) when there is
    // none. Failure without a current row.
    Result<bool> moveNext();
    Result<bool> movePrevious();
    // Moves `rows` rows forward (backward when negative) from the current row.
    Result<bool> move(int rows);

    // Makes current the first (last) row that satisfies `condition`, an SQL
    // condition on the fields with "?" for each of `values` (values are always
    // bound, never written into the text): findFirst("NO_CAMP = ?", {3}).
    // Text comparisons ignore case. Returns false and keeps the current row
    // when no row matches.
    Result<bool> findFirst(const QString& condition, const QVariantList& values = {});
    Result<bool> findLast(const QString& condition, const QVariantList& values = {});

    // The value of a field of the current row (of the row being edited while
    // edit() or addNew() is pending). Failure without a current row or for an
    // unknown field.
    Result<QVariant> field(const QString& name) const;

    // Starts editing the current row / a new row. Failure for a read-only
    // recordset, without a current row (edit) or while another edit is pending.
    Status edit();
    Status addNew();
    // Sets a field of the row being edited.
    Status setField(const QString& name, const QVariant& value);
    // Saves the pending edit or new row. After an edit the current row shows
    // the saved values; after addNew the current row is the one that was
    // current before addNew. On failure the edit stays pending.
    Status update();
    // Drops the pending edit or new row.
    void cancelUpdate();
    bool editPending() const { return mode_ != EditMode::None; }

    // Runs the query again and moves to the first row.
    Result<bool> requery();

    // Exact number of rows of the result, whatever the current position.
    Result<qint64> recordCount();

    virtual bool updatable() const = 0;

    // Installs the calls made around every change of the current row (moves,
    // finds, requery): `leaving` runs first and a failure stops the change;
    // `arrived` runs once the new row (or none) is current. Used by data
    // sources to save and reload their bound controls.
    void setRowChangeHooks(std::function<Status()> leaving, std::function<void()> arrived);

protected:
    // A row as the subclass found it: its key (rowid or position) and values.
    struct Row {
        QVariant key;
        QVariantList values;
    };
    enum class Direction { Forward, Backward };

    void setFieldNames(QStringList names) { fieldNames_ = std::move(names); }

    // Finishes opening a new recordset: its field names are those of `probe`
    // (a statement of the same columns) and it moves to its first row.
    static Result<std::unique_ptr<Recordset>> openOnFirstRow(std::unique_ptr<Recordset> recordset,
                                                             Result<Statement> probe);

    virtual Result<std::optional<Row>> fetchEnd(Direction direction) = 0;
    // The row `distance` (>= 1) rows from `key` in `direction`.
    virtual Result<std::optional<Row>> fetchFrom(const QVariant& key, int distance, Direction direction) = 0;
    virtual Result<std::optional<Row>> fetchMatch(const QString& condition, const QVariantList& values,
                                                  Direction direction) = 0;
    virtual Result<std::optional<Row>> fetchKey(const QVariant& key) = 0;
    virtual Result<qint64> countRows() = 0;
    virtual void forgetCache() {}
    // Writes `fields` (indexes into fieldNames) of an edited or a new row.
    virtual Status writeRow(const std::optional<QVariant>& key, const QVariantList& values,
                            const std::set<int>& fields) = 0;

private:
    enum class EditMode { None, Edit, Add };

    Result<bool> land(Result<std::optional<Row>> found, bool pastEnd);
    Status leave();
    void arrive();
    int fieldIndex(const QString& name) const;

    QStringList fieldNames_;
    std::optional<Row> current_;
    bool eof_ = true;
    bool bof_ = true;
    EditMode mode_ = EditMode::None;
    QVariantList buffer_;
    std::set<int> assigned_;
    std::function<Status()> leaving_;
    std::function<void()> arrived_;
};

}  // namespace kestrane::store
