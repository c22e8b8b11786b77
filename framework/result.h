#pragma once

// What a piece of work reports to the code that asked for it: done, or not done with the message
// the user sees. Work never shows an alert itself; the handler (the code a user's press runs)
// decides what to do and shows the message (ShowIfFailed). A result nobody looks at is a compile
// error, so a failure cannot go unsaid.
//
// A file operation that fails carries the system's reason ("No space left on device") as its
// message, or no message when the system gave none. The caller puts its own heading above it:
//
//   if (const fw::Result copied = store.CopyFileTo(target); !copied.ok())
//       return copied.under("The copy could not be written in:" + eol + folder);
//
// gives the heading, then the reason on a line of its own (the heading alone without a reason).
//
// Work that hands back a value when it is done returns ResultOr<T>: a Result that, when ok(),
// also holds the value (*result, result->…).

#include <QString>
#include <cassert>
#include <optional>
#include <utility>

namespace fw {

class [[nodiscard]] Result {
public:
    static Result Done() { return Result(Outcome::Done, QString()); }
    static Result Failed(const QString& message) { return Result(Outcome::Failed, message); }
    // Nothing was tried, because what the work needs could not be had (the store could not be
    // connected): asking again later may succeed.
    static Result NotAttempted(const QString& message) {
        return Result(Outcome::NotAttempted, message);
    }

    bool ok() const { return m_outcome == Outcome::Done; }
    bool attempted() const { return m_outcome != Outcome::NotAttempted; }
    // The alert's text, or the reason a caller shows under its own heading; empty when ok().
    const QString& message() const { return m_message; }

    // A failure put under the caller's heading: `heading`, then this message on a line of its own
    // when there is one. Whether it was attempted stays; a result that is ok() stays as it is.
    Result under(const QString& heading) const;

private:
    enum class Outcome { Done, Failed, NotAttempted };
    Result(Outcome outcome, const QString& message) : m_outcome(outcome), m_message(message) {}

    Outcome m_outcome;
    QString m_message;
};

// A Result that holds the work's value when it is ok(). Made from the value (done) or from a
// failed Result; reaching for the value of a failed one is a programming error.
template <typename T> class [[nodiscard]] ResultOr : public Result {
public:
    ResultOr(T value) : Result(Result::Done()), m_value(std::move(value)) {}
    ResultOr(Result failure) : Result(std::move(failure)) { assert(!ok()); }

    T& operator*() {
        assert(m_value);
        return *m_value;
    }
    const T& operator*() const {
        assert(m_value);
        return *m_value;
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }

private:
    std::optional<T> m_value;
};

// Shows a failed result's message in an alert; returns ok(). What a handler does with a result
// it has nothing else to do with.
bool ShowIfFailed(const Result& result);

} // namespace fw
