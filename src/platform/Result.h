#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace ambrel::platform {

// A message of the program's own followed, on a line of its own, by its cause (the driver's, the
// system's or the peer's words); the message alone when the cause is empty.
inline QString withCause(const QString& text, const QString& cause) {
    const QString trimmed = cause.trimmed();
    return trimmed.isEmpty() ? text : text + u'\n' + trimmed;
}

// What kind of outcome a status is. The numbers stay as they are: callers outside the program (a
// web page, a share client) are told them.
enum class Code : int {
    Ok = 0,
    Failed = 1,       // a statement, a file, a command or a peer failed
    NotFound = 2,     // the record, file or name asked for is not there
    Refused = 3,      // the operation's own rules do not allow it
    Unavailable = 4,  // a database, a service or a device could not be reached
    Invalid = 5,      // input that is not of the form asked for
    Declined = 6,     // stopped by the caller's own answer to a question
};

// Outcome of a call that can fail: success, or the reason the operator will read. Either may
// carry further messages for the operator, in the order they arose (a success its notices, a
// failure what happened on its way); the window edge shows each in a message box of its own, and
// a remote caller reads them as one text.
class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString reason) { return failure(Code::Failed, std::move(reason)); }
    static Status failure(Code code, QString reason) {
        Status status;
        status.code_ = code == Code::Ok ? Code::Failed : code;
        if (!reason.isEmpty()) status.messages_.append(std::move(reason));
        return status;
    }

    bool ok() const { return code_ == Code::Ok; }
    explicit operator bool() const { return ok(); }
    Code code() const { return code_; }
    // Every message, one to a line.
    QString reason() const { return messages_.join(u'\n'); }
    const QStringList& messages() const { return messages_; }
    // The messages have reached the operator already (a client that shows its own failures);
    // the window edge shows them no more, a remote caller still reads them.
    bool shown() const { return shown_; }

    // A message after those already here; the outcome stays what it is.
    Status& note(const QString& message) {
        if (!message.isEmpty()) messages_.append(message);
        return *this;
    }
    // The messages of another outcome after these (none of one already shown); this outcome stays
    // what it is.
    Status& note(const Status& other) {
        if (!other.shown_) messages_ += other.messages_;
        return *this;
    }
    // This outcome with what happened before it in front of its messages.
    Status after(const Status& earlier) const {
        Status status = *this;
        if (!earlier.shown_) status.messages_ = earlier.messages_ + messages_;
        return status;
    }
    Status asShown() const {
        Status status = *this;
        status.shown_ = true;
        return status;
    }

private:
    Status() = default;

    Code code_ = Code::Ok;
    QStringList messages_;
    bool shown_ = false;
};

// A value, or the reason there is none. A value may come with notices (Status::note).
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit on purpose, like std::optional
    Result(T value, Status notes) : value_(std::move(value)), status_(std::move(notes)) {}
    // A failure; a successful status without a value counts as a failure.
    Result(Status failure)
        : status_(failure.ok() ? Status::failure(failure.reason()) : std::move(failure)) {}  // NOLINT

    static Result failure(QString reason) { return Result(Status::failure(std::move(reason))); }
    static Result failure(Code code, QString reason) { return Result(Status::failure(code, std::move(reason))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    QString reason() const { return status_.reason(); }
    Code code() const { return status_.code(); }
    const Status& status() const { return status_; }
    Status& status() { return status_; }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    Status status_ = Status::success();
};

namespace detail {

// What the results of shared and owned objects have in common: they are used like the pointer
// itself, and a null pointer is no value.
template <class Pointer>
class PointerResult {
public:
    // Nothing yet, for a holder that is filled later.
    PointerResult() : status_(Status::failure(QString())) {}
    // A pointer, or the same pointer to a derived class; a null one has no reason to give, so it is
    // not accepted as such.
    template <class U>
    requires std::is_constructible_v<Pointer, U&&> &&
        (!std::is_same_v<std::decay_t<U>, std::nullptr_t>)PointerResult(U&& value)  // NOLINT: implicit on purpose
        : value_(std::forward<U>(value)), status_(value_ ? Status::success() : Status::failure(QString())) {}
    PointerResult(Status failure)  // NOLINT
        : status_(failure.ok() ? Status::failure(failure.reason()) : std::move(failure)) {}

    bool ok() const { return value_ != nullptr; }
    explicit operator bool() const { return ok(); }
    QString reason() const { return status_.reason(); }
    Code code() const { return status_.code(); }
    const Status& status() const { return status_; }

    Pointer& value() & { return value_; }
    const Pointer& value() const& { return value_; }
    Pointer&& value() && { return std::move(value_); }
    auto* get() const { return value_.get(); }
    auto* operator->() const { return value_.get(); }
    auto& operator*() const { return *value_; }
    void reset() {
        value_ = nullptr;
        status_ = Status::failure(QString());
    }

protected:
    Pointer value_;
    Status status_ = Status::success();
};

}  // namespace detail

// A shared object, or the reason there is none.
template <class T>
class [[nodiscard]] Result<std::shared_ptr<T>> : public detail::PointerResult<std::shared_ptr<T>> {
public:
    using detail::PointerResult<std::shared_ptr<T>>::PointerResult;

    static Result failure(QString reason) { return Result(Status::failure(std::move(reason))); }
    static Result failure(Code code, QString reason) { return Result(Status::failure(code, std::move(reason))); }

    friend bool operator==(const Result& a, const Result& b) { return a.value_ == b.value_; }
    template <class U>
    friend bool operator==(const Result& a, const std::shared_ptr<U>& b) {
        return a.value_ == b;
    }
    friend bool operator==(const Result& a, std::nullptr_t) { return a.value_ == nullptr; }
};

// An owned object, or the reason there is none.
template <class T>
class [[nodiscard]] Result<std::unique_ptr<T>> : public detail::PointerResult<std::unique_ptr<T>> {
public:
    using detail::PointerResult<std::unique_ptr<T>>::PointerResult;

    static Result failure(QString reason) { return Result(Status::failure(std::move(reason))); }
    static Result failure(Code code, QString reason) { return Result(Status::failure(code, std::move(reason))); }

    // The object itself; the result holds nothing afterwards.
    std::unique_ptr<T> take() { return std::move(this->value_); }
};

// A question that an operation meets on its way: its caller decides (the desk asks the operator,
// a web or share caller answers from the request, a batch by its own rule). `before` holds what
// the operator is to read before answering; the operation does not report it again.
struct Question {
    QString text;
    Status before = Status::success();
};

// The caller's answer to a question: true for yes.
using Decide = std::function<bool(const Question&)>;

}  // namespace ambrel::platform
