// Shared colours and drawing helpers of the resource generator, and the entry points of each
// family of pictures. Everything here is drawn from geometry; nothing is loaded.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QVector>

namespace art {

// One palette for every picture, so icons, logos and tips read as one family.
namespace colour {
inline const QColor ink{0x2c, 0x3e, 0x50};     // outlines and dark text
inline const QColor inkSoft{0x5d, 0x6d, 0x7e}; // secondary outlines
inline const QColor paper{0xff, 0xff, 0xff};
inline const QColor paperShade{0xe9, 0xee, 0xf3};
inline const QColor rule{0xb3, 0xbe, 0xca}; // lines on a page
inline const QColor green{0x2e, 0xa8, 0x5a};
inline const QColor greenDark{0x1d, 0x7a, 0x40};
inline const QColor red{0xe0, 0x4b, 0x3f};
inline const QColor redDark{0xa9, 0x2e, 0x25};
inline const QColor blue{0x35, 0x86, 0xd6};
inline const QColor blueDark{0x1d, 0x5a, 0x99};
inline const QColor amber{0xf3, 0xb0, 0x3a};
inline const QColor amberDark{0xb9, 0x7a, 0x12};
inline const QColor steel{0x8a, 0x99, 0xa8};
inline const QColor steelDark{0x4f, 0x5e, 0x6d};
inline const QColor slate{0x4d, 0x74, 0xa8};
inline const QColor slateDark{0x2c, 0x4a, 0x75};
// The product mark: a deep teal vault dial with a gold keyhole.
inline const QColor markLight{0x1f, 0x8f, 0x9b};
inline const QColor markDark{0x0c, 0x4a, 0x57};
inline const QColor gold{0xf2, 0xc1, 0x4e};
inline const QColor goldDark{0xb8, 0x86, 0x1c};
} // namespace colour

// A painter with antialiasing on, for a fresh transparent image of the given size.
QImage blankImage(int width, int height, QColor fill = Qt::transparent);
void setUpPainter(QPainter& painter);

// The font every picture uses (installed with the build's dependencies).
QFont font(qreal pixelSize, bool bold = false);

// The product mark drawn into a square box.
void drawMark(QPainter& painter, const QRectF& box);

// One generated picture: its file name in Resources and its pixels.
struct Picture {
    QString fileName;
    QImage image;
};

QVector<Picture> toolbarIcons();  // 13 icons, 32 x 32
QVector<Picture> brandPictures(); // login backdrop, clipboard, banner, two logos
QVector<Picture> tipPictures(const QString& tipsFile); // tip1.gif ... tip25.gif

} // namespace art
