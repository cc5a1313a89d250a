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

// Takes the scenario's first step out when it is "locale NAME" and gives NAME
// (empty without such a step): the user's locale, which the process must have
// before Qt starts. A locale step anywhere else is an error.
bool takeLocale(QVector<Step>& steps, QString& locale, QString& error);

}  // namespace kestrane::driver
