/*
 * Holds the drawing helpers that every picture generator shares. Callers get a canvas from
 * blankImage, open a QPainter on it and pass the painter through setUpPainter, which turns on
 * smoothing for shapes, text and scaled pixmaps. They then draw with shapes, fonts from font, and
 * the brand mark from drawMark. drawMark fits a square tile into any box of that painter and
 * changes detail with the tile's size.
 */
#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace art {

QImage blankImage(int width, int height, QColor fill) {
    // Premultiplied ARGB keeps an alpha channel, so a translucent fill stays translucent under the
    // painting that follows.
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void setUpPainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(qreal pixelSize, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes must be whole numbers, so a fractional size is rounded: font(12.6) gives a 13-px
    // font.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The mark: a rounded teal tile holding a vault dial - a white ring with a gold keyhole. The
// small sizes leave out the dial's ticks, which would only blur.
void drawMark(QPainter& p, const QRectF& box) {
    // The tile is always square. The shorter side of box sets s and the tile is centred in box, so
    // a 100 x 60 box gives a 60-px tile with 20 px spare on each side.
    const qreal s = qMin(box.width(), box.height());
    const QRectF tile(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const QPointF c = tile.center();

    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, colour::markLight);
    g.setColorAt(1, colour::markDark);
    // The outline grows with the tile but never gets thinner than one pixel: s = 32 gives 1.0 and
    // s = 96 gives 2.0.
    p.setPen(QPen(colour::markDark.darker(130), qMax(1.0, s / 48)));
    p.setBrush(g);
    // The half-pixel inset keeps the outline's outer edge inside the tile rather than clipped at
    // the image border.
    const QRectF inset = tile.adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(inset, s * 0.24, s * 0.24);

    // A soft sheen across the top half.
    QPainterPath sheen;
    sheen.addRoundedRect(inset, s * 0.24, s * 0.24);
    QPainterPath lower;
    // This ellipse sits low and wide. Subtracting it from the tile leaves only a band across the
    // top to carry the sheen.
    lower.addEllipse(QPointF(c.x(), c.y() + s * 0.55), s * 0.9, s * 0.62);
    sheen = sheen.subtracted(lower);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawPath(sheen);

    const qreal ringR = s * 0.31;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 240), s * 0.075));
    p.drawEllipse(c, ringR, ringR);

    // Ticks are drawn only from 60 px up. There are 24 of them at 15-degree steps, and every sixth
    // (0, 90, 180 and 270 degrees) starts nearer the ring, so those four are longer.
    if (s >= 60) {
        p.setPen(QPen(QColor(255, 255, 255, 150), s * 0.018, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 24; ++i) {
            const qreal a = qDegreesToRadians(i * 15.0);
            const qreal r0 = ringR + s * (i % 6 == 0 ? 0.065 : 0.075);
            const qreal r1 = ringR + s * 0.105;
            p.drawLine(QPointF(c.x() + r0 * qCos(a), c.y() + r0 * qSin(a)),
                       QPointF(c.x() + r1 * qCos(a), c.y() + r1 * qSin(a)));
        }
    }

    // The keyhole: a round head over a tapering foot.
    QPainterPath key;
    const qreal head = s * 0.085;
    const QPointF hc(c.x(), c.y() - s * 0.045);
    key.addEllipse(hc, head, head);
    QPainterPath foot;
    foot.moveTo(hc.x() - head * 0.45, hc.y());
    foot.lineTo(hc.x() + head * 0.45, hc.y());
    foot.lineTo(hc.x() + head * 0.75, c.y() + s * 0.15);
    foot.lineTo(hc.x() - head * 0.75, c.y() + s * 0.15);
    foot.closeSubpath();
    key = key.united(foot);
    QLinearGradient kg(QPointF(c.x(), hc.y() - head), QPointF(c.x(), c.y() + s * 0.15));
    kg.setColorAt(0, colour::gold.lighter(115));
    kg.setColorAt(1, colour::gold.darker(108));
    p.setBrush(kg);
    // The keyhole gets an outline only at the same 60-px threshold that adds the ticks.
    p.setPen(s >= 60 ? QPen(colour::goldDark, s / 90) : Qt::NoPen);
    p.drawPath(key);
}

} // namespace art
