#include "click_sound.h"

#include <QFile>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 0.30;

// A fixed-seed noise source, so every run writes the same sound.
class Noise {
public:
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }

private:
    quint32 m_state = 0x5eed1234u;
};

// Adds a struck resonance: a sine at `freq` with an exponential decay, starting at `at`.
void addTone(std::vector<double>& s, double at, double freq, double decay, double level) {
    const size_t start = size_t(at * kRate);
    for (size_t i = start; i < s.size(); ++i) {
        const double t = double(i - start) / kRate;
        const double attack = std::min(1.0, t / 0.0008); // no hard edge, so no pop
        s[i] += level * attack * std::exp(-t / decay) * std::sin(2 * M_PI * freq * t);
    }
}

// Adds a short burst of high-passed noise: the contact of metal on metal.
void addTick(std::vector<double>& s, Noise& noise, double at, double decay, double level) {
    const size_t start = size_t(at * kRate);
    double previousIn = 0, previousOut = 0;
    for (size_t i = start; i < s.size(); ++i) {
        const double t = double(i - start) / kRate;
        const double in = noise.next();
        const double out = 0.75 * (previousOut + in - previousIn); // gentle high-pass
        previousIn = in;
        previousOut = out;
        s[i] += level * std::exp(-t / decay) * out;
    }
}

void putLe(QByteArray& b, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(char((v >> (8 * i)) & 0xff));
}

} // namespace

bool writeLockClickWav(const QString& path) {
    std::vector<double> s(size_t(kSeconds * kRate), 0.0);
    Noise noise;
    // The latch: a small bright tick with a short ring.
    addTick(s, noise, 0.000, 0.0025, 0.55);
    addTone(s, 0.000, 2350, 0.010, 0.22);
    addTone(s, 0.000, 3900, 0.006, 0.10);
    // The bolt seating 60 ms later: a duller, lower knock.
    addTick(s, noise, 0.060, 0.0040, 0.35);
    addTone(s, 0.060, 180, 0.045, 0.55);
    addTone(s, 0.060, 410, 0.025, 0.28);
    addTone(s, 0.060, 1150, 0.012, 0.10);

    // Soft: the loudest sample at about a third of full scale, and a short fade at the end.
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    const double gain = 0.35 / peak;
    const size_t fade = size_t(0.03 * kRate);
    QByteArray pcm;
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] * gain;
        if (i + fade > s.size())
            v *= double(s.size() - i) / fade;
        putLe(pcm, quint16(qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767))), 2);
    }

    QByteArray wav("RIFF");
    putLe(wav, 36 + quint32(pcm.size()), 4);
    wav.append("WAVEfmt ");
    putLe(wav, 16, 4);
    putLe(wav, 1, 2); // PCM
    putLe(wav, 1, 2); // mono
    putLe(wav, kRate, 4);
    putLe(wav, kRate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav.append("data");
    putLe(wav, quint32(pcm.size()), 4);
    wav.append(pcm);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(wav) == wav.size() && file.flush();
}
