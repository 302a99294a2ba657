#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/FileError.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ObjectsSnappingPage.h"
#include "model/objects/TKRUndoManager.h"
#include "platform/ColorSpace.h"
#include "platform/KeyedArchive.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
class TKRAlbumObject;
class TKRBaseObject;
class TKRBoxObject;
class TKRGroupObject;
class TKRIllustObject;
class TKRTextObject;
class TKROrganizerData;
class ImageEffect;

namespace objects {
class PlacedObject;
}

// One page of the book. The album makes one page per document of the chosen
// page set and hands it the page's spec dictionary (the document merged with its
// data file), from which the page takes its geometry once.
//
// Three coordinate systems meet here:
//  - book pixels: every length of the book dictionary, at the page's dpi;
//  - layer coordinates: micrometres, origin at the page's top-left corner, y
//    down; placed objects, guide lines and the ruler origin live here. A pixel
//    value p becomes (float(float(p / dpi) * 25.4) * 1000) in single precision;
//  - view coordinates: points of the canvas (or of an image being rendered),
//    paperRatio view points per micrometre at zoom 1, times the zoom.
//
// The class is large: its operations are spread over TKRPageObject_<concern>.cpp
// files, each declared below in its own section. Pages are plain objects held by
// the album through shared pointers; they are changed on the main thread and may
// be drawn by output workers.
class TKRPageObject : public ObjectsSnappingPage {
public:
    using ObjectRef = std::shared_ptr<TKRBaseObject>;
    using ObjectList = QList<ObjectRef>;
    using BoxRef = std::shared_ptr<TKRBoxObject>;
    using GroupRef = std::shared_ptr<TKRGroupObject>;
    using GroupList = QList<GroupRef>;
    // Objects and groups alike.
    using PlacedRef = std::shared_ptr<objects::PlacedObject>;
    using PlacedList = QList<PlacedRef>;

    // The answer of index queries that find nothing.
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    // A page holds at most this many photo boxes, and this many objects of any kind.
    static constexpr qsizetype kMaxBoxObjectCount = 100;
    static constexpr qsizetype kMaxObjectCount = 255;

    // Ruler units (TKRPageObject::Millimetre ...).
    using Unit = foundation::Unit;
    using enum foundation::Unit;

    // ---- creation (TKRPageObject.cpp) ----
    // The empty page.
    TKRPageObject();
    // The page with number pageNum built from its spec dictionary; owner is the
    // album, which outlives it (not owned).
    TKRPageObject(qint64 pageNum, const QVariantMap& andPageInfo, TKRAlbumObject* owner);
    ~TKRPageObject();
    TKRPageObject(const TKRPageObject&) = delete;
    TKRPageObject& operator=(const TKRPageObject&) = delete;

    // The icons every page draws, loaded from the resources by the first page made.
    static const QImage& lockedIcon();
    static const QImage& cautionIcon();
    static const QImage& descriptionIcon();

    // The point with 100 added to both coordinates, whatever their unit: the
    // stagger step of drops and pastes, in page pixels.
    static QPointF shiftPoint(const QPointF& point);

    // ---- geometry from the book dictionary (TKRPageObject_specGeometry.cpp) ----
    // Takes the page's geometry from its spec dictionary; an empty one changes nothing.
    void setPageInfo(const QVariantMap& pageInfo);
    // The drawable path dictionary of one spec path, or nullopt when its
    // segments do not form one chain.
    static std::optional<QVariantMap> getEllipseInfo(const QVariantMap& pathInfo);
    // The first segment of the pool that starts at the point, or that ends there
    // (then reversed); nullopt when none.
    static std::optional<QList<QPointF>> searchLineAndArcArray(const QList<QList<QPointF>>& pool,
                                                               const QPointF& point);

    // ---- view and layer coordinates (TKRPageObject_coordinates.cpp) ----
    // Lays the page into the view rectangle: the page's rectangle in view
    // coordinates. Sets the offset and, in fit mode, the zoom; with
    // andCalcViewRatio the page size and the display ratio are computed again.
    QRectF calcScaleRatio(const QRectF& viewRect, bool andCalcViewRatio);
    // A negative value switches fit mode on and keeps the zoom; otherwise fit
    // mode goes off and the zoom becomes the value within [0.15, 4].
    void setScaleRatio(double scaleRatio);
    double getScaleRatio() const { return m_scaleRatio; }
    double getpaperRatio() const { return m_paperRatio; }
    bool isFitRatio() const { return m_isFitView; }
    void setFitRatio(bool fit) { m_isFitView = fit; }
    QPointF getViewPointFromLayerPoint(const QPointF& layerPoint) const;
    QSizeF getViewSizeFromLayerSize(const QSizeF& layerSize) const;
    QRectF getViewRectFromLayerRect(const QRectF& layerRect) const;
    QPointF getLayerPointFromViewPoint(const QPointF& viewPoint) const;
    QSizeF getLayerSizeFromViewSize(const QSizeF& viewSize) const;
    QRectF getLayerRectFromViewRect(const QRectF& viewRect) const;
    // Spec pixels at the page's dpi to micrometres; 0 while the page has no usable dpi.
    double micrometresFromPixels(double pixels) const;
    QPointF micrometresFromPixels(const QPointF& pixels) const;
    QSizeF micrometresFromPixels(const QSizeF& pixels) const;
    QRectF micrometresFromPixels(const QRectF& pixels) const;
    // View points per micrometre at zoom 1 on this display.
    static double displayPaperRatio();

    // ---- accessors (TKRPageObject.cpp) ----
    TKRAlbumObject* owner() const { return m_owner; }
    // The album lets go of its pages when it is closed; a page kept elsewhere
    // then has no owner.
    void setOwner(TKRAlbumObject* owner) { m_owner = owner; }
    qint64 getPageNum() const { return m_pageNum; }
    void setPageNum(qint64 pageNum) { m_pageNum = pageNum; }
    // Edited since the last proof-server linkage (kept by the undo manager).
    bool isProofBookEditFlag() const { return m_undoMan.isProofBookEditFlag(); }
    qint64 getOldPageNum() const { return m_oldPageNum; }
    void setOldPageNum(qint64 oldPageNum) { m_oldPageNum = oldPageNum; }
    // The page's default page file in the definition folder; empty when the book file
    // names none or its path leads out of that folder.
    QString pageDataFilePath() const;
    QString dataFileName() const { return m_dataFileName; }
    QString getFileId() const { return m_fileId; }
    void setFileId(const QString& fileId) { m_fileId = fileId; }
    QString getPageFileId() const { return m_pageFileId; }
    void setPageFileId(const QString& pageFileId) { m_pageFileId = pageFileId; }
    QString getPageName() const { return m_pageName; }
    void setPageName(const QString& pageName) { m_pageName = pageName; }
    QString getIOFileName() const { return m_ioFileName; }
    void setIOFileName(const QString& ioFileName) { m_ioFileName = ioFileName; }
    QString getPdfTitle() const { return m_pdfTitle; }
    void setPdfTitle(const QString& pdfTitle) { m_pdfTitle = pdfTitle; }
    bool isRemovable() const { return m_removable; }
    const QVariantList& getBoxAreaArray() const { return m_boxAreaArray; }
    const QVariantMap& getAlBoxMountAreaDict() const { return m_alBoxMountAreaDict; }
    // The page size in book pixels.
    double getPageWidth() const { return m_whiteBaseSize.width(); }
    double getPageHeight() const { return m_whiteBaseSize.height(); }
    void setPagePoint(const QSizeF& whiteBaseSize) { m_whiteBaseSize = whiteBaseSize; }
    QRectF getFinishAreaRect() const { return m_finishAreaRect; }
    void setFinishAreaRect(const QRectF& rect) { m_finishAreaRect = rect; }
    double getFinishAreaWidth() const { return m_finishAreaRect.width(); }
    double getFinishAreaHeight() const { return m_finishAreaRect.height(); }
    // The finish area in micrometres.
    QRectF getFinishAreaRectOfCalcScaleRatio() const;
    double getDpi() const { return m_dpi; }
    QSizeF getPdfPageSize() const { return m_pdfPageSize; }
    QPointF getPdfPageOffset() const { return m_pdfPageOffset; }
    const QVariantList& getWbLineArray() const { return m_wbLineArray; }
    const QVariantList& getWbQuadArray() const { return m_wbQuadArray; }
    const QVariantList& getPdfLineArray() const { return m_pdfLineArray; }
    const QVariantList& getPdfQuadArray() const { return m_pdfQuadArray; }
    const QVariantList& getWbBezierDictArray() const { return m_wbBezierDictArray; }
    const QVariantList& getPdfBezierDictArray() const { return m_pdfBezierDictArray; }
    const QStringList& getFillAreaArray() const { return m_fillAreaArray; }
    const QList<ColorRGB>& getBackColorArray() const { return m_backColorArray; }
    // One colour per fill area: the given one, white where the list is shorter.
    void setBackColorArray(const QList<ColorRGB>& colors);
    const QVariantList& getFlipInfoArray() const { return m_flipInfoArray; }
    const QVariantList& getProofAreaArray() const { return m_proofAreaArray; }
    const QVariantList& getPreviewAreaArray() const { return m_previewAreaArray; }
    // Guide stops in micrometres; nullopt when the book file gives none.
    const std::optional<QList<double>>& getHGuideLineStopArray() const { return m_hGuideLineStopArray; }
    const std::optional<QList<double>>& getVGuideLineStopArray() const { return m_vGuideLineStopArray; }
    // Snapping distances at the page edges, book pixels.
    double getLeftAdsorb() const { return m_leftAdsorb; }
    double getRightAdsorb() const { return m_rightAdsorb; }
    double getTopAdsorb() const { return m_topAdsorb; }
    double getBottomAdsorb() const { return m_bottomAdsorb; }
    QSizeF getMaxImageSize() const { return m_maxImageSize; }
    QString getLastLinkageTime() const { return m_lastLinkageTime; }
    void setLastLinkageTime(const QString& time) { m_lastLinkageTime = time; }
    bool isDrawFinishArea() const { return m_isDrawFinishArea; }
    void setDrawFinishArea(bool draw) { m_isDrawFinishArea = draw; }
    bool isDrawDescription() const { return m_isDrawDescription; }
    void setDrawDescription(bool draw) { m_isDrawDescription = draw; }
    bool showFlag() const { return m_showFlag; }
    void setShowFlag(bool show) { m_showFlag = show; }
    bool isReadPageData() const { return m_isReadPageData; }
    void setIsReadPageData(bool read) { m_isReadPageData = read; }
    QRectF getLayerRect() const { return m_basePaperRect; }
    QPointF getViewPaperOffset() const { return m_offset; }
    // The ruler origin the book file gives for this page, in micrometres.
    QPointF getDefaultOriginCoordPos() const;
    TKRUndoManager& undoManager() { return m_undoMan; }
    int getUnitType() const { return m_unit; }
    void setUnitType(int unit) { m_unit = unit; }
    QPointF originPoint() const { return m_originPoint; }
    void setOriginPoint(const QPointF& origin) { m_originPoint = origin; }
    platform::ColorSpaceRef bookColorSpace() const { return m_bookColorSpace; }
    double limitMarginMovement() const { return m_limitMarginMovement; }
    // Guide lines in micrometres, in the order they were added; replacing a
    // list registers no undo step.
    const QList<double>& getGuideLineV() const { return m_guideLineV; }
    const QList<double>& getGuideLineH() const { return m_guideLineH; }
    void setGuideLineV(const QList<double>& guideLines) { m_guideLineV = guideLines; }
    void setGuideLineH(const QList<double>& guideLines) { m_guideLineH = guideLines; }

