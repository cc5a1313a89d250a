#pragma once

#include <QString>
#include <QStringList>

namespace kestrane::exchange {

// A program version as its numbered parts: "3.5.13" has the parts 3, 5, 13.
class ProgramVersion {
public:
    // The running program's version.
    ProgramVersion(int major, int minor, int revision);

    // The first line of a version file: the parts are separated by dots and
    // each counts by its leading digits ("13b" is 13, a part without digits
    // is 0). An empty line has no part, which counts as 0 as well.
    static ProgramVersion fromLine(const QString& line);

    // Compares part by part, the missing parts of the shorter counting as 0:
    // 3.6 is newer than 3.5.13, 3.5 equals 3.5.0, and 3.5.0.13 (a fourth part
    // under the revision) is older than 3.5.13. Negative, zero or positive.
    int compare(const ProgramVersion& other) const;

    // The parts joined by dots without leading zeros ("3.5.13"); "0" when
    // there is none.
    QString text() const;

private:
    ProgramVersion() = default;

    QStringList parts_;  // each the decimal digits of a part, without leading zeros ("0" for zero)
};

}  // namespace kestrane::exchange
