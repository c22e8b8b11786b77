// The thirteen toolbar icons, 32 x 32. One family: flat shapes with a soft top-light gradient,
// a one-pixel darker outline, and a round badge at the lower right for the action
// (add, delete, save, restore, go).
#include "art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace art {
namespace {

// Every icon is drawn on a 32 x 32 canvas. The .5 offsets in the coordinates below centre 1-px
// outlines on pixel rows and columns.
constexpr int kSize = 32;

// Runs top to bottom over r, from 18 percent lighter to 6 percent darker than base, which gives
// each shape the family's top light.
QLinearGradient topLight(const QRectF& r, const QColor& base) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, base.lighter(118));
    g.setColorAt(1.0, base.darker(106));
    return g;
}

// Round joins and caps keep the thin outlines from forming spikes at sharp corners.
QPen outline(const QColor& c, qreal width = 1.0) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A round badge with a white rim, so it stands off whatever lies under it.
void drawBadge(QPainter& p, QPointF centre, const QColor& fill, const QColor& rim) {
    // The white disc is 1.3 px wider than the badge, so a white ring shows round it. The coloured
    // disc is 0.5 px smaller, so its 1-px outline stays inside radius r.
    const qreal r = 7.5;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r + 1.3, r + 1.3);
    QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    p.setBrush(topLight(box, fill));
    p.setPen(outline(rim));
    p.drawEllipse(centre, r - 0.5, r - 0.5);
}

QPen glyphPen(qreal width = 2.2) {
    QPen pen(Qt::white, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void badgePlus(QPainter& p, QPointF c) {
    drawBadge(p, c, colour::green, colour::greenDark);
    p.setPen(glyphPen());
    // Each arm of the plus reaches 3.5 px from the centre, so each bar is 7 px long.
    p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
}

void badgeCross(QPainter& p, QPointF c) {
    drawBadge(p, c, colour::red, colour::redDark);
    p.setPen(glyphPen());
    // Offsets of ±2.8 on both axes make each diagonal about 4 px from the centre to its tip, close
    // to the plus's arms.
    p.drawLine(QPointF(c.x() - 2.8, c.y() - 2.8), QPointF(c.x() + 2.8, c.y() + 2.8));
    p.drawLine(QPointF(c.x() - 2.8, c.y() + 2.8), QPointF(c.x() + 2.8, c.y() - 2.8));
}

// An arrow glyph pointing right (angle 0) or down (angle 90) inside a badge.
void arrowGlyph(QPainter& p, QPointF c, qreal angle) {
    // save and restore wrap the translate and rotate, so the caller's transform and pen are left
    // as they were. The glyph is drawn about the origin and turned by angle.
    p.save();
    p.translate(c);
    p.rotate(angle);
    p.setPen(glyphPen(2.0));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(-3.6, 0), QPointF(3.2, 0));
    QPainterPath head;
    // The head is an open chevron that is stroked only, because the brush is cleared above.
    head.moveTo(0.2, -3.2);
    head.lineTo(3.4, 0);
    head.lineTo(0.2, 3.2);
    p.drawPath(head);
    p.restore();
}

// A sheet of paper with a folded corner and a few lines of text.
void drawPage(QPainter& p, const QRectF& r) {
    // The fold cuts a 7-px square off the top right of the sheet.
    const qreal fold = 7;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, colour::paper);
    g.setColorAt(1, colour::paperShade);
    p.setBrush(g);
    p.setPen(outline(colour::inkSoft));
    p.drawPath(page);

    // The turned-down corner is a right triangle, painted darker than the page and outlined with
    // the page's pen.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(colour::paperShade.darker(108));
    p.drawPath(corner);

    p.setPen(QPen(colour::rule, 1.0));
    const qreal x0 = r.left() + 3.5;
    // Four rule lines are set 4 px apart, starting 8.5 px below the top. On the 19-px-wide page
    // used by pageIcon their lengths are 7, 12, 12 and 9.
    const qreal lengths[] = {r.width() - 12, r.width() - 7, r.width() - 7, r.width() - 10};
    qreal y = r.top() + 8.5;
    for (qreal len : lengths) {
        p.drawLine(QPointF(x0, y), QPointF(x0 + len, y));
        y += 4;
    }
}

