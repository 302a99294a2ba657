/*
 * Builds the XML fragments that describe one page, and the start line of the book around it. The
 * Create methods return their fragment as a string, and the save event changes indentation, extra
 * lines and which objects count. CreateWhiteBaseData also copies board files into the staging
 * folder and can return an error string in place of XML. CreateGroupData refers to objects by
 * their position in the list from WrittenObjects, so both must keep to the same filter.
 */
#include "project/CProject.h"

#include "foundation/TKRUtils_files.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/GroupTraversal.h"
#include "model/objects/TKRGroupObject.h"
#include "project/EmbeddedImage.h"
#include "project/EngineFormat.h"
#include "project/EngineUtil.h"
#include "project/PageXmlWriter.h"
#include "project/ProjectKeys.h"
#include "project/XmlPageLines.h"
#include "project/XmlPageVocabulary.h"
#include "project/XmlText.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"

#include <QHash>

#include <algorithm>

using namespace project::pagewriter;
namespace pagexml = project::pagexml;
using project::Format;
using project::XmlTextValue;

namespace {

// How the board travels.
struct BoardPayload {
    // A view owns no text, so assign only constants that outlive the payload.
    std::string_view formatType;
    std::string originalPath;
    std::string name;
    // Stays empty for an embedded board, whose content is written as chunks from image.
    std::string value;
    project::EmbeddedImage image;
};

} // namespace

// The unfiltered list needs both conditions; a page copy in test mode still leaves description
// objects out.
QList<std::shared_ptr<TKRBaseObject>> CProject::WrittenObjects(const TKRPageObject& page, qint64 saveEvent)
{
    // Description objects explain a page in the editor only; a tester's
    // page file keeps them.
    if (saveEvent == kEventSavePageFile && AppDelegateState::sharedInstance().isTestMode())
        return page.getObjectArray();
    return page.getObjectArrayWithoutDescription();
}

// An entry in pageIds under the page's name replaces the page's own file id. With a null pageIds
// or no such entry the own id stays. The page file id written after it is never replaced.
std::string CProject::CreatePageData(const TKRPageObject& page, const TKRUtils::IniSection* pageIds) const
{
    QString pageId = page.getFileId();
    if (pageIds) {
        const auto it = pageIds->constFind(page.getPageName());
        if (it != pageIds->constEnd())
            pageId = *it;
    }
    return Spaces(kPageIndent)
        + Format(pagexml::kPageStartFormat, XmlTextValue(pageId), XmlTextValue(page.getPageFileId()));
}

// Without an album the line is still written, with an empty file id.
std::string CProject::CreateBookData() const
{
    const QString fileId = m_album ? m_album->getFileId() : QString();
    return Spaces(kBookIndent)
        + Format(pagexml::kBookStartFormat, XmlTextValue(fileId), Escaped(GetBookType()), Escaped(GetPageSize()),
                 Escaped(GetPageNum()), Escaped(GetFinish()), Escaped(GetColorSpace()));
}

