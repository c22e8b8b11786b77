#pragma once

#include <QString>

// What work on the store, its backups or the settings reports to the window that asked for it:
// done, or not done with the message the user sees. The work never shows an alert itself; the
// handler decides what to do and shows the message (ShowIfFailed). A result nobody looks at is
// a compile error, so a failure cannot go unsaid.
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
    // The alert's text, or the reason a handler shows under its own heading; empty when ok().
    const QString& message() const { return m_message; }

private:
    enum class Outcome { Done, Failed, NotAttempted };
    Result(Outcome outcome, const QString& message) : m_outcome(outcome), m_message(message) {}

    Outcome m_outcome;
    QString m_message;
};

// Shows a failed result's message in an alert; returns ok(). What a handler does with a result
// it has nothing else to do with.
bool ShowIfFailed(const Result& result);
