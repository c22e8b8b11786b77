#include "framework/termination.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvorin"));
    QApplication::setQuitOnLastWindowClosed(false);
    fw::quitOnTerminationSignals([] { QApplication::exit(0); });
    return QApplication::exec();
}
