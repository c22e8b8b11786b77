// Renders every registered scene to PNG files, so anyone can look at the program without a display.
#include "support/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <map>
#include <string>

namespace zt {
namespace {
// The map is a function-local static, so it exists whenever registration first calls this. Scenes
// run in name order.
std::map<std::string, ScreenshotScene>& scenes() {
    static std::map<std::string, ScreenshotScene> all;
    return all;
}
} // namespace

// A second registration under the same name replaces the first.
int registerScreenshotScene(const char* name, ScreenshotScene scene) {
    scenes()[name] = std::move(scene);
    return 0;
}

bool savePng(QWidget* window, const QString& outDir, const QString& name) {
    if (!window)
        return false;
    // Showing the window and processing events lets it lay out and paint before it is grabbed. A
    // null window returns false and prints nothing.
    window->show();
    QApplication::processEvents();
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace zt

int main(int argc, char** argv) {
    // The platform is set to offscreen before QApplication is created, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Scenes close their windows, and this keeps the application from quitting when they do.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString outDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outDir);
    for (auto& [name, scene] : zt::scenes()) {
        // Each scene gets a fresh, empty HOME, so files one scene writes do not reach the next.
        // The folder is removed at the end of each pass.
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        std::printf("scene %s\n", name.c_str());
        scene(outDir);
        // Any window a scene left open is closed before the next scene.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QApplication::processEvents();
    }
    if (zt::scenes().empty())
        std::printf("no scenes registered yet\n");
    return 0;
}
