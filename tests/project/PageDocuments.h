#pragma once

#include "PageFixtures.h"

#include "foundation/SHA256.h"
#include "foundation/TKRSha256.h"
#include "model/book/TKROrganizerData.h"
#include "model/objects/TKRTextObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/FileDescriptors.h"
#include "project/CProject.h"
#include "project/PageXmlWriter.h"
#include "project/ProjectKeys.h"
#include "project/XmlPageLines.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

// Page documents written the way the project and page-file writers put the
// writer's parts together, and read back with libxml2.
namespace pagedocuments {

// A parsed document answering XPath expressions.
class ParsedXml {
public:
    explicit ParsedXml(const QByteArray& bytes)
        : m_doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET))
    {
    }
    ~ParsedXml()
    {
        if (m_doc)
            xmlFreeDoc(m_doc);
    }
    ParsedXml(const ParsedXml&) = delete;
    ParsedXml& operator=(const ParsedXml&) = delete;

    bool ok() const { return m_doc != nullptr; }
    // The string value of the expression ("string(//object[1]/@type)" or a path).
    QString text(const QString& xpath) const
    {
        return evaluate("string(" + xpath + ")", [](xmlXPathObjectPtr r) {
            return QString::fromUtf8(reinterpret_cast<const char*>(r->stringval));
        });
    }
    int count(const QString& xpath) const
    {
        return evaluate("count(" + xpath + ")", [](xmlXPathObjectPtr r) { return int(r->floatval); });
    }

private:
    template <class Read>
    auto evaluate(const QString& expression, const Read& read) const -> decltype(read(nullptr))
    {
        if (!m_doc)
            return {};
        xmlXPathContextPtr context = xmlXPathNewContext(m_doc);
        const QByteArray utf8 = expression.toUtf8();
        xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(utf8.constData()), context);
        decltype(read(nullptr)) value{};
        if (result)
            value = read(result);
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return value;
    }

    xmlDocPtr m_doc;
};

inline std::shared_ptr<TKROrganizerData> organizerPhoto(const QString& original, const QString& cache,
                                                        qint64 rotation = 0)
{
    auto photo = std::make_shared<TKROrganizerData>();
    photo->setOriginalPath(original);
    photo->setCachePath(cache);
    photo->setRotation(rotation);
    return photo;
}

// A whole document: the writer's result code and the bytes.
struct Written {
    int code = 0;
    std::string whiteBase;
    QByteArray document;
};

// Writes one page document through the engine. A whole-project save (event
// kEventSaveProject) gives the project shape, a page-file save or page copy
// the page-file shape; the object and organizer sets go through a scratch file.
inline Written writePage(CProject& engine, const TKRPageObject& page, qint64 saveEvent, const std::string& staging)
{
    using namespace project;
    Written written;
    const bool projectShape = saveEvent == CProject::kEventSaveProject;
    CProject::m_nEventType = saveEvent;

    const QString scratch = testsupport::sandboxDir() + "/scratch.xml";
    const int fd = ::open(qPrintable(scratch), O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    SHA256 digest;
    const std::string hashedRoot = PageRootLineForHashing();
    const auto put = [&](const std::string& text) {
        CProject::PushStringData(text, digest);
        EXPECT_TRUE(platform::writeAll(fd, text));
    };
    put(std::string(pagexml::kDeclarationLine));
    put(hashedRoot);
    if (!projectShape)
        put(engine.CreateBookData());
    put(engine.CreatePageData(page));
    written.whiteBase = engine.CreateWhiteBaseData(page, staging, saveEvent);
    if (written.whiteBase == kErrorCreateData || written.whiteBase == kErrorSaveDiskfull) {
        written.code = written.whiteBase == kErrorCreateData ? -1 : -2;
        ::close(fd);
        return written;
    }
    put(written.whiteBase);
    written.code = engine.SaveObjectData(page, saveEvent, staging, digest, fd);
    if (written.code == 0 && projectShape)
        written.code = engine.SaveOrganizerData(page, 0, staging, digest, fd);
    if (written.code != 0) {
        ::close(fd);
        return written;
    }
    put(engine.CreateGuideLineData(page, 0, saveEvent));
    if (projectShape)
        put(engine.CreateProofSystemData(page, saveEvent));
    put(engine.CreateGroupData(page, saveEvent));
    const size_t pageEnd =
        projectShape ? pagewriter::kProjectPageEndIndent : pagewriter::kPageFilePageEndIndent;
    put(pagewriter::Spaces(pageEnd) + std::string(pagexml::kPageEndLine));
    if (!projectShape)
        put(pagewriter::Spaces(pagewriter::kBookIndent) + std::string(pagexml::kBookEndLine));
    put(std::string(pagexml::kRootEndLine));
    ::close(fd);

    QByteArray bytes = testsupport::readFile(scratch);
    const std::string root = FinishXmlChecksum(digest, hashedRoot);
    bytes.replace(QByteArray::fromStdString(hashedRoot), QByteArray::fromStdString(root));
    written.document = bytes;
    return written;
}

// The document with its "checksum" taken again, as a writer of such a
// document would have.
inline QByteArray restamped(QByteArray document)
{
    const qsizetype checksum = document.indexOf("checksum=\"");
    EXPECT_GE(checksum, 0);
    document.replace(checksum + 10, 64, foundation::kXmlChecksumConstant);
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(document));
    return document;
}

