/*
 * Writes one page to a page file or template and reads such files back onto pages of the open
 * album. Both directions are a table of steps run in order, where the first step that fails or
 * sees a stop request ends the run. The file is a fixed header, a thumbnail, a template's text
 * fields and an XML document, with checksums over the header, the thumbnail and the document.
 * Reading first builds a separate page from the file through SetPageData, then converts it onto
 * each selected page that a conversion rule or an equal ID allows.
 */
#include "project/CProject.h"

#include "foundation/SHA256.h"
#include "foundation/TKRCacheData.h"
#include "foundation/TKRSha256.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextFormat.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "platform/TemporaryFolder.h"
#include "project/ConversionRules.h"
#include "project/EngineFiles.h"
#include "project/EngineUtil.h"
#include "project/PageFileLayout.h"
#include "project/PageTemplateLayout.h"
#include "project/PageXmlWriter.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectFileLayout.h"
#include "project/ProjectKeys.h"
#include "project/XmlPageLines.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace pagelayout = project::pagelayout;
namespace templatelayout = project::templatelayout;

namespace {

// A set named X opens with <X> and closes with </X>, each on a line of its own at the page's
// indent.
std::string setLine(std::string_view name, bool end)
{
    return project::pagewriter::Spaces(project::pagewriter::kPageIndent) + (end ? "</" : "<") + std::string(name) +
           ">\n";
}

// Folders that hold more than one save's files: a staging folder of that
// name is never deleted.
bool isSharedTemporaryFolder(const QString& path)
{
    // Both sides are cleaned before they are compared, so "/tmp/" and "/tmp/." count as "/tmp"
    // too.
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/tmp") || clean == QDir::cleanPath(platform::TemporaryFolder::path());
}

} // namespace

// Only passes the call on; the result is true in every case and applyToTargets does not look at
// it.
bool CProject::RuleConvProcess(TKRPageObject& target, const TKRPageObject& loaded, const QString& loadDir,
                               bool doLink, bool isUndo)
{
    target.convPageObjectForUndo(loaded, loadDir, doLink, isUndo);
    return true;
}

bool CProject::SavePageData(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                            qint64 eventType)
{
    return WritePageFile(pagePath, rootPath, pageIndex, eventType, false);
}

// Differs from SavePageData by the fixed-size text fields between the thumbnail and the document,
// which checkHeader skips when it reads a template.
bool CProject::SavePageTemplateData(const std::string& templatePath, const std::string& rootPath, qint64 pageIndex,
                                    qint64 eventType)
{
    return WritePageFile(templatePath, rootPath, pageIndex, eventType, true);
}

namespace {

// One write of a page file (or page template), a step per member. The header
// is built in memory and written once its checksum is in; the document's body
// is streamed into a scratch file and copied behind its root line once the
// root line's checksum is known. Every early end closes what is open and the
// guards remove both scratch files; the page file stays as far as it was
// written, for the caller to discard.
class PageFileWrite {
public:
    // The paths are kept as references, so the caller's strings must live as long as this object.
    // Both scratch files are only named here and opened by later steps. Their names are fixed
    // within the cache folder, so one write at a time can use them.
    PageFileWrite(CProject& engine, const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                  qint64 eventType, bool withTemplateFields)
        : m_engine(engine)
        , m_pagePath(pagePath)
        , m_rootPath(rootPath)
        , m_pageIndex(pageIndex)
        , m_eventType(eventType)
        , m_withTemplateFields(withTemplateFields)
        , m_cache(TKRCacheData::cacheFolderPath().toStdString())
        , m_body(m_cache + "/" + project::layout::kSaveCacheFileName)
        , m_thumbnail(m_cache + "/" + pagelayout::kThumbnailFileName)
    {
    }

    // Gives false only for a failure, with m_errorMessage set by the step. A stopped write returns
    // true just like a finished one, so a caller that must tell them apart has to ask for the stop
    // itself.
    bool run()
    {
        using Step = Went (PageFileWrite::*)();
        // The order is that of the file, and later steps use what earlier ones left in the
        // members: writeHeader needs the thumbnail's size, writeBody the page found by
        // writeTemplateFields.
        static constexpr Step kSteps[] = {
            &PageFileWrite::begin,          &PageFileWrite::makeFolders,    &PageFileWrite::openFiles,
            &PageFileWrite::startHeader,    &PageFileWrite::takeThumbnail,  &PageFileWrite::writeHeader,
            &PageFileWrite::copyThumbnail,  &PageFileWrite::writeTemplateFields, &PageFileWrite::writeBody,
            &PageFileWrite::writeDocument,
        };
        for (const Step step : kSteps) {
            const Went went = (this->*step)();
            if (went == Went::On)
                continue;
            m_engine.ClearSlopyStencilArray();
            return went == Went::Stopped;
        }
        // Undoes MakeSlopyStencilArray from begin; the early end above does the same.
        m_engine.ClearSlopyStencilArray();
        // The answer is ignored, because the page file is complete by now.
        m_engine.PollStop();
        return true;
    }

private:
    // How a step ended: the write goes on, or ends.
    enum class Went { On, Failed, Stopped };