// An error constant is returned through the same string as the fragment, so a caller has to tell
// the two apart before using the result. An early return does not remove files already copied to
// the staging folder.
std::string CProject::CreateWhiteBaseData(const TKRPageObject& page, const std::string& stagingFolder,
                                          qint64 saveEvent)
{
    const size_t member = MemberIndent(saveEvent);
    std::string out = Spaces(kSetIndent) + std::string(pagexml::kWhiteBaseStartLine);

    const std::string boardPath = page.getBoardImagePath().toStdString();
    if (boardPath.empty()) {
        out += Spaces(member);
        out += pagexml::kEmptyBoardLine;
    } else {
        const bool templateBoard = page.isBoardTemplateImage();
        const bool linked = m_nSaveMode == foundation::LinkedImages;
        const bool packaged = m_nSaveMode == foundation::PackagedImages;
        const bool albumLinked = project::Util::OpenAlbumSaveMode() == foundation::LinkedImages;
        const std::string ownName = page.getIOFileName().toStdString() + project::Util::PathExtension(boardPath);
        static constexpr std::string_view kBoardFolder = "/BackGround/";

        BoardPayload board;
        // A linked board that is not a template image gives its current path as the original path
        // too.
        board.originalPath = page.getBoardOriginalPath().toStdString();
        if (linked && !templateBoard)
            board.originalPath = boardPath;

        // A page copy comes here in every save mode, even for template boards. It points at the
        // board file where it lies, copies nothing and leaves the name empty.
        if ((packaged && !templateBoard) || saveEvent == kEventPageCopy) {
            board.formatType = pagexml::kFormatFilePath;
            if (saveEvent == kEventPageCopy) {
                board.value = boardPath;
            } else {
                board.name = ownName;
                const std::string target = stagingFolder + std::string(kBoardFolder) + board.name;
                if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target)))
                    return project::kErrorCreateData;
                // Checked before the copy, so that a full disk gets its own error instead of the
                // general one.
                if (!CheckFreeSpace(stagingFolder, boardPath))
                    return project::kErrorSaveDiskfull;
                if (!project::Util::CopyFile(boardPath, target))
                    return project::kErrorCreateData;
                // The written path starts at the project name, not at the staging folder: project
                // Trip with board p1.jpg gives /Trip/BackGround/p1.jpg, while the file itself is
                // put in BackGround under stagingFolder.
                board.value = "/" + m_strProjectName + std::string(kBoardFolder) + board.name;
            }
        } else if (!linked || templateBoard) {
            // Template boards are embedded in linked and packaged mode alike; other boards are
            // embedded when the mode is neither of the two.
            board.formatType = pagexml::kFormatBase64;
            board.name = ownName;
            if (!board.image.open(boardPath, GetImageSeparateLimit()))
                return project::kErrorCreateData;
        } else {
            // What remains is linked mode with a board that is not a template image.
            board.formatType = pagexml::kFormatFilePath;
            if (albumLinked) {
                // The existing file is referred to under its own name, without a copy.
                board.value = project::Util::WithoutUserRoot(boardPath);
                board.name = project::Util::LastPathComponent(boardPath);
            } else {
                board.name = ownName;
                const std::string target = stagingFolder + std::string(kBoardFolder) + board.name;
                if (!TKRUtils::makeDirectoryFromFilePath(QString::fromStdString(target))
                    || !project::Util::CopyFile(boardPath, target))
                    return project::kErrorCreateData;
                // The path names the place under m_strRootPath although the copy went to
                // stagingFolder, so it resolves only once the staged files are under that root.
                board.value = m_strRootPath + std::string(kBoardFolder) + board.name;
            }
        }
        const bool embedded = board.formatType == pagexml::kFormatBase64;
        // The original path loses the user root in the same way for page copies and packaged
        // boards, but an embedded board keeps it whole.
        if (!embedded && albumLinked)
            board.originalPath = project::Util::WithoutUserRoot(board.originalPath);

        const std::string indent = Spaces(member + kBoardImageExtra);
        out += indent;
        // The chunk count is written for file path boards as well, from an image that was never
        // opened.
        out += Format(pagexml::kBoardFormat, board.formatType, Escaped(board.originalPath), Escaped(board.name),
                      pagexml::FlagText(m_bTemplate || templateBoard), board.image.chunkCount());
        if (embedded) {
            out += pagexml::kOpenEnd;
            // A failure here discards everything built so far, since only the error string is
            // returned.
            if (!board.image.appendChunkLines(out, 0))
                return project::kErrorCreateData;
            out += indent;
            out += pagexml::kBoardEndLine;
        } else {
            out += Format(pagexml::kValueEndFormat, Escaped(board.value));
        }
    }

    // Colours are written with or without a board, each numbered by its place in the list.
    const QList<ColorRGB>& colors = page.getBackColorArray();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        out += Spaces(member);
        out += Format(pagexml::kFillAreaFormat, qint64(i), ColorText(colors[i]));
    }
    out += Spaces(kWideSetEndIndent);
    out += pagexml::kWhiteBaseEndLine;
    return out;
}

