#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace cataloguefixtures {

// A definition document around the body, its checksum attribute holding the
// stand-in constant until it is stamped.
inline QByteArray document(const QByteArray& root, const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " id=\"" + root
           + "_test\" version=\"1.2\" checksum=\"" + QByteArray(foundation::kXmlChecksumConstant) + "\">\n" + body
           + "\n</" + root + ">\n";
}

inline QByteArray bookIndex(const QByteArray& body) { return document("bookindex", body); }
inline QByteArray bookSpec(const QByteArray& body) { return document("bookspec", body); }

// Writes the bytes into the definition folder (stamped unless told otherwise)
// and answers the full path.
inline QString writeDefinition(const QString& relativePath, QByteArray bytes, bool stamp = true)
{
    if (stamp) {
        EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(bytes)) << relativePath.toStdString();
    }
    const QString path = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + relativePath;
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// The current book as the user defaults keep it.
inline void setCurrentBook(const QString& type, const QString& size, const QString& page, const QString& finish,
                           const QString& colorSpace, const QString& specPath = {})
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(foundation::kBookAttributes, QVariantMap{{settings::kBookTypeKey, type},
                                                               {settings::kSizeKey, size},
                                                               {settings::kPageKey, page},
                                                               {settings::kFinishKey, finish},
                                                               {foundation::kColorSpaceKey, colorSpace}});
    if (!specPath.isNull())
        defaults.setValue(settings::kBookSpecFilePath, specPath);
}

// The codes of a list of items ("BookType_Code" of each type entry, say), joined by " ".
inline QString codes(const QVariantList& items, const QString& codeKey)
{
    QStringList list;
    for (const QVariant& item : items)
        list.append(item.toMap().value(codeKey).toString());
    return list.join(QLatin1Char(' '));
}

} // namespace cataloguefixtures
