/*
 * Checks Result and ResultOr. under() puts a caller's heading line above the failure reason,
 * joined by EndOfLine; the heading stands alone when the reason is empty. The ok and attempted
 * flags carry over unchanged. A Done result ignores the heading and keeps an empty message.
 * ResultOr holds a value and is dereferenced like a pointer, and it can also be made from a failed
 * Result, whose message it then carries.
 */
#include "framework/result.h"

#include "framework/textfunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(Result, UnderPutsTheCallersHeadingAboveTheReasonAndKeepsTheOutcome) {
    const QString eol = fw::EndOfLine();
    const fw::Result withReason = fw::Result::Failed(QStringLiteral("No space left on device"));
    const fw::Result under = withReason.under(QStringLiteral("The copy could not be written."));
    EXPECT_FALSE(under.ok());
    EXPECT_TRUE(under.attempted());
    EXPECT_EQ(under.message(),
              QStringLiteral("The copy could not be written.") + eol + "No space left on device");

    // The system gave no reason: the heading alone, with no empty line below it.
    EXPECT_EQ(fw::Result::Failed(QString()).under(QStringLiteral("Not read.")).message(),
              QStringLiteral("Not read."));

    // Through under(), NotAttempted keeps attempted() false while the heading is still added.
    const fw::Result notTried =
        fw::Result::NotAttempted(QStringLiteral("busy")).under(QStringLiteral("Nothing changed."));
    EXPECT_FALSE(notTried.attempted());
    EXPECT_EQ(notTried.message(), QStringLiteral("Nothing changed.") + eol + "busy");

    const fw::Result done = fw::Result::Done().under(QStringLiteral("never shown"));
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.message(), QString());
}

TEST(Result, ResultOrHoldsTheValueOnlyWhenDone) {
    const fw::ResultOr<QByteArray> read = QByteArray("abc");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, QByteArray("abc"));
    EXPECT_EQ(read->size(), 3);

    // Built from a failed Result rather than a value, so ok() is false and under() works the same
    // as on Result.
    const fw::ResultOr<QByteArray> failed = fw::Result::Failed(QStringLiteral("Permission denied"));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.under(QStringLiteral("Not read.")).message(),
              QStringLiteral("Not read.") + fw::EndOfLine() + "Permission denied");
}

} // namespace
