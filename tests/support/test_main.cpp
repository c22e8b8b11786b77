// One QApplication per test process, on the offscreen platform, so tests never need a display.
// The framework's test seams are on for every test: message boxes and file dialogs answer from
// scripts, nothing opens a browser or ends the process. A test that leaves a scripted answer
// unused, or meets a question it did not script, fails (see framework/seams.h).
#include "framework/seams.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

class SeamProblemCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { fw::TestSeams::Reset(); }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const QStringList problems = fw::TestSeams::TakeProblems();
        for (const QString& problem : problems)
            std::fprintf(stderr, "[  SEAMS   ] %s.%s: %s\n", test.test_suite_name(), test.name(),
                         qPrintable(problem));
        if (!problems.isEmpty())
            failed = true;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    fw::TestSeams::Install();
    ::testing::InitGoogleTest(&argc, argv);
    auto* check = new SeamProblemCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    return (result == 0 && check->failed) ? 1 : result;
}
