#include "store/jet_sql.h"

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
