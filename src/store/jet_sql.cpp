#include "store/jet_sql.h"

#include <algorithm>
#include <vector>

namespace kestrane::store {

namespace {

enum class Kind { Word, Bracketed, String, Number, Symbol, Space };

struct Token {
    Kind kind;
    QString text;  // as written; for strings and brackets, the content
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Reads a quoted run starting at `pos` (on the opening quote); a doubled
// closing quote stands for one. False when the text ends first.
bool readQuoted(const QString& sql, qsizetype& pos, QChar close, QString& content) {
    for (++pos; pos < sql.size(); ++pos) {
        if (sql[pos] != close) {
            content += sql[pos];
        } else if (close != u']' && pos + 1 < sql.size() && sql[pos + 1] == close) {
            content += close;
            ++pos;
        } else {
            ++pos;
            return true;
        }
    }
    return false;
}

Result<std::vector<Token>> tokenize(const QString& sql) {
    std::vector<Token> tokens;
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const QChar c = sql[pos];
        const qsizetype start = pos;
        if (c.isSpace()) {
            while (pos < sql.size() && sql[pos].isSpace()) ++pos;
            tokens.push_back({Kind::Space, sql.mid(start, pos - start)});
        } else if (isWordStart(c)) {
            while (pos < sql.size() && isWordChar(sql[pos])) ++pos;
            tokens.push_back({Kind::Word, sql.mid(start, pos - start)});
        } else if (c.isDigit()) {
            while (pos < sql.size() && (sql[pos].isDigit() || sql[pos] == u'.')) ++pos;
            tokens.push_back({Kind::Number, sql.mid(start, pos - start)});
        } else if (c == u'"' || c == u'\'' || c == u'[') {
            QString content;
            if (!readQuoted(sql, pos, c == u'[' ? QChar(u']') : c, content)) {
                return Status::failure(QStringLiteral("Texte ou nom non terminé dans la requête : %1").arg(sql));
            }
            tokens.push_back({c == u'[' ? Kind::Bracketed : Kind::String, content});
        } else if (c == u'#') {
            return Status::failure(QStringLiteral("Date littérale non prise en charge dans la requête : %1").arg(sql));
        } else {
            const QString two = sql.mid(pos, 2);
            const bool pair = two == u"<>" || two == u"<=" || two == u">=";
            pos += pair ? 2 : 1;
            tokens.push_back({Kind::Symbol, sql.mid(start, pos - start)});
        }
    }
    return tokens;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token& t, const char* symbol) { return t.kind == Kind::Symbol && t.text == QLatin1String(symbol); }

bool isName(const Token& t) { return t.kind == Kind::Word || t.kind == Kind::Bracketed; }

// Index of the next token that is not blank, from `i` on; tokens.size() if none.
size_t nextSolid(const std::vector<Token>& tokens, size_t i) {
    while (i < tokens.size() && tokens[i].kind == Kind::Space) ++i;
    return i;
}

// Index of the previous token that is not blank before `i`, or npos.
size_t previousSolid(const std::vector<Token>& tokens, size_t i) {
    while (i > 0) {
        --i;
        if (tokens[i].kind != Kind::Space) return i;
    }
    return std::string::npos;
}

// Parenthesis depth of each token, counted before the token itself.
std::vector<int> depths(const std::vector<Token>& tokens) {
    std::vector<int> result(tokens.size());
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (isSymbol(tokens[i], ")")) --depth;
        result[i] = depth;
        if (isSymbol(tokens[i], "(")) ++depth;
    }
    return result;
}

size_t findTopWord(const std::vector<Token>& tokens, const std::vector<int>& depth, const char* word, size_t from = 0) {
    for (size_t i = from; i < tokens.size(); ++i) {
        if (depth[i] == 0 && isWord(tokens[i], word)) return i;
    }
    return tokens.size();
}

void eraseRange(std::vector<Token>& tokens, size_t from, size_t to) {
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.begin() + static_cast<std::ptrdiff_t>(to));
}

void dropDistinctRow(std::vector<Token>& tokens) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (isWord(tokens[i], "DISTINCTROW")) {
            const size_t end = nextSolid(tokens, i + 1);
            eraseRange(tokens, i, end);
            --i;
        }
    }
}

// "DELETE t.*, t.F FROM t" names its table twice; SQLite wants "DELETE FROM t".
void simplifyDelete(std::vector<Token>& tokens) {
    const size_t first = nextSolid(tokens, 0);
    if (first >= tokens.size() || !isWord(tokens[first], "DELETE")) return;
    const size_t from = findTopWord(tokens, depths(tokens), "FROM", first + 1);
    if (from < tokens.size()) {
        eraseRange(tokens, first + 1, from);
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(first + 1), Token{Kind::Space, QStringLiteral(" ")});
    }
}

