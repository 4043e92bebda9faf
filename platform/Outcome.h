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

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    /// Empty on success.
    const QString& message() const { return message_; }

private:
    bool failed_ = false;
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
