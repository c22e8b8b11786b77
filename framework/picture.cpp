#include "framework/picture.h"

#include "framework/seams.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace fw {

Picture Picture::Load(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return fromImage(image);
}

Picture Picture::fromImage(const QImage& image) {
    Picture picture;
    if (!image.isNull())
        picture.m_image = std::make_shared<const QImage>(image);
    return picture;
}

int Picture::Width() const {
    return m_image ? m_image->width() : 0;
}

int Picture::Height() const {
    return m_image ? m_image->height() : 0;
}

Sound Sound::Load(const QString& path) {
    const QFileInfo info(path);
    Sound sound;
    if (!path.isEmpty() && info.isFile() && info.isReadable() && info.size() > 0)
        sound.m_path = info.absoluteFilePath();
    return sound;
}

namespace {

// One player for the whole run: a new Play restarts it. It lives as long as the Qt application.
QMediaPlayer* player() {
    static QMediaPlayer* shared = [] {
        auto* p = new QMediaPlayer(QCoreApplication::instance());
        auto* output = new QAudioOutput(p);
        p->setAudioOutput(output);
        return p;
    }();
    return shared;
}

} // namespace

void Sound::Play() const {
    if (IsNil())
        return;
    if (TestSeams::Installed()) {
        TestSeams::RecordSound(m_path);
        return;
    }
    // Without an audio device there is nothing to play on (and Qt 6.4's ffmpeg backend would
    // crash trying): stay silent.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    QMediaPlayer* p = player();
    p->stop();
    p->setSource(QUrl::fromLocalFile(m_path));
    p->play();
}

} // namespace fw
