#pragma once

#include "model/objects/ImageEffect.h"
#include "platform/ColorSpace.h"
#include "platform/KeyedArchive.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <memory>

class QPainter;

// The common base of every object placed on a page: the unrotated frame in page
// micrometres (origin top left, y down) with a rotation about its centre, the
// lock, selection and description flags, the image-effect record, the drawing
// mode the page sets before each draw, the thirteen tracker (handle) paths with
// their hit test, the state of a handle drag, the property dictionary, copying,
// archiving and the switch to another book colour space.
//
// Objects register no undo steps themselves: the page does. They take no locks;
// they are changed on the main thread and may be drawn from an output worker.
class TKRBaseObject {
public:
    static const QString kClassName; // "TKRBaseObject"

    enum ObjectType {
        BaseType = -1,
        IllustType = 0,
        BoxType = 1,
        LineType = 2,
        RectType = 3,
        EllipseType = 4,
        TextType = 5,
        MixedType = 6, // the property window's mixed selection only
        GroupType = 7,
    };
    // Hit codes: -1 none, 0 body, 1 to 8 resize handles, 9 to 12 rotation handles.
    static constexpr int kHitNone = -1;
    static constexpr int kHitBody = 0;
    static constexpr int kTrackerCount = 13;

    TKRBaseObject();
    virtual ~TKRBaseObject();
    TKRBaseObject& operator=(const TKRBaseObject&) = delete;

    // A copy of the same kind (see the copy constructor for what it carries).
    virtual std::shared_ptr<TKRBaseObject> copy() const;

    // ---- kind and capabilities ----
    virtual int objectType() const { return BaseType; }
    virtual bool canMove() const { return !m_isLocked; }
    virtual bool canResize() const { return !m_isLocked; }
    virtual bool canRotate() const { return !m_isLocked; }
    virtual bool canReverse() const { return !m_isLocked; }
    // Rectangle and ellipse count as one kind.
    static bool isEqualObjectType(int aObjectType, int bObjectType);

    // ---- geometry ----
    QRectF getRect() const { return m_Rect; }
    virtual void setRect(const QRectF& rect);
    // Applies the attributes, then the frame: restores a saved state.
    void setRect(const QRectF& rect, const QVariantMap& withAttributes);
    QRectF getRectResizeStart() const { return m_RectResizeStart; }
    // The frame that results on the page, also during a resize drag.
    QRectF getRealRect() const;
    QRectF getRectAndAttributes(QVariantMap* attributes) const;
    QRectF getRealRectAndAttributes(QVariantMap* attributes) const;
    double getDegree() const { return m_RotationDegree; }
    virtual double rotateDegree() const { return m_RotationDegree; }
    // Stored normalised into [0, 360).
    virtual void setRotateDegree(double degree);
    static double normalizedDegree(double degree);
    // The size as seen on the page: width and height swap for rotations in
    // [45, 135) and [225, 315).
    virtual QSizeF realObjectSize() const;
    virtual void setRealObjectSize(const QSizeF& size);