// A database: a stack of three discs seen from the side.
void drawDatabase(QPainter& p, const QRectF& r) {
    // capH is the height of the elliptical top and bottom. The body starts half a cap down, so the
    // top ellipse drawn last covers its upper edge.
    const qreal capH = 7;
    QRectF body(r.left(), r.top() + capH / 2, r.width(), r.height() - capH);
    QPainterPath side;
    side.moveTo(body.left(), body.top());
    side.lineTo(body.left(), body.bottom());
    // Starting at 180 degrees and sweeping 180 counter-clockwise traces the lower half of the
    // bottom ellipse, which rounds the base of the stack.
    side.arcTo(QRectF(r.left(), r.bottom() - capH, r.width(), capH), 180, 180);
    side.lineTo(body.right(), body.top());
    side.closeSubpath();
    // The horizontal gradient peaks at 35 percent of the width, which makes the side look rounded.
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0.0, colour::slate.darker(110));
    g.setColorAt(0.35, colour::slate.lighter(125));
    g.setColorAt(1.0, colour::slate.darker(125));
    p.setBrush(g);
    p.setPen(outline(colour::slateDark));
    p.drawPath(side);

    // The seams between the discs.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour::slateDark, 1.0));
    for (int i = 1; i <= 2; ++i) {
        // The seams divide the body into thirds. For the 25-px-high database in databaseIcon, they
        // fall 9.5 and 15.5 px below the top. drawArc takes sixteenths of a degree, and these arcs
        // are lower halves.
        const qreal y = r.top() + capH / 2 + i * (r.height() - capH) / 3.0;
        p.drawArc(QRectF(r.left(), y - capH / 2, r.width(), capH), 180 * 16, 180 * 16);
    }
    // The top.
    QRectF cap(r.left(), r.top(), r.width(), capH);
    p.setBrush(colour::slate.lighter(150));
    p.setPen(outline(colour::slateDark));
    p.drawEllipse(cap);
}

