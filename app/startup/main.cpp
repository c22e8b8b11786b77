#include "app/startup/startup.h"
#include "framework/application.h"
#include "framework/process.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    // Before anything is read: no crash from here on may leave a secret in a core dump.
    fw::ProtectProcessMemory();
    const int code = fw::Run(argc, argv, [] {
        QCoreApplication::setApplicationName(QStringLiteral("Zelvorin"));
        return StartUp();
    });
    ReleaseAtExit();
    return code;
}
