#include "framework/application.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    return fw::Run(argc, argv, [] {
        QCoreApplication::setApplicationName(QStringLiteral("Zelvorin"));
        return std::unique_ptr<fw::Application>();
    });
}