    // Sets the message and gives back Failed, so that a step can end with a single return.
    Went fail(const QString& key)
    {
        m_engine.m_errorMessage = platform::LocalizedStrings::localized(key);
        return Went::Failed;
    }
    Went onUnlessStopped() const { return m_engine.PollStop() ? Went::Stopped : Went::On; }
    bool stop() const { return m_engine.PollStop(); }

    // 1
    Went begin()
    {
        // This value belongs to the class, not to one project, and the engine calls made later in
        // the write run under it.
        CProject::m_nEventType = m_eventType;
        m_engine.m_strRootPath = m_rootPath;
        m_engine.MakeSlopyStencilArray();
        m_engine.m_strProjectName = project::Util::GetProjectName(m_pagePath);
        // The folder handed to the calls that create the page's image data. It depends on the page
        // path alone, so a second save to the same path meets the folder of the first.
        m_staging = project::Util::GetFolderPath(m_pagePath) + "/" + m_engine.m_strProjectName;
        return onUnlessStopped();
    }

    // 2
    Went makeFolders()
    {
        // The call takes the path of a file and makes the folder around it, so a dummy name is
        // added to have the cache folder itself made.
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_pagePath)) ||
            !TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(m_cache + "/tmp")))
            return fail(project::kStrErrorPageSaveDetail);
        const QString stagingFolder = QString::fromStdString(m_staging);
        // isDir() also holds for a link that leads to a folder, hence the separate isSymLink()
        // test below: a linked folder is left alone, as is a shared temporary one.
        const QFileInfo info(stagingFolder);
        // No image of an earlier page may stay in the folder this one uses.
        if (info.isDir() && !info.isSymLink() && !isSharedTemporaryFolder(stagingFolder))
            TKRUtils::deleteDirectory(stagingFolder);
        return onUnlessStopped();
    }

    // 3
    Went openFiles()
    {
        // From here on a failure leaves a partly written page file behind.
        m_pageFile.reset(project::OpenForWriting(m_pagePath));
        if (!m_pageFile)
            return fail(project::kStrErrorPageSaveDetail);
        // writeDocument rewinds this same descriptor and reads the body back from it, so it must
        // be open for reading as well as writing.
        m_body.reset(project::OpenForWriting(m_body.path()));
        if (!m_body)
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }

    // 4
    Went startHeader()
    {
        // Filled with zeros, so header bytes that no step sets have a known value when the
        // checksum is taken.
        m_header = QByteArray(pagelayout::kHeaderSize, '\0');
        m_header[pagelayout::kVersionOffset] = char(CProject::kFormatVersion);
        // A page copy stores the code for no mode instead of the project's own save mode.
        m_header[pagelayout::kSaveModeOffset] = char(m_eventType == CProject::kEventPageCopy
                                                         ? pagelayout::kCodeNone
                                                         : pagelayout::SaveModeCode(m_engine.m_nSaveMode));
        // Holds the field's place until writeHeader hashes the header. checkHeader puts the same
        // constant back before it hashes, and the two must stay in step or no file would pass.
        std::memcpy(m_header.data() + pagelayout::kChecksumOffset, foundation::kXmlChecksumConstant,
                    pagelayout::kChecksumSize);
        return onUnlessStopped();
    }

    // 5 - 6: the thumbnail's size and checksum go into the header.
    Went takeThumbnail()
    {
        // Takes away the image of an earlier write. Otherwise, if no new one were made, the open
        // below would find the old picture and store it with this page.
        m_thumbnail.remove();
        m_engine.SavePageThumbnail(m_thumbnail.path(), m_pageIndex);
        if (stop())
            return Went::Stopped;
        // A missing thumbnail is allowed: the size stays 0, the checksum is that of empty data,
        // and copyThumbnail adds nothing to the file.
        m_thumbnail.reset(project::OpenForReading(m_thumbnail.path()));
        SHA256 digest;
        if (m_thumbnail) {
            // With -1 as the target nothing is written; this pass only hashes and counts, because
            // the header with both results stands in front of the image.
            const project::Copy result = project::CopyChunks(
                m_thumbnail.get(), -1, pagelayout::kCopyChunk,
                [&](const char* bytes, std::size_t size) {
                    digest.Push(bytes, quint32(size));
                    m_thumbnailSize += size;
                },
                [this] { return stop(); });
            if (result != project::Copy::Done)
                return result == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
        }
        // Stored in little-endian order on every machine, to match qFromLittleEndian in
        // checkHeader.
        qToLittleEndian(m_thumbnailSize, m_header.data() + pagelayout::kThumbnailSizeOffset);
        const std::string checksum = project::HexDigest(digest);
        std::memcpy(m_header.data() + pagelayout::kThumbnailChecksumOffset, checksum.data(), pagelayout::kChecksumSize);
        return onUnlessStopped();
    }

    // 7
    Went writeHeader()
    {
        // Taken when the thumbnail's size and checksum are already in the header and the checksum
        // field still holds the constant. A header byte changed after this line would make the
        // file unreadable.
        const std::string checksum =
            CProject::CreateStringDataCheckSum(std::string_view(m_header.constData(), std::size_t(m_header.size())));
        std::memcpy(m_header.data() + pagelayout::kChecksumOffset, checksum.data(), pagelayout::kChecksumSize);
        if (!platform::writeAll(m_pageFile.get(), m_header.constData(), std::size_t(m_header.size())))
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }

    // 8
    Went copyThumbnail()
    {
        if (m_thumbnail) {
            // The hashing pass left the descriptor at the end of the image, so without this rewind
            // the copy would find no bytes.
            if (::lseek(m_thumbnail.get(), 0, SEEK_SET) < 0)
                return fail(project::kStrErrorPageSaveDetail);
            quint64 copied = 0;
            const project::Copy result = project::CopyChunks(
                m_thumbnail.get(), m_pageFile.get(), pagelayout::kCopyChunk,
                [&](const char*, std::size_t size) { copied += size; }, [this] { return stop(); });
            if (result != project::Copy::Done)
                return result == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
            // A thumbnail that changed under the copy would not match its checksum.
            if (copied != m_thumbnailSize)
                return fail(project::kStrErrorPageSaveDetail);
        }
        // Not needed any more; removed whether or not there was a thumbnail.
        m_thumbnail.remove();
        return onUnlessStopped();
    }

    // 9
    Went writeTemplateFields()
    {
        // Runs for plain pages as well as templates, since this is where m_page is found. The
        // steps after it use the pointer without a test.
        const QList<std::shared_ptr<TKRPageObject>> pages = m_engine.PagesToSave();
        if (m_pageIndex < 0 || m_pageIndex >= pages.size() || !pages.at(m_pageIndex))
            return fail(project::kStrErrorPageSaveDetail);
        m_page = pages.at(m_pageIndex);
        if (m_withTemplateFields) {
            // The order of the fields is part of the format. Each takes exactly kFieldSize bytes,
            // text first and padding behind it, so a value of 10 bytes is followed by kFieldSize -
            // 10 more. Their total is what checkHeader skips as kFieldsSize.
            const std::string fields[templatelayout::kFieldCount] = {
                CProject::GetBookType(), CProject::GetPageSize(), CProject::GetPageNum(),
                CProject::GetFinish(),   CProject::GetColorSpace(), m_page->getPageFileId().toStdString()};
            for (const std::string& field : fields) {
                // Shortening could cut a UTF-8 sequence and name another
                // product: a value without room for its zero byte is refused.
                if (qint64(field.size()) >= templatelayout::kFieldSize)
                    return fail(project::kStrErrorProjectSave);
                if (CProject::SaveStringData(field, m_pageFile.get()) < 0 ||
                    CProject::PaddingProc(m_pageFile.get(), templatelayout::kFieldSize - qint64(field.size())) < 0)
                    return fail(project::kStrErrorProjectSave);
                if (stop())
                    return Went::Stopped;
            }
        }
        // Leaves the copied page's file ID in the album.
        if (m_eventType == CProject::kEventPageCopy && m_engine.m_album)
            m_engine.m_album->setPagecopyFileID(m_page->getPageFileId());
        return Went::On;
    }

    // 10 - 11: the document but its root line, into the scratch body and the digest.
    Went writeBody()
    {
        // The digest must see the parts in the order they have in the finished file, so the
        // declaration and the root line go in first. Neither goes into the scratch body;
        // writeDocument puts them into the page file itself.
        CProject::PushStringData(m_declaration, m_digest);
        CProject::PushStringData(m_hashedRoot, m_digest);
        if (stop())
            return Went::Stopped;
        const TKRPageObject& page = *m_page;
        // These two texts are appended as they are, while the white base, the objects and the two
        // sets can report an error of their own and are checked for it.
        if (!append(m_engine.CreateBookData()) || !append(m_engine.CreatePageData(page)))
            return fail(project::kStrErrorPageSaveDetail);
        if (const Went went = appendMade(m_engine.CreateWhiteBaseData(page, m_staging, m_eventType)); went != Went::On)
            return went;
        if (const Went went = appendObjects(); went != Went::On)
            return went;
        // The page ends before the sloppy borders and masks, which stand beside it inside the
        // book. The append calls follow the document's nesting, so moving one changes the file's
        // structure and not just its layout.
        const std::string pageEnd = project::pagewriter::Spaces(project::pagewriter::kPageFilePageEndIndent) +
                                    std::string(project::pagexml::kPageEndLine);
        if (!append(m_engine.CreateGuideLineData(page, 0, m_eventType)) ||
            !append(m_engine.CreateGroupData(page, m_eventType)) || !append(pageEnd))
            return fail(project::kStrErrorPageSaveDetail);
        if (stop())
            return Went::Stopped;
        if (const Went went = appendSet(project::pagexml::kSloppyBorderSet,
                                        m_engine.CreateSlopyBorderDataForPageData(m_staging, m_eventType, page));
            went != Went::On)
            return went;
        if (stop())
            return Went::Stopped;
        if (const Went went = appendSet(project::pagexml::kMaskSet,
                                        m_engine.CreateStencilDataForPageData(m_staging, m_eventType, page));
            went != Went::On)
            return went;
        // Closes what CreateBookData and the root line opened. After this the digest is complete.
        if (!append(project::pagewriter::Spaces(project::pagewriter::kBookIndent) +
                    std::string(project::pagexml::kBookEndLine)) ||
            !append(std::string(project::pagexml::kRootEndLine)))
            return fail(project::kStrErrorPageSaveDetail);
        return onUnlessStopped();
    }
    // Each text goes into the digest and the scratch body together. Text written to only one of
    // them would leave a document whose checksum does not match.
    bool append(const std::string& text)
    {
        CProject::PushStringData(text, m_digest);
        return CProject::SaveStringData(text, m_body.get()) >= 0;
    }
    // A part that may have failed to be made, which its text says.
    Went appendMade(const std::string& text)
    {
        // The makers return their error as a special text in place of XML. It has to be caught
        // before append, or the marker itself would end up in the document. A full disk gets a
        // message of its own.
        if (text == project::kErrorSaveDiskfull)
            return fail(project::kStrErrorProjectSaveDiskfull);
        if (text == project::kErrorCreateData || !append(text))
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }
    Went appendSet(std::string_view name, const std::string& entries)
    {
        // Checked before the opening line is appended; appendMade then turns either marker into a
        // failure. A set without entries is still written, as an opening and a closing line.
        if (entries == project::kErrorSaveDiskfull || entries == project::kErrorCreateData)
            return appendMade(entries);
        if (!append(setLine(name, false)) || !append(entries) || !append(setLine(name, true)))
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }
    Went appendObjects()
    {
        if (stop())
            return Went::Stopped;
        // Writes into both the digest and the scratch body by itself, so there is no text to
        // append here; only the result code comes back.
        const int written = m_engine.SaveObjectData(*m_page, m_eventType, m_staging, m_digest, m_body.get());
        if (written == -3) {
            const QString format = platform::LocalizedStrings::localized(project::kStrErrorPageSaveBrokenLink);
            const QString missing = m_page->existAllImageFileFirstPath();
            // Puts the path of the first missing image into the message; if the formatting gives
            // no result, the plain message is shown.
            m_engine.m_errorMessage =
                foundation::TextFormat::format(format, {foundation::TextFormat::Argument::ofText(missing)},
                                               QLatin1Char('.'), true)
                    .value_or(format);
            return Went::Failed;
        }
        // Of the codes left, -1 gives the general message and any other negative one, such as -2,
        // the message for a full disk.
        if (written < 0)
            return fail(written == -1 ? project::kStrErrorPageSaveDetail : project::kStrErrorProjectSaveDiskfull);
        return onUnlessStopped();
    }

    // 12 - 13: the declaration and the root line with its checksum, then the body.
    Went writeDocument()
    {
        // Needs the finished digest, which is why the body went to a scratch file first: the root
        // line stands before the body but carries the checksum over it.
        const std::string root = project::FinishXmlChecksum(m_digest, m_hashedRoot);
        if (CProject::SaveStringData(m_declaration, m_pageFile.get()) < 0 ||
            CProject::SaveStringData(root, m_pageFile.get()) < 0)
            return fail(project::kStrErrorPageSaveDetail);
        if (stop())
            return Went::Stopped;
        // The appends left the descriptor at the end of the body, and the copy must start at its
        // beginning.
        if (::lseek(m_body.get(), 0, SEEK_SET) < 0)
            return fail(project::kStrErrorPageSaveDetail);
        const project::Copy copied = project::CopyChunks(m_body.get(), m_pageFile.get(), pagelayout::kCopyChunk,
                                                         [](const char*, std::size_t) {}, [this] { return stop(); });
        if (copied != project::Copy::Done)
            return copied == project::Copy::Stopped ? Went::Stopped : fail(project::kStrErrorPageSaveDetail);
        m_body.remove();
        // Closed by hand because some write errors show up only at close, and a guard's destructor
        // could not report them. release() gives up the ownership first, so the descriptor is not
        // closed a second time.
        if (::close(m_pageFile.release()) != 0)
            return fail(project::kStrErrorPageSaveDetail);
        return Went::On;
    }

    CProject& m_engine;
    const std::string& m_pagePath;
    const std::string& m_rootPath;
    const qint64 m_pageIndex;
    const qint64 m_eventType;
    const bool m_withTemplateFields;
    // Declared before m_body and m_thumbnail because the constructor builds both of their names
    // from it.
    const std::string m_cache;
    const std::string m_declaration{project::pagexml::kDeclarationLine};
    const std::string m_hashedRoot = project::PageRootLineForHashing();
    std::string m_staging;
    platform::ScopedDescriptor m_pageFile;
    platform::ScratchFile m_body;
    platform::ScratchFile m_thumbnail;
    QByteArray m_header;
    quint64 m_thumbnailSize = 0;
    // Empty until writeTemplateFields has found the page.
    std::shared_ptr<TKRPageObject> m_page;
    SHA256 m_digest;
};

} // namespace

