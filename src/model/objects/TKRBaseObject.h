#pragma once

#include "model/objects/ImageEffect.h"
#include "model/objects/PlacedObject.h"
#include "platform/Color.h"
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
#include <functional>
#include <memory>
#include <optional>

class ObjectsSnappingPage;
class QImage;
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
//
// Every operation of objects::PlacedObject is virtual through it, also where it
// is declared here without the keyword: a group answers the same operations.
class TKRBaseObject : public objects::PlacedObject {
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
    std::shared_ptr<objects::PlacedObject> copyObject() const final { return copy(); }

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

    // ---- resize drag with snapping ----
    // The dragged handle's displacement along the object's own unrotated axes
    // since the drag began, for the mouse at a point in page micrometres: the
    // drag constrained by the modifier keys (Shift keeps proportions, Command
    // alone makes a square, both act free) and snapped to the page's guide
    // lines, page edges and smart guides (not with Option). Handles outside 1 to
    // 8 give (0, 0). Tells the page whether Option is held; changes nothing else.
    QPointF getRealMoveValueFor(const QPointF& mouse, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                                ObjectsSnappingPage& pageObject) const;

    // ---- effect drawing ----
    // frame is the object's frame in view units (micrometres times the display
    // ratio); effect lengths are pixels at the paper's resolution. The zoom is
    // not used by these three.
    // The key-line width in view units, truncated and at least 1; 0 when off.
    int drawKeyLineWidth(const QRectF& frame, double displayRatio, double scaleRatio, double paperDPI) const;
    // The frame grown on every side by the key-line width.
    QRectF objectDrawRect(const QRectF& frame, double displayRatio, double scaleRatio, double paperDPI) const;
    // The drop shadow's frame on the canvas for the last draw's transform; the
    // zero rectangle when the shadow is off.
    QRectF dropShadowRect(const QRectF& frame, double displayRatio, double scaleRatio, double paperDPI) const;
    // Paints the overlay over rect: its colour, made in colorSpace (the space of
    // the painter's pixels), flat or as a gradation that stops at its length.
    void drawOverlay(QPainter& painter, const QRectF& rect, const platform::ColorSpaceRef& colorSpace) const;
    // Paints the record's transparency mask over rect; the caller composites it
    // with destination-in.
    void drawTransparencyMask(QPainter& painter, const QRectF& rect) const;
    // A shadow image from the alpha of a bitmap (resampled to width by height
    // first when its size differs): black, opacity transparency (0-1), blurred
    // by diffusion view units at 1/diffuseRatio of the size, reducedRatio view
    // units per paper pixel; output draws blur with every pass. Null when it
    // cannot be made.
    static QImage newDropshadowImageFromContext(const QImage& context, int width, int height, double transparency,
                                                int diffusion, double reducedRatio, int diffuseRatio, bool output);
    // The same from rows of width RGBA pixels without padding.
    static QImage newDropshadowImage(const uchar* bitmap, int width, int height, double transparency, int diffusion,
                                     double reducedRatio, int diffuseRatio, bool output);
    // Erases, with destination-out, whatever lies under each pixel of the image
    // whose alpha is not 0, drawn into rect.
    static void drawDropShadowMask(QPainter& painter, const QImage& maskImage, const QRectF& rect);
    // Paints into an intermediate image in device pixels over bounds (the
    // painter's coordinates, cut to its clip) and composites it source-over:
    // what paint erases or clears touches only what paint drew. NO when the
    // image cannot be made.
    static bool paintInLayer(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& paint);
    // A shadow under a wholly opaque content drawn pixel for pixel onto an
    // image goes straight onto it, with the layer's pixels. Tests turn that off
    // to set the two side by side; nothing else calls it.
    static void setShadowsAlwaysInLayer(bool always);
    // The gradation geometry over rect for an angle in [0, 360) (other angles
    // leave the points as they are) and a fraction of its length.
    static void getGradientPoint(const QRectF& rect, double byAngle, double byApply, QPointF* start,
                                 QPointF* applyPoint1, QPointF* applyPoint2, QPointF* end);
    // A length in paper pixels as view units, in the single-precision steps the
    // stored effect values were made with.
    static double viewUnitsFromPaperPixels(double value, double paperDPI, double displayRatio);

