// Starts the real executable, as a user would, and checks it comes up and ends cleanly.
#include "support/fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

class SmokeTest : public zt::ZelvorinTest {};

TEST_F(SmokeTest, StartsAndEndsCleanlyOnTerminationSignal) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home().path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZELVORIN_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Still running after start-up: it came up and waits for the user.
    EXPECT_FALSE(program.waitForFinished(1500));
    ASSERT_EQ(program.state(), QProcess::Running);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
