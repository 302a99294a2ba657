/*
 * Builds a second page object that a worker can draw from while the original page goes on being
 * edited. The copying is done on the main thread: plain fields are carried over one by one, then
 * groups and objects are duplicated. A map from each original group or leaf to its duplicate links
 * these last steps, so an object that belongs to a group is duplicated once and the new page and
 * its group share that one instance. The map has to be filled from the groups before the two lists
 * of the new page are built from it.
 */
#include "model/book/TKRPageObject.h"

#include "model/objects/TKRBaseObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/HandOver.h"
#include "platform/MainThread.h"

#include <QHash>

#include <algorithm>

std::shared_ptr<TKRPageObject> TKRPageObject::drawingCopy() const
{
    std::shared_ptr<TKRPageObject> copy;
    // The lambda writes to a local through a reference, so it must have finished before this
    // function returns. Copying on the main thread also keeps edits made there from landing
    // halfway through the copy.
    platform::runOnMainThread([&] { copy = copyForDrawing(); }, true);
    return copy;
}

std::shared_ptr<TKRPageObject> TKRPageObject::copyForDrawing() const
{
    // Starts from a default page, so a member that is not assigned below keeps its default value
    // in the copy. A new field that drawing depends on has to be added to this list.
    auto copy = std::make_shared<TKRPageObject>();
    TKRPageObject& c = *copy;
    // Lists get buffers of their own: the page goes on changing its own in
    // place while a worker reads the copy.
    c.m_fileId = m_fileId;
    c.m_presetRect = m_presetRect;
    c.m_paperRatio = m_paperRatio;
    c.m_isFitView = m_isFitView;
    c.m_scaleRatio = m_scaleRatio;
    c.m_basePaperRect = m_basePaperRect;
    c.m_offset = m_offset;
    c.m_thumbnailData = m_thumbnailData;
    c.m_thumbnailSize = m_thumbnailSize;
    c.m_unit = m_unit;
    c.m_originPoint = m_originPoint;
    c.m_guideLineH = platform::ownCopy(m_guideLineH);
    c.m_guideLineV = platform::ownCopy(m_guideLineV);
    c.m_adsorbToGuideLine = m_adsorbToGuideLine;
    c.m_showSmartGuide = m_showSmartGuide;
    c.m_showFlag = m_showFlag;
    c.m_isReadPageData = m_isReadPageData;
    c.m_showSmartPointer = m_showSmartPointer;
    c.m_backColorArray = platform::ownCopy(m_backColorArray);
    c.m_dataFileName = m_dataFileName;
    c.m_pageFileId = m_pageFileId;
    c.m_pageName = m_pageName;
    c.m_pageFilePath = m_pageFilePath;
    c.m_removable = m_removable;
    c.m_whiteBaseSize = m_whiteBaseSize;
    c.m_pdfPageSize = m_pdfPageSize;
    c.m_pdfPageOffset = m_pdfPageOffset;
    c.m_finishAreaRect = m_finishAreaRect;
    c.m_dpi = m_dpi;
    c.m_hGuideLineStopArray = m_hGuideLineStopArray;
    c.m_vGuideLineStopArray = m_vGuideLineStopArray;
    c.m_leftAdsorb = m_leftAdsorb;
    c.m_rightAdsorb = m_rightAdsorb;
    c.m_topAdsorb = m_topAdsorb;
    c.m_bottomAdsorb = m_bottomAdsorb;
    c.m_wbLineArray = platform::ownCopy(m_wbLineArray);
    c.m_wbQuadArray = platform::ownCopy(m_wbQuadArray);
    c.m_pdfLineArray = platform::ownCopy(m_pdfLineArray);
    c.m_pdfQuadArray = platform::ownCopy(m_pdfQuadArray);
    c.m_fillAreaArray = platform::ownCopy(m_fillAreaArray);
    c.m_alBoxMountAreaDict = platform::ownCopy(m_alBoxMountAreaDict);
    c.m_boxAreaArray = platform::ownCopy(m_boxAreaArray);
    c.m_flipInfoArray = platform::ownCopy(m_flipInfoArray);
    c.m_proofAreaArray = platform::ownCopy(m_proofAreaArray);
    c.m_previewAreaArray = platform::ownCopy(m_previewAreaArray);
    c.m_maxImageSize = m_maxImageSize;
    c.m_wbBezierDictArray = platform::ownCopy(m_wbBezierDictArray);
    c.m_pdfBezierDictArray = platform::ownCopy(m_pdfBezierDictArray);
    c.m_viewPaperRect = m_viewPaperRect;
    c.m_isDrawFinishArea = m_isDrawFinishArea;
    c.m_isDrawDescription = m_isDrawDescription;
    c.m_pageNum = m_pageNum;
    c.m_oldPageNum = m_oldPageNum;
    c.m_ioFileName = m_ioFileName;
    c.m_pdfTitle = m_pdfTitle;
    c.m_limitMarginMovement = m_limitMarginMovement;
    c.m_bookColorSpace = m_bookColorSpace;
    c.m_lastLinkageTime = m_lastLinkageTime;
    c.m_boardImage = m_boardImage;
    c.m_drawBoardImage = m_drawBoardImage;
    c.m_boardImagePath = m_boardImagePath;
    c.m_boardOriginalPath = m_boardOriginalPath;
    c.m_isBoardTemplateImage = m_isBoardTemplateImage;
    c.m_isMutiActive = m_isMutiActive;
    c.m_boxTemplateFilePath = m_boxTemplateFilePath;
    // Nothing the copy is drawn for renders its thumbnail again.
    c.m_isThumbnailRedraw = false;

    // Each outermost group is copied whole, and its leaves stand in for the
    // page's objects, so that the copy's groups hold the copy's objects.
    QHash<const objects::PlacedObject*, PlacedRef> copies;
    for (const GroupRef& group : m_groupObjects) {
        // A group inside another one is skipped here because copying the outer group already
        // duplicates it. With A holding B, only A is copied, and B's duplicate is picked up from
        // A's copy further down. The test against itself keeps a group from counting as its own
        // parent.
        const bool nested = std::any_of(m_groupObjects.cbegin(), m_groupObjects.cend(), [&](const GroupRef& other) {
            return other != group && other->involveObjectArray().contains(group);
        });
        if (nested)
            continue;
        const GroupRef groupCopy = group->copy();
        copies.insert(group.get(), groupCopy);
        const TKRGroupObject::LeafList leaves = group->allObjects();
        const TKRGroupObject::LeafList copiedLeaves = groupCopy->allObjects();
        // Originals and duplicates are matched by position, which relies on copy() keeping the
        // order of the leaves. The double bound stops at the shorter list.
        for (qsizetype i = 0; i < leaves.size() && i < copiedLeaves.size(); ++i)
            copies.insert(leaves.at(i).get(), copiedLeaves.at(i));
        const GroupList inner = group->involveObjectArray();
        const GroupList copiedInner = groupCopy->involveObjectArray();
        for (qsizetype i = 0; i < inner.size() && i < copiedInner.size(); ++i)
            copies.insert(inner.at(i).get(), copiedInner.at(i));
    }
    // A second pass over the page's own list keeps the groups in their original order, nested ones
    // included. A group with no entry in the map is left out.
    for (const GroupRef& group : m_groupObjects) {
        if (const PlacedRef groupCopy = copies.value(group.get()))
            c.m_groupObjects.append(std::static_pointer_cast<TKRGroupObject>(groupCopy));
    }
    // An object without a map entry belongs to no copied group and gets a copy of its own. The
    // list order stays that of the page.
    for (const ObjectRef& object : m_objectArray) {
        const PlacedRef member = copies.value(object.get());
        c.m_objectArray.append(member ? std::static_pointer_cast<TKRBaseObject>(member) : object->copy());
    }
    return copy;
}
