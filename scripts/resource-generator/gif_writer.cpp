// A small GIF89a writer: Qt reads GIF but cannot write it. The picture is reduced to at most
// 256 colours by median cut (exact when it has fewer) and stored as one LZW-coded frame.
#include "gif_writer.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Pairs a distinct colour with the number of pixels that have it. The count weights both the
// median split and the mean in medianCut.
struct ColourCount {
    QRgb rgb;
    quint32 count;
};

// Index 0 is red and 1 is green; any other value gives blue.
int channel(QRgb c, int which) {
    return which == 0 ? qRed(c) : which == 1 ? qGreen(c) : qBlue(c);
}

// Median cut: split the box with the widest channel at its weighted median until there are
// `limit` boxes, then take each box's weighted mean.
QVector<QRgb> medianCut(std::vector<ColourCount> colours, int limit) {
    struct Box {
        size_t begin, end;
    };
    // Finds the widest range any channel covers across the box's colours, returns it and stores
    // that channel in widest. A box that holds a single colour returns 0.
    auto spread = [&](const Box& b, int& widest) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, channel(colours[i].rgb, ch));
                hi = std::max(hi, channel(colours[i].rgb, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = ch;
            }
        }
        return best;
    };
    // Each box is an index range into colours. A box's range is sorted in place before it is
    // split, so every box stays contiguous and a split only has to choose a cut index.
    std::vector<Box> boxes{{0, colours.size()}};
    while (static_cast<int>(boxes.size()) < limit) {
        int pick = -1, pickCh = 0, pickSpread = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int ch = 0;
            const int s = spread(boxes[i], ch);
            // pickSpread starts at 0 and the test is strict, so a box whose colours do not differ
            // is never chosen. Once every box is like that, pick stays -1 and the loop ends with
            // fewer than limit boxes.
            if (s > pickSpread) {
                pick = static_cast<int>(i);
                pickCh = ch;
                pickSpread = s;
            }
        }
        if (pick < 0)
            break;
        Box box = boxes[pick];
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
                  [&](const ColourCount& a, const ColourCount& b) {
                      return channel(a.rgb, pickCh) < channel(b.rgb, pickCh);
                  });
        quint64 total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        quint64 running = 0;
        // cut is the first index at which the running pixel count reaches half the total. The loop
        // stops one short of end, so both halves keep at least one colour. For counts 5, 1, 1, 1
        // the total is 8, and after the first colour 10 >= 8, so that heavy colour forms a box of
        // its own.
        size_t cut = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[pick] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }
    QVector<QRgb> palette;
    for (const Box& b : boxes) {
        quint64 r = 0, g = 0, bl = 0, n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            r += quint64(qRed(colours[i].rgb)) * colours[i].count;
            g += quint64(qGreen(colours[i].rgb)) * colours[i].count;
            bl += quint64(qBlue(colours[i].rgb)) * colours[i].count;
            n += colours[i].count;
        }
        // Adding n / 2 before dividing rounds the weighted mean to the nearest value. n is never
        // zero, because every box holds at least one colour.
        palette.append(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
    }
    return palette;
}

