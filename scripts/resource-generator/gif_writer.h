#pragma once

#include <QImage>
#include <QString>

// Writes `image` as a single-frame GIF89a file with at most 256 colours.
bool writeGif(const QImage& image, const QString& path);
