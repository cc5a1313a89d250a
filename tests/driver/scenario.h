#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kestrane::driver {

// One line of a scenario: a verb and its arguments.
struct Step {
    int line = 0;
    QString verb;
    QStringList args;

    QString describe() const;
};

// Splits a scenario text into steps. Blank lines and lines starting with '#'
// are skipped; arguments are separated by blanks and may be double-quoted,
// with \" \\ \t \n and \r escapes inside quotes. A malformed line is an error
// naming its number.
bool parseScenario(const QString& text, QVector<Step>& steps, QString& error);

// Takes the scenario's first step out when it is "locale NAME [NAME…]" and
// gives its names (none without such a step): the user's locales, one for
// each run of the scenario, which the process must have before Qt starts. A
// locale step anywhere else is an error.
bool takeLocales(QVector<Step>& steps, QStringList& locales, QString& error);

}  // namespace kestrane::driver
