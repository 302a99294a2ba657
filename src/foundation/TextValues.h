#pragma once

#include <QString>
#include <QVariant>

namespace foundation {

// Numbers read from text the way the stored files and typed entries expect:
// leading white space is skipped, then an optional sign, then the longest prefix
// that forms a number; text that does not begin with a number reads as 0. Never
// depends on the C library's locale: the decimal separator is always ".".
//
// intValue saturates at the 32-bit limits, integerValue at the 64-bit limits;
// floatValue and doubleValue accept a fraction and an exponent ("1.5e3") and give
// infinity on overflow. boolValue is true when the text, after white space, a
// sign and leading zeros, begins with "Y", "y", "T", "t" or a digit 1-9.
int intValue(const QString& text);
qint64 integerValue(const QString& text);
float floatValue(const QString& text);
double doubleValue(const QString& text);
bool boolValue(const QString& text);

// The same for values of property lists and dictionaries: numbers and booleans
// convert directly, texts are read as above, anything else is 0 or false.
int intValue(const QVariant& value);
qint64 integerValue(const QVariant& value);
float floatValue(const QVariant& value);
double doubleValue(const QVariant& value);
bool boolValue(const QVariant& value);
// Whether a value of a property list or dictionary is a number; booleans count.
bool isNumber(const QVariant& value);

// Plain C strings read as UTF-8 (so that literals are not ambiguous).
inline int intValue(const char* text) { return intValue(QString::fromUtf8(text)); }
inline qint64 integerValue(const char* text) { return integerValue(QString::fromUtf8(text)); }
inline float floatValue(const char* text) { return floatValue(QString::fromUtf8(text)); }
inline double doubleValue(const char* text) { return doubleValue(QString::fromUtf8(text)); }
inline bool boolValue(const char* text) { return boolValue(QString::fromUtf8(text)); }

} // namespace foundation
