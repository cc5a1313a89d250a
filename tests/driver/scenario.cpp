/*
 * Turns scenario text into steps in two passes. parseScenario cuts the text into lines and has
 * splitLine break each into words, the first becoming the verb and the rest its arguments.
 * takeLocales then checks and removes a leading locale step, so that only steps to play remain.
 * Both stop at the first bad step or line and return false with a message in error.
 */
#include "scenario.h"

namespace kestrane::driver {

namespace {

QChar unescape(QChar c) {
    switch (c.unicode()) {
    case u't':
        return u'\t';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    default:
        return c;
    }
}

bool splitLine(const QString& line, QStringList& words, QString& error) {
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the word. As the last character of the line it is kept as plain text.
                if (line[i] == u'\\' && i + 1 < line.size()) {
                    word += unescape(line[i + 1]);
                    i += 2;
                } else if (line[i] == u'"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                error = QStringLiteral("unterminated quote");
                return false;
            }
        } else {
            while (i < line.size() && !line[i].isSpace()) {
                word += line[i++];
            }
        }
        words.append(word);
    }
    return true;
}

}  // namespace

QString Step::describe() const {
    QStringList quoted;
    for (const QString& arg : args) {
        quoted.append(u'"' + arg + u'"');
    }
    return QStringLiteral("line %1: %2 %3").arg(line).arg(verb, quoted.join(u' '));
}

bool parseScenario(const QString& text, QVector<Step>& steps, QString& error) {
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        QStringList words;
        QString why;
        if (!splitLine(line, words, why)) {
            error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        }
        // The trimmed line is not empty, so there is a first word to take. Braces evaluate left to
        // right: takeFirst has removed the verb before words is copied as the arguments.
        steps.append(Step{n + 1, words.takeFirst(), words});
    }
    return true;
}

bool takeLocales(QVector<Step>& steps, QStringList& locales, QString& error) {
    locales.clear();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.verb != u"locale") {
            continue;
        }
        // removeDuplicates works on a copy and gives the number of names it dropped, so the step
        // keeps its own list.
        if (i > 0 || step.args.isEmpty() || QStringList(step.args).removeDuplicates() != 0) {
            error = step.describe() + QStringLiteral(": a locale step is the first step and names each locale once");
            return false;
        }
    }
    if (!steps.isEmpty() && steps.first().verb == u"locale") {
        locales = steps.takeFirst().args;
    }
    return true;
}

}  // namespace kestrane::driver
