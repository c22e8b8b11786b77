/*
 * Implements the text and number helpers. They include UTF-8 decoding that treats only a leading
 * byte order mark specially, and a locale-independent parser for the longest decimal prefix of a
 * string. Numbers become text with whole values printed without a fraction and others in their
 * shortest round-tripping form. Strings get 1-based substring and field access, numbers get a
 * pattern formatter, and the conversions clamp instead of overflowing. The functions share no
 * state; NthField builds on Split.
 */
#include "framework/textfunctions.h"

#include "framework/detail.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace fw {

// Only text that starts with the three UTF-8 byte order mark bytes goes through the decoder, whose
// flags decide what becomes of the mark; other input, including anything shorter than three bytes,
// is converted directly.
QString detail::textOfUtf8(QUtf8StringView utf8) {
    constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
    if (utf8.size() < 3 || std::memcmp(utf8.data(), byteOrderMark, 3) != 0)
        return utf8.toString();
    // Stateless, so that an incomplete character at the end still gives U+FFFD, as fromUtf8 does.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), utf8.size()));
}

// Traced on "  -12.5e3x": the blanks are skipped, the sign is recorded, "12.5" is the mantissa,
// "e3" is taken as the exponent, and from_chars reads "12.5e3", giving -12500. An "e" without
// digits after it is left out, so "12e" gives 12.
double Val(const QString& text) {
    // Collect the longest prefix that is a decimal number, then convert it independently of the
    // user's locale (the decimal point is always ".").
    const QByteArray bytes = text.toUtf8();
    const char* s = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const qsizetype mantissa = i;
    bool digits = false;
    // Remembers whether any digit is non-zero, so an overflowing exponent can tell a huge value
    // from a zero one.
    bool nonZero = false;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        digits = true;
        nonZero = nonZero || s[i] != '0';
        ++i;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            digits = true;
            nonZero = nonZero || s[i] != '0';
            ++i;
        }
    }
    // No digit before or after the point, as in "", "." or "-e5", gives 0.
    if (!digits)
        return 0.0;
    bool negativeExponent = false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9')
                ++j;
            i = j;
        }
    }
    double value = 0.0;
    // from_chars takes no leading "+", so the sign is applied here.
    const auto result = std::from_chars(s + mantissa, s + i, value, std::chars_format::general);
    // from_chars leaves value unset when out of range: "1e400" becomes infinity and "1e-400"
    // becomes 0, before the sign is applied.
    if (result.ec == std::errc::result_out_of_range)
        value = (nonZero && !negativeExponent) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

QString Str(int value) {
    return QString::number(value);
}

QString Str(qint64 value) {
    return QString::number(value);
}

// Whole values below 1e15 in magnitude print through qint64, so 3.0 gives "3" and -0.0 gives "0";
// others, such as 1e20 or 0.1, use the shortest text that reads back to the same double.
QString Str(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Same rule as for double, but the fractional path runs to_chars on the float itself, whose
// shortest form keeps 3.9f as "3.9"; 64 characters hold any float's shortest text.
QString Str(float value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
        return QString::number(static_cast<qint64>(value));
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, written.ptr - text);
}

QString Trim(const QString& text) {
    return text.trimmed();
}

// Positions below 1 count as 1 and a start past the end gives "": Mid("Hello", 2, 3) is "ell",
// Mid("Hi", 0, 1) is "H", Mid("Hi", 3) is "".
QString Mid(const QString& text, qsizetype start, qsizetype length) {
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

qsizetype Len(const QString& text) {
    return text.size();
}

// Codes outside 0 to 0x10FFFF give ""; codes above 0xFFFF become a surrogate pair, two UTF-16
// units.
QString Chr(int code) {
    if (code < 0 || code > 0x10FFFF)
        return {};
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

// An empty separator gives the whole text as the only part instead of splitting between
// characters.
QStringList Split(const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString NthField(const QString& text, const QString& separator, qsizetype n) {
    if (n < 1)
        return {};
    const QStringList fields = Split(text, separator);
    return n <= fields.size() ? fields[n - 1] : QString();
}

// Any mode other than 0 ignores case; Qt's signed difference is reduced to -1, 0 or 1.
int StrComp(const QString& a, const QString& b, int mode) {
    const int c = QString::compare(a, b, mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Traced on Format(1234.5, "#,##0.00"): two places, both required, and one required integer digit;
// number() gives "1234.50", no zero is trimmed, grouping inserts one comma, result "1,234.50".
// With "#.##", 3.5 gives "3.50", trimmed to "3.5".
QString Format(double value, const QString& pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const int places = static_cast<int>(fraction.count(u'0') + fraction.count(u'#'));
    const int requiredPlaces = static_cast<int>(fraction.count(u'0'));
    const int requiredDigits = static_cast<int>(whole.count(u'0'));
    const bool group = whole.contains(u',');

    if (!std::isfinite(value))
        return QString::number(value);
    QString digits = QString::number(std::fabs(value), 'f', places);
    QString integer = digits;
    QString decimals;
    if (const qsizetype dot = digits.indexOf(u'.'); dot >= 0) {
        integer = digits.left(dot);
        decimals = digits.mid(dot + 1);
    }
    while (decimals.size() > requiredPlaces && decimals.endsWith(u'0'))
        decimals.chop(1);
    while (integer.size() < requiredDigits)
        integer.prepend(u'0');
    if (group) {
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, u',');
    }
    QString result = integer;
    if (!decimals.isEmpty())
        result += u'.' + decimals;
    // A value that rounds to all zeros, such as -0.001 with "0.00", shows no minus sign.
    const bool isZero = std::none_of(result.cbegin(), result.cend(),
                                     [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (value < 0 && !isZero)
        result.prepend(u'-');
    return result;
}

QString EndOfLine() {
    return QStringLiteral("\n");
}

// Infinities fall into the clamping branches; the range checks come before the cast, since casting
// an out-of-range double is undefined.
std::int32_t ToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t ToInt32(qint64 value) {
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

float ToSingle(double value) {
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::fabs(value) > largest)
        return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

} // namespace fw