// A little spreadsheet: a header row in `header` colour and a grid.
void drawTable(QPainter& p, const QRectF& r, const QColor& header, const QColor& headerDark) {
    p.setPen(outline(colour::inkSoft));
    p.setBrush(colour::paper);
    p.drawRect(r);
    const qreal headH = 5;
    p.setPen(Qt::NoPen);
    p.setBrush(header);
    // The header fill is inset half a pixel so it stays inside the outline.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, headH));
    p.setPen(QPen(headerDark, 1.0));
    p.drawLine(QPointF(r.left(), r.top() + headH + 0.5), QPointF(r.right(), r.top() + headH + 0.5));
    p.setPen(QPen(colour::rule, 1.0));
    // Ruled rows repeat every 5 px below the header and stop at least 1 px above the bottom edge.
    for (qreal y = r.top() + headH + 5; y < r.bottom() - 1; y += 5)
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    const qreal colW = r.width() / 3.0;
    for (int i = 1; i < 3; ++i) {
        // Each column position is rounded and then moved half a pixel, so the 1-px line covers
        // exactly one pixel column.
        const qreal x = qRound(r.left() + i * colW) + 0.5;
        p.drawLine(QPointF(x, r.top() + headH + 1), QPointF(x, r.bottom() - 1));
    }
    // The border is stroked again last, so the header fill and the ends of the grid lines do not
    // cover it.
    p.setPen(outline(colour::inkSoft));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// A fat arrow pointing right, from x0 to x1 along y.
void drawBigArrow(QPainter& p, qreal x0, qreal x1, qreal y, const QColor& fill, const QColor& rim) {
    // The shaft is 3.2 px from the centre line to each side and the head 7.5 px. The head is 7 px
    // long, measured back from the tip at x1.
    const qreal shaft = 3.2, head = 7.5, headLen = 7;
    QPainterPath a;
    a.moveTo(x0, y - shaft);
    a.lineTo(x1 - headLen, y - shaft);
    a.lineTo(x1 - headLen, y - head);
    a.lineTo(x1, y);
    a.lineTo(x1 - headLen, y + head);
    a.lineTo(x1 - headLen, y + shaft);
    a.lineTo(x0, y + shaft);
    a.closeSubpath();
    // The first pass strokes a wide white halo to separate the arrow from the table beneath it.
    // The second pass fills and outlines the arrow over the inner half of that halo.
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(a);
    p.setBrush(topLight(a.boundingRect(), fill));
    p.setPen(outline(rim));
    p.drawPath(a);
}

QImage quitIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    QRectF disc(2.5, 2.5, 27, 27);
    // Placing the gradient's centre up and to the left puts the highlight at the top left of the
    // disc.
    QRadialGradient g(QPointF(12, 9), 22);
    g.setColorAt(0, colour::red.lighter(125));
    g.setColorAt(1, colour::red.darker(112));
    p.setBrush(g);
    p.setPen(outline(colour::redDark));
    p.drawEllipse(disc);
    // The power sign: an open ring and a bar through its gap.
    QPen pen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The arc starts at 125 degrees and sweeps 290, which leaves a 70-degree gap centred on the
    // top of the ring, at 55 to 125 degrees.
    p.drawArc(QRectF(9.5, 10, 13, 13), 125 * 16, 290 * 16);
    // The bar runs from y 7.5 to 15.5, so it passes through the gap at the ring's top (y 10) and
    // into the ring.
    p.drawLine(QPointF(16, 7.5), QPointF(16, 15.5));
    return img;
}

QImage lockGoIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    // Shackle.
    QPen shackle(colour::steelDark, 4.2, Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath u;
    u.moveTo(8.5, 15);
    u.lineTo(8.5, 10);
    // A negative sweep runs clockwise, so starting at 180 degrees it draws the upper semicircle of
    // radius 6 centred on (14.5, 9.5).
    u.arcTo(QRectF(8.5, 3.5, 12, 12), 180, -180);
    u.lineTo(20.5, 15);
    p.drawPath(u);
    shackle.setColor(colour::steel.lighter(120));
    shackle.setWidthF(1.6);
    p.setPen(shackle);
    p.drawPath(u);
    // Body.
    QRectF body(4.5, 13.5, 20, 15);
    p.setBrush(topLight(body, colour::amber));
    p.setPen(outline(colour::amberDark));
    p.drawRoundedRect(body, 2.5, 2.5);
    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    p.drawEllipse(QPointF(14.5, 19.5), 2.2, 2.2);
    p.drawRect(QRectF(13.6, 20, 1.8, 4.5));
    // Go.
    const QPointF c(24, 24);
    drawBadge(p, c, colour::green, colour::greenDark);
    arrowGlyph(p, c, 0);
    return img;
}