    // ---- flags ----
    void setLocked(bool locked) { m_isLocked = locked; }
    bool isLocked() const { return m_isLocked; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    void setIsDescription(bool description) { m_isDescription = description; }
    bool isDescription() const { return m_isDescription; }
    void setGroupResize(bool groupResize) { m_isGroupResize = groupResize; }
    bool isGroupResize() const { return m_isGroupResize; }
    bool isInGroup() const { return m_isInGroup; }
    // The page sets the drawing mode before every draw.
    void drawSelect(bool select, bool preview, bool previewSmallThumbnail, bool exportDraw, bool draggingObj,
                    bool autolayout);
    bool isDrawDocumentView() const { return !m_isThumbnailDraw && !m_isPreviewDraw && !m_isExportDraw; }
    bool isThumbnailDraw() const { return m_isThumbnailDraw; }
    bool isPreviewDraw() const { return m_isPreviewDraw; }
    bool isPreviewSmallThumbnailDraw() const { return m_isPreviewSmallThumbnailDraw; }
    bool isExportDraw() const { return m_isExportDraw; }
    bool isDraggingObj() const { return m_isDraggingObj; }
    bool isAutolayout() const { return m_isAutolayout; }
    bool isRedrawDisplay() const { return m_isRedrawDisplay; }
    qint64 readImageSizeVal() const { return m_readImageSizeVal; }

    // ---- drawing ----
    // Draws the object for the view frame; YES when drawn. The base draws nothing.
    virtual bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                            double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription);
    // Rebuilds the tracker paths for the view frame and strokes the selection
    // frame; isActive marks the page's last selected object.
    virtual void drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                             bool isDrawTracker);
    // Rebuilds the tracker paths and point list without drawing.
    virtual void makeTrackerPaths(const QRectF& viewFrame);
    virtual int hitTest(const QPointF& viewPoint) const;
    const QList<QPointF>& getTrackerPointArray() const { return m_trackerPointArray; }
    const QPainterPath& trackerPath(int index) const { return m_trackerPaths.at(index); }
    QTransform transform() const { return m_tATS; }
    QPointF translatePoint() const { return m_pntTranslate; }
    // The angle the canvas adds to the rotation to choose a handle's cursor.
    virtual double getTrackerCorrectionAngle(int handle) const;
    // The handle that acts for a hit handle.
    virtual int reverceTrackerPoint(int handle) const { return handle; }

    // ---- handle drags ----
    virtual void startHandringTracekrWith(int handle);
    int handringTrackerNumber() const { return int(m_handringTrackerNumber); }
    bool isResizing() const { return m_handringTrackerNumber >= 1 && m_handringTrackerNumber <= 8; }
    bool isRotated() const { return m_handringTrackerNumber >= 9 && m_handringTrackerNumber <= 12; }
    virtual void endHandringTracker();
    virtual void cancelHandringTracker();
    // delta: the whole drag since it began, page micrometres. The base does nothing.
    virtual void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                              const QPointF& moveValueToCenter);
    // Rotates from the start rotation by delta degrees; Shift snaps to 15 degrees.
    virtual void rotateObject(double delta, quint64 modifyFlags);

    // ---- flips (no mirror state is kept) ----
    void reverceHorz();
    void reverceVert();
    bool isHReverse() const { return false; }
    bool isVReverse() const { return false; }

    // ---- effects ----
    virtual std::shared_ptr<ImageEffect> imageEffect() const { return m_imageEffect; }
    // The object keeps the given record.
    virtual void setImageEffect(std::shared_ptr<ImageEffect> effect);
    // Takes over drop shadow, key line and transparency where the source's
    // enable flag is not -1 (mixed).
    virtual void setImageEffectParts(const ImageEffect& source);

    // ---- property dictionary ----
    virtual QVariantMap attributes() const;
    virtual void setAttributes(const QVariantMap& attributes);
    virtual void setAttribute(const QVariant& value, const QString& forKey);
    virtual QVariant attribute(const QString& key) const;

    // ---- colour space and memory ----
    platform::ColorSpaceRef bookColorSpace() const { return m_bookColorSpace; }
    virtual void changeColorSpace(const platform::ColorSpaceRef& colorSpace);
    virtual void releaseWithoutMinimumInfo();
    virtual void removeCacheData() {}
    virtual void changeCurrentObjectDataFromVersion(int version) { Q_UNUSED(version) }
    virtual void moveToCacheDirectoryForAllImageFile() {}
    virtual QVariantMap allImageFilePath() const { return {}; }
    virtual void setAllImageFilePath(const QVariantMap& paths) { Q_UNUSED(paths) }

    // ---- album services ----
    static void addObservedPath(const QString& path);
    static void removeObservedPath(const QString& path);

    // ---- keyed archive ----
    // Writes the base's keys; each kind appends its own after calling it.
    virtual void encodeWithCoder(platform::ArchiveEncoder& coder) const;
    virtual QString archiveClassName() const { return kClassName; }
    platform::ArchiveEncoder archive() const;
    // Reads the base's keys; a decoded object is never selected.
    virtual void initWithCoder(const platform::ArchiveDecoder& coder);
    // A new object of the archived kind, or null for a class of no kind.
    static std::shared_ptr<TKRBaseObject> objectWithCoder(const platform::ArchiveDecoder& coder);
    // Every class an archive of placed objects may hold (for the decoder's allow-list).
    static QSet<QString> archiveClasses();

protected:
    // Carries the flags, geometry, paths and a copy of the effect record; the
    // rest is as in a new object.
    TKRBaseObject(const TKRBaseObject& source);

    // Every change of geometry, rotation, effects or colour space ends here.
    void markRedraw();

    bool m_selected = false;
    bool m_isThumbnailDraw = false;
    bool m_isPreviewDraw = false;
    bool m_isExportDraw = false;
    bool m_isAutolayout = false;
    bool m_isDraggingObj = false;
    bool m_isLocked = false;
    bool m_isInGroup = false;
    bool m_isGroupResize = false;
    bool m_isDescription = false;
    bool m_isPreviewSmallThumbnailDraw = false;
    platform::ColorSpaceRef m_bookColorSpace;
    QRectF m_Rect;
    QRectF m_RectResizeStart;
    double m_RotationDegree = 0;
    double m_RotationDegreeStart = 0;
    QTransform m_tATS;
    QPointF m_pntTranslate;
    std::array<QPainterPath, kTrackerCount> m_trackerPaths;
    qint64 m_handringTrackerNumber = -1;
    std::shared_ptr<ImageEffect> m_imageEffect;
    qint64 m_readImageSizeVal = 640;
    QList<QPointF> m_trackerPointArray;
    double m_oldDisplayRatio = 0;
    double m_oldScaleRatio = 0;
    bool m_isRedrawDisplay = true;

private:
    void reverseRotation(double axis);
};
