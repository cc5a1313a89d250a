/*
 * Presents the result of a compiled query as rows addressed by their position, counted from 0. The
 * fetch methods turn a request into a position and hand it to rowAt, which answers from the cached
 * pages or has readPage fill them. Statements are built by prepare, which wraps the query as a
 * subquery, so paging, searching and counting leave its text unchanged. Pages and count stay as
 * read until forgetCache drops them.
 */
#include "store/query_recordset.h"

#include <QRegularExpression>

#include <algorithm>

namespace kestrane::store {

namespace {

constexpr qint64 kPageRows = 512;
constexpr std::size_t kPagesKept = 8;

}  // namespace

// Copies the SQL with its quoted and parenthesised parts blanked out, then looks for GROUP BY in
// what remains. In "SELECT a FROM (SELECT b FROM t GROUP BY b)" the inner clause disappears and
// the answer is false.
bool groupsAtTopLevel(const QString& sql) {
    QString outer;
    int depth = 0;
    QChar closing;
    for (const QChar c : sql) {
        // Inside quotes only the closing character counts, so a parenthesis in a text does not
        // change the depth. A doubled quote closes the text and opens it again at once, which
        // gives the same result.
        if (!closing.isNull()) {
            closing = c == closing ? QChar() : closing;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            closing = c == u'[' ? QChar(u']') : c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0) {
            outer += c;
            continue;
        }
        // A space stands for each character left out, so that the words on either side do not run
        // together.
        outer += u' ';
    }
    static const QRegularExpression groupBy(QStringLiteral("\\bGROUP\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return groupBy.match(outer).hasMatch();
}

// grouped_ reads the member query_, since the argument has been moved from by then; this relies on
// query_ being declared before grouped_.
QueryRecordset::QueryRecordset(std::shared_ptr<Database> database, CompiledQuery query, ParameterValues values)
    : database_(std::move(database)),
      query_(std::move(query)),
      values_(std::move(values)),
      grouped_(groupsAtTopLevel(query_.sql)) {}

Result<std::unique_ptr<Recordset>> QueryRecordset::open(std::shared_ptr<Database> database, const CompiledQuery& query,
                                                        const ParameterValues& values,
                                                        const QList<QVariantList>* resultRows) {
    std::unique_ptr<QueryRecordset> recordset(new QueryRecordset(std::move(database), query, values));
    // The given rows become page 0, marked complete by default. They must therefore be the whole
    // result or at least its first 512 rows: after a list of 20, position 20 counts as past the
    // end.
    if (resultRows) {
        Page first;
        first.rows.assign(resultRows->begin(), resultRows->begin() + std::min(kPageRows, resultRows->size()));
        recordset->pages_.emplace(0, std::move(first));
    }
    // LIMIT 0 gives no rows, yet the query is compiled and its parameters bound, so an error in it
    // shows here.
    Result<Statement> probe = recordset->prepare(QStringLiteral("SELECT * FROM ("), QStringLiteral(") LIMIT 0"), {});
    return openOnFirstRow(std::move(recordset), std::move(probe));
}

// Places the query between `prefix` and `suffix` and binds its parameters,
// then `extra` to the "?" parameters, which come after the query.
Result<Statement> QueryRecordset::prepare(const QString& prefix, const QString& suffix, const QVariantList& extra) {
    CompiledQuery wrapped{prefix + query_.sql + suffix, query_.parameters};
    Result<Statement> statement = database_->prepareBound(wrapped, values_);
    if (!statement) {
        return statement.status();
    }
    // The extra values take the last parameter numbers. With two query parameters plus LIMIT and
    // OFFSET the count is 4, so binding starts at 4 - 2 + 1 = 3.
    const int first = statement->parameterCount() - static_cast<int>(extra.size()) + 1;
    for (int i = 0; i < extra.size(); ++i) {
        if (Status bound = statement->bind(first + i, extra[i]); !bound) {
            return bound;
        }
    }
    return statement;
}

// Reads at most `rows` rows of page `page`.
Result<QueryRecordset::Page> QueryRecordset::readPage(qint64 page, qint64 rows) {
    // Each page runs the query again from its start, so pages fit together only as long as the
    // query gives its rows in the same order each time.
    Result<Statement> query =
        prepare(QStringLiteral("SELECT * FROM ("), QStringLiteral(") LIMIT ? OFFSET ?"), {rows, page * kPageRows});
    if (!query) {
        return query.status();
    }
    Page read;
    Status status;
    while (query->step(&status)) {
        QVariantList values;
        for (int i = 0; i < query->columnCount(); ++i) {
            values << query->value(i);
        }
        read.rows.push_back(std::move(values));
    }
    // The loop stops both at the end of the rows and on an error; the status tells them apart, so
    // a partial page is not kept.
    if (!status) {
        return status;
    }
    // One row asked for and one received leaves the page incomplete, as more may follow; none
    // received proves the result empty. A full-size read is complete even when short, because the
    // result ends there.
    read.complete = rows == kPageRows || static_cast<qint64>(read.rows.size()) < rows;
    return read;
}

// A recordset is mostly opened to show its first row (a view re-run after each
// change of the selection): that row is read alone, and the whole page only
// when another row of it is wanted. A grouped query computes its whole result
// before its first row, so its first page is read whole at once rather than
// computed a second time for its second row.
Result<std::optional<Recordset::Row>> QueryRecordset::rowAt(qint64 position) {
    // Reached by a move back past the first row, and by fetchEnd on an empty result, where the
    // count less one is -1.
    if (position < 0) {
        return std::optional<Row>();
    }
    // Position 1300 lies on page 2 at index 276, since 2 * 512 = 1024.
    const qint64 page = position / kPageRows;
    const auto index = static_cast<std::size_t>(position % kPageRows);
    auto cached = pages_.find(page);
    // A page is read when it is absent, or when it was cut short and lacks the wanted row. After
    // position 0 was read alone, position 1 finds one row on an incomplete page 0 and replaces it
    // with the whole page.
    if (cached == pages_.end() || (index >= cached->second.rows.size() && !cached->second.complete)) {
        const bool firstRowOnly = position == 0 && cached == pages_.end() && !grouped_;
        Result<Page> read = readPage(page, firstRowOnly ? 1 : kPageRows);
        if (!read) {
            return read.status();
        }
        if (cached != pages_.end()) {
            cached->second = std::move(*read);
        } else {
            // A ninth page empties the whole cache before it is added; replacing an incomplete
            // page adds none and skips this.
            if (pages_.size() >= kPagesKept) {
                pages_.clear();
            }
            cached = pages_.emplace(page, std::move(*read)).first;
        }
    }
    if (index >= cached->second.rows.size()) {
        return std::optional<Row>();
    }
    // The position doubles as the row's key, which fetchFrom and fetchKey convert back to a
    // number.
    return std::optional<Row>(Row{position, cached->second.rows[index]});
}

Result<std::optional<Recordset::Row>> QueryRecordset::fetchEnd(Direction direction) {
    if (direction == Direction::Forward) {
        return rowAt(0);
    }
    // The last row is found by counting: 1000 rows lead to position 999, on page 1 at index 487.
    Result<qint64> count = countRows();
    if (!count) {
        return count.status();
    }
    return rowAt(*count - 1);
}

Result<std::optional<Recordset::Row>> QueryRecordset::fetchFrom(const QVariant& key, int distance,
                                                                Direction direction) {
    return rowAt(key.toLongLong() + (direction == Direction::Forward ? distance : -distance));
}

Result<std::optional<Recordset::Row>> QueryRecordset::fetchMatch(const QString& condition, const QVariantList& values,
                                                                 Direction direction) {
    // Numbers the rows from 0, as rowAt does, before the condition filters them, so a match keeps
    // its position in the full result. The search covers the whole result: Forward gives the first
    // match, the other direction the last.
    const QString prefix = QStringLiteral(
        "SELECT kestrane_position FROM (SELECT row_number() OVER () - 1 AS "
        "kestrane_position, * FROM (");
    // The parentheses keep an OR in the condition whole, and its "?" parameters follow those of
    // the query, as prepare requires.
    const QString suffix =
        QStringLiteral(")) WHERE (") + condition + QStringLiteral(") ORDER BY kestrane_position ") +
        (direction == Direction::Forward ? QStringLiteral("LIMIT 1") : QStringLiteral("DESC LIMIT 1"));
    Result<Statement> query = prepare(prefix, suffix, values);
    if (!query) {
        return query.status();
    }
    Status status;
    if (!query->step(&status)) {
        if (!status) {
            return status;
        }
        return std::optional<Row>();
    }
    return rowAt(query->value(0).toLongLong());
}

Result<std::optional<Recordset::Row>> QueryRecordset::fetchKey(const QVariant& key) { return rowAt(key.toLongLong()); }

Result<qint64> QueryRecordset::countRows() {
    if (count_) {
        return *count_;
    }
    Result<Statement> query = prepare(QStringLiteral("SELECT count(*) FROM ("), QStringLiteral(")"), {});
    if (!query) {
        return query.status();
    }
    Status status;
    if (!query->step(&status)) {
        return status.ok() ? Status::failure(QStringLiteral("Comptage impossible.")) : status;
    }
    count_ = query->value(0).toLongLong();
    return *count_;
}

void QueryRecordset::forgetCache() {
    // Both go together, because fetchEnd uses the count to choose a position among the pages.
    pages_.clear();
    count_.reset();
}

Status QueryRecordset::writeRow(const std::optional<QVariant>&, const QVariantList&, const std::set<int>&) {
    return Status::failure(QStringLiteral("Ce jeu d'enregistrements n'est pas modifiable."));
}

}  // namespace kestrane::store
