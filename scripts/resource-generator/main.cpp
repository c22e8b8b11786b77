// zelvorin-resource-generator <Resources folder> <work folder> <tips.txt>
//
// Draws the 43 pictures of the bundle into the Resources folder, writes the lock sound as
// lock.wav into the work folder (scripts/make-resources encodes it as MP3), and writes a
// contact sheet of every picture at its real size, plus an enlarged sheet of the toolbar
// icons, into the work folder for a look by eye.
#include "art.h"
#include "click_sound.h"
#include "gif_writer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

namespace {

void save(const art::Picture& picture, const QString& folder, const QString& viewFolder) {
    const QString path = folder + QLatin1Char('/') + picture.fileName;
    bool ok = false;
    if (picture.fileName.endsWith(QLatin1String(".gif")))
        ok = writeGif(picture.image, path);
    else if (picture.fileName.endsWith(QLatin1String(".jpg")))
        ok = picture.image.convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 92);
    else
        ok = picture.image.save(path, "PNG");
    if (!ok)
        throw std::runtime_error("cannot write " + path.toStdString());

    // Read it back the way the program will, to catch a writer that produced nonsense.
    QImageReader reader(path);
    const QImage back = reader.read();
    if (back.isNull() || back.size() != picture.image.size())
        throw std::runtime_error("unreadable after writing: " + path.toStdString());
    // The decoded file as PNG, to look at what the program will really show.
    back.save(viewFolder + QLatin1Char('/') + picture.fileName + QStringLiteral(".png"));
}

QImage contactSheet(const QVector<art::Picture>& icons, const QVector<art::Picture>& brand,
                    const QVector<art::Picture>& tips) {
    const int w = 1760;
    const int tipRows = (tips.size() + 2) / 3;
    const int h = 140 + 520 + tipRows * 225 + 20;
    QImage sheet = art::blankImage(w, h, QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&sheet);
    art::setUpPainter(p);
    p.setFont(art::font(12));
    auto label = [&](int x, int y, const QString& text) {
        p.setPen(QColor(0x44, 0x44, 0x44));
        p.drawText(QPoint(x, y), text);
    };

    // Toolbar icons at 32 x 32, on a light and on a dark strip.
    int x = 20;
    int column = 0;
    p.fillRect(QRect(10, 10, w - 20, 44), QColor(0xfa, 0xfa, 0xfa));
    p.fillRect(QRect(10, 54, w - 20, 44), QColor(0x3a, 0x3f, 0x44));
    for (const art::Picture& icon : icons) {
        p.drawImage(x + 40, 16, icon.image);
        p.drawImage(x + 40, 60, icon.image);
        label(x, column % 2 == 0 ? 114 : 128, icon.fileName); // staggered: long names
        x += 132;
        ++column;
    }

    // Backdrop, then the small brand pictures beside it.
    int y = 140;
    const auto find = [&](const QString& name) {
        for (const art::Picture& pic : brand)
            if (pic.fileName == name)
                return pic.image;
        return QImage();
    };
    const QImage backdrop = find(QStringLiteral("vaultscreen41.png"));
    p.drawImage(20, y, backdrop);
    label(20, y + backdrop.height() + 18, QStringLiteral("vaultscreen41.png"));
    int bx = 880;
    p.drawImage(bx, y, find(QStringLiteral("didyouknow.jpg")));
    label(bx, y + 121 + 18, QStringLiteral("didyouknow.jpg"));
    const int row2 = y + 160;
    p.fillRect(QRect(bx, row2, 60, 64), QColor(0xe8, 0xe8, 0xe8));
    p.drawImage(bx + 11, row2 + 8, find(QStringLiteral("clipboard.png")));
    label(bx, row2 + 84, QStringLiteral("clipboard.png"));
    p.fillRect(QRect(bx + 150, row2, 120, 64), QColor(0xcc, 0xcc, 0xcc));
    p.drawImage(bx + 160, row2 + 17, find(QStringLiteral("logo-small.png")));
    label(bx + 150, row2 + 84, QStringLiteral("logo-small.png"));
    p.fillRect(QRect(bx + 300, row2, 160, 120), Qt::white);
    p.drawImage(bx + 328, row2 + 12, find(QStringLiteral("zelvorin_small.png")));
    label(bx + 300, row2 + 140, QStringLiteral("zelvorin_small.png"));

    // The tips, three to a row.
    y += 520;
    for (int i = 0; i < tips.size(); ++i) {
        const int tx = 20 + (i % 3) * 580;
        const int ty = y + (i / 3) * 225;
        p.drawImage(tx, ty, tips[i].image);
        label(tx, ty + 195 + 16, tips[i].fileName);
    }
    return sheet;
}