    // ---- the object list (TKRPageObject_objectList.cpp) ----
    // The list is the stacking order, bottom first; texts form the top block.
    // Every public operation that changes the page registers its inverse as one
    // undo step (the undo groups of nested operations join the outer one) and
    // re-renders the thumbnail. An object is never in the list twice; indexes
    // given by callers or undo steps are clamped into the list.
    //
    // Adds one object (non-texts directly below the texts, texts on top), kept
    // on the page. False, changing nothing, when a limit would be passed.
    bool addObject(const ObjectRef& object);
    // The same for several objects in order; false, changing nothing, when the
    // objects would pass a limit.
    bool addObjects(const ObjectList& objects, bool registerUndo = true);
    // Stacking-order insert only: no limits, range, redraw or undo (building a
    // page from stored data).
    void addObjectNotUpdate(const ObjectRef& object);
    // Puts objects back at the given list indexes with the given frames (an
    // object's own frame where the list is short), selects them, adds the
    // groups; the inverse of removeObjectAbsolutely. False, changing nothing,
    // when a limit would be passed.
    bool insertObject(const ObjectList& objects, const QList<QRectF>& atPosition, const QList<qint64>& atZOder,
                      const GroupList& withGroupObjectArray);
    // Takes the objects out of the list, dissolving their groups (each group
    // registers its own step); objects not on the page are skipped.
    void removeObjectAbsolutely(const ObjectList& objects, bool registUndo = true);
    // The removal alone: no notice, redraw or undo step.
    void removeObjectAbsolutelyFromOrg(const ObjectList& objects);
    // The user's delete: locked objects stay; a fixed box only loses its photo.
    void removeObject(const ObjectList& objects);
    // The undo half of removeObject, with its removal records.
    void restoreRemoveOperation(const ObjectList& objects, const QList<QVariantMap>& operation);
    // Replaces every object that is no description object with the given ones
    // (nullopt colours: keep the fill colours); an empty board path removes the board.
    void replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition, const QList<qint64>& atZOder);
    void replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition, const QList<qint64>& atZOder,
                        const std::optional<QList<ColorRGB>>& backColor);
    void replaceObjects(const ObjectList& objects, const QList<QRectF>& atPosition, const QList<qint64>& atZOder,
                        const std::optional<QList<ColorRGB>>& backColor, const QString& boardPath,
                        bool isBoardTemplateImage);
    // Gives the page another page's content (objects on top, guide lines,
    // colours, board, file id); origin, scale, fit and groups only travel with
    // the undo step.
    void pastePageObjects(const ObjectList& objects, const QList<double>& guideLineV, const QList<double>& guideLineH,
                          const QString& boardPath, const QString& originBoardPath, bool isBoardTemplateImage,
                          const QList<ColorRGB>& backColorArry, const QPointF& originPoint, double scaleRatio,
                          bool fitRatio, const QString& fileID, const GroupList& groupObjectArray, bool isUndo);
    // Empties the page: objects, fill colours and board as one undo step;
    // guide lines and the ruler origin go outside it.
    void clearPage();

    // ---- lists and counts ----
    const ObjectList& getObjectArray() const { return m_objectArray; }
    const ObjectList& getSelectedObjectArray() const { return m_selectedObjectArray; }
    ObjectRef getLastSelectObject() const;
    ObjectList getObjectArrayWithoutDescription() const;
    qsizetype totalObjectCount() const { return m_objectArray.size(); }
    qsizetype textObjectCount() const { return textObjectCount(m_objectArray); }
    static qsizetype textObjectCount(const ObjectList& objects);
    qsizetype boxObjectCount() const;
    qsizetype illustObjectCount() const;
    // Objects of the type that are neither locked nor descriptions.
    qsizetype objectCountCutDescription(int type) const;
    // Photo boxes neither locked nor descriptions that hold a photo.
    qsizetype boxObjectCountCutDescription() const;
    // The index of the object in the list, -1 when it is not there.
    qsizetype indexOfObject(const objects::PlacedObject* object) const;

    // ---- the photo inside boxes (TKRPageObject_insideInfo.cpp) ----
    // The box takes the inside information and becomes the only selection.
    void changeObjectInsideInfo(const BoxRef& box, const QVariantMap& infoDict, bool fit = false);
    // The same, always fitted, with no notice or redraw.
    void changeObjectInsideInfoFromOrganizer(const BoxRef& box, const QVariantMap& infoDict);
    // A floating photo object dropped onto a box: the box takes its photo with
    // the zoom and offset carried over, and the photo object leaves the page.
    void changeObjectInsideInfoFromFloating(const BoxRef& box, const BoxRef& removeObject,
                                            const QVariantMap& infoDict);
    void restoreChangeObjectInsideInfoFromFloating(const BoxRef& box, const BoxRef& restoreObject,
                                                   const QVariantMap& infoDict);
    // A photo moved from box A to box B with its zoom and offset; A ends empty.
    void changeObjectInsideInfoFromFixed(const BoxRef& fromObject, const BoxRef& toObject,
                                         const QVariantMap& fromInfo, const QVariantMap& toInfo);
    // Gives both boxes the informations; its inverse gives back the ones it
    // replaced, so undo and redo of a move each restore a whole state.
    void restoreChangeObjectInsideInfoFromFixed(const BoxRef& fromObject, const BoxRef& toObject,
                                                const QVariantMap& fromInfo, const QVariantMap& toInfo);
    // The photos of two boxes exchanged.
    void changeObjectInsideInfoReplace(const BoxRef& fromObject, const BoxRef& toObject, const QVariantMap& fromInfo,
                                       const QVariantMap& toInfo);
    void restoreChangeObjectInsideInfoReplace(const BoxRef& fromObject, const BoxRef& toObject,
                                              const QVariantMap& fromInfo, const QVariantMap& toInfo);
    // The template-image flag of one box or two, with undo and no redraw.
    void changeObjectTemplateImageFlag(const BoxRef& box, bool flag);
    void changeObjectTemplateImageFlag(const BoxRef& fromObject, const BoxRef& toObject, bool fromFlag, bool toFlag);

    // ---- selection (TKRPageObject_selection.cpp) ----
    // The selection holds leaf objects only, in the order they were selected;
    // the last is the key object. Indexes outside the list answer false.
    //
    // Selects the object at the index: extending adds or removes it, otherwise
    // it becomes the selection; a grouped object goes through the group's click
    // rules. True when the selection list changed.
    bool selectObject(qint64 index, bool multiple);
    // Passes a click at a view point through the selected locked object at the
    // index to the topmost unlocked object under it; false, changing nothing,
    // when there is none.
    bool selectLockObject(qint64 index, const QPointF& point);
    // True when the object at the index was selected and no longer is.
    bool resetSelectedObject(qint64 index);
    // Selects the listed object and puts it at the end of the selection.
    void moveToSelectionEnd(const ObjectRef& object) { appendToSelection(object); }
    // Deselects the group and every leaf of it and clears its trackers.
    void deselectGroup(const GroupRef& group);
    // Moves the selected members of the entry's group to the end of the
    // selection in their order, the entry itself last, so that a grabbed group
    // handle drags from that entry. False for an index outside the selection.
    bool raiseSelectedGroupEntry(qint64 selectionIndex);
    // Deselects every object and group; true when a listed object was selected.
    bool resetSelectedObjects();

    // ---- selection queries ----
    bool objectSelecting() const { return !m_selectedObjectArray.isEmpty(); }
    bool objectSelectingWithUnlock() const;
    // A selected object that is unlocked, or locked with that description flag.
    bool objectSelectingWithDescription(bool description) const;
    bool objectSelectingWithType(int type) const;
    ObjectList selectingObjectWithType(int type) const;
    // Selected photo boxes, unlocked, holding a photo and in no group.
    QList<BoxRef> selectingUnlockAndHasImageBoxObject() const;
    // Selected photo boxes holding a photo that is no template image.
    QList<BoxRef> selectingHasImageBoxObject() const;

    // ---- status flags, one flag per object by index, with undo ----
    // Grouped and locked objects are passed over.
    void setObjectDescriptionStatus(const ObjectList& objects, const QList<bool>& isFixed);
    // Photo boxes without a photo and grouped objects are passed over.
    void setObjectLockedStatus(const ObjectList& objects, const QList<bool>& isFixed);
    // Only free-standing, unlocked photo boxes take it.
    void setBoxObjectFixedStatus(const ObjectList& objects, const QList<bool>& isFixed);

    // ---- one property on several objects (a key of the property window) ----
    static PlacedList asPlaced(const ObjectList& objects);
    // Every unlocked object that has the key takes the value; with undo the
    // previous values (and, for the keys that resize a text, the frames) come
    // back in one step.
    void setAttribute(const PlacedList& objects, const QVariant& withAttribute, const QString& forKey,
                      bool registerUndo = true);
    // The undo form: one value and, where given, one frame per object by index.
    void setAttribute(const PlacedList& objects, const QVariantList& withAttributeArray,
                      const QList<QRectF>& withRectArray, const QString& forKey, bool registerUndo = true);
    // Each object's value for the key; an invalid QVariant where it has none.
    static QVariantList objectAttributes(const PlacedList& objects, const QString& forKey);

    // ---- fill areas ----
    // The index of the last fill area under a view point, or kNotFound.
    qint64 pointOnFillArea(const QPointF& point) const;
    // An index outside the fill areas changes nothing.
    void setFillRectColor(const ColorRGB& color, qint64 byIndex);

    // ---- groups (TKRPageObject_groups.cpp) ----
    // The page's groups, nested ones included, in the order they were made.
    const GroupList& groupObjects() const { return m_groupObjects; }
    // Groups the objects' outermost units as one undo step, leaving out locked
    // and description objects and freeing fixed boxes.
    void addGroupWithObjectArray(const ObjectList& objects);
    // Adds a group, selecting its members; undo removes it again.
    void addGroupWithGroupObject(const GroupRef& group);
    // Adds a group as it is (loading, converting).
    void addGroupObject(const GroupRef& group);
    // Ungroups one level; nested groups become outermost. A group the page does
    // not hold changes nothing.
    void removeGroup(const GroupRef& group);
    // The selection and undo half of ungrouping the group at the index of the
    // group list; an index outside it changes nothing.
    void removeGroupAtIndex(qsizetype index);
    // The outermost group holding the object or group; null when none does.
    GroupRef groupObject(const objects::PlacedObject* object) const;
    // The group whose direct members hold it; null when none.
    GroupRef groupObjectOfObject(const objects::PlacedObject* object) const;
    // The outermost group holding the group, or the group itself.
    GroupRef upperGroupObject(const GroupRef& group) const;
    // Each entry replaced by its outermost group, duplicates dropped, in order
    // of first appearance.
    PlacedList groupObjectArray(const PlacedList& objects) const;
    PlacedList groupObjectArray(const ObjectList& objects) const;
    PlacedList selectedGroupObjectArray() const { return groupObjectArray(m_selectedObjectArray); }
    // The selection with every leaf of the selected objects' groups, each
    // group's other members just before its last selected one.
    ObjectList selectedObjectAndGroupArray() const;
    ObjectList selectedObjectArrayWithoutGroup() const;
    // The highest list index among the group's leaves; -1 without leaves on
    // the page, kNotFound for no group.
    qint64 topObjectIndex(const GroupRef& group) const;
    // A click on a member of a group: selects the group as a whole, singles
    // members out inside a selected group, or takes the group out of a
    // multiple selection. True when the selection list changed.
    bool selectGroupObject(const ObjectRef& object, bool multiple, bool rightMouseDown);

    // ---- layout boxes (TKRPageObject_layoutBox.cpp) ----
    // What stopped a placing: nothing, the object limit, the photo-box limit.
    enum LayoutStatus { LayoutDone = 0, LayoutObjectLimit = 1, LayoutBoxLimit = 2 };
    // Places the template's boxes in the mount areas of the box area under
    // insertPoint (micrometres), mirrored as the flags say, as one undo step.
    // Selected photos go first into template boxes of their shape and fit mode,
    // then into any; with isAuto the photo boxes already in the area move into
    // the remaining ones; new empty boxes fill the rest. Empty fixed boxes in
    // the area go, fixed boxes that were not used become free in place. Every
    // placed box gets boxAreaIndex. objOverStatus, when given, tells whether a
    // page limit stopped the placing.
    void setLayoutBox(const TKRUtils::IniDocument& info, const QPointF& insertPoint, bool isHReverse, bool isVReverse,
                      bool isAuto, int* objOverStatus, qint64 boxAreaIndex);
    // Reverts the records of a layout step (newest first) and registers the
    // redo; objects locked meanwhile are passed over.
    void restoreSetLayoutBox(const ObjectList& objects, const QList<QVariantMap>& infoArray);
    // Removes every unlocked, fixed photo box without a photo, as one undo step.
    void removeEmptyFixedBox();
    // 0 square, 1 vertical, 2 horizontal (foundation::BoxShape's order).
    static int formFromObject(const QRectF& rect, double degree);
    // The quarter turn nearest to the rotation: 0, 90, 180 or 270.
    static qint64 setOffsetRotation(double degree);
    // The objects ordered by their place in the object list, bottom first when
    // ascending; objects not on the page come after all others.
    ObjectList sortObjectByZOrder(const ObjectList& objects, bool isAscending) const;
    // Photo boxes outside every group that overlap the rectangle (micrometres)
    // by more than half a page pixel in width and in height, in stacking order.
    ObjectList getBoxObjectInRect(const QRectF& rect) const;
    // The template file last applied by the organizer's autolayout.
    void setBoxTemplateFilePath(const QString& path) { m_boxTemplateFilePath = path; }
    const QString& boxTemplateFilePath() const { return m_boxTemplateFilePath; }

    // ---- movement range and magnification (TKRPageObject_movementRange.cpp) ----
    // The frame an object may take so that at least the margin of it (5 mm,
    // or all of a smaller object) stays on the page on each axis, pushed off a
    // page corner that its turned edge comes too near.
    QRectF movingObjectRange(const objects::PlacedObject& object) const;
    QRectF movingObjectRange(const QRectF& rect, double angle) const;
    // The bounding frame the line's points may take.
    QRectF movingLineObjectRange(const QPointF& startPoint, const QPointF& endPoint) const;
    QRectF movingObjectRangeOffset(const QRectF& rect, double angle, double limitMarginMovementX,
                                   double limitMarginMovementY) const;
    QRectF movingLineObjectRangeOffset(const QPointF& startPoint, const QPointF& endPoint,
                                       double limitMarginMovementX, double limitMarginMovementY) const;
    // Printed size in percent of the photo's own pixel size at the page's dpi;
    // 0 when the photo cannot be read.
    double magnification(const TKRBoxObject& box) const;
    // The same for an illustration, in single precision.
    float magnificationIllust(const TKRIllustObject& illust) const;
    // The mean of the two ratios of a placed size to a size, in percent.
    static double magnificationOf(const QSizeF& placedSize, const QSizeF& ownSize);

    // ---- moving and resizing by value (TKRPageObject_geometry.cpp) ----
    // Positions and sizes are page micrometres; positions from the property
    // window already carry the ruler origin. Objects that may not take a change
    // are passed over and left out of its undo step.
    //
    // Gives each movable object the frame at its index (and the property
    // values at its index when a list of them is given), kept on the page; the
    // undo step puts every listed object back. Other operations register it as
    // their undo.
    void moveObject(const PlacedList& objects, const QList<QRectF>& toPosition,
                    const std::optional<QList<QVariantMap>>& withOption = std::nullopt);
    // One field of the property window for every object: paramKind 0 X, 2 Y
    // (the object's turned origin lands there), 4 width, 5 height (texts keep
    // their size, groups their proportions, turned objects their turned
    // origin); for a single line (multiObject false) 0 and 2 set its start
    // point's X and Y from toPosition, 1 and 3 its end point's from toPosition2.
    void moveObject(const PlacedList& objects, const QPointF& toPosition,
                    const QPointF& toPosition2, const QSizeF& toSize, int paramKind, bool multiObject);
    // One arrow-key step: the objects (or, with moveImage, the photos inside
    // the boxes, along each box's own axes) move by the delta, objects kept on
    // the page. Steps without registUndo form a key sequence that
    // endMoveObject closes as one undo step.
    void moveObject(const PlacedList& objects, const QPointF& withDiff,
                    bool moveImage, bool registUndo);
    // Ends a key sequence: when its last step moved something, one undo step
    // puts back every object and photo as the sequence found it (withDiff, the
    // sequence's total, is what the canvas sums; the start state is exact even
    // where the page edge or the photo's limit cut a step).
    void endMoveObject(const PlacedList& objects, const QPointF& withDiff,
                       bool moveImage);
    // Whether the last arrow-key step moved an object or a photo.
    bool isKeyMove() const { return m_isKeyMove; }

    // ---- stacking order (TKRPageObject_stackingOrder.cpp) ----
    // Texts stay the top block: the commands move objects within their class
    // (texts or the others), offsets taken from the indexes before any move,
    // in the order of the list. Each registers one undo step, also when
    // nothing moved.
    //
    // Moves each object, in list order, by its offset in the list.
    void moveObjectZOrder(const ObjectList& objects, const QList<qint64>& toMove);
    void moveObjectToFront(const ObjectList& objects);
    void moveObjectToBack(const ObjectList& objects);
    void moveObjectToFrontEnd(const ObjectList& objects);
    void moveObjectToBackEnd(const ObjectList& objects);
    // Puts every non-text below every text, keeping each class's order; each
    // object is added again with its own undo step.
    void moveObjectToFrontEnd();

    // ---- rotation and mirroring (TKRPageObject_rotation.cpp) ----
    // Turns the objects by the angle; the photo of a fixed box turns by the
    // nearest quarter instead and is fitted to the turned frame.
    void rotateObjectConsideringReverse(const PlacedList& objects, double rotate);
    // The undo form: per object by index an angle (a number) or, for a fixed
    // box, its inside information (a dictionary).
    void rotateObject(const PlacedList& objects, const QVariantList& propertyArray);
    // Absolute angles, one per object by index.
    void rotateObjectDirect(const PlacedList& objects,
                            const QList<double>& rotateArray);
    // Mirrors every object that may be mirrored: its angle is reflected.
    void horzReverceObject(const PlacedList& objects);
    void vertReverceObject(const PlacedList& objects);

    // ---- photos inside boxes by value (TKRPageObject_photoInBox.cpp) ----
    // A box's photo can be placed when it is readable and the box is not
    // locked; other boxes are passed over.
    //
    // One photo field for every photo box whose photo can be placed: paramKind
    // 0 the photo's X and 2 its Y from the box's turned origin (newOffset), 4
    // its width and 5 its height (newSize, the zoom kept within what the box
    // allows, the photo's top-left corner staying put).
    void moveObjectInBox(const PlacedList& objects, const QPointF& newOffset,
                         const QSizeF& newSize, int paramKind);
    // How far the photo's top-left corner must move for its distance from the
    // box's turned origin to become newOffset.
    QPointF moveObjectOffset(const TKRBoxObject& object, const QPointF& newOffset) const;
    // Printed size of photos and illustrations in percent, one per object by
    // index; the box grows or shrinks with its photo.
    void changeBoxObjectMagnification(const PlacedList& objects,
                                      const QList<double>& magniArray);
    // The photo's rotation, or raw zoom, inside each photo box.
    void changeRotateInBox(const PlacedList& objects,
                           const QList<double>& degreeArray);
    void changeMagniInBox(const PlacedList& objects,
                          const QList<double>& magniArray);
    // Photo offset and raw zoom of every unlocked photo box (fixed ones too);
    // the undo form of the photo fields.
    void changeObjectOffsetAndRatioInBox(const PlacedList& objects,
                                         const QList<QPointF>& offsetArray, const QList<double>& ratioArray);

    // ---- photos into boxes (TKRPageObject_boxPhotos.cpp) ----
    // The autolayouts fill boxes from their workers while their progress
    // window holds the user interface: setThumbnailAtBox (both forms),
    // boxObjectArrayWithDescription and removeObjectImageWithoutDescription
    // touch no widget and never wait for the main thread.
    //
    // A free photo box per file, staggered by 100 page pixels from the point
    // (micrometres), sized as a drop sizes it, numbered startIndex + i in box
    // area 0, added as one undo step and not selected.
    void setEmptyBox(const QStringList& filePaths, const QPointF& leftTopPoint, qint64 startIndex);
    // Counts under "vertical", "horizontal" and "square" (each always
    // present): of the boxes by frame and rotation, or of the photos of photo
    // boxes holding one by the photo's rectangle and extra quarter turn.
    static QVariantMap numberOfBoxImageCnt(const ObjectList& boxes);
    static QVariantMap numberOfImageCnt(const ObjectList& objects);
    // Shows the image in the box, fitted, selected, as one undo step; nothing
    // when the box already shows that photo at that quarter turn and the file
    // is as old as the one it shows. An empty originalPath is imagePath.
    void setThumbnailAtBox(const BoxRef& box, const QString& imagePath, const QString& originalPath, double degree);
    // The same through the organizer's transfer (no notice, no redraw).
    void setThumbnailAtBoxFromOrganizer(const BoxRef& box, const QString& imagePath, const QString& originalPath,
                                        double degree);
    // Moves photos among the boxes that are neither locked nor descriptions,
    // in box-area order, so that position i shows what newOrder[i] names;
    // oldOrder (one entry per box) follows the exchanges. With isOffsetDegree
    // the quarter turns travel with the photos. The thumbnail is rendered once.
    void sortPageThumbnails(const QList<qint64>& newOrder, QList<qint64>& oldOrder, bool isOffsetDegree);
    // Every photo box, in list order.
    QList<BoxRef> boxObjectArray() const;
    // false: the photo boxes neither locked nor descriptions; true: those
    // that are one or the other.
    QList<BoxRef> boxObjectArrayWithDescription(bool withDescription) const;
    // From startIndex on, every photo box of the list loses its photo with its
    // effects and decorations; no undo step.
    void removeObjectImage(const ObjectList& objects, qint64 startIndex);
    // From startIndex on, every photo box neither locked nor a description
    // loses its photo (effects and decorations stay) and its template flag;
    // no undo step.
    void removeObjectImageWithoutDescription(const ObjectList& objects, qint64 startIndex);
    // Every text, as one undo step.
    void removeAllTkrTextObject();
    // Empties the page at once: no undo step, no rendering; the selection and
    // the groups go with the objects.
    void removeAllObject();
    // Every object that is no description, without an undo step.
    void removeAllObjectsWithoutDescription();
    // Every photo box neither locked nor a description, as one undo step.
    void removeAllBoxObjectWithOutDescriptionObject();
    // Marks the page as part of an autolayout's multiple selection; the page
    // does nothing with it.
    void setMutiActive(bool active) { m_isMutiActive = active; }
    bool isMutiActive() const { return m_isMutiActive; }

    // ---- image files of the page (TKRPageObject_imageFiles.cpp) ----
    // Only the photos of photo boxes holding one count: a photo is missing when
    // nothing, or a folder, lies at its image path. Objects bottom to top.
    //
    // True when no photo is missing; else false with the first missing path
    // in missingPath (when given).
    bool existAllImageFilePath(QString* missingPath) const;
    qsizetype existAllImageFilePathCount() const;
    // The first missing path; empty when none is.
    QString existAllImageFileFirstPath() const;
    // Points every photo box whose photo is missing at missingPath to
    // selectImagePath, each as an undo step; with isOtherImage the other
    // missing photos to the file of the same name in selectImagePath's folder.
    // The number of boxes re-linked.
    qsizetype reLinkPage(const QString& missingPath, const QString& selectImagePath, bool isOtherImage);
    // The index of the first organizer record whose cache path is path;
    // kNotFound when none is.
    qint64 indexOfOrganizerData(const QString& path) const;
    // Gives every organizer record without a cache path one: its original
    // when the open book links its images, else the image cache's copy.
    void organizerDataMoveCache();
    // Every object's images and every record's cache path become image-cache
    // copies (the board stays).
    void moveToCacheDirectoryForAllImageFile();
    // Copies the page's board, photos, sloppy borders and stencils into the
    // package folder's "Board", "Picture", "Slopy" and "Mask" folders, named
    // after the page's output base name; with link the page then refers to the
    // copies. A photo of an organizer record leaves an empty ".lnk" marker in
    // "Picture"; the records' files go to "Picture/Organizer", replacing what
    // is there. Illustrations and template photos stay where they are. False
    // when a copy failed: with link, an object whose copy failed keeps its
    // reference.
    bool moveToPackageFormatForAllImageFile(const QString& packagePath, bool link);
    // "Object": one path dictionary per object, in list order; "Organizer":
    // one per record; and back, by position up to the shorter list (a missing
    // entry leaves that part alone).
    QVariantMap allImageFilePath() const;
    void setAllImageFilePath(const QVariantMap& paths);
    // The shapes of the selected photo boxes that are unlocked, hold a photo
    // and are in no group, by frame and rotation ("vertical", "horizontal",
    // "square"); with none and the box setting "InterlockWithImages" on, the
    // organizer records' shown pixel sizes and rotations.
    QVariantMap numberOfImageCnt() const;

    // ---- align palette (TKRPageObject_align.cpp) ----
    // Each works on the selection with groups as units, the last entry being
    // the reference, and measures objects by their bounding rectangles (a
    // line by its frame). Changes of 0.001 micrometres or less do not count.
    //
    // Moves the movable objects' edges or centres onto those of the
    // rectangle round all of them: 1 left, 2 horizontal centres, 3 right, 4
    // top, 5 vertical centres, 6 bottom.
    void pullObjects(int pullType);
    // The smallest rectangle holding every object's bounding rectangle; the
    // zero rectangle for none.
    static QRectF makeBesiegeObjectsRect(const PlacedList& objects);
    // Gives objects the reference's width (1), height (2) or both (3); texts
    // never change, groups keep their proportions.
    void fitSelectedObjects(int fitType);
    // Lines the objects up one after another at the distance, 1 left to
    // right, 2 top to bottom, around the reference's place.
    void alignSelectedObjects(int alignType, double distance);
    // Spaces the objects evenly between the two outermost, 1 horizontally, 2
    // vertically.
    void equalizeSelectedObjects(int equalizeType);
    // The commands' sort functions for a list sort: -1 when a comes first, 1
    // when b does, 0 when equal. Contexts 3 and 4 compare the frames turned by
    // each object's rotation (a line's being its direction), 1 and 2 the
    // frames themselves. compareObjectRect orders by the centres' x (1, 3) or
    // y (2, 4), any other context answering equal; compareequalizeObjectRect
    // by the origins, x before y for 1 and 3, else y before x.
    static int compareObjectRect(const objects::PlacedObject& a, const objects::PlacedObject& b, int context);
    static int compareequalizeObjectRect(const objects::PlacedObject& a, const objects::PlacedObject& b,
                                         int context);

    // ---- board (TKRPageObject_board.cpp) ----
    // A picture tiled over the whole page behind the objects.
    const QString& getBoardImagePath() const { return m_boardImagePath; }
    const QString& getBoardOriginalPath() const { return m_boardOriginalPath; }
    bool isBoardTemplateImage() const { return m_isBoardTemplateImage; }
    // The board file decoded at full size (upright, in the book's colour space);
    // null without a board.
    const QImage& getBoardImage() const { return m_boardImage; }
    // The board tiled over the page at a quarter of its pixel size; null when the
    // page shows no board.
    const QImage& getDrawBoardImage() const { return m_drawBoardImage; }
    // The path as its own original, no template, with undo; an empty path
    // removes the board.
    void setBoard(const QString& path);
    // Unless the book links its images the path becomes its image-cache copy.
    // The board already shown changes nothing; a file that cannot be decoded
    // leaves the page without a board (its original path stays).
    void setBoard(const QString& path, const QString& originalPath, bool templateFlag, bool registerUndo = true);
    // The same while a page is read: no undo, no redraw; with isLink the path
    // is used as it is.
    void setBoardFirst(const QString& path, const QString& originalPath, bool templateFlag, bool isLink);
    // The board tiled at its own pixel size over the page's pixel size, whole
    // tiles from the bottom-left corner, scaled by the factor; null without a
    // decoded board or when the bitmap cannot be had.
    QImage newDrawBoadImage(double scale) const;

    // ---- decorations and image effects (TKRPageObject_decorations.cpp) ----
    // Argument lists are indexed like the object list (a skipped object still
    // uses its entry; objects past the shortest list are left alone). Each
    // operation visits the unlocked objects it may change, records their
    // decorations and effect first, changes them and registers one undo step
    // that restores the record (setDecorateAndEffect), then redraws the
    // thumbnail; when nothing was visited nothing happens.
    //
    // Sloppy borders on photo boxes holding a photo; an empty path removes the
    // border. A grouped box keeps its frame, others grow unless fixed.
    void setSloppyBorder(const ObjectList& objects, const QStringList& fromPathArray,
                         const QList<ColorRGB>& colorArray);
    // Removes the borders of the boxes that have one, with or without a photo.
    void cancelSloppyBorder(const ObjectList& objects);
    // Stencils on photo boxes holding a photo; an empty path removes the stencil.
    void setStencil(const ObjectList& objects, const QStringList& fromPathArray);
    void cancelStencil(const ObjectList& objects);
    // Puts back recorded decorations (photo boxes) and effects (every kind):
    // decorations first, so that the effect switched off by a decoration comes
    // back last. Entries are used up to the shortest list.
    void setDecorateAndEffect(const ObjectList& objects, const QStringList& sloppyPath,
                              const QStringList& sloppyOriginalPath, const QList<ColorRGB>& sloppyColor,
                              const QStringList& stencilPath, const QStringList& stencileOriginalPath,
                              const QList<ImageEffect>& effect);
    // Gives every selected object the effect, sloppy border and stencil of the
    // photo copied into the copy dictionary, as one undo step.
    void pasteCopyInfoDic(const QVariantMap& copyDict);
    // The template flags of the photo boxes in the list, locked ones too; one
    // undo step on every call, no redraw.
    void changeSloppyTemplateImageFlag(const ObjectList& objects, const QList<bool>& templateFlagArray);
    void changeStencilTemplateImageFlag(const ObjectList& objects, const QList<bool>& templateFlagArray);
    // Every effect part whose enable flag is not -1 (mixed).
    void setImageEffect(const ObjectList& objects, const QList<ImageEffect>& withEffects);
    // One effect type (ImageEffect::EffectType) switched on with a preset's values.
    void setImageEffect(const ObjectList& objects, const QVariantMap& withEffectDict, int withType);
    // Gives the unlocked boxes new inside information; undo gives back the old.
    void imageResetOfBoxObject(const QList<BoxRef>& boxes, const QList<QVariantMap>& withInsideInfoArray);
    // Replaces the text, with undo and without a thumbnail redraw.
    void setTextToTextObject(const std::shared_ptr<TKRTextObject>& textObject, const QString& text);
    // The undo step of an in-place edit that already changed the text.
    void endTextObjectEditing(const std::shared_ptr<TKRTextObject>& textObject, const QString& beforeText);

    // ---- copy and paste of objects (TKRPageObject_copyPaste.cpp) ----
    // What a drop or paste reports: done, or which limit it would have passed
    // (nothing changed then).
    enum ObjOverStatus { ObjOverNone = 0, ObjOverObjectLimit = 1, ObjOverBoxLimit = 2 };
    // The copy dictionary of the selection: copies of the objects in no group
    // and of each whole outermost group that holds a selected object, in
    // stacking order with their pixel frames; for a single photo or
    // illustration also its decoration. Description objects count only in
    // test mode; with withoutLocked locked objects are left out.
    QVariantMap getSelectedSortObjectDict(bool withoutLocked) const;
    // Fresh copies of the copy dictionary's objects and groups, texts on top
    // of the page and the rest just below its texts, as one undo step. With the
    // menu flag the point (page micrometres) is an offset; otherwise the copied
    // set's enclosing corner goes to it. The visible rectangle is not used.
    ObjOverStatus pasteObjects(const QVariantMap& copyDict, const QPointF& mousePoint, const QRectF& visibleRect,
                               bool menuFlag);
    // The axis-parallel rectangle holding each rectangle turned by its object's
    // rotation; the zero rectangle for no objects.
    static QRectF getArrayRect(const ObjectList& objects, const QList<QRectF>& rectArray);

    // ---- thumbnail (TKRPageObject_thumbnail.cpp) ----
    QSizeF getThumbnailSize() const { return m_thumbnailSize; }
    // The page size fitted into 800 x 800, cut to whole pixels.
    void setThumbnailSize();
    const QImage& thumbnailData() const { return m_thumbnailData; }
    bool isThumbnailRedraw() const { return m_isThumbnailRedraw; }
    void setThumbnailRedrawFlag(bool redraw) { m_isThumbnailRedraw = redraw; }
    // Unless switched off, renders the thumbnail again and, when there is one,
    // posts "UpdateThumbnailNotification".
    void thumbnailRedraw();
    // Renders the thumbnail at its size.
    void setThumbnailData();
    // Keeps a copy of a thumbnail made elsewhere, the size computed again.
    void setThumbnailData(const QImage& image);

    // ---- memory ----
    // Every object and group drops its cached drawing data.
    void releaseWithoutMinimumInfo();

    // ---- organizer records ----
    using OrganizerDataRef = std::shared_ptr<TKROrganizerData>;
    using OrganizerDataList = QList<OrganizerDataRef>;
    // The photos the organizer allocated to this page, in allocation order.
    const OrganizerDataList& organizerData() const { return m_organizerData; }
    // The page keeps its own list holding the same records.
    void setOrganizerData(const OrganizerDataList& records) { m_organizerData = records; }

    // ---- keyed archive (TKRPageObject_archive.cpp) ----
    // The page's whole editing state; not the geometry it takes from the book
    // file, the selection, drag state, undo stack, linkage time or board images.
    static inline const QString kClassName = QStringLiteral("TKRPageObject");
    // The state at one moment, taken on the thread that edits the page: placed
    // objects and organizer records already archived, everything else as
    // values, so that encoding it may run on any thread while editing goes on.
    struct ArchiveSnapshot {
        // A group's rotation and its direct members: an index into the object
        // list, or into the snapshot's groups when isGroup.
        struct Member {
            qint64 index = 0;
            bool isGroup = false;
        };
        struct Group {
            double degree = 0;
            QList<Member> members;
        };
        QString fileId;
        QList<platform::ArchiveEncoder> objects;
        QRectF presetRect;
        double paperRatio = 0;
        bool isFitView = false;
        double scaleRatio = 0;
        QRectF basePaperRect;
        QPointF offset;
        QImage thumbnail;
        QSizeF thumbnailSize;
        qint32 unit = 0;
        QPointF originPoint;
        QList<double> guideLineH;
        QList<double> guideLineV;
        bool adsorbToGuideLine = false;
        QList<ColorRGB> backColors;
        qint64 pageNum = 0;
        qint64 oldPageNum = 0;
        bool edited = false;
        bool proofBookEdited = false;
        QList<platform::ArchiveEncoder> organizerData;
        QString boardImagePath;
        QString boardOriginalPath;
        bool isBoardTemplateImage = false;
        QList<Group> groups;
    };
    // Groups that lost a member from the object list (or hold such a group)
    // are left out.
    ArchiveSnapshot archiveSnapshot() const;
    // Writes the archive's keys in their order.
    static void encodeSnapshot(const ArchiveSnapshot& snapshot, platform::ArchiveEncoder& coder);
    void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    platform::ArchiveEncoder archive() const;
    // A page rebuilt from the archive, or null when it cannot be one: an
    // object of no placed kind, a record or colour of another class, a group
    // member outside its list, in two groups, or a group inside itself. Missing
    // keys read as none, 0 or NO; zoom and paper ratio read in single precision.
    static std::shared_ptr<TKRPageObject> initWithCoder(const platform::ArchiveDecoder& coder);
    // Every class a page archive may hold (the decoder's allow-list).
    static QSet<QString> archiveClasses();
    // Takes over the state of a decoded page: its objects, groups and records
    // themselves, copies of its lists and values, its edit flags; the board is
    // decoded and tiled again for this page. This page keeps its geometry, undo
    // stack and selection.
    void setCashInfo(const TKRPageObject& page);

    // ---- edit flags and checks (TKRPageObject_editFlags.cpp) ----
    // Edited: changed since the last save. Proof-book edited: changed since the
    // last upload to the proof server ("ChangeProofEditFlag" when it changes).
    void setEditFlag() { m_undoMan.setEdited(true); }
    void cancelEditedFlag() { m_undoMan.cancelEditedFlag(); }
    bool isEdited() const { return m_undoMan.isEdited(); }
    void setProofBookEditFlag() { setProofBookEditFlag(true); }
    void setProofBookEditFlag(bool flag);
    void cancelProofBookEditFlag() { setProofBookEditFlag(false); }
    // Marks the page proof-book edited when a photo, sloppy-border or stencil
    // file of a photo box was modified after the last linkage time
    // ("yyyyMMddHHmmss", UTC); nothing without a parseable time.
    void checkUpdatingthumbnails();
    // Whether the page holds anything the user put there: an object that is no
    // description, a board, or a fill colour that is not white.
    bool isUserChanged() const;
    // Whether a readable photo or illustration shows a caution icon; msg,
    // when given, becomes the list of their messages (repeats kept).
    bool isCautionObject(QStringList* msg) const;

    // ---- rendering (TKRPageObject_rendering.cpp) ----
    // Where a drawing goes. Only the canvas shows the white base's guide
    // marks; every other target is a picture. A WhiteImage is a picture
    // already white wherever the page lies, so the page's white is not
    // painted a second time.
    enum class DrawTarget { Image, WhiteImage, Canvas };
    // What a drawing is for. It travels down the drawing calls as a value and
    // is never kept in the page, so that any number of threads may draw one
    // page at once, each for its own purpose. No flag set is the canvas.
    struct DrawMode {
        bool thumbnail = false;             // a picture of the page (thumbnail or preview)
        bool preview = false;               // the full-size preview
        bool previewThumbnail = false;      // the reduced preview
        bool previewSmallThumbnail = false; // the small page picture
        bool exportDraw = false;            // output: JPEG pages, proof pages, the order PDF
        bool pdf = false;                   // the order PDF's page picture, without texts
        bool autolayout = false;            // the autolayout's look of photo boxes

        static DrawMode canvas() { return {}; }
        static DrawMode thumbnailPicture(bool autolayoutLook);
        static DrawMode previewPicture(bool isFullSize);
        static DrawMode smallPreviewPicture();
        static DrawMode output(bool forPdf);
        // Whether no flag but the autolayout's is set.
        bool isScreen() const;
        bool operator==(const DrawMode&) const = default;
    };
    // Draws the page into rect of the painter: white base, fill areas, board,
    // the objects bottom first, then (canvas only) guide marks, handles and
    // icons. isFit lays the page into rect (with a one-point margin on the
    // canvas); otherwise the page's zoom and offset place it. With a task's
    // state flag it waits while the flag asks for a pause, gives up when it
    // asks for a stop and posts "IncrementPI" per object (share / objects).
    // False when the page has no size, an object failed or the task stopped.
    // Off the main thread it draws copies of the objects and writes nothing
    // into the page or its objects; a worker draws a drawingCopy() of a page
    // the main thread edits or draws.
    bool drawPageView(QPainter& painter, const QRectF& rect, const DrawMode& mode, bool draggingObj, bool isFit,
                      const std::atomic<qint32>* withThreadStateFlag = nullptr, double withMaxPIValuePerObject = 0,
                      DrawTarget target = DrawTarget::Image) const;
    // The canvas's drawing at its zoom and offset.
    void drawInRect(QPainter& painter, const QRectF& rect, bool draggingObj);
    void presetDrawingRect(const QRectF& rect) { m_presetRect = rect; }
    QRectF presetRect() const { return m_presetRect; }
    // A picture of the page area areaRect (book pixels) fitted into rect.
    QImage previewImageInRectAtAreaRect(const QRectF& rect, bool isFullSize, const QRectF& areaRect);
    QImage previewImageInRect(const QRectF& rect, bool isFullSize);
    // Pictures of the whole page of rect's size, upright. On the main thread a
    // page whose window is not open lets its objects' drawing caches go
    // afterwards; a worker's picture keeps nothing anywhere.
    QImage thumbnailImageInRect(const QRectF& rect);
    QImage previewSmallThumbnailImageInRect(const QRectF& rect);
    // A copy of the page to draw and export on a worker while the original
    // stays the main thread's: the page's drawing and output values, copies
    // of its objects and of its groups over them; no undo steps, selection,
    // drag state, organizer records or album. It is made on the main thread,
    // where pages are edited and drawn (a worker's call waits for it there),
    // and nothing but its user touches it afterwards, so several threads may
    // draw it at once.
    std::shared_ptr<TKRPageObject> drawingCopy() const;

    // ---- caution and description icons, folder tool tips (TKRPageObject_caution.cpp) ----
    // The caution icons of a photo box whose photo can be read, in view
    // coordinates: one at its top-left corner when it is printed at a
    // magnification outside the limits (percent) of the system settings, one
    // at its top-right corner when the photo leaves a gap in the box. With msg,
    // the texts for a tool tip or for the order output's warning, in that order.
    QList<QRectF> calcCautionIconRect(const TKRBoxObject& box, bool isToolTip, QStringList* msg) const;
    // The same for an illustration: only the magnification counts.
    QList<QRectF> calcCautionIconRectIllust(const TKRIllustObject& illust, bool isToolTip, QStringList* msg) const;
    // Both for a magnification already known.
    QList<QRectF> calcCautionIconRect(const TKRBoxObject& box, double magnification, bool isToolTip,
                                      QStringList* msg) const;
    QList<QRectF> calcCautionIconRectIllust(const TKRBoxObject& illust, double magnification, bool isToolTip,
                                            QStringList* msg) const;
    // Whether the box's photo area reaches past its photo by more than 0.01
    // micrometres on some side (false without a photo).
    static bool hasGapBetweenBoxAndImage(const TKRBoxObject& box);
    // The description icon at the object's top-left corner; the zero rectangle
    // for other objects.
    QRectF calcDescriptionIconRect(const TKRBaseObject& object) const;
    // Warns, until the user ticks the window's check box, about a photo file
    // larger than the product's largest image.
    void checkImageSize(const QString& path) const;
    // Asks the photo-folder palettes to rebuild their tool tips.
    static void makeToolTipOfFolderTab();

    // ---- page pictures: JPEG, text bitmaps, PNG (TKRPageObject_export.cpp) ----
    // How a JPEG file is written: a user's file is synced before it replaces
    // the old one; a scratch file that a later step embeds or copies is not.
    enum class JpegFile { UserFile, ScratchFile };
    // The page as a JPEG file at the output size of the system settings
    // (forPdf without isCheck: the page's full size). False, writing nothing,
    // when there is no book colour space, the drawing failed or was stopped,
    // or the file could not be written.
    bool exportJpeg(const QString& path, bool forPdf, bool isCheck, JpegFile file = JpegFile::UserFile) const;
    // outputSize: 0 high, 1 low, other values full size.
    bool exportJpeg(const QString& path, bool forPdf, bool isCheck,
                    const std::atomic<qint32>* withThreadStateFlag, double withMaxPIValuePerObject, int outputSize,
                    JpegFile file = JpegFile::UserFile) const;
    // The page rectangle withRect (page pixels) scaled down to fit withSize,
    // never enlarged; a size with a side of (nearly) 0 asks for the rectangle's own.
    bool exportJpeg(const QString& path, bool forPdf, const QSizeF& withSize, const QRectF& withRect,
                    const std::atomic<qint32>* withThreadStateFlag, double withMaxPIValuePerObject,
                    JpegFile file = JpegFile::UserFile) const;
    // The requested pixel size of exportJpeg's settings form.
    QSizeF jpegOutputSize(bool forPdf, bool isCheck, int outputSize) const;
    // The bitmap size for a page rectangle and a requested size, and the scale
    // from page pixels to bitmap pixels.
    static QSize jpegBitmapSize(const QRectF& rect, const QSizeF& requestedSize, double* scale);
    // The JPEG bytes of a finished page picture (opaque, RGB numbers in the
    // book's space when that is RGB, else in sRGB) for a book colour space and
    // its name: quality 99, density and TIFF resolution dpi, Exif colour space,
    // the space's profile; grey and CMYK books get grey and CMYK files. Empty
    // when the picture cannot be converted or encoded.
    static QByteArray encodePageJpeg(const QImage& picture, const platform::ColorSpaceRef& bookColorSpace,
                                     const QString& colorSpaceName, double dpi);

    // Every text of the page but descriptions as a one-bit 800-dpi bitmap
    // named prefix + "TextNN.bmp" (NN its number among the page's texts),
    // cut to the page, with one entry per written file appended to fileInfo
    // (set only when the page has texts). False when a bitmap could not be
    // written; the entries so far are still handed out.
    bool exportTextBitmaps(const QString& prefix, QList<QVariantMap>* fileInfo) const;
    // The area a text's glyphs may cover: its frame widened by the factors of
    // its kind, turned with the text; micrometres.
    static QRectF textRasterArea(const TKRTextObject& text);
    // The bytes of a one-bit bitmap: the grey picture's rows and columns of
    // area, MSB first, 1 where lighter than 63, rows of whole bytes.
    static QByteArray packTextBitmap(const QImage& grey, const QRect& area);
    // The text as a transparent PNG at the page's resolution, the raster area's
    // size; false without a book colour space or a drawable area.
    bool exportPNG(const TKRTextObject& text, const QString& filePath) const;

    // ---- photos and illustrations dropped or applied (TKRPageObject_dropping.cpp) ----
    // Payload items are file path strings, or for the organizer (source 9) and
    // the collaboration folder (16) dictionaries with "filePath", "originalPath"
    // and "rorate" ("rotate" when applied). An item of the wrong type or without
    // a path gives no object and does not move the stagger point; a file that
    // cannot be read still gives one, a square of half the shorter page side.
    // Each new object is shrunk to the page when "AutoFittingOfImageSize" is on,
    // the next one placed 100 page pixels further right and down. All of them
    // are added as one undo step and selected besides the current selection.
    // objOverStatus (when given) becomes a LayoutStatus: over a limit, counted
    // over the payload items, nothing changes.
    //
    // Photos dropped at a view point; sourceType is the palette tab type code
    // (-1 for files from outside the application).
    void DropImageForThumbnail(const QVariantList& images, const QPointF& dropPoint, int sourceType,
                               int* objOverStatus);
    // Photos applied at a view point, the first centred on it; isOrg: the items
    // are dictionaries.
    void NoticeImageForThumbnail(const QVariantList& images, const QPointF& centerPoint, bool isOrg,
                                 int* objOverStatus);
    // Illustrations (file paths) dropped or applied; the illustration limit
    // takes the place of the photo-box limit.
    void DropIllustImageForThumbnail(const QVariantList& images, const QPointF& dropPoint, int* objOverStatus);
    void NoticeIllustImageForThumbnail(const QVariantList& images, const QPointF& centerPoint, int* objOverStatus);
    // A page holds at most this many illustrations.
    static constexpr qsizetype kMaxIllustObjectCount = 100;

    // ---- objects re-created while loading, drawing tools (TKRPageObject_creating.cpp) ----
    // Loading: each new object is inserted by the stacking rule alone (no
    // limits, no undo, no thumbnail) and handed back for the caller to finish.
    //
    // A photo box, or an illustration, given its image unless both paths are empty.
    std::shared_ptr<TKRBoxObject> createBackImageForThumbnail(const QString& path, const QString& originalPath,
                                                              const QSizeF& imageSize, bool isEncoding, bool isLink);
    std::shared_ptr<TKRIllustObject> createBackIllustForThumbnail(const QString& path, const QString& originalPath,
                                                                  const QSizeF& imageSize, bool isEncoding,
                                                                  bool isLink);
    // A line (type 2 of "AppMenuObjType"), rectangle (3) or ellipse (4)
    // started at the view point, not selected; null for any other type.
    ObjectRef createBackShapeObject(const QPointF& point, const QVariantMap& withAttributes);
    // A text in the rectangle whose origin is a view point and whose size is
    // in micrometres, its font size refitted to it.
    std::shared_ptr<TKRTextObject> createBackTextObjectAt(const QRectF& rect, const QVariantMap& withAttributes,
                                                          const QString& txtData);
    // The same in the frame the text takes from its attributes.
    std::shared_ptr<TKRTextObject> createBackTextObjectAt(const QVariantMap& withAttributes, const QString& txtData);

    // The line or shape a drawing tool is drawing out: held by the page, not on
    // it, until it is set (added and selected alone) or cleared.
    void createShapeObject(const QPointF& point, const QVariantMap& withAttributes);
    void draggShapeObject(const QPointF& point, quint64 modifierFlags);
    void setShapeObject();
    void clearShapeObject();
    // Draws the held shape on the canvas.
    void shapeDrawingDraw(QPainter& painter, const QRectF& dirtyRect);
    const ObjectRef& tempShapeObject() const { return m_tempShapeObject; }
    QPointF shapeStartpoint() const { return m_shapeStartpoint; }

    // The text the text tool or a caption is starting: an empty text whose
    // frame is the square of the editing size at the view point. The
    // autolayout's workers make captions this way: nothing here touches a widget.
    void createTextObjectAt(const QPointF& point, const QVariantMap& withAttributes);
    // Adds the held text on top, selected alone.
    void setTextObject();
    // Adds the held text on top without selecting it, as one undo step; on a
    // full page the text stays held.
    void addTextObjectNotSelect();
    void clearTextObject();
    const std::shared_ptr<TKRTextObject>& tempTextObject() const { return m_tempTextObject; }

    // ---- hit tests and counts (TKRPageObject_hitTests.cpp) ----
    // Points are canvas view points, judged by each object's own hit test as
    // last drawn; lists are searched from the top (the end) down, and indexes
    // that find nothing are kNotFound.
    //
    // The topmost object whose body is under the point; null when none.
    ObjectRef objectHitTest(const QPointF& point) const;
    // Its list index.
    qint64 pointOnObject(const QPointF& point) const;
    // The indexes of every object whose body is under the point, topmost first.
    QList<qint64> pointOnObjects(const QPointF& point) const;
    // The placeholder of the running drag whose frame holds the point (minimum
    // edges inside, maximum edges outside), searched from the last; its index
    // among the placeholders.
    qint64 pointOnBlankObject(const QPointF& point) const;
    // The same over a list of frames, with the point in micrometres.
    static qint64 indexOfFrameAt(const ObjectList& objects, const QPointF& layerPoint);
    // The topmost selected object in no group whose body or handle is hit.
    qint64 pointOnNotGroupObjectTopSelected(const QPointF& point) const;
    // For the selection from its last entry, the members of each entry's
    // outermost group from the last: the list index of the member hit for
    // the earliest such entry.
    qint64 pointOnContainGroupObjectTopSelected(const QPointF& point) const;
    // The group-list index of the selected outermost group of the topmost
    // object whose group is hit.
    qint64 pointOnGroupObjectTopSelected(const QPointF& point) const;
    // The selection index of the last selected object whose handle is hit.
    qint64 pointOnDragPointIncludeSelected(const QPointF& point) const;
    // The selection index of the last-selected member of the first outermost
    // group, from the selection's end, whose handle is hit.
    qint64 pointOnGroupDragPointIncludeSelected(const QPointF& point) const;
    // The object's list index (its stacking position).
    qint64 getObjectIndex(const objects::PlacedObject* object) const;
    qsizetype objectCount() const { return m_objectArray.size(); }
    // Objects of the type code; groups are not in the list, so 6 and 7 count none.
    qsizetype objectCount(int type) const;

    // ---- guide lines (TKRPageObject_guideLines.cpp) ----
    // Positions are layer micrometres, kept in the order they were added; every
    // read hands them out in single precision. An index outside a list changes
    // nothing (and reads 0). Each edit below registers its inverse as one undo
    // step, so undo and redo walk through the same pairs.
    qsizetype guideLineVCount() const { return m_guideLineV.size(); }
    qsizetype guideLineHCount() const { return m_guideLineH.size(); }
    double guideLineVAt(qint64 index) const;
    double guideLineHAt(qint64 index) const;
    // Whether a guide line lies under the 5 x 5 view-point probe whose corner is
    // 2 points above and left of the point: vertical lines first, the last
    // matching index winning. isH and index (each may be null) are only written
    // on a hit.
    bool guideLineHitTest(const QPointF& point, bool* isH, qint64* index) const;
    void addGuideLineV(double pos);
    void addGuideLineH(double pos);
    // Every vertical position, then every horizontal one, each its own step.
    void addGuideLineVArray(const QList<double>& vArray, const QList<double>& hArray);
    void insertGuideLineV(qint64 index, double pos);
    void insertGuideLineH(qint64 index, double pos);
    void removeGuideLineV(qint64 index, double oldPos);
    void removeGuideLineH(qint64 index, double oldPos);
    void modGuideLineV(qint64 index, double oldPos, double newPos);
    void modGuideLineH(qint64 index, double oldPos, double newPos);
    void modGuideLineUndoV(qint64 index, double oldPos, double newPos);
    void modGuideLineUndoH(qint64 index, double oldPos, double newPos);
    // Empties both lists without an undo step.
    void removeAllGuideLine();
    // Both lists replaced by copies of the given ones; undo brings the earlier back.
    void resetGuideLine(const QList<double>& vArray, const QList<double>& hArray);
    void resetGuideLineUndo(const QList<double>& vArray, const QList<double>& hArray);
    // "posVArray" and "posHArray": the positions as read, in list order.
    QVariantMap getGuideLineInfoDict() const;
    // The guide line the canvas or a ruler is dragging; the page only keeps it.
    void setHandringGuideLine(bool handring, bool isH, double pos);
    void getHandringGuideLine(bool* handring, bool* isH, double* pos) const;
    // Units of the guide-line set file, in the order of the output window's choice.
    enum GuideLineFileUnit { GuideLineInch = 0, GuideLineMillimetre = 1, GuideLinePixel = 2, GuideLinePercent = 3 };
    // Writes the guide-line set file, values measured from the book's ruler
    // origin in the unit; false with code WriteInvalidFileName in error (when
    // given) when the file cannot be written.
    bool outputGuideLine(const QString& path, int unitNo, foundation::FileError* error) const;

    // ---- snapping (TKRPageObject_snapping.cpp) ----
    // Queries that change nothing. Guide lines, stops, the selection and photo
    // edges reach 15 view points at the current zoom; a page edge its book
    // snapping distance plus half a page pixel; every reach is strict.
    //
    // Snapping to guide lines: the canvas turns it on while they are shown.
    void setAdsorbToGuideLine(bool adsorb) { m_adsorbToGuideLine = adsorb; }
    bool isAdsorbToGuideLine() const { return m_adsorbToGuideLine; }
    // Option held: no guide lines and no smart guides until it is set again.
    void setPushAltKey(bool pushed) override { m_isPushAltKey = pushed; }
    // The rectangle moved on each axis onto the first guide line its near edge,
    // middle or far edge reaches, else (with toPageEdge) onto a page edge.
    QRectF getAdsorbRect(const QRectF& rect, bool toPageEdge) const;
    // The first guide line within reach (with a limit, only those strictly
    // above it when underOrOver, below it otherwise), else a page edge on the
    // admitted side, else the value.
    double getAdsorbValue(double value, bool toH, bool toPageEdge, bool useLimit, double limitVal,
                          bool underOrOver) const override;
    double getAdsorbValue(double value, bool toH, bool toPageEdge) const;
    // A guide line being placed (isH: a horizontal one, so a y position): the
    // first stop within reach, else an edge or centre of a selected object or
    // group, else the position. Neither the snapping switch nor Option matter.
    double adjustGuideLineStop(double pos, bool isH) const;
    // The box's photo offset corrected so that a photo edge near a box edge
    // meets it.
    QPointF getImageOffsetForAdsorb(const TKRBoxObject& box) const;

    // ---- smart guides (TKRPageObject_smartGuides.cpp) ----
    // Alignment with the other objects (their turned corners and centres) and
    // with the book's guide-line stops while objects are dragged or a shape is
    // drawn. Selected objects and the members of their groups never attract.
    void setShowSmartGuide(bool show) { m_showSmartGuide = show; }
    bool isShowSmartGuide() const override { return m_showSmartGuide; }
    // Marker circles at the aligned points.
    void setShowSmartPointer(bool show) { m_showSmartPointer = show; }
    bool isShowSmartPointer() const { return m_showSmartPointer; }
    // The bounding rectangle of the frame turned by degree, moved on each axis
    // so that its best-aligned point lands on its target (one page pixel off an
    // abutting edge). Offset and ratio are not used.
    QRectF getAbsorbSmartGuideRect(const QRectF& rect, const QPointF& offset, double ratio, double degree) const;
    // The dragged handle's position after snapping the frame's corners that
    // move with it.
    QPointF getAbsorbSmartGuidePoint(const QRectF& rect, double degree, int byResizeClip,
                                     const QPointF& byNewPoint) const override;
    // One coordinate (toH: a y value) on the nearest alignment within reach.
    double getAbsorbSmartGuideValue(double value, bool toH) const override;
    // The alignment lines of the dragged object or drawn shape, and the stops
    // it meets, in the view (offset and view points per micrometre) within
    // baseRect.
    void drawSmartGuideDraggedObject(QPainter& painter, const QPointF& offset, double ratio,
                                     const QRectF& baseRect) const;

    // ---- dragging objects with the mouse (TKRPageObject_dragging.cpp) ----
    // The canvas arms a drag at mouse-down (select tool, after the selection
    // was updated), sends every mouse-dragged point with the event's modifier
    // flags, and on mouse-up first takes the placeholder boxes out
    // (deleteBlankBox), then either puts a dragged-out photo back into its slot
    // (undoOneBoxFromBlankBox or undoBoxFromBlankBox, then cancelDraggObject)
    // or commits (endDraggObject). Points are view points; every step works
    // from where the objects stood when the drag was armed.
    //
    // Arms a drag of the selection at the point: on a handle of a selected
    // object or of its group a resize or rotation, on a selected object's body
    // a move. Dragging the body of a fixed photo box that holds a photo takes
    // the box out of its slot: an empty fixed placeholder box takes its place
    // in the list and the box, unfixed, goes on top of the non-texts. Nothing
    // is armed when nothing under the point may be dragged that way.
    void startDraggObject(const QPointF& point);
    // One drag step to the point. A move snaps the key object (the last unit
    // of the selection) to guide lines and page edges first, then, axis by
    // axis where they did not snap, to smart guides; Option leaves out guide
    // lines and smart guides, Shift keeps the move on its dominant axis. A
    // resize follows the key object's handle and resizes the others by the
    // same fraction of their own size; a rotation turns every unit by the
    // angle swept about the last selected object's start centre. Nothing
    // happens without an armed drag or a selection.
    void draggObject(const QPointF& point, quint64 modifierFlags);
    // Commits the drag: placeholders back at their slots, frames kept on the
    // page, one undo step. A drag that never moved (or whose photo was
    // exchanged meanwhile) registers nothing.
    void endDraggObject();
    // Puts everything back as the drag found it, without an undo step.
    void cancelDraggObject();
    // Whether a step of this drag moved away from the start point.
    bool draggedObject() const { return m_isDraggedObj; }
    void setDraggedObject(bool dragged) { m_isDraggedObj = dragged; }
    // Whether a drag is armed.
    bool draggingObject() const { return m_isStartDragged; }
    // The hit code of the armed drag: -1 none, 0 move, 1 to 8 resize, 9 to 12 rotate.
    qint64 draggingHitCode() const { return m_resizeClipping; }
    // 0 undecided, 1 mostly horizontal, -1 mostly vertical: decided by the
    // first step of a drag.
    qint64 draggDirection() const { return m_draggDirection; }
    bool isPushAltKey() const { return m_isPushAltKey; }
    // Takes the placeholder boxes out of the list, recording where each was
    // (each index taken after the earlier ones were removed).
    void deleteBlankBox();
    // The single dragged photo box back into its slot, fixed again.
    void undoOneBoxFromBlankBox();
    // Every dragged-out photo box back into its slot, fixed again.
    void undoBoxFromBlankBox();
    const QList<qint64>& getBlankObjectDeleteIndexArray() const { return m_blankObjectDeleteIndexArray; }
    // The placeholder boxes of the running drag, in the order they were made.
    const ObjectList& getBlankObjectArray() const { return m_selectedBlankObjectArray; }

    // ---- content of another product's page, page queries (TKRPageObject_conversion.cpp) ----
    // The content is scaled from the other page's finish area into this
    // page's: by the tighter of the two ratios, centred on the other axis; a
    // finish area without width or height scales by 1 without offsets. Texts
    // refit their font size, photos keep their crop, every object is kept on
    // the page and takes the current book's colour space. Copies, never the
    // other page's objects, come here; nothing is selected afterwards.
    //
    // Fills this (new) page from the old product's page: its file id, objects
    // without descriptions, each outermost group as one flat group, fill
    // colours and board; no undo step. Guide lines, origin and zoom stay.
    void convPageObject(const TKRPageObject& source);
    // Replaces this page's content with a page read from a file: every object
    // (descriptions too), every group flattened (nested ones as groups of
    // their own), guide lines, colours, board and file id, as one undo step
    // when isUndo. With doLink the images are then copied into the package
    // folder loadDir and referred to there.
    void convPageObjectForUndo(const TKRPageObject& loaded, const QString& loadDir, bool doLink, bool isUndo);
    // A length in page pixels as view points at the page's zoom.
    double getPageResolution(double pixels) const;
    // The font family of every text, in list order, repeats kept.
    QStringList usingTextFont() const;
    // The picture of every photo box holding one, in list order: a template
    // photo's image path, any other's original path.
    QStringList usingImagePath() const;
    // Forgets every undo and redo step of the page.
    void resetUndoStack() { m_undoMan.removeAllActions(); }

    // ---- flip areas (TKRPageObject_flip.cpp) ----
    // Areas are page-pixel rectangles of the book file; an object belongs to
    // one when the centre of its frame lies in it (minimum edges inside,
    // maximum edges outside).
    enum FlipKind { FlipHorizontal = 1, FlipVertical = 2 };
    // The area whose displayed name (through the text table) is name; the
    // zero rectangle when none is.
    QRectF getFlipAreaRectFromName(const QString& name) const;
    // Loose objects and outermost groups, not locked, in the area.
    PlacedList getObjectArrayInFlipRect(const QRectF& area) const;
    // Of those, the photo boxes that are no descriptions.
    QList<BoxRef> getBoxObjectArrayInFlipRect(const QRectF& area) const;
    // Mirrors the unlocked objects and groups about the area's vertical
    // (FlipHorizontal) or horizontal (FlipVertical) centre line: lines by
    // their end points, everything else by its centre, turned so that a
    // second flip gives every rotation back. One undo step; an empty list
    // changes nothing.
    void flipObjects(int flipKind, const QRectF& flipArea, const PlacedList& flipObjectsArray);
    // The angle an object turned by degree takes when it is mirrored.
    static double flippedDegree(double degree);

    // ---- texts turned into pictures, objects swapped (TKRPageObject_rasterize.cpp) ----
    // Each text becomes a photo box showing a transparent PNG of it (in the
    // user root's "cache" folder) in the text's place, turned like it, as one
    // undo step. When the page's limits refuse, a warning is shown (on the
    // main thread, also from a task's worker) and the texts stay.
    void rasterizeText(const ObjectList& texts);
    // Puts each new object in the place of the old one of the same index: a
    // grouped one into its group, each new one (kept on the page) directly
    // below the texts unless it is a text; the old ones leave the page. The
    // inverse is the undo step. When the page is open its new objects are
    // selected, each group once. False, changing nothing, when the result
    // would hold more than 100 photo boxes or 255 objects.
    bool replaceObjectsForRasterizeText(const ObjectList& newObjects, const ObjectList& delObjects);
    // The same with no limit test, each new object taking the old one's place
    // in the stacking order.
    void changeBetweenIllustAndImage(const ObjectList& newObjects, const ObjectList& delObjects);