    // A colour as Qt is to paint it into a bitmap of ours (an object's or a
    // page's), whose numbers are in bitmapSpace when that is an RGB space and
    // in sRGB otherwise: the colour's components in that space, unchanged.
    static platform::Color colorForBitmap(const platform::Color& color, const platform::ColorSpaceRef& bitmapSpace);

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

    // The content and shadow images a kind keeps from its last full draw.
    struct EffectDrawCache {
        QImage* drawImage = nullptr;
        QImage* dropShadowImage = nullptr;
    };
    // The bitmap a kind paints its content into.
    struct EffectBitmap {
        QRect outer;       // the whole bitmap
        QRect inner;       // the content: outer inset by keyLine
        int keyLine = 0;   // the key line's margin round the content, pixels
        double scale = 1;  // bitmap pixels per view unit
    };
    using EffectContentPainter = std::function<void(QPainter& bitmap, const EffectBitmap& area)>;
    // What a kind hands the shared drawing.
    struct EffectDrawing {
        EffectDrawCache cache;
        // Called when the cached images cannot serve, before any bitmap is
        // made: gathers what the content needs at scale (bitmap pixels per
        // view unit). A value ends the draw with that answer (the kind then
        // drew a stand-in itself, under transform, whose origin is translate).
        std::function<std::optional<bool>(QPainter& painter, const QTransform& transform, const QPointF& translate,
                                          double scale)>
            prepare;
        EffectContentPainter paintContent;
        // Painted after the transparency, so that it cuts through it.
        EffectContentPainter paintOver;
        // A capped bitmap takes the rounded size (else the size raised to
        // whole pixels).
        bool roundsCappedSize = false;
        // Thumbnails whose shadow does not show are drawn at the target's own
        // resolution and keep no images.
        bool drawsThumbnailsDirectly = false;
    };
    // The drawing shared by the kinds with effects: the content rendered into a
    // bitmap (capped for the screen, full size for output), its transparency,
    // a blurred drop shadow from its alpha, both composited turned onto the
    // painter with the shadow cut away under the content. Draws for the canvas
    // or a thumbnail keep the images and the view transform; output draws keep
    // everything local, so they may run on a worker while the canvas repaints.
    // NO when a bitmap could not be made or the values cannot be drawn; a
    // shadow that could not be made leaves the content drawn, answering NO.
    bool drawObjectWithEffects(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                               double displayRatio, double scaleRatio, double paperDPI,
                               const EffectDrawing& drawing);
    // The bitmap pixels per view unit that drawObjectWithEffects renders at
    // when its caches cannot serve, for the mode set by drawSelect; 0 when
    // the values cannot be drawn. Changes nothing.
    double effectBitmapScale(const QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                             double displayRatio, double paperDPI, bool drawsThumbnailsDirectly) const;
    // The view transform of a draw: translation to the centre, then the rotation.
    static QTransform viewTransform(const QPointF& centre, double degree);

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
    QRectF dropShadowRect(const QRectF& frame, int keyLine, double displayRatio, double paperDPI,
                          const QTransform& transform, const QPointF& translate) const;
    bool effectValuesAreFinite() const;
    // The resolution of a full draw into frame: bitmap pixels per view unit,
    // the content's size in them, and whether a thumbnail takes its target's
    // own resolution.
    struct EffectResolution {
        double scale = 1;
        QSizeF size;
        bool direct = false;
    };
    EffectResolution effectResolution(const QPainter& painter, const QRectF& frame, bool shadowVisible,
                                      bool roundsCappedSize, bool drawsThumbnailsDirectly) const;
    // The content of a full draw: the kind's picture, the transparency cut
    // into it, what the kind paints over that. Null when a mask could not be
    // made.
    QImage effectContentBitmap(const EffectDrawing& drawing, int width, int height, int keyLinePixels,
                               double scale) const;
    // The transparency effect cut into a bitmap of width x height.
    bool cutTransparency(QPainter& bitmapPainter, int width, int height) const;
    // The drop shadow of the content bitmap for an object of objectSize in
    // view units; null when it shows nothing or could not be made (*failed).
    QImage effectDropShadow(const QImage& content, const QSizeF& objectSize, double displayRatio,
                            double scaleRatio, double paperDPI, bool* failed) const;
};