// The toolbar icons four times enlarged, pixel for pixel, and once at their size on the grey of
// a disabled-looking strip, to judge crispness.
QImage iconZoom(const QVector<art::Picture>& icons) {
    const int cell = 32 * 4 + 12;
    QImage sheet = art::blankImage(cell * 7 + 12, cell * 2 + 12, Qt::white);
    QPainter p(&sheet);
    for (int i = 0; i < icons.size(); ++i) {
        const QImage big =
            icons[i].image.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        p.drawImage(12 + (i % 7) * cell, 12 + (i / 7) * cell, big);
    }
    return sheet;
}

// The toolbar icons at their real size, as on a light and on a dark toolbar.
QImage iconStrip(const QVector<art::Picture>& icons) {
    const int step = 44;
    QImage strip =
        art::blankImage(int(icons.size()) * step + 12, 2 * step, QColor(0xf2, 0xf2, 0xf2));
    QPainter p(&strip);
    p.fillRect(QRect(0, step, strip.width(), step), QColor(0x3a, 0x3f, 0x44));
    for (int i = 0; i < icons.size(); ++i) {
        p.drawImage(12 + i * step, 6, icons[i].image);
        p.drawImage(12 + i * step, step + 6, icons[i].image);
    }
    return strip;
}

// The tips window, the help centre's panel top and the About box, with the pictures where those
// windows put them, to judge them in place.
QImage windowPreviews(const QVector<art::Picture>& brand, const QVector<art::Picture>& tips) {
    const auto find = [&](const QString& name) {
        for (const art::Picture& pic : brand)
            if (pic.fileName == name)
                return pic.image;
        return QImage();
    };
    QImage sheet = art::blankImage(600 + 20 + 305 + 20 + 260, 400, QColor(0xef, 0xef, 0xef));
    QPainter p(&sheet);
    art::setUpPainter(p);
    // Tips Of The Day, 600 x 400.
    p.drawImage(20, 14, find(QStringLiteral("didyouknow.jpg")));
    p.drawImage(20, 141, tips.value(6).image);
    p.setFont(art::font(13));
    p.setPen(Qt::black);
    p.drawText(QRectF(40, 360, 184, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Show tips on startup"));
    // Help centre panel, the top of its 305-wide grey strip.
    const int hx = 620;
    p.fillRect(QRect(hx, 0, 305, 400), QColor(0xcc, 0xcc, 0xcc));
    p.drawImage(hx + 6, 30, find(QStringLiteral("logo-small.png")));
    p.setFont(art::font(16, true));
    p.drawText(QRectF(hx + 41, 24, 209, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Zelvorin"));
    p.setFont(art::font(13));
    p.drawText(QRectF(hx + 41, 42, 209, 23), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("User Manual"));
    p.drawText(QRectF(hx + 41, 77, 209, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("General Information"));
    // About box, 260 x 224 on white.
    const int ax = hx + 305 + 20;
    p.fillRect(QRect(ax, 0, 260, 224), Qt::white);
    p.drawImage(ax + 79, 12, find(QStringLiteral("zelvorin_small.png")));
    p.setFont(art::font(16, true));
    p.drawText(QRectF(ax, 111, 260, 28), Qt::AlignCenter, QStringLiteral("Zelvorin"));
    p.setFont(art::font(13));
    p.drawText(QRectF(ax + 79, 144, 100, 20), Qt::AlignCenter, QStringLiteral("Version 3.9"));
    return sheet;
}

// The copy-well picture and the two logos enlarged on the backgrounds they are shown on.
QImage brandZoom(const QVector<art::Picture>& brand) {
    QImage sheet = art::blankImage(700, 240, Qt::white);
    QPainter p(&sheet);
    int x = 10;
    for (const art::Picture& pic : brand) {
        if (pic.image.width() > 120)
            continue;
        const int factor = pic.image.width() > 60 ? 2 : 4;
        const QImage big = pic.image.scaled(pic.image.size() * factor, Qt::IgnoreAspectRatio,
                                            Qt::FastTransformation);
        const QColor under = pic.fileName == QLatin1String("logo-small.png")
                                 ? QColor(0xcc, 0xcc, 0xcc)
                                 : QColor(0xec, 0xec, 0xec);
        p.fillRect(QRect(x, 10, big.width() + 20, big.height() + 20), under);
        p.drawImage(x + 10, 20, big);
        x += big.width() + 40;
    }
    return sheet;
}

// The login backdrop with stand-ins for the login window's controls where the window puts them,
// in plain black text, to check that the backdrop leaves them readable.
QImage loginPreview(const QImage& backdrop) {
    QImage preview = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&preview);
    art::setUpPainter(p);
    p.setFont(art::font(13));
    p.setPen(Qt::black);
    p.drawText(QRectF(498, 200, 121, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Master Password:"));
    p.drawText(QRectF(695, 168, 100, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Version 3.9"));
    p.drawText(QRectF(497, 250, 204, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Wrong Password - Try Again?"));
    p.setFont(art::font(10));
    p.drawText(QRectF(632, 201, 76, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Default=0000"));
    p.setPen(QColor(0x8a, 0x8a, 0x8a));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(497.5, 224.5, 203, 21));
    p.setFont(art::font(13));
    for (const auto& [rect, caption] :
         {std::pair{QRectF(720.5, 220.5, 64, 29), QStringLiteral("Login")},
          std::pair{QRectF(720.5, 426.5, 64, 29), QStringLiteral("Quit")}}) {
        p.setPen(QColor(0x8a, 0x8a, 0x8a));
        p.setBrush(QColor(0xf0, 0xf0, 0xf0));
        p.drawRoundedRect(rect, 4, 4);
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, caption);
    }
    return preview;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s <Resources folder> <work folder> <tips.txt>\n", argv[0]);
        return 2;
    }
    const QString resources = args[1], work = args[2], tipsFile = args[3];
    try {
        QDir().mkpath(resources);
        QDir().mkpath(work + QStringLiteral("/decoded"));
        const QVector<art::Picture> icons = art::toolbarIcons();
        const QVector<art::Picture> brand = art::brandPictures();
        const QVector<art::Picture> tips = art::tipPictures(tipsFile);
        for (const auto* family : {&icons, &brand, &tips})
            for (const art::Picture& picture : *family)
                save(picture, resources, work + QStringLiteral("/decoded"));
        if (!writeLockClickWav(work + QStringLiteral("/lock.wav")))
            throw std::runtime_error("cannot write lock.wav");
        contactSheet(icons, brand, tips).save(work + QStringLiteral("/contact-sheet.png"));
        iconZoom(icons).save(work + QStringLiteral("/toolbar-icons-x4.png"));
        iconStrip(icons).save(work + QStringLiteral("/toolbar-icons-100.png"));
        brandZoom(brand).save(work + QStringLiteral("/small-pictures-zoomed.png"));
        loginPreview(brand.front().image).save(work + QStringLiteral("/login-preview.png"));
        windowPreviews(brand, tips).save(work + QStringLiteral("/window-previews.png"));
        std::printf("%d pictures written to %s\n", int(icons.size() + brand.size() + tips.size()),
                    qPrintable(resources));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "resource generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
