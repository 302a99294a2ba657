/*
 * Checks conversion between QString and legacy code page bytes in both directions, and the page
 * chosen by default for an interface language. Text or bytes that a page cannot represent must
 * give a result that tests false.
 */
#include "foundation/CodePages.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

TEST(CodePages, LegacyTextsRoundTripAndRefuseWhatTheyCannotHold)
{
    const struct {
        const char* name;
        const char* codePage;
        QString text;
        QByteArray bytes;
    } rows[] = {
        {"western", "CP1252", QString::fromUtf8("Café €"), QByteArray("Caf\xE9 \x80")},
        {"japanese", "CP932", QString::fromUtf8("写真"), QByteArray("\x8E\xCA\x90\x5E")},
        {"empty", "CP1252", QString(), QByteArray()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(foundation::encodeCodePage(row.text, row.codePage), row.bytes);
        EXPECT_EQ(foundation::decodeCodePage(row.bytes, row.codePage), row.text);
    }
    EXPECT_FALSE(foundation::encodeCodePage(QString::fromUtf8("写真"), "CP1252"));
    EXPECT_FALSE(foundation::encodeCodePage(QString(QChar(0xD800)), "CP932")); // a lone surrogate
    EXPECT_FALSE(foundation::decodeCodePage(QByteArray("\x81"), "CP1252"));     // undefined in the page
    // 0x8E is the first byte of 写 in the table above, here without its second byte 0xCA.
    EXPECT_FALSE(foundation::decodeCodePage(QByteArray("\x8E"), "CP932"));      // half a character
    EXPECT_FALSE(foundation::decodeCodePage(QByteArray("a"), "NO-SUCH-PAGE"));
}

TEST(CodePages, TheDefaultFollowsTheInterfaceLanguage)
{
    const struct {
        const char* language;
        const char* codePage;
    } rows[] = {{"ja-JP", "CP932"}, {"ja", "CP932"}, {"de", "CP1252"}, {"zh-Hans", "CP1252"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.language);
        // Each pass overwrites the same shared setting, so the default has to be worked out again
        // on every call. An answer kept from the first row would fail at "de".
        platform::UserDefaults::standard().setValue("AppleLanguages", QVariantList{row.language});
        EXPECT_STREQ(foundation::defaultCStringEncoding(), row.codePage);
    }
}