class BitWriter {
public:
    // Codes are packed starting at the least significant bit, which is the order GIF uses. Whole
    // bytes are flushed at once, so fewer than 8 bits wait in m_acc between calls.
    void put(int code, int bits) {
        m_acc |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.push_back(char(m_acc & 0xff));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    // A final partial byte is emitted with its unused high bits left as zero.
    QByteArray finish() {
        if (m_count > 0)
            m_bytes.push_back(char(m_acc & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_count = 0;
};

// LZW as GIF uses it, with 8-bit pixels: codes grow from 9 to 12 bits, and the table starts
// afresh with a clear code when it is full.
QByteArray lzw(const std::vector<quint8>& pixels) {
    constexpr int minCodeSize = 8;
    constexpr int clearCode = 1 << minCodeSize;
    constexpr int endCode = clearCode + 1;
    // Holds the dictionary as one flat table indexed by prefix code * 256 + next pixel. Each entry
    // is the code for that string, or -1 when the string has no code yet. That gives 4096 * 256
    // entries.
    std::vector<qint16> next(4096 * 256, -1);
    BitWriter out;
    int codeSize = minCodeSize + 1;
    // Codes 0 to 255 stand for single pixels, 256 is clear and 257 is end, so the first new string
    // gets 258.
    int lastCode = endCode;
    out.put(clearCode, codeSize);
    // At least one pixel is needed, because the first one is read before the loop.
    int prefix = pixels.front();
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const qint16 found = next[size_t(prefix) * 256 + k];
        if (found >= 0) {
            prefix = found;
            continue;
        }
        out.put(prefix, codeSize);
        // Adding code 512 raises the width from 9 to 10 bits, and later codes widen the same way
        // up to 12 bits. When code 4095 has been used, a clear code is written at the current
        // width and the table and the width start over.
        if (lastCode < 4095) {
            next[size_t(prefix) * 256 + k] = qint16(++lastCode);
            if (lastCode >= (1 << codeSize))
                ++codeSize;
        } else {
            out.put(clearCode, codeSize);
            std::fill(next.begin(), next.end(), qint16(-1));
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        prefix = k;
    }
    // The string still pending is written out, followed by the end code, to close the stream.
    out.put(prefix, codeSize);
    out.put(endCode, codeSize);
    return out.finish();
}

// Writes a 16-bit value with the low byte first, the byte order GIF headers use.
void putWord(QByteArray& b, int v) {
    b.push_back(char(v & 0xff));
    b.push_back(char((v >> 8) & 0xff));
}

} // namespace

bool writeGif(const QImage& source, const QString& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();

    QHash<QRgb, quint32> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            ++histogram[line[x] | 0xff000000u];
    }
    std::vector<ColourCount> colours;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        colours.push_back({it.key(), it.value()});
    // QHash iteration order is not fixed, so sorting by value makes the palette, and so the file,
    // come out the same from run to run.
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.rgb < b.rgb; });
    QVector<QRgb> palette;
    // With 256 colours or fewer, each colour is its own palette entry, so the nearest-entry search
    // below always finds an exact match at distance 0.
    if (colours.size() <= 256) {
        for (const ColourCount& c : colours)
            palette.append(c.rgb);
    } else {
        palette = medianCut(colours, 256);
    }

    QHash<QRgb, quint8> index;
    for (const ColourCount& c : colours) {
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < palette.size(); ++i) {
            const int dr = qRed(c.rgb) - qRed(palette[i]);
            const int dg = qGreen(c.rgb) - qGreen(palette[i]);
            const int db = qBlue(c.rgb) - qBlue(palette[i]);
            // The squared difference is weighted green over red over blue. A difference of 10 in
            // green alone scores 400, and the same difference in blue alone scores 200.
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        index.insert(c.rgb, quint8(best));
    }
    std::vector<quint8> pixels;
    pixels.reserve(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            pixels.push_back(index.value(line[x] | 0xff000000u));
    }
    // The header always declares a 256-entry table, so unused entries are filled with black.
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));

    QByteArray gif("GIF89a");
    putWord(gif, w);
    putWord(gif, h);
    gif.push_back(char(0xf7)); // global colour table of 256 entries, 8 bits per channel
    gif.push_back(char(0));    // background colour index
    gif.push_back(char(0));    // square pixels
    for (QRgb c : palette) {
        gif.push_back(char(qRed(c)));
        gif.push_back(char(qGreen(c)));
        gif.push_back(char(qBlue(c)));
    }
    gif.push_back(char(0x2c)); // image descriptor
    putWord(gif, 0);
    putWord(gif, 0);
    putWord(gif, w);
    putWord(gif, h);
    // This byte packs the image descriptor's flags: no local colour table and no interlacing.
    gif.push_back(char(0));
    gif.push_back(char(8)); // LZW minimum code size
    const QByteArray data = lzw(pixels);
    // The LZW bytes are split into sub-blocks of at most 255 bytes, each led by its length byte.
    // For example, 600 bytes become blocks of 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        gif.push_back(char(n));
        gif.append(data.mid(at, n));
    }
    gif.push_back(char(0));    // end of the image data
    gif.push_back(char(0x3b)); // trailer

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Reports success only if every byte was written and the flush succeeded.
    return file.write(gif) == gif.size() && file.flush();
}