// The writer lives for this one statement, so its references to the arguments stay valid and its
// guards have run when the call returns.
bool CProject::WritePageFile(const std::string& pagePath, const std::string& rootPath, qint64 pageIndex,
                             qint64 eventType, bool withTemplateFields)
{
    return PageFileWrite(*this, pagePath, rootPath, pageIndex, eventType, withTemplateFields).run();
}

// True covers a stopped reading as well as a page that was taken over. A page that fitted no
// target has already been turned into a failure by finish.
bool CProject::LoadPageData(const std::string& path, const std::vector<qint64>& selection, qint64 code)
{
    return ReadPageFile(path, selection, code, PageFileKind::Page) != PageRead::Failed;
}

bool CProject::LoadPageTemplateData(const std::string& path, const std::vector<qint64>& selection, qint64 code)
{
    return ReadPageFile(path, selection, code, PageFileKind::Template) != PageRead::Failed;
}

// Reads one file per page: paths[k] goes onto the page at indexes[k]. A file that cannot be read
// ends the whole load, and pages filled before it keep their content.
bool CProject::LoadPageDataInPageSplitFormat(const std::vector<std::string>& paths,
                                             const std::vector<qint64>& indexes, qint64 code)
{
    // Refused before the shared event type or any other state is changed.
    if (paths.size() != indexes.size())
        return false;
    m_nEventType = code;
    const qsizetype pageCount = m_album ? m_album->getPageArray().size() : 0;
    // The test for an empty list also protects the division below, because both lists have the
    // same length.
    if (indexes.empty() || qsizetype(indexes.size()) > pageCount) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningSelectPageUnjust);
        return false;
    }
    if (PollStop())
        return true;

    bool allMatched = true;
    qint64 tenths = 0;
    // Progress runs in tenths of a percent, and the files share the first 80 percent. Three files
    // give a step of 266, shown as 26, 53 and 79 after each one; the rest is filled in at the end.
    const qint64 step = 800 / qint64(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
        SetProgress(double(tenths / 10));
        // A split reading shows no progress and no alerts, which leaves both to this loop.
        const PageRead read = ReadPageFile(paths[k], {indexes[k]}, code, PageFileKind::SplitPage);
        if (read == PageRead::Failed)
            return false;
        if (read == PageRead::Stopped)
            return true;
        // The other files still go onto their pages; the read then reports
        // the one that fitted nowhere.
        if (read == PageRead::Unmatched)
            allMatched = false;
        tenths += step;
        SetProgress(double(tenths / 10));
    }
    SetProgress(100);
    if (!allMatched) {
        m_errorMessage = platform::LocalizedStrings::localized(project::kStrPageReplaceWarningLoadData);
        return false;
    }
    // Shown once after the last file, however many pages had a font or size replaced.
    if (m_bNotAvailableFont)
        FontAlert();
    if (m_bFontSizeUnderMin)
        ChangeFontSizeAlert();
    PollStop();
    return true;
}