// "UPDATE t SET t.F = 1, t.G = 2" -> "UPDATE t SET F = 1, G = 2".
void unqualifyAssignments(std::vector<Token>& tokens) {
    const size_t first = nextSolid(tokens, 0);
    if (first >= tokens.size() || !isWord(tokens[first], "UPDATE")) return;
    std::vector<int> depth = depths(tokens);
    bool assignmentStart = false;
    for (size_t i = first; i < tokens.size(); ++i) {
        if (depth[i] != 0) continue;
        if (isWord(tokens[i], "WHERE")) break;
        if (isWord(tokens[i], "SET") || isSymbol(tokens[i], ",")) {
            assignmentStart = true;
            continue;
        }
        if (tokens[i].kind == Kind::Space) continue;
        const size_t dot = nextSolid(tokens, i + 1);
        if (assignmentStart && isName(tokens[i]) && dot < tokens.size() && isSymbol(tokens[dot], ".")) {
            eraseRange(tokens, i, nextSolid(tokens, dot + 1));
            depth = depths(tokens);
        }
        assignmentStart = false;
    }
}

void replaceParameters(std::vector<Token>& tokens, const QStringList& parameterNames) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!isName(token)) continue;
        const QString* match = nullptr;
        for (const QString& name : parameterNames) {
            if (name.compare(token.text, Qt::CaseInsensitive) == 0) match = &name;
        }
        if (!match) continue;
        const size_t before = previousSolid(tokens, i);
        const size_t after = nextSolid(tokens, i + 1);
        const bool qualified = (before != std::string::npos && isSymbol(tokens[before], "."));
        const bool qualifier = after < tokens.size() && (isSymbol(tokens[after], ".") || isSymbol(tokens[after], "("));
        if (!qualified && !qualifier) token = Token{Kind::Symbol, u':' + *match};
    }
}

QString render(const std::vector<Token>& tokens, size_t from, size_t to) {
    QString out;
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Kind::String:
            out += u'\'' + QString(t.text).replace(u'\'', QStringLiteral("''")) + u'\'';
            break;
        case Kind::Bracketed:
            out += u'[' + t.text + u']';
            break;
        case Kind::Symbol:
            out += t.text == u"&" ? QStringLiteral("||") : t.text;
            break;
        default:
            out += t.text;
        }
    }
    return out;
}

void dropTrailingSemicolons(std::vector<Token>& tokens) {
    while (!tokens.empty() && (tokens.back().kind == Kind::Space || isSymbol(tokens.back(), ";"))) {
        tokens.pop_back();
    }
}

// The ORDER BY clause that gives a grouped query's rows in ascending order of
// its grouping expressions; empty when the query is not grouped or is ordered.
QString groupOrder(const std::vector<Token>& tokens) {
    const std::vector<int> depth = depths(tokens);
    const size_t group = findTopWord(tokens, depth, "GROUP");
    if (group == tokens.size() || findTopWord(tokens, depth, "ORDER") < tokens.size()) return QString();
    const size_t by = nextSolid(tokens, group + 1);
    if (by >= tokens.size() || !isWord(tokens[by], "BY")) return QString();
    size_t end = by + 1;
    while (end < tokens.size() &&
           !(depth[end] == 0 && (isWord(tokens[end], "HAVING") || isWord(tokens[end], "LIMIT")))) {
        ++end;
    }
    return QStringLiteral(" ORDER BY ") + render(tokens, by + 1, end).trimmed();
}

bool isAggregate(const Token& t) {
    static const QStringList names = {"Count", "Sum",   "Avg",    "Min", "Max", "First",
                                      "Last",  "StDev", "StDevP", "Var", "VarP"};
    return t.kind == Kind::Word && names.contains(t.text, Qt::CaseInsensitive);
}