QImage worldIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    const QPointF c(16, 16);
    const qreal r = 13.5;
    // The gradient's centre sits up and to the left, so the globe is lit from the top left.
    QRadialGradient g(QPointF(11.5, 10.5), 20);
    g.setColorAt(0, colour::blue.lighter(140));
    g.setColorAt(1, colour::blue.darker(115));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r, r);

    // The clip is half a pixel inside the globe, so the grid stops just within the outline drawn
    // last.
    QPainterPath clip;
    clip.addEllipse(c, r - 0.5, r - 0.5);
    p.save();
    p.setClipPath(clip);
    QPen grid(QColor(255, 255, 255, 200), 1.2);
    p.setPen(grid);
    p.setBrush(Qt::NoBrush);
    // Meridians.
    p.drawLine(QPointF(16, 2), QPointF(16, 30));
    // Each ellipse gives a pair of curved meridians. The second is taller than the globe, so the
    // clip cuts its ends and its curves stay flatter.
    p.drawEllipse(c, 6.5, r);
    p.drawEllipse(c, 11.5, r + 3);
    // Parallels.
    p.drawLine(QPointF(2, 16), QPointF(30, 16));
    // The two outer parallels lie 6.5 px above and below the equator.
    p.drawLine(QPointF(2, 9.5), QPointF(30, 9.5));
    p.drawLine(QPointF(2, 22.5), QPointF(30, 22.5));
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(outline(colour::blueDark));
    p.drawEllipse(c, r, r);
    return img;
}

QImage pageIcon(int kind) {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    drawPage(p, QRectF(4.5, 2.5, 19, 26));
    // kind 0 gives the add badge and 2 the delete badge. Any other value draws the pencil.
    if (kind == 0) {
        badgePlus(p, QPointF(23.5, 23.5));
    } else if (kind == 2) {
        badgeCross(p, QPointF(23.5, 23.5));
    } else {
        // A pencil lying across the page, point down to the left.
        p.save();
        // The pencil is laid out along the x axis and then rotated by -45 degrees. Its point, at
        // negative x, ends up down and to the left of (19, 17).
        p.translate(19, 17);
        p.rotate(-45);
        const qreal half = 3.2;
        QPainterPath wood;
        wood.moveTo(-8, -half);
        // The wood cone tapers from x -8 to the tip at -13.5. The lead shares that tip, so it caps
        // the end of the cone.
        wood.lineTo(-13.5, 0);
        wood.lineTo(-8, half);
        wood.closeSubpath();
        p.setPen(outline(colour::amberDark));
        p.setBrush(QColor(0xf5, 0xd7, 0xa6));
        p.drawPath(wood);
        QPainterPath lead;
        lead.moveTo(-11.6, -1.1);
        lead.lineTo(-13.5, 0);
        lead.lineTo(-11.6, 1.1);
        lead.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour::ink);
        p.drawPath(lead);
        // The shaft (-8 to 8), the metal band (8 to 10.5) and the rubber (10.5 to 14) meet end to
        // end along the pencil.
        QRectF shaft(-8, -half, 16, 2 * half);
        QLinearGradient g(shaft.topLeft(), shaft.bottomLeft());
        g.setColorAt(0, colour::amber.lighter(120));
        g.setColorAt(1, colour::amber.darker(110));
        p.setBrush(g);
        p.setPen(outline(colour::amberDark));
        p.drawRect(shaft);
        p.setPen(QPen(colour::amberDark, 0.8));
        p.drawLine(QPointF(-8, 0), QPointF(8, 0));
        QRectF band(8, -half, 2.5, 2 * half);
        p.setPen(outline(colour::steelDark));
        p.setBrush(colour::steel);
        p.drawRect(band);
        QRectF rubber(10.5, -half, 3.5, 2 * half);
        p.setPen(outline(colour::redDark));
        p.setBrush(QColor(0xf0, 0x8a, 0x8a));
        p.drawRoundedRect(rubber, 1.2, 1.2);
        p.restore();
    }
    return img;
}