namespace {

// One reading of a page file, a page template or one page of a page-split
// book, a step per member. Each step either goes on (no result yet) or ends
// the reading with its result; the file and the extracted document are
// closed when the reading goes, and an early end empties the decoration lists.
class PageFileRead {
public:
    using PageRead = CProject::PageRead;
    using PageFileKind = CProject::PageFileKind;

    PageFileRead(CProject& engine, const std::string& path, const std::vector<qint64>& selection, qint64 code,
                 PageFileKind kind)
        : m_engine(engine), m_path(path), m_selection(selection), m_code(code), m_kind(kind)
    {
    }

    // A step's result is an optional: empty means go on, and the test looks at whether there is a
    // value, not at which one. Only when every step went on does finish decide between a match and
    // none.
    PageRead run()
    {
        using Step = Ended (PageFileRead::*)();
        static constexpr Step kSteps[] = {
            &PageFileRead::begin,           &PageFileRead::checkSelection,  &PageFileRead::readVersion,
            &PageFileRead::readHeader,      &PageFileRead::checkHeader,     &PageFileRead::extractDocument,
            &PageFileRead::parseDocument,   &PageFileRead::takeDecorations, &PageFileRead::keepListedDecorations,
            &PageFileRead::makeLoadedPage,  &PageFileRead::applyToTargets,
        };
        for (const Step step : kSteps) {
            if (const Ended ended = (this->*step)()) {
                if (*ended == PageRead::Failed || *ended == PageRead::Stopped)
                    m_engine.ClearSlopyStencilArray();
                return *ended;
            }
        }
        return finish();
    }

private:
    // No value: the reading goes on.
    using Ended = std::optional<PageRead>;

