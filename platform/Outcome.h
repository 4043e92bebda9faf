#pragma once
// The one way an operation on the outside world (files, folders, other
// programs) reports how it went: success, or failure with a short Russian
// message meant for the user.  Nothing here throws.
//
//   Outcome saveKnown(...);            // nothing to hand back
//   Result<QByteArray> readFile(...);  // a value, or why there is none
//
//   if (Outcome o = fs.replaceFile(path, bytes); !o)
//       shell.messageBox(o.message(), ...);
//
// A long job the caller may stop (a count, a book's extraction) that was
// stopped returns Outcome::cancellation(): not a success, and no message.

#include <QString>
#include <optional>
#include <utility>

namespace quill {

class [[nodiscard]] Outcome {
public:
    /// Success.
    Outcome() = default;
    /// Failure with `message` (a Russian sentence or two, shown as it is).
    static Outcome failure(QString message) {
        Outcome o;
        o.failed_ = true;
        o.message_ = std::move(message);
        return o;
    }

    /// A job stopped on its caller's request before it was done.
    static Outcome cancellation() {
        Outcome o;
        o.failed_ = true;
        o.cancelled_ = true;
        return o;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    /// Whether this is a cancellation (then the message is empty).
    bool cancelled() const { return cancelled_; }
    /// Empty on success and on a cancellation.
    const QString& message() const { return message_; }

private:
    bool failed_ = false;
    bool cancelled_ = false;
    QString message_;
};

/// A value, or the failure that left none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts
    /// `failure` must not be a success: a Result without a value is a failure.
    Result(Outcome failure) : failure_(failure.ok() ? Outcome::failure(QString()) : std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return failure_.message(); }
    bool cancelled() const { return failure_.cancelled(); }
    Outcome outcome() const { return failure_; }

    /// Only on success.
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    Outcome failure_;
};

}  // namespace quill