// Documents that pass their checksum but do not parse whole: one that
// declares an entity, one cut inside its last object's element; each named.
inline QList<std::pair<const char*, QByteArray>> unparsableDocuments(const QByteArray& document)
{
    const qsizetype afterDeclaration = document.indexOf('\n') + 1;
    QByteArray declaring = document;
    declaring.insert(afterDeclaration, "<!DOCTYPE x [<!ENTITY e \"expanded\">]>\n");
    const qsizetype lastObject = document.lastIndexOf("<object ");
    EXPECT_GT(lastObject, afterDeclaration);
    return {{"an entity declaration", restamped(declaring)},
            {"cut inside an element", restamped(document.left(lastObject + 12))}};
}

// An engine whose staging disk has no room for anything.
class FullDiskProject : public CProject {
public:
    bool CheckFreeSpace(const std::string&, const std::string&) const override { return false; }
};

// The descriptors the process holds open: an engine's operation, whatever its
// end, gives back every one it opened.
inline int openDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

// Runs fn, under a limit to the size of every file the process writes unless
// the limit is 0.
inline void runWithFileSizeLimit(qint64 limit, const std::function<void()>& fn)
{
    if (limit > 0)
        testsupport::withFileSizeLimit(limit, fn);
    else
        fn();
}

// A page "p1" of 254 x 177.8 mm written for "<sandbox>/out/Book.vd2": the
// staging folder is "<sandbox>/out/Book", the image folder "/final/Book". The
// open book links its images unless a test says otherwise.
class PageWriting : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->setIOFileName("p1");
        prepare(m_engine);
    }

    static void prepare(CProject& engine)
    {
        engine.m_strProjectName = "Book";
        engine.m_strRootPath = "/final/Book";
        engine.m_nSaveMode = 1;
    }
    static QString staging() { return testsupport::sandboxDir() + "/out/Book"; }

    Written write(const TKRPageObject& target, qint64 event, CProject* engine = nullptr)
    {
        return writePage(engine ? *engine : m_engine, target, event, staging().toStdString());
    }

    CProject m_engine;
};

// A book of the product made by the engine, with a text on every page; page
// k's text says "page k"; withThumbnails also makes every page's thumbnail.
inline std::shared_ptr<TKRAlbumObject> textBook(const std::string& bookType, const std::string& size,
                                                bool withThumbnails)
{
    CProject maker;
    EXPECT_TRUE(maker.CreateBook({"BOOK-1", bookType, size, "p4", "", ""}));
    std::shared_ptr<TKRAlbumObject> book = maker.curentAlbum();
    if (!book)
        return book;
    for (qsizetype k = 0; k < book->getPageArray().size(); ++k) {
        TKRPageObject& page = *book->getPageArray()[k];
        auto text = std::make_shared<TKRTextObject>();
        text->setTextNotCalc(QStringLiteral("page %1").arg(k));
        text->setAttribute(QStringLiteral("DejaVuSans"), objects::kAppMenuFontFamily);
        text->setAttribute(12, objects::kAppMenuFontSize);
        text->setRect(QRectF(1000, 1000, 20000, 5000));
        page.addObjectNotUpdate(text);
        if (withThumbnails)
            page.setThumbnailData();
    }
    return book;
}

} // namespace pagedocuments
