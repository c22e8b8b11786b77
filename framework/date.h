#pragma once

// The local date and time.
//
//   fw::Date now;   // one reading of the clock: Year(), Month() 1–12, Day() 1–31,
//                   // Hour() 0–23, Minute() 0–59, Second() 0–59, all local time
//
// Test seam: SetNowForTesting(date) makes every new Date that date; SetNowForTesting(std::nullopt)
// restores the clock.

#include <optional>

namespace fw {

class Date {
public:
    // Now, in local time.
    Date();
    Date(int year, int month, int day, int hour, int minute, int second);

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int Hour() const { return m_hour; }
    int Minute() const { return m_minute; }
    int Second() const { return m_second; }

private:
    int m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_second = 0;
};

void SetNowForTesting(std::optional<Date> now);

} // namespace fw