QImage databaseIcon(bool refresh) {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    drawDatabase(p, QRectF(3.5, 2.5, 20, 25));
    const QPointF c(23.5, 23.5);
    // The save icon gets a green badge with its arrow turned 90 degrees to point down, nudged 0.3
    // px lower. The refresh icon gets a blue badge with a circular arrow.
    if (!refresh) {
        drawBadge(p, c, colour::green, colour::greenDark);
        arrowGlyph(p, QPointF(c.x(), c.y() + 0.3), 90);
    } else {
        drawBadge(p, c, colour::blue, colour::blueDark);
        // A circular arrow going round clockwise, its head at the upper right.
        const qreal r = 3.5;
        QPainterPath arc;
        // The arc uses 5-degree steps from 40 to 290 degrees at radius 3.5. With y pointing down,
        // rising angles run clockwise, and the 110 degrees left undrawn open the ring on the
        // right.
        for (int deg = 40; deg <= 290; deg += 5) {
            const qreal a = qDegreesToRadians(qreal(deg));
            const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
            if (deg == 40)
                arc.moveTo(pt);
            else
                arc.lineTo(pt);
        }
        p.setPen(glyphPen(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        const qreal end = qDegreesToRadians(290.0);
        const QPointF tail(c.x() + r * qCos(end), c.y() + r * qSin(end));
        // (-sin, cos) is the direction of rising angle, the way the arc travels. The head's tip is
        // 3 px ahead of the arc's end, and its base is 0.6 px behind, 2.7 px to either side.
        const QPointF dir(-qSin(end), qCos(end));
        const QPointF normal(-dir.y(), dir.x());
        QPainterPath head;
        head.moveTo(tail + dir * 3.0);
        head.lineTo(tail + normal * 2.7 - dir * 0.6);
        head.lineTo(tail - normal * 2.7 - dir * 0.6);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(head);
    }
    return img;
}

QImage exportIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    // Export sets the table at the left with the arrow leaving it to the right. Import sets the
    // table at the right with the arrow coming in from the left edge.
    drawTable(p, QRectF(2.5, 3.5, 20, 23), colour::green, colour::greenDark);
    drawBigArrow(p, 14.5, 30.5, 21.5, colour::amber, colour::amberDark);
    return img;
}

QImage importIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    drawTable(p, QRectF(9.5, 3.5, 20, 23), colour::blue, colour::blueDark);
    drawBigArrow(p, 1.5, 17.5, 21.5, colour::green, colour::greenDark);
    return img;
}

// A four-pointed spark.
void drawSpark(QPainter& p, QPointF c, qreal r) {
    QPainterPath s;
    // w sets the waist. The control points sit only 0.4 * w from the centre, which pulls each
    // curve inward and leaves four sharp points. With r = 6.2, w is about 1.74 and the controls
    // sit about 0.69 px from the centre.
    const qreal w = r * 0.28;
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x() + w * 0.4, c.y() - w * 0.4, c.x() + r, c.y());
    s.quadTo(c.x() + w * 0.4, c.y() + w * 0.4, c.x(), c.y() + r);
    s.quadTo(c.x() - w * 0.4, c.y() + w * 0.4, c.x() - r, c.y());
    s.quadTo(c.x() - w * 0.4, c.y() - w * 0.4, c.x(), c.y() - r);
    p.setPen(outline(colour::goldDark, 0.9));
    p.setBrush(colour::gold);
    p.drawPath(s);
}