    bool split() const { return m_kind == PageFileKind::SplitPage; }
    // One page of several reports no progress of its own.
    void progress(double value) const
    {
        if (!split())
            m_engine.SetProgress(value);
    }
    // Gives the result as an optional with a value, which ends the loop in run; finish unwraps it.
    Ended fail(const QString& key)
    {
        m_engine.m_errorMessage = platform::LocalizedStrings::localized(key);
        return PageRead::Failed;
    }
    Ended onUnlessStopped() const { return m_engine.PollStop() ? Ended(PageRead::Stopped) : std::nullopt; }

    // 1
    Ended begin()
    {
        m_engine.m_strProjectName = project::Util::GetProjectName(m_path);
        m_engine.m_strFolderPath = project::Util::GetFolderPath(m_path);
        // The record is reused from one reading to the next, so it is emptied before the new
        // folder is set. Nothing of the previous page may reach SetPageData.
        m_engine.m_pageData.Clear();
        m_engine.m_pageData.folderPath = m_engine.m_strFolderPath;
        m_engine.m_stencilData.folderPath = m_engine.m_strFolderPath;
        m_engine.m_slopyBorderData.folderPath = m_engine.m_strFolderPath;
        CProject::m_nEventType = m_code;
        progress(0);
        return std::nullopt;
    }

