#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace kestrane {

// Outcome of an operation: success, or a failure with a message written
// for the user (the window that called decides whether and how to show it).
class [[nodiscard]] Status {
public:
    Status() = default;

    static Status success() { return Status(); }
    static Status failure(QString message) { return Status(std::move(message)); }

    bool ok() const { return !message_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The failure's message; empty on success.
    QString message() const { return message_.value_or(QString()); }

private:
    explicit Status(QString message) : message_(std::move(message)) {}

    std::optional<QString> message_;
};

// A value, or the Status that explains why there is none. A Result made from
// a Status must be made from a failure.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only valid when ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // The failure; a success Status when ok().
    const Status& status() const { return status_; }
    QString message() const { return status_.message(); }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace kestrane
