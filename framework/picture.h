#pragma once

// Pictures and sounds loaded from files.
//
// Picture::Load(path) reads a PNG, GIF or JPEG file; it gives a nil picture (IsNil() true, false
// in a test) when the file is missing or is not a picture this platform reads. A picture is a
// small shared handle: copies show the same image. Wherever a picture is assigned (window
// backdrop, canvas backdrop, image well, tool button icon) a nil picture means "none".
//
// Sound::Load(path) gives a sound for an existing, readable file, and a nil sound otherwise.
// Play() starts playing and returns at once; playing a nil sound does nothing. Without an audio
// device playing fails quietly. In tests Play is recorded (TestSeams::SoundPlays) and nothing
// plays.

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

    bool IsNil() const { return m_path.isEmpty(); }
    explicit operator bool() const { return !IsNil(); }
    QString Path() const { return m_path; }
    void Play() const;

private:
    QString m_path;
};

} // namespace fw
