// One QApplication per test process, on the offscreen platform, so tests never need a display.
// The framework's test seams are on for every test: message boxes and file dialogs answer from
// scripts, nothing opens a browser or ends the process. A test that leaves a scripted answer
// unused, or meets a question it did not script, fails (see framework/seams.h).
#include "framework/database.h"
#include "framework/date.h"
#include "framework/http.h"
#include "framework/picture.h"
#include "framework/random.h"
#include "framework/seams.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every test starts with the seams as the process set them up, whatever the test before it left.
// Each problem fails the test that left it. OnTestEnd reaches the listeners last-added first, so
// this one runs while the test still takes failures, before the printer reports the result.
class SeamProblemCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        fw::TestSeams::Reset();
        fw::TestSeams::SetScreenSize(1440, 900);
        fw::SetNowForTesting(std::nullopt);
        fw::SetRandomSourceForTesting(nullptr);
        fw::SetHTTPTimeoutScaleForTesting(1);
        fw::SetSoundDecodeTimeoutForTesting(0);
        fw::Database::SetBusyTimeout(fw::Database::DefaultBusyTimeoutMs);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const QString& problem : fw::TestSeams::TakeProblems())
            ADD_FAILURE() << "test seams: " << problem.toStdString();
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    fw::TestSeams::Install();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamProblemCheck);
    return RUN_ALL_TESTS();
}
