#pragma once

// Text and number functions.
//
// Val(s)            the decimal number at the start of s (after blanks): sign, digits, fraction and
//                   exponent; 0 when there is none ("12abc" → 12, "" → 0, "nan" → 0, "3.10" → 3.1).
// Str(n)            whole numbers as plain decimal ("-5"); other numbers as the shortest text that
//                   reads back to the same value (3.9 → "3.9"); a single-precision number as the
//                   shortest text that reads back to the same single (3.9f → "3.9", not the
//                   double's "3.9000000953674316").
// Trim(s)           s without white space (blanks, tabs, line ends) at either end.
// Mid(s, start, n)  n characters from the 1-based position start; fewer when s is shorter;
//                   the rest of s when n is left out or negative.
// Len(s), Chr(code) length in characters; the character with a code (Chr(13) is carriage return).
// Split(s, sep)     the parts of s between separators, indexed from 0 ("A,,B" → "A", "", "B").
// NthField(s, sep, n) the n-th part (1-based) of s between separators; "" beyond the last.
// StrComp(a, b, 0)  exact, case-sensitive comparison: 0 when equal, -1 or 1 otherwise (mode 1
//                   ignores case).
// Format(x, pattern) a number by a pattern of "#" (optional digit), "0" (required digit), an
//                   optional "," (group thousands) and "." (decimal places): Format(42, "#") →
//                   "42", Format(0, "#") → "0", Format(3.14159, "0.00") → "3.14".
// EndOfLine()       the platform line end, used in messages and written after every text line.
//
// Saturating conversions, defined for every input (no undefined behaviour): NaN gives 0, values
// beyond the range clamp to its ends, fractions are cut towards zero (3.9 → 3, -3.9 → -3).

#include <QString>
#include <QStringList>
#include <cstdint>

namespace fw {

double Val(const QString& text);
QString Str(int value);
QString Str(qint64 value);
QString Str(double value);
QString Str(float value);
QString Trim(const QString& text);
QString Mid(const QString& text, qsizetype start, qsizetype length = -1);
qsizetype Len(const QString& text);
QString Chr(int code);
QStringList Split(const QString& text, const QString& separator);
QString NthField(const QString& text, const QString& separator, qsizetype n);
int StrComp(const QString& a, const QString& b, int mode);
QString Format(double value, const QString& pattern);
QString EndOfLine();

std::int32_t ToInt32(double value);
std::int32_t ToInt32(qint64 value);
// double → single precision; finite values beyond its range clamp to its largest magnitude.
float ToSingle(double value);

} // namespace fw
