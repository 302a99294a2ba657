#pragma once

#include "foundation/FoundationKeys.h"
#include "foundation/GeometryText.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"

#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace bookfixtures {

// A book spec document around the body, its checksum attribute still holding
// the stand-in constant (stamp it with writeSpec).
inline QByteArray bookSpec(const QByteArray& body,
                           const QByteArray& rootAttributes = QByteArrayLiteral("id=\"B1\" version=\"3\""),
                           const QByteArray& rootName = QByteArrayLiteral("bookspec"))
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + rootName + ' ' + rootAttributes
           + QByteArrayLiteral(" checksum=\"") + QByteArray(foundation::kXmlChecksumConstant) + QByteArrayLiteral("\">\n")
           + body + QByteArrayLiteral("\n</") + rootName + QByteArrayLiteral(">\n");
}

// Writes the document, stamped with its checksum, into the definition folder.
inline QString writeSpec(const QString& name, QByteArray document)
{
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(document));
    const QString path = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + name;
    EXPECT_TRUE(testsupport::writeFile(path, document));
    return path;
}

// A data file of the given size at 300 dpi.
inline QByteArray dataFile(const QByteArray& id, int width = 3000, int height = 2000, const QByteArray& extra = {})
{
    return "<datafile id=\"" + id + "\"><name>" + id + "</name><whitebase width=\"" + QByteArray::number(width)
           + "\" height=\"" + QByteArray::number(height) + "\" dpi=\"300\"/>" + extra + "</datafile>";
}

// A data file as products ship it for the PDF output: its PDF page is the
// page picture itself.
inline QByteArray pdfDataFile(const QByteArray& id, int width, int height)
{
    return dataFile(id, width, height,
                    "<pdf-pagesize width=\"" + QByteArray::number(width) + "\" height=\"" + QByteArray::number(height)
                        + "\" offset-x=\"0\" offset-y=\"0\"/>");
}

// A page set for every product with the given documents, each of data file "file".
inline QByteArray pageSet(const QByteArray& page, int documents, const QByteArray& file = "P",
                          const QByteArray& attributes = "booktype=\"ALL\" size=\"ALL\" finish=\"ALL\"")
{
    QByteArray set = "<page-set " + attributes + " page=\"" + page + "\">";
    for (int i = 0; i < documents; ++i) {
        const QByteArray n = QByteArray::number(i);
        set += "<document file=\"" + file + "\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">Page " + n
               + "</document>";
    }
    return set + "</page-set>";
}

// A page set for every product with one document per entry of files, each
// of the data file named there ("Page 0" ..., output names "io0" ...).
inline QByteArray pageSetOfFiles(const QList<QByteArray>& files)
{
    QByteArray set = "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">";
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        set += "<document file=\"" + files.at(i) + "\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">Page " + n
               + "</document>";
    }
    return set + "</page-set>";
}

// A book of one page set with the documents "Page 0" ... (output names "io0"
// ..., PDF titles "t0" ...), each page of data file "P"; null when it cannot be read.
inline std::shared_ptr<TKRAlbumObject> albumWithPages(int documents)
{
    const QString path = writeSpec(QStringLiteral("pages.xml"),
                                   bookSpec("<files>" + dataFile("P", 1000, 800) + "</files>" + pageSet("ALL", documents)));
    return TKRAlbumObject::albumWithSpecXml(path);
}

// A mount-area entry of a page's box area, rectangles in page pixels.
inline QVariantMap mountArea(const QString& offset, const QRectF& box, const QRectF& max)
{
    return {{book::kOffset, offset},
            {book::kBoxMountAreaBox, foundation::stringFromRect(box)},
            {book::kBoxMountAreaMax, foundation::stringFromRect(max)}};
}

// Every test starts from known settings, product choice and run-wide flags, and
// puts back the process-wide ones (the user defaults start fresh for every test).
class BookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_systemSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(
            {{settings::kDisplayDpiEntry, 72.0}, {QStringLiteral("UNDO"), QVariantMap{{"UPPERLIMIT", "100"}}}});
        setProduct("A4", "M", "24", "F", "srgb");
        AppDelegateState::sharedInstance().setIsNewAutolayout(false);
        QDir().mkpath(TKRUtils::xmlRootFolderPath());
        // The settings store reads the shipped language and office lists when
        // it is first made, whichever test makes it.
        for (const char* name : {"language.xml", "office.xml"})
            QFile::copy(TKRUtils::xmlOriginalRootFolderPath() + QLatin1Char('/') + QLatin1String(name),
                        TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + QLatin1String(name));
    }

    void TearDown() override
    {
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(m_systemSettings);
        AppDelegateState::sharedInstance().setIsNewAutolayout(false);
    }

    static void setProduct(const QString& bookType, const QString& size, const QString& page, const QString& finish,
                           const QString& colorSpace)
    {
        platform::UserDefaults::standard().setValue(foundation::kBookAttributes,
                                                    QVariantMap{{"BookTypeKey", bookType},
                                                                {"SizeKey", size},
                                                                {"PageKey", page},
                                                                {"FinishKey", finish},
                                                                {"ColorSpaceKey", colorSpace}});
    }

    static void setSystemSetting(const QString& key, const QVariant& value)
    {
        QVariantMap settings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
        if (value.isValid())
            settings.insert(key, value);
        else
            settings.remove(key);
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(settings);
    }

private:
    QVariantMap m_systemSettings;
};

} // namespace bookfixtures
