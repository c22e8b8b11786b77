#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zt {

// `make screenshots` runs every registered scene in a fresh temporary home folder and a copy of
// the real bundle; a scene builds its windows in a typical state and saves them with savePng.
using ScreenshotScene = std::function<void(const QString& outDir)>;
int registerScreenshotScene(const char* name, ScreenshotScene scene);

// Renders a window offscreen to <outDir>/<name>.png.
bool savePng(QWidget* window, const QString& outDir, const QString& name);

} // namespace zt

#define ZELVORIN_SCREENSHOT(name)                                                                  \
    static void name##_scene(const QString& outDir);                                               \
    [[maybe_unused]] static const int name##_registered =                                          \
        zt::registerScreenshotScene(#name, name##_scene);                                          \
    static void name##_scene(const QString& outDir)
