#pragma once

// Pictures and sounds loaded from files.
//
// Picture::Load(path) reads a PNG, GIF or JPEG file; it gives a nil picture (IsNil() true, false
// in a test) when the file is missing or is not a picture this platform reads. A picture is a
// small shared handle: copies show the same image. Wherever a picture is assigned (window
// backdrop, canvas backdrop, image well, tool button icon) a nil picture means "none".
//
// Sound::Load(path) decodes an audio file (MP3 and whatever else the media backend reads) into
// memory and gives the sound; a file that is missing, empty or does not decode gives a nil sound.
// Decoding needs no audio device. A sound once loaded no longer needs its file. Load waits for
// the decoder; a decoder that makes no progress for five seconds counts as a failure (a busy
// machine can take seconds to load the decoder's libraries and probe the file).
// Play() starts playing and returns at once; playing a nil sound does nothing. Without an audio
// device playing fails quietly. In tests Play is recorded (TestSeams::SoundPlays, the path the
// sound was loaded from) and nothing plays.
//
// Test seam: SetSoundDecodeTimeoutForTesting(ms) replaces the five seconds; 0 restores them.

#include <QString>
#include <memory>

class QImage;

namespace fw {

class Picture {
public:
    Picture() = default;
    static Picture Load(const QString& path);

    bool IsNil() const { return !m_image; }
    explicit operator bool() const { return !IsNil(); }
    int Width() const;
    int Height() const;

    // --- framework internals
    const QImage* image() const { return m_image.get(); }
    static Picture fromImage(const QImage& image);

private:
    std::shared_ptr<const QImage> m_image;
};

class Sound {
public:
    Sound() = default;
    static Sound Load(const QString& path);

    bool IsNil() const { return !m_samples; }
    explicit operator bool() const { return !IsNil(); }
    // The file the sound was decoded from.
    QString Path() const { return m_path; }
    // Length of the decoded sound in seconds; 0 for a nil sound.
    double Duration() const;
    void Play() const;

private:
    struct Samples;
    std::shared_ptr<const Samples> m_samples;
    QString m_path;
};

void SetSoundDecodeTimeoutForTesting(int milliseconds);

} // namespace fw