private:
    // The pairs of newObjects and delObjects that can be swapped: the old one
    // on the page, the new one not yet.
    QList<std::pair<ObjectRef, ObjectRef>> replacementPairs(const ObjectList& newObjects,
                                                            const ObjectList& delObjects) const;
    // Swaps the pairs; atOldIndex puts each new object where its old one was,
    // otherwise by the stacking rule. Selects when the page is open (select).
    void replaceObjectPairs(const QList<std::pair<ObjectRef, ObjectRef>>& pairs, bool atOldIndex, bool select);
    // The magnification icon and message of a box or an illustration.
    QList<QRectF> magnificationCaution(const TKRBoxObject& box, double magnification, bool isToolTip,
                                       const QString& outputWarningKey, QStringList* msg) const;
    // The steps of drawPageView. The objects bottom first, for the view
    // origin and ratio k; false when the task's flag stopped the drawing;
    // drawn turns false when an object failed.
    bool drawObjects(QPainter& painter, const QRectF& dirtyRect, const DrawMode& mode, const QPointF& origin, double k,
                     double zoom, bool draggingObj, const std::atomic<qint32>* threadStateFlag, double share,
                     bool* drawn) const;
    // The white base's guide marks of the canvas, clipped to the page rectangle;
    // q turns book pixels into view points from origin.
    void drawWhiteBaseOverlays(QPainter& painter, const QRectF& pageRect, const QPointF& origin, double q) const;
    // Handles of every object and group, lock, caution and description icons.
    void drawTrackersAndIcons(QPainter& painter, const DrawMode& mode, const QPointF& origin, double k,
                              bool draggingObj) const;
    // A transparent picture of the size (rounded), null when it cannot be one.
    static QImage newPageImage(const QSizeF& size);
    // The whole page drawn for mode into a new picture of the size.
    QImage pagePicture(const QSizeF& size, const DrawMode& mode);
    // drawingCopy's copy, made on the calling thread.
    std::shared_ptr<TKRPageObject> copyForDrawing() const;

    // "vertical", "horizontal" and "square" counts of rectangles at rotations.
    static QVariantMap shapeCounts(const QList<std::pair<QRectF, double>>& shapes);
    // One object made for a drop or an apply, with the payload rotation it
    // came with.
    struct NewImageObject {
        BoxRef object;
        int rotation = 0;
        bool isFirstItem = false;
    };
    // Whether count more objects keep the page within its limits: the object
    // limit, and the kind's (photo boxes or illustrations) with its count; the
    // status when they do not.
    bool dropFitsLimits(qsizetype count, qsizetype kindCount, qsizetype kindLimit, int* objOverStatus) const;
    // The size (micrometres) a new photo or illustration takes on the page.
    QSizeF placementSize(const TKRBoxObject& object, int rotation) const;
    // An illustration for each path of the payload.
    static QList<NewImageObject> newIllustObjects(const QVariantList& images);
    // Frames the objects from the layer point start at stagger steps (the
    // first item's object centred on it when centreFirst), adds them as one
    // undo step and selects them.
    void placeNewImageObjects(const QList<NewImageObject>& images, QPointF start, bool centreFirst,
                              bool refreshFolderTips);
    // Gives a new text the font sizes of the attributes' point size s (14 when
    // they give none): the editing size at the zoom, s, and the 800-dpi size.
    void setNewTextSizes(TKRTextObject& text, const QVariantMap& attributes) const;

    // One user step: the undo registrations made while it lives form one group.
    class UndoGroup {
    public:
        explicit UndoGroup(TKRUndoManager& manager);
        ~UndoGroup();
        UndoGroup(const UndoGroup&) = delete;
        UndoGroup& operator=(const UndoGroup&) = delete;

    private:
        TKRUndoManager& m_manager;
    };
    void registerUndo(std::function<void()> action);

    // Where the stacking rule puts the object: below the texts, or on top.
    qsizetype stackingIndex(const TKRBaseObject& object) const;
    // Whether adding the objects keeps the page within its limits.
    bool fitsLimits(const ObjectList& objects) const;
    // The list index clamped into [0, count].
    qsizetype clampedIndex(qint64 index) const;
    // Sets the object's frame (or the group's) to its movement range.
    void keepInRange(objects::PlacedObject& object) const;
    // The selected photo boxes that hold a photo and pass the test.
    QList<BoxRef> selectedPhotoBoxes(const std::function<bool(const TKRBoxObject&)>& test) const;
    // The three status flags share one algorithm.
    enum class StatusFlag { Description, Locked, Fixed };
    void setObjectStatus(StatusFlag flag, const ObjectList& objects, const QList<bool>& isFixed);
    // Marks the object selected and moves it to the end of the selection (an
    // object not on the page is left alone).
    void appendToSelection(const ObjectRef& object);
    // Removes each group holding the object, innermost last, until none does.
    void dissolveGroups(const objects::PlacedObject* object);
    // Step 1 of the removal: the frames and indexes of the removed objects, in
    // the order of the argument.
    struct Removal {
        ObjectList objects;
        QList<QRectF> rects;
        QList<qint64> indexes;
    };
    Removal removeFromList(const ObjectList& objects);
    // Inserts an object not in the list at the clamped index; its index, or -1.
    qsizetype insertAt(const ObjectRef& object, qint64 index);
    // The frame of the decoration operations: visits the objects that pass,
    // records each before change(object, its index) and registers the restore.
    void decorateObjects(const ObjectList& objects, const std::function<bool(const TKRBaseObject&)>& visits,
                         const std::function<void(TKRBaseObject&, qsizetype)>& change);
    // Both template-flag operations; sloppy chooses the flag.
    void changeTemplateImageFlags(const ObjectList& objects, const QList<bool>& flags, bool sloppy);
    // Decodes the board path and tiles it; clears the path when nothing decodes.
    void loadBoardImages();
    // The transferred zoom and offset of a photo taken into a box from another
    // object whose frame has the diagonal sourceDiagonal.
    static void takeTransferredPlacement(TKRBoxObject& box, const QVariantMap& info, double sourceDiagonal);

    // One object's geometry as an undo step puts it back: its frame and, as
    // a frame cannot tell which diagonal a line follows, a line's end points;
    // or, for a photo moved inside its box, the photo's offset.
    struct Placement {
        PlacedRef object;
        std::optional<QRectF> rect;
        std::optional<std::pair<QPointF, QPointF>> lineEnds;
        std::optional<QPointF> photoOffset;
    };
    static Placement framePlacement(const PlacedRef& object);
    static Placement photoPlacement(const PlacedRef& object);
    // Puts the placements back as they are (no movement range) and registers
    // the placements it replaced as the inverse step.
    void restorePlacements(const QList<Placement>& placements);
    // moveObject(objects, toPosition, withOption) where a line whose end
    // points are given takes them before its frame.
    void setObjectRects(const PlacedList& objects, const QList<QRectF>& rects,
                        const std::optional<QList<QVariantMap>>& options,
                        const QList<std::optional<std::pair<QPointF, QPointF>>>& lineEnds);
    // Registers setObjectRects with the placements kept before a change.
    void registerRectUndo(const QList<Placement>& kept);

    // What a committed drag's undo and redo steps carry: the dragged objects
    // with their frames and attributes (and a line's end points, which a frame
    // cannot tell), the placeholder boxes with theirs and their list indexes,
    // and the groups with their rotations.
    struct DragRecord {
        ObjectList objects;
        QList<QRectF> rects;
        QList<QVariantMap> options;
        QList<std::optional<std::pair<QPointF, QPointF>>> lineEnds;
        ObjectList blankObjects;
        QList<QRectF> blankRects;
        QList<QVariantMap> blankOptions;
        QList<qint64> indexes;
        GroupList groups;
        QList<double> groupRotations;
    };
    // Undo of a committed drag: the objects back at the recorded frames, the
    // dragged-out boxes back in their placeholders' slots; registers the redo.
    void moveObjectRemoveObject(const DragRecord& record);
    // Redo: the objects at the recorded frames, the placeholders back below
    // them; registers the undo.
    void moveObjectInsertObject(const DragRecord& record);
    // Both halves: records each object's frame, attributes and line ends and
    // each group's rotation into replaced, then gives back the record's (kept
    // on the page; with onlyMovable objects that cannot move stay). Photo
    // boxes fixed again by their attributes go to refixed.
    void restoreDragFrames(const DragRecord& record, bool onlyMovable, DragRecord& replaced,
                           QList<BoxRef>* refixed);
    // The cancel's restore: start frames and group rotations, no undo step.
    void cancelMoveObject(const DragRecord& record);
    // The drag's copies of the start lists and placeholder lists.
    DragRecord dragStartRecord() const;
    // Empties the drag's lists.
    void clearDragLists();
    // One move step, one resize step, one rotation step.
    void draggMove(const PlacedList& units, const QPointF& point, quint64 modifierFlags);
    void draggResize(const PlacedList& units, const QPointF& point, quint64 modifierFlags);
    void draggRotate(const PlacedList& units, const QPointF& point, quint64 modifierFlags);
    // The key object's moved frame R (its bounding rectangle on the page) and
    // unrotated frame U snapped: guide lines and page edges, then smart guides
    // on each axis those left alone. Answers the snapped R.
    QRectF draggSnappedRect(const QRectF& R, const QRectF& U, double degree, bool optionHeld);
    // Takes the object out of the list and puts it back at the clamped index.
    void moveInList(const ObjectRef& object, qint64 index);

    // The undo manager's level count from the system settings.
    static std::size_t undoLevelsFromSettings();
    static bool drawDescriptionFromSettings();

    TKRAlbumObject* m_owner = nullptr;
    QString m_fileId;
    ObjectList m_objectArray;
    QRectF m_presetRect;
    double m_paperRatio = 1.0;
    bool m_isFitView = true;
    double m_scaleRatio = 1.0;
    QRectF m_basePaperRect;
    QPointF m_offset;
    QImage m_thumbnailData;
    QSizeF m_thumbnailSize;
    qint32 m_unit = 0;
    QPointF m_originPoint;
    QList<double> m_guideLineH;
    QList<double> m_guideLineV;
    bool m_isHandringGuideLine = false;
    bool m_handringGuideLineIsH = false;
    double m_handringGuideLine = 0;
    bool m_adsorbToGuideLine = false;
    bool m_showSmartGuide = false;
    bool m_showFlag = true;
    bool m_isReadPageData = true;
    bool m_showSmartPointer = false;
    QList<ColorRGB> m_backColorArray;
    QString m_dataFileName;
    QString m_pageFileId;
    QString m_pageName;
    QString m_pageFilePath;
    bool m_removable = false;
    QSizeF m_whiteBaseSize;
    QSizeF m_pdfPageSize;
    QPointF m_pdfPageOffset;
    QRectF m_finishAreaRect;
    double m_dpi = 0;
    std::optional<QList<double>> m_hGuideLineStopArray;
    std::optional<QList<double>> m_vGuideLineStopArray;
    double m_leftAdsorb = 0;
    double m_rightAdsorb = 0;
    double m_topAdsorb = 0;
    double m_bottomAdsorb = 0;
    QVariantList m_wbLineArray;
    QVariantList m_wbQuadArray;
    QVariantList m_pdfLineArray;
    QVariantList m_pdfQuadArray;
    QStringList m_fillAreaArray;
    QVariantMap m_alBoxMountAreaDict;
    QVariantList m_boxAreaArray;
    QVariantList m_flipInfoArray;
    QVariantList m_proofAreaArray;
    QVariantList m_previewAreaArray;
    QSizeF m_maxImageSize;
    QVariantList m_wbBezierDictArray;
    QVariantList m_pdfBezierDictArray;
    std::shared_ptr<TKRTextObject> m_tempTextObject;
    ObjectRef m_tempShapeObject;
    QPointF m_shapeStartpoint;
    QPointF m_draggStartpoint;
    QList<QRectF> m_draggStartObjectRect;
    QList<QRectF> m_draggStartObjectRectOnPage;
    QList<QVariantMap> m_draggStartObjectOptions;
    QList<QRectF> m_draggStartBlankObjectRect;
    QList<QRectF> m_draggStartBlankObjectRectOnPage;
    QList<QVariantMap> m_draggStartBlankObjectOptions;
    qint64 m_resizeClipping = -1;
    bool m_isStartDragged = false;
    bool m_isDraggedObj = false;
    qint64 m_draggDirection = 0;
    bool m_isKeyMove = false;
    // Where the objects and photos of the running arrow-key sequence started.
    QList<Placement> m_keyMoveStart;
    QRectF m_viewPaperRect;
    ObjectList m_selectedObjectArray;
    ObjectList m_selectedBlankObjectArray;
    QList<qint64> m_blankObjectDeleteIndexArray;
    // The objects the running drag moves, as selectedObjectAndGroupArray gave
    // them when it was armed; the start lists are parallel to it.
    ObjectList m_draggObjectArray;
    bool m_isDrawFinishArea = false;
    bool m_isDrawDescription = false;
    qint64 m_pageNum = 0;
    qint64 m_oldPageNum = 0;
    TKRUndoManager m_undoMan;
    QString m_ioFileName;
    QString m_pdfTitle;
    double m_limitMarginMovement = 5000;
    platform::ColorSpaceRef m_bookColorSpace;
    GroupList m_groupObjects;
    QString m_lastLinkageTime;
    QImage m_boardImage;
    QImage m_drawBoardImage;
    QString m_boardImagePath;
    QString m_boardOriginalPath;
    bool m_isBoardTemplateImage = false;
    bool m_isThumbnailRedraw = true;
    bool m_isMutiActive = false;
    bool m_isPushAltKey = false;
    QString m_boxTemplateFilePath;
    OrganizerDataList m_organizerData;
};
