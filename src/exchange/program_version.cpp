/*
 * Turns a version line into a list of digit strings and compares two such lists part by part.
 * Every part is stored without leading zeros, and the comparison relies on this: it looks at
 * lengths first and never converts to a number, so nothing can overflow.
 */
#include "exchange/program_version.h"

namespace kestrane::exchange {

namespace {

// The leading digits of a part without their leading zeros, "0" when none:
// kept as digits so that no number is too large to compare.
QString leadingNumber(const QString& part) {
    // For "007b", `end` stops at 3 and `start` at 2, which gives "7"; for "000" or "b" both meet
    // and the result is "0".
    qsizetype end = 0;
    while (end < part.size() && part[end] >= u'0' && part[end] <= u'9') {
        ++end;
    }
    qsizetype start = 0;
    while (start < end && part[start] == u'0') {
        ++start;
    }
    return start == end ? QStringLiteral("0") : part.mid(start, end - start);
}

// Without leading zeros the longer number is the larger: "13" beats "5", which plain text order
// would reverse. At equal length text order is numeric order.
int compareNumbers(const QString& a, const QString& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
}

}  // namespace

ProgramVersion::ProgramVersion(int major, int minor, int revision)
    : parts_{QString::number(major), QString::number(minor), QString::number(revision)} {}

ProgramVersion ProgramVersion::fromLine(const QString& line) {
    ProgramVersion version;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) {
        return version;
    }
    // Empty parts are kept by split, so "3..5" reads as 3, 0, 5.
    for (const QString& part : trimmed.split(u'.')) {
        version.parts_.append(leadingNumber(part.trimmed()));
    }
    return version;
}

int ProgramVersion::compare(const ProgramVersion& other) const {
    const qsizetype count = std::max(parts_.size(), other.parts_.size());
    for (qsizetype i = 0; i < count; ++i) {
        const int order =
            compareNumbers(parts_.value(i, QStringLiteral("0")), other.parts_.value(i, QStringLiteral("0")));
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return 0;
}

QString ProgramVersion::text() const { return parts_.isEmpty() ? QStringLiteral("0") : parts_.join(u'.'); }

}  // namespace kestrane::exchange