// Renders the statement; a HAVING clause that holds no aggregate only tests
// grouping columns, so it is moved into WHERE, where it filters the rows
// before they are grouped instead of the groups after (same result, and
// grouping a level of a campaign instead of the whole campaign).
QString renderFiltered(const std::vector<Token>& tokens) {
    const std::vector<int> depth = depths(tokens);
    const size_t group = findTopWord(tokens, depth, "GROUP");
    const size_t having = findTopWord(tokens, depth, "HAVING", group);
    if (having == tokens.size()) return render(tokens, 0, tokens.size());
    size_t end = having + 1;
    while (end < tokens.size() &&
           !(depth[end] == 0 && (isWord(tokens[end], "ORDER") || isWord(tokens[end], "LIMIT")))) {
        if (isAggregate(tokens[end])) return render(tokens, 0, tokens.size());
        ++end;
    }
    const QString condition = render(tokens, having + 1, end).trimmed();
    const size_t where = findTopWord(tokens, depth, "WHERE");
    QString out;
    if (where < group) {
        out = render(tokens, 0, where) + QStringLiteral("WHERE (") + render(tokens, where + 1, group).trimmed() +
              QStringLiteral(") AND (") + condition + QStringLiteral(") ");
    } else {
        out = render(tokens, 0, group) + QStringLiteral("WHERE ") + condition + u' ';
    }
    return out + render(tokens, group, having).trimmed() +
           (end < tokens.size() ? u' ' + render(tokens, end, tokens.size()) : QString());
}

// The index of the ")" that closes the "(" at `open`; tokens.size() if none.
size_t closingParenthesis(const std::vector<Token>& tokens, size_t open) {
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        depth += isSymbol(tokens[i], "(") ? 1 : isSymbol(tokens[i], ")") ? -1 : 0;
        if (depth == 0) return i;
    }
    return tokens.size();
}

// The solid tokens of [from, to).
std::vector<const Token*> solidTokens(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::vector<const Token*> solid;
    for (size_t i = from; i < to; ++i) {
        if (tokens[i].kind != Kind::Space) solid.push_back(&tokens[i]);
    }
    return solid;
}

// The column that the solid tokens name ("T.C" or "C", a bracketed name as
// the same name unbracketed), upper case; empty when they are anything else.
QString columnName(const std::vector<const Token*>& solid) {
    QString name;
    for (size_t i = 0; i < solid.size(); ++i) {
        if (i % 2 == 0 ? !isName(*solid[i]) : !isSymbol(*solid[i], ".")) return QString();
        name += i % 2 == 0 ? solid[i]->text.toUpper() : QStringLiteral(".");
    }
    return solid.size() % 2 == 1 ? name : QString();
}

bool isConstant(const Token& t) {
    return t.kind == Kind::String || t.kind == Kind::Number || (t.kind == Kind::Symbol && t.text.startsWith(u':'));
}

// The columns that the condition [from, to) fixes to one value: those that a
// part joined to the rest by AND compares with "=" to a text, a number or a
// parameter. Every row that passes then holds values of that column that are
// equal to each other as GROUP BY compares them (with the column's collation,
// which "=" uses too).
void fixedColumns(const std::vector<Token>& tokens, const std::vector<int>& depth, size_t from, size_t to,
                  QStringList& fixed) {
    from = nextSolid(tokens, from);
    while (to > from && tokens[to - 1].kind == Kind::Space) --to;
    if (from >= to) return;
    if (isSymbol(tokens[from], "(") && closingParenthesis(tokens, from) == to - 1) {
        fixedColumns(tokens, depth, from + 1, to - 1, fixed);
        return;
    }
    for (size_t i = from; i < to; ++i) {
        // An AND that may not join the whole parts of the condition.
        if (depth[i] == depth[from] &&
            (isWord(tokens[i], "OR") || isWord(tokens[i], "BETWEEN") || isWord(tokens[i], "CASE"))) {
            return;
        }
    }
    for (size_t i = from; i < to; ++i) {
        if (depth[i] == depth[from] && isWord(tokens[i], "AND")) {
            fixedColumns(tokens, depth, from, i, fixed);
            fixedColumns(tokens, depth, i + 1, to, fixed);
            return;
        }
    }
    const std::vector<const Token*> solid = solidTokens(tokens, from, to);
    const auto equals = std::find_if(solid.begin(), solid.end(), [](const Token* t) { return isSymbol(*t, "="); });
    if (equals == solid.end()) return;
    const std::vector<const Token*> left(solid.begin(), equals);
    const std::vector<const Token*> right(equals + 1, solid.end());
    const std::vector<const Token*>& column = left.size() == 1 && isConstant(*left[0]) ? right : left;
    const std::vector<const Token*>& value = &column == &left ? right : left;
    const QString name = columnName(column);
    if (!name.isEmpty() && value.size() == 1 && isConstant(*value[0])) fixed << name;
}

