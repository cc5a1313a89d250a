#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace kestrane::platform {

// The program's only source of the current date and time. It follows the
// system clock unless a fixed moment was set (tests and scripted runs).
class Clock {
public:
    QDateTime now() const;
    QDate today() const { return now().date(); }

    void setFixed(const QDateTime& moment) { fixed_ = moment; }
    void followSystem() { fixed_.reset(); }

private:
    std::optional<QDateTime> fixed_;
};

}  // namespace kestrane::platform
