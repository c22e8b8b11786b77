/*
 * Lets a handler turn any Result into at most one alert.
 */
#include "app/result.h"

#include "framework/msgbox.h"

bool ShowIfFailed(const Result& result) {
    if (!result.ok())
        fw::MsgBox(result.message());
    return result.ok();
}