// All horizontal lines come before the vertical ones; a position of 12.9 is written as 12.
std::string CProject::CreateGuideLineData(const TKRPageObject& page, qint64, qint64 saveEvent) const
{
    const std::string member = Spaces(MemberIndent(saveEvent));
    std::string out = Spaces(kSetIndent) + std::string(pagexml::kGuideLineSetStartLine);
    // Positions as the page reads them back (single precision), truncated.
    for (qsizetype i = 0; i < page.guideLineHCount(); ++i)
        out += member + Format(pagexml::kGuideLineFormat, pagexml::kHorizontal, TruncatedInteger(page.guideLineHAt(i)));
    for (qsizetype i = 0; i < page.guideLineVCount(); ++i)
        out += member + Format(pagexml::kGuideLineFormat, pagexml::kVertical, TruncatedInteger(page.guideLineVAt(i)));
    // Only a page copy carries the origin and the display scale.
    if (saveEvent == kEventPageCopy) {
        const QPointF origin = page.originPoint();
        out += member + Format(pagexml::kOriginFormat, origin.x(), origin.y());
        out += member + Format(pagexml::kDispFormat, pagexml::FlagText(page.isFitRatio()), page.getScaleRatio());
    }
    out += Spaces(kSetIndent);
    out += pagexml::kGuideLineSetEndLine;
    return out;
}

std::string CProject::CreateProofSystemData(const TKRPageObject& page, qint64 saveEvent) const
{
    const QVariantMap options = TKRConfigurationData::sharedInstance()
                                    .configurationData(TKRConfigurationData::kProofBookInfo,
                                                       TKRConfigurationData::ProofBookInfoKey::LinkOption)
                                    .toMap();
    // Options are keyed by page file id, so pages sharing one share the option. A missing map or
    // entry gives 0.
    const qint64 option = options.value(page.getPageFileId()).toLongLong();
    std::string out = Spaces(kSetIndent) + std::string(pagexml::kProofSetStartLine);
    out += Spaces(MemberIndent(saveEvent));
    out += Format(pagexml::kProofFormat, pagexml::FlagText(page.isProofBookEditFlag()), page.getOldPageNum(),
                  XmlTextValue(page.getLastLinkageTime()), option);
    out += Spaces(kWideSetEndIndent);
    out += pagexml::kProofSetEndLine;
    return out;
}

std::string CProject::CreateGroupData(const TKRPageObject& page, qint64 saveEvent) const
{
    // Positions count the objects as SaveObjectData writes them, so that a
    // reader regroups the right ones when description objects are left out.
    QHash<const TKRBaseObject*, qint64> positions;
    // With objects A, description D and B, the written list is A, B. A group of D and B is then
    // saved as "1", the position of B, where the full list would have given 2.
    const QList<std::shared_ptr<TKRBaseObject>> written = WrittenObjects(page, saveEvent);
    for (qsizetype i = 0; i < written.size(); ++i)
        positions.insert(written[i].get(), qint64(i));

    // Each outermost group once, in the order of its first member on the page.
    QList<TKRPageObject::GroupRef> groups;
    // Walks the full list, not the written one, and skips objects that belong to no group.
    for (const TKRPageObject::ObjectRef& object : page.getObjectArray()) {
        TKRPageObject::GroupRef group = page.groupObject(object.get());
        if (group && !groups.contains(group))
            groups.append(group);
    }

    const std::string member = Spaces(MemberIndent(saveEvent));
    std::string out = Spaces(kSetIndent) + std::string(pagexml::kGroupSetStartLine);
    for (const TKRPageObject::GroupRef& group : groups) {
        std::string members;
        objects::forEachLeaf(*group, [&](const TKRGroupObject::Member& leaf) {
            // Skips just this leaf when it is not written; the traversal goes on. The cast gives
            // the same pointer type as the keys of the hash.
            const auto it = positions.constFind(static_cast<const TKRBaseObject*>(leaf.get()));
            if (it == positions.constEnd())
                return;
            if (!members.empty())
                members += ',';
            members += std::to_string(*it);
        });
        // A group none of whose members is written has nothing to regroup.
        if (members.empty())
            continue;
        // Right and bottom are summed before truncation. Left 10.6 and width 5.6 give 16, while
        // truncating each first would give 15.
        const QRectF frame = group->getRect();
        out += member
            + Format(pagexml::kGroupFormat, group->rotateDegree(), members, TruncatedInteger(frame.left()),
                     TruncatedInteger(frame.top()), TruncatedInteger(frame.left() + frame.width()),
                     TruncatedInteger(frame.top() + frame.height()));
    }
    out += Spaces(kSetIndent);
    out += pagexml::kGroupSetEndLine;
    return out;
}
