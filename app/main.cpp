/*
 * Names the application, runs the framework with StartUp, then releases the leftovers and returns
 * the run's exit code.
 */
#include "app/startup.h"
#include "framework/application.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    const int code = fw::Run(argc, argv, [] {
        QCoreApplication::setApplicationName(QStringLiteral("Zelvorin"));
        return StartUp();
    });
    ReleaseAtExit();
    return code;
}