    // 2: no index may reach past the page list, whatever the caller checked.
    Ended checkSelection()
    {
        // Without an album the list stays empty, and since the selection needs at least one entry,
        // the test below then refuses it.
        if (m_engine.m_album)
            m_pages = m_engine.m_album->getPageArray();
        if (m_selection.empty() || qsizetype(m_selection.size()) > m_pages.size())
            return fail(project::kStrPageReplaceWarningSelectPageUnjust);
        for (const qint64 index : m_selection) {
            if (index < 0 || index >= m_pages.size() || !m_pages.at(index))
                return fail(project::kStrPageReplaceWarningSelectPageUnjust);
        }
        return onUnlessStopped();
    }

    // 3 - 4: the version decides before anything else is read.
    Ended readVersion()
    {
        // A single byte is read here, so kVersionOffset has to be 0. A file of a refused version
        // ends at this point, before the rest of the header is taken to have the known layout.
        m_pageFile.reset(project::OpenForReading(m_path));
        if (!m_pageFile || !platform::readFull(m_pageFile.get(), m_header, 1))
            return fail(project::kStrPageReplaceWarningLoadData);
        m_version = m_header[pagelayout::kVersionOffset];
        if (m_version >= pagelayout::kRefusedVersion)
            return fail(project::kStrErrorPageOpenVersionError);
        // The version goes to each of the readers and to the engine, where PageBuilder uses it to
        // decide on the proof state and to bring objects up to date.
        m_engine.m_pageData.version = quint8(m_version);
        m_engine.m_stencilData.version = quint8(m_version);
        m_engine.m_slopyBorderData.version = quint8(m_version);
        m_engine.m_nSaveFormatVersion = m_version;
        return std::nullopt;
    }

    // 5
    Ended readHeader()
    {
        // Goes on behind the version byte already read, so that m_header ends up complete for the
        // checksum.
        if (!platform::readFull(m_pageFile.get(), m_header + 1, pagelayout::kHeaderSize - 1))
            return fail(project::kStrPageReplaceWarningLoadData);
        m_pageSaveMode = pagelayout::SaveModeFromCode(m_header[pagelayout::kSaveModeOffset]);
        // From now on the engine carries the file's save mode; the album's own mode is kept apart
        // in m_linkedBook.
        m_engine.m_nSaveMode = m_pageSaveMode;
        m_linkedBook = m_engine.m_album && m_engine.m_album->saveMode() == project::kModeLinked;
        // A linked book takes no single-file or packaged page, with two exceptions: templates and
        // the loading of a default page.
        if (m_kind != PageFileKind::Template && m_code != CProject::kEventDefaultPage && m_linkedBook &&
            (m_pageSaveMode == project::kModeSingleFile || m_pageSaveMode == project::kModePackaged))
            return fail(project::kStrPageReplaceWarningReplaceDisableStyle);
        return onUnlessStopped();
    }

    // 6 - 7: the header's checksum, then past the thumbnail (and a
    // template's text fields: the product comes from its page) to the document.
    Ended checkHeader()
    {
        const char* field = reinterpret_cast<const char*>(m_header + pagelayout::kChecksumOffset);
        // The field need not end in a zero byte, so the length is capped at the field's size.
        const std::string stored(field, strnlen(field, pagelayout::kChecksumSize));
        std::string hashed(reinterpret_cast<const char*>(m_header), pagelayout::kHeaderSize);
        // Rebuilds the header as startHeader had it when it was hashed; the stored checksum itself
        // is not part of the hashed bytes.
        hashed.replace(pagelayout::kChecksumOffset, pagelayout::kChecksumSize, foundation::kXmlChecksumConstant);
        if (CProject::CreateStringDataCheckSum(hashed) != stored)
            return fail(project::kStrPageReplaceWarningLoadData);
        progress(20);
        // The size comes from the file and is held against the real file length before it is used.
        // With 5000 bytes behind the header, 5001 is refused. The test that the file is at least
        // as long as the header comes first, so the difference cannot be negative when it is made
        // unsigned.
        const quint64 thumbnailSize = qFromLittleEndian<quint64>(m_header + pagelayout::kThumbnailSizeOffset);
        struct stat info {};
        if (::fstat(m_pageFile.get(), &info) != 0 || info.st_size < pagelayout::kHeaderSize ||
            thumbnailSize > quint64(info.st_size - pagelayout::kHeaderSize))
            return fail(project::kStrPageReplaceWarningLoadData);
        const qint64 skipped = m_kind == PageFileKind::Template ? templatelayout::kFieldsSize : 0;
        // Cannot wrap around, since the thumbnail was just shown to fit. With 5000 bytes behind
        // the header and a thumbnail of 4000, the template fields must fit into the remaining
        // 1000.
        if (quint64(info.st_size - pagelayout::kHeaderSize) - thumbnailSize < quint64(skipped))
            return fail(project::kStrPageReplaceWarningLoadData);
        if (::lseek(m_pageFile.get(), off_t(pagelayout::kHeaderSize + qint64(thumbnailSize) + skipped), SEEK_SET) < 0)
            return fail(project::kStrPageReplaceWarningLoadData);
        return onUnlessStopped();
    }

