/*
 * Formats a double by working on its decimal digits as text rather than in binary. formatNumber
 * turns the pattern into digit counts, gets the magnitude's digits split at the point, rounds
 * them, trims or pads them, then adds sign, separator and percent sign. The two digit strings are
 * changed in place from step to step, and rounding has to come before trimming because a carry can
 * create new zeros.
 */
#include "platform/number_format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace kestrane::platform {

namespace {

struct Pattern {
    int minIntegerDigits = 0;
    int requiredDecimals = 0;
    int maxDecimals = 0;
    bool percent = false;
};

// Only the '0's count in the integer part; a '#' there has no effect. "##0.##%" gives
// minIntegerDigits 1, requiredDecimals 0, maxDecimals 2 and percent true.
Pattern parsePattern(QStringView text) {
    Pattern pattern;
    if (text.endsWith(u'%')) {
        pattern.percent = true;
        text.chop(1);
    }
    const qsizetype dot = text.indexOf(u'.');
    const QStringView integerPart = dot < 0 ? text : text.left(dot);
    const QStringView decimalPart = dot < 0 ? QStringView() : text.mid(dot + 1);
    pattern.minIntegerDigits = static_cast<int>(integerPart.count(u'0'));
    pattern.requiredDecimals = static_cast<int>(decimalPart.count(u'0'));
    pattern.maxDecimals = static_cast<int>(decimalPart.count(u'0') + decimalPart.count(u'#'));
    return pattern;
}

// Decimal digits of |value| to 15 significant digits, split at the point.
void decimalDigits(double magnitude, std::string& integer, std::string& fraction) {
    char buffer[40];
    // Fifteen significant digits hide the binary error: 2.675, stored slightly below that value,
    // prints as 2.67500000000000e+00, so the later rounding sees a true 5.
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::stoi(text.substr(e + 1));
    if (exponent >= 0) {
        const auto integerLength = static_cast<std::size_t>(exponent) + 1;
        // Exponents above 14 need more digits than were printed, so zeros fill the integer part.
        if (mantissa.size() < integerLength) {
            mantissa.append(integerLength - mantissa.size(), '0');
        }
        integer = mantissa.substr(0, integerLength);
        fraction = mantissa.substr(integerLength);
    } else {
        integer.assign(1, '0');
        // 0.05 has exponent -2: one zero goes before the mantissa, giving "0500...".
        fraction.assign(static_cast<std::size_t>(-exponent - 1), '0');
        fraction += mantissa;
    }
}

// Adds one unit in the last place of a digit string; returns true on carry out.
bool incrementDigits(std::string& digits) {
    // An empty string also carries out, which lets rounding to zero decimals reach the integer
    // part.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

void roundHalfAwayFromZero(std::string& integer, std::string& fraction, int decimals) {
    const auto keep = static_cast<std::size_t>(decimals);
    if (fraction.size() <= keep) {
        fraction.append(keep - fraction.size(), '0');
        return;
    }
    const bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    // 9.995 to two decimals: "99" becomes "00" and carries, "9" becomes "0" and carries, and the
    // inserted '1' gives "10" and "00".
    if (up && incrementDigits(fraction) && incrementDigits(integer)) {
        integer.insert(integer.begin(), '1');
    }
}

}  // namespace

QString formatNumber(double value, QStringView patternText, const QLocale& locale) {
    // Infinity and NaN have no digits or exponent for decimalDigits to split.
    if (!std::isfinite(value)) {
        return locale.toString(value);
    }
    const Pattern pattern = parsePattern(patternText);
    const double scaled = pattern.percent ? value * 100.0 : value;

    std::string integer;
    std::string fraction;
    decimalDigits(std::fabs(scaled), integer, fraction);
    roundHalfAwayFromZero(integer, fraction, pattern.maxDecimals);

    while (fraction.size() > static_cast<std::size_t>(pattern.requiredDecimals) && fraction.back() == '0') {
        fraction.pop_back();
    }
    const std::size_t firstSignificant = integer.find_first_not_of('0');
    // A lone "0" is emptied here and comes back only if the pattern asks for an integer digit: 0.5
    // gives "0.5" under "0.0" but ".5" under "#.0", with a point as separator.
    integer = firstSignificant == std::string::npos ? std::string() : integer.substr(firstSignificant);
    if (integer.size() < static_cast<std::size_t>(pattern.minIntegerDigits)) {
        integer.insert(0, pattern.minIntegerDigits - integer.size(), '0');
    }

    const bool isZero = (integer + fraction).find_first_not_of('0') == std::string::npos;
    QString result = (scaled < 0 && !isZero) ? QStringLiteral("-") : QString();
    result += QString::fromStdString(integer);
    if (!fraction.empty()) {
        result += locale.decimalPoint() + QString::fromStdString(fraction);
    }
    if (pattern.percent) {
        result += u'%';
    }
    return result;
}

}  // namespace kestrane::platform
