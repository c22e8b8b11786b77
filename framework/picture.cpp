#include "framework/picture.h"

#include "framework/seams.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMediaDevices>
#include <QTimer>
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

struct Sound::Samples {
    QAudioFormat format;
    QByteArray pcm;
};

namespace {

int& decodeTimeoutOverride() {
    static int milliseconds = 0;
    return milliseconds;
}

// Qt's ffmpeg media backend decodes and plays MP3 with what Qt Multimedia brings; the GStreamer
// one needs extra plug-in packages. The choice must be made before the first media object.
void chooseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

// 16-bit stereo at 44.1 kHz: a format every audio device takes.
QAudioFormat playableFormat() {
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// What is playing now: one sound at a time for the whole run, a new Play replaces it.
struct Playing {
    QAudioSink* sink = nullptr;
    QBuffer* source = nullptr;
};

Playing& playing() {
    static Playing now;
    return now;
}

} // namespace

Sound Sound::Load(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable() || info.size() == 0)
        return {};
    chooseMediaBackend();
    QAudioDecoder decoder;
    decoder.setAudioFormat(playableFormat());
    decoder.setSource(QUrl::fromLocalFile(info.absoluteFilePath()));

    // The decoder reports a file it cannot read by falling silent, so silence ends the wait.
    auto samples = std::make_shared<Samples>();
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(decodeTimeoutOverride() > 0 ? decodeTimeoutOverride() : 5000);
    bool done = false;
    bool failed = false;
    const auto end = [&](bool failure) {
        done = true;
        failed = failed || failure;
        loop.quit();
    };
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        idle.start();
        const QAudioBuffer buffer = decoder.read();
        if (!buffer.isValid())
            return;
        samples->format = buffer.format();
        samples->pcm.append(buffer.constData<char>(), buffer.byteCount());
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] { end(false); });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&] { end(true); });
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] { end(true); });
    idle.start();
    decoder.start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    decoder.stop();

    if (failed || samples->pcm.isEmpty() || !samples->format.isValid())
        return {};
    Sound sound;
    sound.m_samples = std::move(samples);
    sound.m_path = info.absoluteFilePath();
    return sound;
}

double Sound::Duration() const {
    if (IsNil())
        return 0;
    return double(m_samples->format.durationForBytes(qint32(m_samples->pcm.size()))) / 1e6;
}

void Sound::Play() const {
    if (IsNil())
        return;
    if (TestSeams::Installed()) {
        TestSeams::RecordSound(m_path);
        return;
    }
    chooseMediaBackend();
    // Without an audio device there is nothing to play on (and Qt 6.4's ffmpeg backend would
    // crash trying): stay silent.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    Playing& now = playing();
    if (now.sink)
        now.sink->stop();
    delete now.sink;
    delete now.source;
    // Both live until the next Play or the end of the run, as children of the application.
    now.source = new QBuffer(QCoreApplication::instance());
    now.source->setData(m_samples->pcm);
    now.source->open(QIODevice::ReadOnly);
    now.sink = new QAudioSink(device, m_samples->format, QCoreApplication::instance());
    now.sink->start(now.source);
}

void SetSoundDecodeTimeoutForTesting(int milliseconds) {
    decodeTimeoutOverride() = milliseconds > 0 ? milliseconds : 0;
}

} // namespace fw
