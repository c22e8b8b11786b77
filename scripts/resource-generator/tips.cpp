// The 25 tips of the day, 560 x 195 each: the wording comes from tips.txt and is drawn onto a
// card under the banner's colours.
#include "art.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTextStream>
#include <stdexcept>

namespace art {
namespace {

// One tip as read from the text file: the first line of a paragraph is its title, and every later
// line of that paragraph is joined into its text.
struct Tip {
    QString title;
    QString text;
};

// Throws when the file cannot be opened. Paragraphs are separated by blank lines, and lines
// beginning with '#' are skipped without ending a paragraph. For example, "Locking\nPress
// the\nbutton.\n\n" gives the title "Locking" and the text "Press the button.".
QVector<Tip> readTips(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QVector<Tip> tips;
    Tip current;
    // Only a tip with a title is kept, so runs of blank lines, or a paragraph made only of '#'
    // lines, add no tip.
    auto finish = [&] {
        if (!current.title.isEmpty())
            tips.append(current);
        current = Tip{};
    };
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Trimming first means an indented '#' still marks a comment, and a line holding only
        // spaces counts as blank.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.isEmpty()) {
            finish();
        } else if (current.title.isEmpty()) {
            current.title = line;
        } else {
            current.text += (current.text.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // Keeps the last tip when the file does not end with a blank line.
    finish();
    return tips;
}

// Throws when the title is wider than one line or the whole block is taller than the card allows.
QImage drawTip(int number, const Tip& tip) {
    const int w = 560, h = 195;
    QImage img = blankImage(w, h, QColor(0xfb, 0xfa, 0xf6));
    QPainter p(&img);
    setUpPainter(p);

    p.setPen(QPen(QColor(0xcf, 0xd8, 0xdf), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.fillRect(QRectF(0, 0, 6, h), colour::markLight);

    // A faint dial in the lower right corner, the vault's motif.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(0x1f, 0x8f, 0x9b, 16), 5 - i));
        // The circles are centred 18 and 10 pixels from the corner, so most of each is clipped.
        // Their radii are 36, 60, 84 and 108, with pens 5 to 2 wide.
        p.drawEllipse(QPointF(w - 18, h - 10), 36.0 + i * 24, 36.0 + i * 24);
    }

    // Label, title and text, as one block centred on the card.
    const QFont titleFont = font(21, true);
    const QFont textFont = font(17);
    const qreal width = 505;
    // The title is drawn without wrapping, so it must fit on a single line of 505 pixels.
    if (QFontMetricsF(titleFont).horizontalAdvance(tip.title) > width)
        throw std::runtime_error("tip " + std::to_string(number) + ": title too long");
    p.setFont(textFont);
    // Measures the wrapped height of the text at the drawing width; the 1000-pixel-tall box keeps
    // the measurement from being cut short.
    const QRectF textSize = p.boundingRect(
        QRectF(0, 0, width, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tip.text);
    const qreal labelHeight = 18, titleHeight = 30, gap = 8;
    const qreal top = 12, bottom = h - 12;
    const qreal block = labelHeight + titleHeight + gap + textSize.height();
    // There are 171 pixels between top and bottom, and label, title and gap take 56, so the text
    // may be at most 115 pixels tall.
    if (block > bottom - top)
        throw std::runtime_error("tip " + std::to_string(number) + ": text does not fit");
    // Centres the block vertically. For example, text 50 pixels tall gives a block of 106 and a
    // labelY of 12 + (171 - 106) / 2 = 44.5.
    const qreal labelY = top + (bottom - top - block) / 2;
    const qreal y = labelY + labelHeight;
    p.setPen(colour::markLight.darker(115));
    p.setFont(font(12, true));
    p.drawText(QRectF(28, labelY, 200, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TIP %1 OF 25").arg(number));
    p.setPen(colour::ink);
    p.setFont(titleFont);
    p.drawText(QRectF(28, y, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, tip.title);
    p.setPen(QColor(0x34, 0x44, 0x52));
    p.setFont(textFont);
    // The 2 extra pixels keep rounding from clipping the last wrapped line.
    p.drawText(QRectF(28, y + titleHeight + gap, width, textSize.height() + 2),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, tip.text);
    return img;
}

} // namespace

QVector<Picture> tipPictures(const QString& tipsFile) {
    const QVector<Tip> tips = readTips(tipsFile);
    // Tips are numbered from 1, so the label "TIP n OF 25" and the file name tipN.gif match the
    // tip's place in the file.
    if (tips.size() != 25)
        throw std::runtime_error("tips.txt holds " + std::to_string(tips.size()) +
                                 " tips; the tips window shows exactly 25");
    QVector<Picture> pictures;
    for (int i = 0; i < tips.size(); ++i)
        pictures.append({QStringLiteral("tip%1.gif").arg(i + 1), drawTip(i + 1, tips[i])});
    return pictures;
}

} // namespace art