    // 8: the document into a file of the cache folder.
    Ended extractDocument()
    {
        const std::string cache = TKRCacheData::cacheFolderPath().toStdString();
        if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(cache + "/tmp")))
            return fail(project::kStrErrorProjectOpen);
        m_extractedPath = cache + "/" + pagelayout::kExtractedFileName;
        platform::ScopedDescriptor extracted(project::OpenForWriting(m_extractedPath));
        if (!extracted)
            return fail(project::kStrPageReplaceWarningLoadData);
        // Starts where checkHeader left the descriptor, at the document's first byte, and runs to
        // the end of the file.
        const project::Copy copied =
            project::CopyChunks(m_pageFile.get(), extracted.get(), pagelayout::kCopyChunk,
                                [](const char*, std::size_t) {}, [this] { return m_engine.PollStop(); });
        if (copied != project::Copy::Done)
            return copied == project::Copy::Stopped ? Ended(PageRead::Stopped)
                                                    : fail(project::kStrPageReplaceWarningLoadData);
        // Closed before the next step, which opens the extracted document again by its path.
        extracted.reset();
        m_pageFile.reset();
        return std::nullopt;
    }

    // 9 - 10
    Ended parseDocument()
    {
        // The whole document is checked before it is parsed, so a damaged one puts nothing into
        // the record.
        if (!TKRSha256::checkXmlSHA256(QString::fromStdString(m_extractedPath)))
            return fail(project::kStrPageReplaceWarningLoadData);
        if (m_engine.PollStop())
            return PageRead::Stopped;
        // Both values go in after begin emptied the record and before the XML is read into it.
        m_engine.m_pageData.payloadMode = m_pageSaveMode;
        m_engine.m_pageData.templateDefault = m_engine.m_bTemplate;
        if (!m_engine.m_pageData.ReadXMLFile(QString::fromStdString(m_extractedPath)))
            return fail(project::kStrPageReplaceWarningLoadData);
        return std::nullopt;
    }

    // 11 - 12: the lists share the record's decorations.
    Ended takeDecorations()
    {
        CTKRXmlPageData& record = m_engine.m_pageData;
        // Done before makeLoadedPage looks up the file ID, so the search already uses the new
        // cover number.
        if (project::UsesOldCoverNumbers(m_version, CProject::GetBookType()))
            record.pageFileID = project::RenumberedOldCover(CProject::GetPageSize(), record.pageFileID);
        // PageBuilder finds masks and borders in these two engine lists, so they must be filled
        // before SetPageData runs.
        m_engine.m_slopyArray = record.sloppyBorders;
        m_engine.m_stencilArray = record.masks;
        m_index = CProject::ReadBookIndex();
        if (!m_index)
            return fail(project::kStrPageReplaceWarningLoadData);
        progress(30);
        return onUnlessStopped();
    }

    // 13: a photo box keeps only a decoration its file lists.
    Ended keepListedDecorations()
    {
        CTKRXmlPageData& record = m_engine.m_pageData;
        const auto listed = [](const CProject::DecorationList& list, qint64 wanted) {
            return std::any_of(list.begin(), list.end(), [wanted](const CProject::DecorationRef& entry) {
                return entry && entry->index == wanted;
            });
        };
        for (TTKRObjectData& object : record.objects) {
            TTKRPictData& pict = object.pict;
            // Kind 1 is looked for among the masks and kind 2 among the sloppy borders. A box of
            // kind 2 with index 4, in a file that lists borders 1 and 2, ends with kind -1 and
            // index 0. Objects other than photo boxes are reset too.
            const bool kept = object.type == TTKRObjectData::kPhotoBox &&
                              ((pict.decorationKind == 1 && listed(record.masks, pict.decorationIndex)) ||
                               (pict.decorationKind == 2 && listed(record.sloppyBorders, pict.decorationIndex)));
            if (!kept) {
                pict.decorationKind = -1;
                pict.decorationIndex = 0;
            }
        }
        progress(40);
        return onUnlessStopped();
    }

    // 14 - 17: a page of the file's own product, built from the record.
    Ended makeLoadedPage()
    {
        // The rules belong to the product named in the file, not to the open album. Without them
        // the page cannot be converted, so the reading ends.
        m_rules = m_index->ReadConvRuleInfo(m_engine.m_pageData.bookInfo);
        if (!m_rules)
            return fail(project::kStrPageReplaceWarningReplaceDisable);
        const QString specPath = TKRUtils::xmlRootFolderPath() + QLatin1Char('/') +
                                 m_index->GetBookSpecFilePath(m_engine.m_pageData.bookInfo);
        m_loadedFileId = QString::fromStdString(m_engine.m_pageData.pageFileID);
        // An empty result means that the product has no page with this file ID.
        const QVariantMap pageInfo = m_index->GetSpecPageInfo(specPath, m_loadedFileId);
        if (pageInfo.isEmpty())
            return fail(project::kStrPageReplaceWarningReplaceDisable);
        // A page outside the album. The file's content is built on it first, so a failure up to
        // this point leaves the album's pages as they were.
        m_loaded.emplace(0, pageInfo, nullptr);
        progress(50);
        if (m_engine.PollStop())
            return PageRead::Stopped;
        m_engine.SetPageData(*m_loaded, 0);
        progress(60);
        // Links are made only when a linked book takes a single-file page, and never from a
        // template.
        m_doLink = m_kind != PageFileKind::Template && m_linkedBook &&
                   (m_code == CProject::kEventLoadPageFile || m_code == CProject::kEventDefaultPage) &&
                   m_pageSaveMode == project::kModeSingleFile;
        // The page path without its extension: "/a/page.ext" gives "/a/page".
        const std::string::size_type dot = m_path.rfind('.');
        m_loadDir = QString::fromStdString(dot == std::string::npos ? m_path : m_path.substr(0, dot));
        return onUnlessStopped();
    }

    // 18
    Ended applyToTargets()
    {
        qint64 tenths = 600;
        // The targets share the range from 60 to 90 percent. Seven targets give a step of 42, so
        // the last one shows 89, and finish goes to 100. checkSelection made sure the selection is
        // not empty, so the division is valid.
        const qint64 step = 300 / qint64(m_selection.size());
        for (const qint64 targetIndex : m_selection) {
            TKRPageObject& target = *m_pages.at(targetIndex);
            const QString targetFileId = target.getPageFileId();
            // Every matching rule pair converts the page once more, and so does
            // its own data-file ID.
            const int conversions = project::CountConversionRuleMatches(*m_rules, m_loadedFileId, targetFileId) +
                                    (m_loadedFileId == targetFileId ? 1 : 0);
            // Two matching rule pairs and an equal ID make three conversions of the same target;
            // with none the target stays untouched. The last argument asks for undo, except when
            // the page belongs to a split book.
            for (int k = 0; k < conversions; ++k)
                m_engine.RuleConvProcess(target, *m_loaded, m_loadDir, m_doLink, !split());
            if (conversions > 0) {
                m_matched = true;
                // Only a page that took its file's content counts as read: an
                // empty page marked read would be written over its file later.
                if (split())
                    target.setIsReadPageData(true);
            }
            tenths += step;
            progress(double(tenths / 10));
            // Targets converted before the stop keep their new content.
            if (m_engine.PollStop())
                return PageRead::Stopped;
        }
        return std::nullopt;
    }

    // 19
    PageRead finish()
    {
        progress(100);
        m_engine.ClearSlopyStencilArray();
        // For a split page, fitting nowhere is a result and not an error, so that the caller can
        // go on with the other files. For the other kinds it fails with a message.
        if (split())
            return m_matched ? PageRead::Matched : PageRead::Unmatched;
        if (!m_matched)
            return *fail(project::kStrPageReplaceWarningLoadData);
        // A default page is loaded without alerts, even if a font or size was replaced.
        if (m_code != CProject::kEventDefaultPage) {
            if (m_engine.m_bNotAvailableFont)
                CProject::FontAlert();
            if (m_engine.m_bFontSizeUnderMin)
                CProject::ChangeFontSizeAlert();
        }
        m_engine.PollStop();
        return PageRead::Matched;
    }

    CProject& m_engine;
    // Both arguments are held by reference and must outlive the reading, which ReadPageFile
    // ensures by running it in one statement.
    const std::string& m_path;
    const std::vector<qint64>& m_selection;
    const qint64 m_code;
    const PageFileKind m_kind;
    TKRAlbumObject::PageList m_pages;
    platform::ScopedDescriptor m_pageFile;
    unsigned char m_header[pagelayout::kHeaderSize] = {};
    int m_version = 0;
    int m_pageSaveMode = -1;
    bool m_linkedBook = false;
    std::string m_extractedPath;
    std::unique_ptr<ProjectBookIndexReader> m_index;
    std::optional<QVariantList> m_rules;
    QString m_loadedFileId;
    // Optional because the page can be made only once its page information is known, in
    // makeLoadedPage.
    std::optional<TKRPageObject> m_loaded;
    bool m_doLink = false;
    QString m_loadDir;
    // Set as soon as one target took the content; a selection where only some pages match
    // therefore counts as a success.
    bool m_matched = false;
};

} // namespace

CProject::PageRead CProject::ReadPageFile(const std::string& path, const std::vector<qint64>& selection, qint64 code,
                                          PageFileKind kind)
{
    return PageFileRead(*this, path, selection, code, kind).run();
}
