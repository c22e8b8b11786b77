/*
 * Keeps every live Timer in one list, so that the test clock can find the next deadline and fire
 * the timers that are due. Outside tests each Timer also owns a QTimer whose timeout calls fire().
 * Setting Mode or Period restarts the count, and fire() checks the mode and the owner window
 * before running Action.
 */
#include "framework/timer.h"

#include "framework/detail.h"
#include "framework/seams.h"
#include "framework/window.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace fw {
namespace {

std::vector<Timer*>& allTimers() {
    static std::vector<Timer*> timers;
    return timers;
}

} // namespace

namespace detail {

std::optional<qint64> nextTimerDeadline() {
    std::optional<qint64> next;
    for (Timer* timer : allTimers())
        if (timer->Armed() && timer->OwnerWindow().IsOpen() && (!next || timer->Deadline() < *next))
            next = timer->Deadline();
    return next;
}

// A timer destroyed by an earlier Action is no longer in the live list and is skipped.
void fireDueTimers(qint64 now) {
    // Copy: an Action may create or destroy timers.
    const std::vector<Timer*> timers = allTimers();
    for (Timer* timer : timers) {
        const auto& live = allTimers();
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (timer->Armed() && timer->OwnerWindow().IsOpen() && timer->Deadline() <= now)
            timer->fire();
    }
}

bool fireTimerNow(Timer& timer) {
    if (!timer.Armed() || !timer.OwnerWindow().IsOpen())
        return false;
    timer.fire();
    return true;
}

} // namespace detail

Timer::Timer(Window& window, const QString& name) : Control(window, name, nullptr) {
    allTimers().push_back(this);
    if (!TestSeams::Installed()) {
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { fire(); });
    }
}

Timer::~Timer() {
    auto& timers = allTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::SetMode(int mode) {
    // Any value other than 1 or 2 turns the timer off.
    m_mode = (mode == 1 || mode == 2) ? mode : 0;
    restart();
}

void Timer::SetPeriod(int ms) {
    m_period = std::max(1, ms);
    restart();
}

// With the test clock at 5000 and a period of 250, the deadline becomes 5250.
void Timer::restart() {
    m_deadline = TestSeams::Now() + m_period;
    if (!m_timer)
        return;
    m_timer->stop();
    if (Armed()) {
        m_timer->setSingleShot(m_mode == 1);
        m_timer->start(m_period);
    }
}

void Timer::fire() {
    if (!Armed() || !OwnerWindow().IsOpen()) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    if (m_mode == 1) {
        m_mode = 0;
        if (m_timer)
            m_timer->stop();
    } else {
        // A repeating timer moves its deadline on by one period from the previous deadline, so a
        // clock advanced past several periods fires it once per fireDueTimers call.
        m_deadline += m_period;
    }
    if (Action)
        detail::guarded([this] { Action(); });
}

} // namespace fw
