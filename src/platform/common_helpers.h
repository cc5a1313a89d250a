#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kestrane::platform {

// The school year of `today` as eight digits, the first calendar year then the
// next ("20052006"); a school year begins in September. Sets `decalage_annee`
// to 1 when the month is after August, else 0.
QString DonneAnneeScolaire(const QDate& today, int& decalage_annee);

// The text without its leading and trailing blanks (code 32 only; tabs stay).
// A null text stays null.
QString sup_blancs(const QString& value);

// The same for a value of any kind: a number is turned into its text first;
// a null value stays null.
QVariant sup_blancs(const QVariant& value);

// A date as the program's French users read it: "20/11/2005".
QString shortDate(const QDate& date);

// The text a list or label shows for a stored value: dates in the short
// form, whole numbers without decimals, anything else as its text.
QString displayText(const QVariant& value);

// a when a is greater than b, else b (so b when they are equal).
template <typename T>
T DonneMax(const T& a, const T& b) {
    return a > b ? a : b;
}

// a when a is less than b, else b (so b when they are equal).
template <typename T>
T DonneMin(const T& a, const T& b) {
    return a < b ? a : b;
}

}  // namespace kestrane::platform
