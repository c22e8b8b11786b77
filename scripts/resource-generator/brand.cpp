// The product's own pictures: the login backdrop, the copy-well clipboard, the tips banner and
// the two logos. All of them carry the same mark (see drawMark).
#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace art {
namespace {

// The login window is 827 x 476. Its controls sit on the light panel at the right (labels and
// the password field around x 497-795, y 160-280; Quit at 720,426), in the system's black text,
// so that panel stays plain. The vault door on the dark left is the picture.
QImage loginBackdrop() {
    const int w = 827, h = 476;
    QImage img = blankImage(w, h, Qt::white);
    QPainter p(&img);
    setUpPainter(p);

    // Dark side.
    QLinearGradient dark(0, 0, 0, h);
    dark.setColorAt(0, QColor(0x1d, 0x2d, 0x3c));
    dark.setColorAt(1, QColor(0x12, 0x1d, 0x28));
    p.fillRect(img.rect(), dark);
    QRadialGradient glow(QPointF(235, 230), 300);
    glow.setColorAt(0, QColor(0x2f, 0x5b, 0x6e, 150));
    glow.setColorAt(1, QColor(0x2f, 0x5b, 0x6e, 0));
    p.fillRect(img.rect(), glow);

    // The vault door.
    const QPointF c(232, 238);
    // Frame set into the wall.
    QRadialGradient frame(c, 200);
    frame.setColorAt(0.85, QColor(0x3a, 0x4c, 0x5c));
    frame.setColorAt(0.95, QColor(0x55, 0x6b, 0x7e));
    frame.setColorAt(1.0, QColor(0x2a, 0x38, 0x45));
    p.setPen(QPen(QColor(0x0d, 0x15, 0x1d), 3));
    p.setBrush(frame);
    p.drawEllipse(c, 196, 196);
    // Hinges on the left.
    for (int dy : {-92, 72}) {
        QRectF hinge(c.x() - 206, c.y() + dy, 34, 22);
        QLinearGradient hg(hinge.topLeft(), hinge.bottomLeft());
        hg.setColorAt(0, QColor(0x7d, 0x90, 0xa1));
        hg.setColorAt(1, QColor(0x3e, 0x4f, 0x5e));
        p.setBrush(hg);
        p.setPen(QPen(QColor(0x1a, 0x24, 0x2e), 1.5));
        p.drawRoundedRect(hinge, 4, 4);
    }
    // Door face.
    QRadialGradient face(QPointF(c.x() - 60, c.y() - 80), 300);
    face.setColorAt(0, QColor(0x8e, 0xa3, 0xb4));
    face.setColorAt(0.6, QColor(0x5c, 0x72, 0x85));
    face.setColorAt(1, QColor(0x3b, 0x4d, 0x5d));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x24, 0x31, 0x3d), 2));
    p.drawEllipse(c, 176, 176);
    // Bolts round the rim.
    for (int i = 0; i < 16; ++i) {
        const qreal a = qDegreesToRadians(i * 22.5 + 11.25);
        const QPointF b(c.x() + 158 * qCos(a), c.y() + 158 * qSin(a));
        QRadialGradient bg(b - QPointF(2.5, 2.5), 9);
        bg.setColorAt(0, QColor(0xdc, 0xe4, 0xea));
        bg.setColorAt(1, QColor(0x5a, 0x6c, 0x7b));
        p.setBrush(bg);
        p.setPen(QPen(QColor(0x2a, 0x37, 0x43), 1.2));
        p.drawEllipse(b, 7, 7);
    }
    // Grooves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2e, 0x3d, 0x4a, 200), 3));
    p.drawEllipse(c, 136, 136);
    p.setPen(QPen(QColor(0xb4, 0xc4, 0xd0, 110), 1.5));
    p.drawEllipse(c, 132.5, 132.5);
    p.setPen(QPen(QColor(0x2e, 0x3d, 0x4a, 160), 2));
    p.drawEllipse(c, 96, 96);

    // The wheel handle: six spokes with round grips.
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(i * 60.0 + 15);
        const QPointF end(c.x() + 108 * qCos(a), c.y() + 108 * qSin(a));
        p.setPen(QPen(QColor(0x24, 0x31, 0x3d), 15, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, end);
        p.setPen(QPen(QColor(0xa9, 0xb9, 0xc6), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, end);
        p.setPen(QPen(QColor(0xe1, 0xe8, 0xee, 150), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-2, -2), end + QPointF(-2, -2));
        QRadialGradient grip(end - QPointF(4, 4), 16);
        grip.setColorAt(0, QColor(0xe8, 0xee, 0xf2));
        grip.setColorAt(1, QColor(0x6d, 0x80, 0x90));
        p.setBrush(grip);
        p.setPen(QPen(QColor(0x24, 0x31, 0x3d), 2));
        p.drawEllipse(end, 12, 12);
        p.setBrush(Qt::NoBrush);
    }
    // The hub carries the mark.
    QRadialGradient hub(c - QPointF(12, 12), 70);
    hub.setColorAt(0, QColor(0xc9, 0xd5, 0xde));
    hub.setColorAt(1, QColor(0x59, 0x6c, 0x7c));
    p.setBrush(hub);
    p.setPen(QPen(QColor(0x24, 0x31, 0x3d), 2));
    p.drawEllipse(c, 48, 48);
    drawMark(p, QRectF(c.x() - 33, c.y() - 33, 66, 66));

    // The light panel, with a slanted edge and a soft shadow on the dark side.
    QPainterPath panel;
    panel.moveTo(478, 0);
    panel.lineTo(w, 0);
    panel.lineTo(w, h);
    panel.lineTo(448, h);
    panel.closeSubpath();
    for (int i = 8; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, 9), i * 2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(478, 0), QPointF(448, h));
    }
    QLinearGradient light(0, 0, 0, h);
    light.setColorAt(0, QColor(0xf6, 0xf8, 0xfa));
    light.setColorAt(1, QColor(0xe4, 0xea, 0xef));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(panel);
    // A thin teal edge where the two sides meet.
    p.setPen(QPen(colour::markLight, 3));
    p.drawLine(QPointF(478, 0), QPointF(448, h));

    // The name above the controls.
    drawMark(p, QRectF(497, 48, 64, 64));
    p.setPen(colour::ink);
    p.setFont(font(38, true));
    p.drawText(QRectF(575, 44, 240, 46), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Zelvorin"));
    p.setPen(QColor(0x5b, 0x6b, 0x79));
    p.setFont(font(15));
    p.drawText(QRectF(577, 88, 240, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Personal password vault"));
    p.setPen(QPen(QColor(0xc3, 0xcd, 0xd6), 1));
    p.drawLine(QPointF(497, 136.5), QPointF(795, 136.5));
    return img;
}

// The copy well's picture, 38 x 48: a clipboard whose sheet stays light in the middle, where
// the well's "OK" label is drawn over it.
QImage clipboardPicture() {
    QImage img = blankImage(38, 48);
    QPainter p(&img);
    setUpPainter(p);
    QRectF board(3.5, 4.5, 31, 42);
    QLinearGradient bg(board.topLeft(), board.bottomRight());
    bg.setColorAt(0, QColor(0xc3, 0x8d, 0x58));
    bg.setColorAt(1, QColor(0x93, 0x5f, 0x33));
    p.setBrush(bg);
    p.setPen(QPen(QColor(0x6b, 0x43, 0x22), 1));
    p.drawRoundedRect(board, 3.5, 3.5);

    QRectF sheet(7.5, 9.5, 23, 33);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(sheet.translated(1, 1));
    p.setBrush(colour::paper);
    p.setPen(QPen(QColor(0xc9, 0xb8, 0xa5), 1));
    p.drawRect(sheet);
    p.setPen(QPen(colour::rule, 1));
    p.drawLine(QPointF(10, 36.5), QPointF(28, 36.5));
    p.drawLine(QPointF(10, 39.5), QPointF(24, 39.5));

    // The clip.
    QRectF clip(11.5, 1.5, 15, 10);
    QLinearGradient cg(clip.topLeft(), clip.bottomLeft());
    cg.setColorAt(0, QColor(0xdf, 0xe6, 0xec));
    cg.setColorAt(1, QColor(0x8d, 0x9b, 0xa8));
    p.setBrush(cg);
    p.setPen(QPen(colour::steelDark, 1));
    p.drawRoundedRect(clip, 2.5, 2.5);
    p.setBrush(QColor(0x6d, 0x4a, 0x2b));
    p.setPen(QPen(colour::steelDark, 1));
    p.drawEllipse(QPointF(19, 4.5), 1.6, 1.6);
    return img;
}

// The tips window's banner, 560 x 121, above every tip.
QImage tipsBanner() {
    const int w = 560, h = 121;
    QImage img = blankImage(w, h, Qt::white);
    QPainter p(&img);
    setUpPainter(p);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, colour::markDark);
    g.setColorAt(1, colour::markLight);
    p.fillRect(img.rect(), g);

    // Faint dial rings at the right, the vault's motif.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 20 + 4 * i), 6 - i));
        const qreal r = 40 + i * 26;
        p.drawEllipse(QPointF(505, 60), r, r);
    }

    drawMark(p, QRectF(24, 16, 88, 88));
    p.setPen(Qt::white);
    p.setFont(font(36, true));
    p.drawText(QRectF(132, 18, 400, 52), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Did you know\u2026?"));
    p.setPen(QColor(0xd3, 0xee, 0xf0));
    p.setFont(font(16));
    p.drawText(QRectF(134, 70, 400, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("A tip for getting more out of Zelvorin"));
    return img;
}

// The help centre's logo, 31 x 30, on its grey panel.
QImage smallLogo() {
    QImage img = blankImage(31, 30);
    QPainter p(&img);
    setUpPainter(p);
    drawMark(p, QRectF(1.5, 1, 28, 28));
    return img;
}

// The About box's logo, 103 x 95, on a white window.
QImage aboutLogo() {
    QImage img = blankImage(103, 95);
    QPainter p(&img);
    setUpPainter(p);
    const QRectF box(51.5 - 42, 4, 84, 84);
    // A soft shadow under the tile.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 7));
        p.drawRoundedRect(box.translated(0, 3).adjusted(-i * 0.7, -i * 0.4, i * 0.7, i), 22 + i,
                          22 + i);
    }
    drawMark(p, box);
    return img;
}

} // namespace

QVector<Picture> brandPictures() {
    return {
        {QStringLiteral("vaultscreen41.png"), loginBackdrop()},
        {QStringLiteral("clipboard.png"), clipboardPicture()},
        {QStringLiteral("didyouknow.jpg"), tipsBanner()},
        {QStringLiteral("logo-small.png"), smallLogo()},
        {QStringLiteral("zelvorin_small.png"), aboutLogo()},
    };
}

} // namespace art
