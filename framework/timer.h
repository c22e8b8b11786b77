#pragma once

// Timer: a control without a place, made with Add<Timer>("Timer1") in the control-creation step.
//
// Mode: 0 off, 1 single shot, 2 repeating. Period in milliseconds. A new timer is off. Setting
// Period or Mode restarts the count from that moment (while the mode is not 0), so re-arming a
// running timer — Period, then Mode — always gives the full period again. A single shot turns the
// mode back to 0 when it fires. Action is delivered by the event loop between other events, never
// inside a handler; a timer stops with its window.
//
// In tests timers never fire by themselves: TestSeams::AdvanceClock(ms) or TestSeams::FireTimer.

#include "framework/control.h"

#include <functional>
#include <memory>

class QTimer;

namespace fw {

class Timer : public Control {
public:
    Timer(Window& window, const QString& name);
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Mode() const { return m_mode; }
    void SetMode(int mode);
    int Period() const { return m_period; }
    void SetPeriod(int ms);
    // True while the timer counts towards an Action.
    bool Armed() const { return m_mode == 1 || m_mode == 2; }
    // When, on the test clock, the next Action falls due (tests only).
    qint64 Deadline() const { return m_deadline; }

    std::function<void()> Action;

    // --- framework internals
    void fire();

private:
    void restart();

    int m_mode = 0;
    int m_period = 1000;
    qint64 m_deadline = 0;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace fw