// A grouped SELECT whose rows are filtered to one value of a grouping column
// (the distributions of one level: "GROUP BY ITEM, NIVEAU" with the level
// fixed) groups them alike without that column, and sorts less: such terms
// are dropped from GROUP BY, as long as one term stays. The filter is WHERE,
// and HAVING when renderFiltered() moves it into WHERE.
void dropFixedGroupTerms(std::vector<Token>& tokens) {
    const size_t first = nextSolid(tokens, 0);
    if (first >= tokens.size() || !isWord(tokens[first], "SELECT")) return;
    std::vector<int> depth = depths(tokens);
    for (const char* compound : {"UNION", "INTERSECT", "EXCEPT"}) {
        if (findTopWord(tokens, depth, compound) < tokens.size()) return;
    }
    const size_t group = findTopWord(tokens, depth, "GROUP");
    const size_t by = nextSolid(tokens, group + 1);
    if (group >= tokens.size() || by >= tokens.size() || !isWord(tokens[by], "BY")) return;
    size_t end = by + 1;
    while (end < tokens.size() && !(depth[end] == 0 && (isWord(tokens[end], "HAVING") || isWord(tokens[end], "ORDER") ||
                                                        isWord(tokens[end], "LIMIT")))) {
        ++end;
    }
    QStringList fixed;
    const size_t where = findTopWord(tokens, depth, "WHERE");
    if (where < group) fixedColumns(tokens, depth, where + 1, group, fixed);
    if (end < tokens.size() && isWord(tokens[end], "HAVING")) {
        size_t close = end + 1;
        while (close < tokens.size() &&
               !(depth[close] == 0 && (isWord(tokens[close], "ORDER") || isWord(tokens[close], "LIMIT")))) {
            if (isAggregate(tokens[close])) return;
            ++close;
        }
        fixedColumns(tokens, depth, end + 1, close, fixed);
    }
    // The terms as [first solid token, last solid token + 1), the fixed ones
    // marked.
    std::vector<std::pair<size_t, size_t>> terms;
    std::vector<bool> dropped;
    for (size_t start = by + 1, i = by + 1; i <= end; ++i) {
        if (i == end || (depth[i] == 0 && isSymbol(tokens[i], ","))) {
            size_t last = i;
            while (last > start && tokens[last - 1].kind == Kind::Space) --last;
            terms.emplace_back(nextSolid(tokens, start), last);
            dropped.push_back(fixed.contains(columnName(solidTokens(tokens, start, i))));
            start = i + 1;
        }
    }
    if (std::all_of(dropped.begin(), dropped.end(), [](bool d) { return d; })) return;
    // From the last term back, so that the earlier indexes stay valid. A term
    // goes with the comma before it, or with the comma and blanks after it
    // when no term before it stays.
    for (size_t t = terms.size(); t-- > 0;) {
        if (!dropped[t]) continue;
        const auto before = dropped.begin() + static_cast<std::ptrdiff_t>(t);
        if (std::find(dropped.begin(), before, false) != before) {
            eraseRange(tokens, terms[t - 1].second, terms[t].second);
        } else {
            eraseRange(tokens, terms[t].first, terms[t + 1].first);
        }
    }
}

bool isMakeTable(const std::vector<Token>& tokens) {
    const size_t first = nextSolid(tokens, 0);
    if (first >= tokens.size() || !isWord(tokens[first], "SELECT")) return false;
    return findTopWord(tokens, depths(tokens), "INTO") < tokens.size();
}

}  // namespace

Result<QString> translateJetSql(const QString& jetSql, const QStringList& parameterNames) {
    Result<std::vector<Token>> tokenized = tokenize(jetSql);
    if (!tokenized) return tokenized.status();
    std::vector<Token>& tokens = *tokenized;
    if (isMakeTable(tokens)) {
        return Status::failure(
            QStringLiteral("Une requête de création de table ne s'exécute pas directement : %1").arg(jetSql));
    }
    dropTrailingSemicolons(tokens);
    dropDistinctRow(tokens);
    simplifyDelete(tokens);
    unqualifyAssignments(tokens);
    replaceParameters(tokens, parameterNames);
    dropFixedGroupTerms(tokens);
    return renderFiltered(tokens) + groupOrder(tokens);
}

QStringList referencedNames(const QString& jetSql) {
    Result<std::vector<Token>> tokenized = tokenize(jetSql);
    QStringList names;
    if (!tokenized) return names;
    const std::vector<Token>& tokens = *tokenized;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t before = previousSolid(tokens, i);
        if (isName(tokens[i]) && !(before != std::string::npos && isSymbol(tokens[before], ".")) &&
            !names.contains(tokens[i].text, Qt::CaseInsensitive)) {
            names << tokens[i].text;
        }
    }
    return names;
}

}  // namespace kestrane::store
