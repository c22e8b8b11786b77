/*
 * Adds a caller's heading above a failure's reason, and shows a failed result's message in an
 * alert.
 */
#include "framework/result.h"

#include "framework/msgbox.h"
#include "framework/textfunctions.h"

namespace fw {

Result Result::under(const QString& heading) const {
    if (ok())
        return *this;
    // An empty reason gives the heading alone; the outcome, Failed or NotAttempted, is kept.
    return Result(m_outcome, m_message.isEmpty() ? heading : heading + EndOfLine() + m_message);
}

bool ShowIfFailed(const Result& result) {
    if (!result.ok())
        fw::MsgBox(result.message());
    return result.ok();
}

} // namespace fw