QImage passwordGeneratorIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    QRectF field(1.5, 11.5, 27, 13);
    p.setBrush(topLight(field, colour::paper));
    p.setPen(outline(colour::inkSoft));
    p.drawRoundedRect(field, 3, 3);
    // Three asterisks: the hidden characters of a password.
    p.setPen(QPen(colour::ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The three asterisks are centred at x 7, 13.5 and 20. Each has three strokes 60 degrees apart
    // through its centre, each stroke reaching 2.6 px to either side and the first one vertical,
    // which gives six points.
    for (int i = 0; i < 3; ++i) {
        const QPointF c(7 + i * 6.5, 18);
        for (int k = 0; k < 3; ++k) {
            const qreal a = qDegreesToRadians(90.0 + k * 60.0);
            const QPointF d(2.6 * qCos(a), 2.6 * qSin(a));
            p.drawLine(c - d, c + d);
        }
    }
    // A large spark sits above the field's right end and a smaller one at the lower right corner.
    drawSpark(p, QPointF(25, 7), 6.2);
    drawSpark(p, QPointF(29, 27.5), 3.0);
    return img;
}

QImage toolsIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    // A gear.
    const QPointF c(13, 13);
    QPainterPath gear;
    const int teeth = 8;
    const qreal outer = 11.5, inner = 8.6;
    // Each tooth is made of four points at 11.25-degree steps: two on the outer radius, then two
    // on the inner. The start is turned from the top by half a step.
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal a = qDegreesToRadians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8));
        const qreal r = (i % 4 < 2) ? outer : inner;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3.6, 3.6);
    // Subtracting the hole lets the background show through the middle of the gear.
    gear = gear.subtracted(hole);
    p.setBrush(topLight(gear.boundingRect(), colour::steel));
    p.setPen(outline(colour::steelDark));
    p.drawPath(gear);

    // A spanner across the lower right.
    p.save();
    // The spanner is built upright about the origin, then moved to (22, 22) and turned 45 degrees.
    p.translate(22, 22);
    p.rotate(45);
    QPainterPath spanner;
    // The handle runs from y -3 to 10, and the head is a disc of radius 5.4 centred at y -5. The
    // jaw rectangle runs from -11.5 to -4.7, so it cuts an open slot down from the top of the disc
    // to just past its centre.
    spanner.addRoundedRect(QRectF(-2.2, -3, 4.4, 13), 2.2, 2.2);
    QPainterPath head;
    head.addEllipse(QPointF(0, -5), 5.4, 5.4);
    spanner = spanner.united(head);
    QPainterPath jaw;
    jaw.addRect(QRectF(-1.9, -11.5, 3.8, 6.8));
    spanner = spanner.subtracted(jaw);
    p.setBrush(topLight(spanner.boundingRect(), colour::blue));
    p.setPen(outline(colour::blueDark));
    p.drawPath(spanner);
    p.restore();
    return img;
}

QImage helpIcon() {
    QImage img = blankImage(kSize, kSize);
    QPainter p(&img);
    setUpPainter(p);
    QRectF disc(2.5, 2.5, 27, 27);
    QRadialGradient g(QPointF(12, 9), 22);
    g.setColorAt(0, colour::blue.lighter(130));
    g.setColorAt(1, colour::blue.darker(112));
    p.setBrush(g);
    p.setPen(outline(colour::blueDark));
    p.drawEllipse(disc);
    // The question mark, drawn as a hook and a dot.
    QPen pen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    // The hook starts at the left, curves over the top and ends at (16, 19.2). The dot, centred at
    // y 23.6 with radius 2, leaves a gap below it.
    hook.moveTo(11.2, 12.6);
    hook.cubicTo(11.2, 7.6, 20.8, 7.6, 20.8, 12.4);
    hook.cubicTo(20.8, 15.6, 16, 15.8, 16, 19.2);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 23.6), 2.0, 2.0);
    return img;
}

} // namespace

QVector<Picture> toolbarIcons() {
    // The order of this list sets the order in which main saves the icons and lays them out on its
    // preview sheets.
    return {
        {QStringLiteral("thequitbutton.png"), quitIcon()},
        {QStringLiteral("lock_go.png"), lockGoIcon()},
        {QStringLiteral("world.png"), worldIcon()},
        {QStringLiteral("page_add.png"), pageIcon(0)},
        {QStringLiteral("page_edit.png"), pageIcon(1)},
        {QStringLiteral("page_delete.png"), pageIcon(2)},
        {QStringLiteral("database_save.png"), databaseIcon(false)},
        {QStringLiteral("database_refresh.png"), databaseIcon(true)},
        {QStringLiteral("export_excel.png"), exportIcon()},
        {QStringLiteral("table_import.png"), importIcon()},
        {QStringLiteral("change_password.png"), passwordGeneratorIcon()},
        {QStringLiteral("setting_tools.png"), toolsIcon()},
        {QStringLiteral("help.png"), helpIcon()},
    };
}

} // namespace art
