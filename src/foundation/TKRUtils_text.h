#pragma once

#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

// Text: sorting and comparison, formatting, escaping and small conversions.
// Comparisons take the receiver first and answer -1, 0 or 1 unless noted.
//
//   TKRUtils::finderCompare("file 2.jpg", "file 10.jpg")  ->  -1
//   TKRUtils::compareVersion("1.10", "1.9")               ->  1
//   TKRUtils::escapeXmlString("a<b")                      ->  "a&lt;b"
namespace TKRUtils {

// Texts: their 32-bit integer values as unsigned numbers, ascending.
int compareIndex(const QString& text, const QString& other);
// Numbers: their unsigned 32-bit values, descending.
int compareIndex(qint64 number, qint64 other);
// File names as a file manager orders them: digit runs by value, case and
// character width ignored, accents significant.
int finderCompare(const QString& text, const QString& other);
// The same order's raw value: negative, zero or positive.
int compareLikeTheFinder(const QString& text, const QString& other);
// The same order as a key made once per text: two keys compare
// (QCollatorSortKey::compare, on any thread) as compareLikeTheFinder compares
// their texts, so a long list sorts without collating each pair afresh.
QCollatorSortKey finderSortKey(const QString& text);
// INI section names by the number after their third character; never 0.
int BoxItemCompare(const QString& name, const QString& other);
// Dotted versions, over the components both texts have.
int compareVersion(const QString& version, const QString& other);
// Character by character, digits sorting after letters.
int compareForRepalace(const QString& text, const QString& other);
// Plain comparison of UTF-16 units.
int compare(const QString& text, const QString& other);
// Fills format from the parameters: a conversion takes its parameter's text
// when its type is empty, else its integer value. Null when the counts differ
// or a conversion does not fit its parameter.
QString stringWithFormat(const QString& format, const QVariantList& paramArray, const QStringList& typeArray);
// The value of the first key, in the map's order, equal to key ignoring case.
QVariant objectForCaseInsensitiveKey(const QVariantMap& dictionary, const QString& key);
template <typename T>
void reverse(QList<T>& list)
{
    std::reverse(list.begin(), list.end());
}
QString escapeXmlString(const QString& text);
// Percent-encoded UTF-8, leaving only letters, digits and "-._~"; null for null.
QString encodeURIComponent(const QString& text);
// The font the system's fallback picks for the text without its white space.
QString fontNameForString(const QString& text);
// Non-overlapping, case-sensitive occurrences of word in text.
int searchWordWithRange(const QString& text, const QString& word);
QString getRateString(int rate);
int hexCharToValue(char c);
// Full-width ASCII forms, the ideographic space and the minus sign to ASCII.
QString convertToNormalSize(const QString& text);
QString extractFomIdPageAndPageNumber(const QString& name);

} // namespace TKRUtils

namespace foundation {

// The text with the five XML special characters as entities and nothing else
// changed, so that an XML reader gives the text back as it was: unlike
// TKRUtils::escapeXmlString, backslashes stay single.
QString xmlEscaped(const QString& text);

} // namespace foundation
