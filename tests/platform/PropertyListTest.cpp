/*
 * Checks the conversion between QVariant trees and property list XML in both directions. Values
 * that can be stored must come back equal and with their type, while malformed XML and values that
 * XML cannot carry must be refused with an error text. toXml and fromXml both return an optional,
 * so the tests assert on it before they dereference it.
 */
#include "platform/PropertyList.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSizeF>
#include <QTimeZone>
#include <gtest/gtest.h>

using platform::PropertyList;

namespace {
// Holds values that break easily on the way. The integer is -(2^53 + 1), which a double cannot
// represent, and the byte array is given its length of 10 because it starts with a NUL, where a
// plain C string would end.
QVariantMap everyType()
{
    return QVariantMap{
        {"string", QStringLiteral("a < b & \"c\" 日本")},
        {"empty", QString()},
        {"integer", qint64(-9007199254740993LL)},
        {"real", 0.1},
        {"yes", true},
        {"no", false},
        {"date", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc())},
        {"data", QByteArray("\x00\x01\xff binary", 10)},
        {"array", QVariantList{1LL, QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
        {"dict", QVariantMap{{"nested", QVariantMap{{"deep", 3.5}}}}},
    };
}
} // namespace

TEST(PropertyList, RoundTripsEveryType)
{
    const QVariantMap in = everyType();
    const auto xml = PropertyList::toXml(in);
    ASSERT_TRUE(xml);
    QString error;
    const auto out = PropertyList::fromXml(*xml, &error);
    ASSERT_TRUE(out) << error.toStdString();
    EXPECT_EQ(out->toMap(), in);
    // QVariant converts numbers of different types before comparing them, so the map comparison
    // could accept a double here. The type id settles that it is still a 64-bit integer.
    EXPECT_EQ(out->toMap().value("integer").typeId(), QMetaType::LongLong);
}

TEST(PropertyList, RefusesMalformedInput)
{
    const char* head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    const QList<QByteArray> bad = {
        "",
        "not xml at all",
        QByteArray(head) + "<dict><key>a</key>",                         // truncated
        QByteArray(head) + "<dict><key>a</key></dict></plist>",          // key without value
        QByteArray(head) + "<dict><string>x</string></dict></plist>",    // value without key
        QByteArray(head) + "<integer>12x</integer></plist>",
        QByteArray(head) + "<real>abc</real></plist>",
        QByteArray(head) + "<date>yesterday</date></plist>",
        QByteArray(head) + "<data>!!!</data></plist>",
        QByteArray(head) + "<widget/></plist>",
        QByteArray(head) + "<string>a</string><string>b</string></plist>", // two roots
        "<?xml version=\"1.0\"?><html/>",
        // An entity is never expanded: the reference is refused.
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"boom\">]>"
        "<plist version=\"1.0\"><string>&e;</string></plist>",
        // External entities are never fetched.
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<plist version=\"1.0\"><string>&x;</string></plist>",
    };
    for (const auto& input : bad) {
        QString error;
        EXPECT_FALSE(PropertyList::fromXml(input, &error)) << input.toStdString();
        EXPECT_FALSE(error.isEmpty()) << input.toStdString();
    }
    QByteArray deep(head);
    // The arrays are never closed, so this input is truncated as well as deeply nested. What
    // counts is that the parser comes back with a refusal instead of running out of stack.
    for (int i = 0; i < 2000; ++i)
        deep += "<array>";
    EXPECT_FALSE(PropertyList::fromXml(deep));
}

TEST(PropertyList, WritesOnlyWhatItReadsBack)
{
    // A high surrogate without its low half is no character, and XML cannot carry it. The astral
    // case below is a complete pair and must pass.
    const QString lone = QString(QChar(0xD800));
    const struct {
        const char* name;
        QVariant value;
        bool storable;
    } cases[] = {
        {"carriage return", QStringLiteral("a\rb\r\nc"), true},
        {"tab and line feed", QStringLiteral("a\tb\nc"), true},
        {"astral character", QStringLiteral("a\U0001F600b"), true},
        {"infinite real", -qInf(), true},
        {"control in a text", QStringLiteral("a\x01" "b"), false},
        {"nul in a text", QString(QChar(0)), false},
        {"form feed in a key", QVariantMap{{QStringLiteral("k\fy"), 1}}, false},
        {"non-character", QString(QChar(0xFFFF)), false},
        {"lone surrogate", lone, false},
        {"invalid date", QDateTime(), false},
        {"type without element", QSizeF(1, 2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value sits inside a list, so a single bad element must make toXml refuse the whole
        // tree, not skip the element.
        const QVariant root = QVariantList{c.value};
        QString error;
        const auto xml = PropertyList::toXml(root, &error);
        ASSERT_EQ(bool(xml), c.storable);
        if (!c.storable) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        const auto back = PropertyList::fromXml(*xml, &error);
        ASSERT_TRUE(back) << error.toStdString();
        // XML parsers turn a literal CR or CRLF into a line feed, so "a\rb\r\nc" comes back equal
        // only if toXml writes the carriage returns in escaped form.
        EXPECT_EQ(*back, root);
    }
}
