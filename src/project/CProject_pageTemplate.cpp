/*
 * Reads the description stored in a page template file and decides whether a template may be used
 * on a given page of the open book. GetPageTemplateInfo works on the file alone, going from header
 * to thumbnail to text fields. isUsePageTemplateData takes a template's values as strings and
 * checks them against the book index and the album, leaving a localized message in m_errorMessage
 * when it refuses.
 */
#include "project/CProject.h"

#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "platform/FileDescriptors.h"
#include "platform/LocalizedStrings.h"
#include "project/ConversionRules.h"
#include "project/EngineFiles.h"
#include "project/PageTemplateLayout.h"
#include "project/ProjectBookIndexServices.h"
#include "project/ProjectKeys.h"
#include "project/TTKRPageTemplateFiles.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QtEndian>


namespace {

namespace tpl = project::templatelayout;

// A fixed field's text: up to its first zero byte, or the whole field.
std::string fieldText(const char* field)
{
    // The length test comes first, so a field that fills all its bytes without a zero is not read
    // past its end.
    std::size_t length = 0;
    while (length < std::size_t(tpl::kFieldSize) && field[length] != 0)
        ++length;
    return std::string(field, length);
}

} // namespace

// Writes to info only after the last read has succeeded, so a false return leaves the caller's
// values as they were.
bool CProject::GetPageTemplateInfo(const std::string& path, TTKRPageTemplateFiles& info)
{
    quint64 fileSize = 0;
    const platform::ScopedDescriptor file(project::OpenRegularFile(path, fileSize));
    if (!file)
        return false;
    const int fd = file.get();

    // Only the header, the thumbnail and the six fields are read; all of them
    // must lie within the file before anything is allocated.
    unsigned char size[8];
    char checksum[tpl::kChecksumSize];
    if (!platform::preadFull(fd, size, sizeof size, tpl::kThumbnailSizeOffset) ||
        !platform::preadFull(fd, checksum, sizeof checksum, tpl::kThumbnailChecksumOffset))
        return false;
    const quint64 thumbnailSize = qFromLittleEndian<quint64>(size);
    constexpr quint64 fixedBytes = quint64(tpl::kThumbnailOffset + tpl::kFieldsSize);
    // The first test keeps the subtraction from wrapping below zero. Comparing with the remainder,
    // not a sum, keeps a huge stored size from overflowing: with fixedBytes + 100 bytes in the
    // file, a size of 100 passes and 101 fails.
    if (fileSize < fixedBytes || thumbnailSize > fileSize - fixedBytes)
        return false;

    const ExtractedThumbnail extracted =
        ExtractThumbnail(fd, tpl::kThumbnailOffset, thumbnailSize, std::string_view(checksum, sizeof checksum));
    if (extracted.result != ExtractedThumbnail::Matched)
        return false;

    char fields[tpl::kFieldsSize];
    // The fields start right after the thumbnail, so their offset moves with its size.
    if (!platform::preadFull(fd, fields, sizeof fields, quint64(tpl::kThumbnailOffset) + thumbnailSize))
        return false;
    // This order is the order in the file: bookNumber, at index 2, starts at kFieldSize * 2. A
    // larger kFieldCount needs more entries here, or the loop dereferences null pointers.
    std::string* const texts[tpl::kFieldCount] = {
        &info.bookType, &info.bookSize, &info.bookNumber, &info.bookFinish, &info.bookColor, &info.pageFileID};
    for (int i = 0; i < tpl::kFieldCount; ++i)
        *texts[i] = fieldText(fields + tpl::kFieldSize * i);
    info.thumbnailImage = extracted.image;
    return true;
}

bool CProject::isUsePageTemplateData(const ProjectBookIndexReader& bookIndex, const std::string&, qint64 pageIndex,
    const QString& pageFileId, const QString& bookType, const QString& bookSize, const QString& bookNumber,
    const QString& bookFinish, const QString& bookColor)
{
    const auto fail = [this](const QString& key) {
        m_errorMessage = platform::LocalizedStrings::localized(key);
        return false;
    };
    // The template is judged by the product it was made for.
    const CBookInfo product{bookType.toStdString(), bookSize.toStdString(), bookNumber.toStdString(),
        bookFinish.toStdString(), bookColor.toStdString()};
    const QString specPath = TKRUtils::xmlRootFilePath(bookIndex.GetBookSpecFilePath(product));
    if (specPath.isEmpty() || bookIndex.GetSpecPageInfo(specPath, pageFileId).isEmpty())
        return fail(project::kStrPageReplaceWarningReplaceDisable);

    QElapsedTimer timer;
    timer.start();
    // No value means refusal, but an empty rule list goes on and can still pass through equal page
    // ids below.
    const std::optional<QVariantList> rules = bookIndex.ReadConvRuleInfo(product);
    qInfo().noquote() << QString::asprintf("Read ReadConvRuleInfo = [%.5f]", double(timer.nsecsElapsed()) / 1e9);
    if (!rules)
        return fail(project::kStrPageReplaceWarningReplaceDisable);

    const TKRAlbumObject::PageList pages = m_album ? m_album->getPageArray() : TKRAlbumObject::PageList();
    // Without an album the list is empty, so even index 0 is refused here.
    if (pageIndex < 0 || pageIndex >= pages.size() || !pages.at(pageIndex))
        return fail(project::kStrPageReplaceWarningLoadData);
    const QString targetFileId = pages.at(pageIndex)->getPageFileId();
    // One matching rule is enough, and a template with the page's own file id needs none.
    if (project::CountConversionRuleMatches(*rules, pageFileId, targetFileId) > 0 || pageFileId == targetFileId)
        return true;
    return fail(project::kStrPageReplaceWarningLoadData);
}
