/*
 * Builds Date values from the local clock, or from a fixed value that SetNowForTesting keeps in a
 * function-local static; the default constructor checks that static first.
 */
#include "framework/date.h"

#include <QDateTime>

namespace fw {
namespace {

std::optional<Date>& fixedNow() {
    static std::optional<Date> now;
    return now;
}

} // namespace

Date::Date() {
    if (const auto& fixed = fixedNow()) {
        *this = *fixed;
        return;
    }
    // One clock reading is split into its date and time, so a reading near midnight cannot pair
    // one day's date with the next day's time.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    *this = Date(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

Date::Date(int year, int month, int day, int hour, int minute, int second)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second) {}

void SetNowForTesting(std::optional<Date> now) {
    fixedNow() = now;
}

} // namespace fw
