#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace ambrel::platform {

// Outcome of a call that can fail: success, or the reason the operator will read.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString reason) { return Status(std::move(reason)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return reason_; }

private:
    Status() = default;
    explicit Status(QString reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    QString reason_;
};

// A value, or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}          // NOLINT: implicit on purpose, like std::optional
    Result(Status failure) : reason_(failure.reason()) {}  // NOLINT

    static Result failure(QString reason) { return Result(Status::failure(std::move(reason))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return reason_; }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    Status status() const { return ok() ? Status::success() : Status::failure(reason_); }

private:
    std::optional<T> value_;
    QString reason_;
};

}  // namespace ambrel::platform
