#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/TKRUndoManager.h"
#include "platform/ColorSpace.h"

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
#include <memory>
#include <optional>

class QPainter;
class TKRAlbumObject;
class TKRBaseObject;
class TKRBoxObject;
class TKRTextObject;

// One page of the book. The album makes one page per document of the chosen
// page set and hands it the page's spec dictionary (the document merged with its
// data file), from which the page takes its geometry once.
//
// Three coordinate systems meet here:
//  - spec pixels: every length of the spec dictionary, at the page's dpi;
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
class TKRPageObject {
public:
    using ObjectRef = std::shared_ptr<TKRBaseObject>;
    using ObjectList = QList<ObjectRef>;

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

    // ---- geometry from the spec dictionary (TKRPageObject_specGeometry.cpp) ----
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
    qint64 getOldPageNum() const { return m_oldPageNum; }
    void setOldPageNum(qint64 oldPageNum) { m_oldPageNum = oldPageNum; }
    // The page's default page file in the definition folder; empty when the spec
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
    // The page size in spec pixels.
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
    // Guide stops in micrometres; nullopt when the spec gives none.
    const std::optional<QList<double>>& getHGuideLineStopArray() const { return m_hGuideLineStopArray; }
    const std::optional<QList<double>>& getVGuideLineStopArray() const { return m_vGuideLineStopArray; }
    // Snapping distances at the page edges, spec pixels.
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
    // The ruler origin the spec gives for this page, in micrometres.
    QPointF getDefaultOriginCoordPos() const;
    TKRUndoManager& undoManager() { return m_undoMan; }
    int getUnitType() const { return m_unit; }
    void setUnitType(int unit) { m_unit = unit; }
    QPointF originPoint() const { return m_originPoint; }
    void setOriginPoint(const QPointF& origin) { m_originPoint = origin; }
    platform::ColorSpaceRef bookColorSpace() const { return m_bookColorSpace; }
    const ObjectList& objectArray() const { return m_objectArray; }
    const ObjectList& groupObjects() const { return m_groupObjects; }
    double limitMarginMovement() const { return m_limitMarginMovement; }

    // ---- thumbnail (TKRPageObject_thumbnail.cpp) ----
    QSizeF getThumbnailSize() const { return m_thumbnailSize; }
    // The page size fitted into 800 x 800, cut to whole pixels.
    void setThumbnailSize();

    // ---- memory ----
    // Every object and group drops its cached drawing data.
    void releaseWithoutMinimumInfo();

    // ---- caution and description icons (TKRPageObject_caution.cpp) ----
    // The caution icons of a photo box whose photo can be read, in view
    // coordinates: one at its top-left corner when it is printed at a
    // magnification (percent) outside the limits of the system settings, one
    // at its top-right corner when the photo leaves a gap in the box. With msg,
    // the texts for a tool tip or for the order output's warning, in that order.
    QList<QRectF> calcCautionIconRect(const TKRBoxObject& box, double magnification, bool isToolTip,
                                      QStringList* msg) const;
    // The same for an illustration: only the magnification counts.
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

    // ---- page pictures: JPEG, text bitmaps, PNG (TKRPageObject_export.cpp) ----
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
    bool exportPNG(const TKRTextObject& text, const QString& filePath);

private:
    // The magnification icon and message of a box or an illustration.
    QList<QRectF> magnificationCaution(const TKRBoxObject& box, double magnification, bool isToolTip,
                                       const QString& outputWarningKey, QStringList* msg) const;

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
    ObjectRef m_tempTextObject;
    ObjectRef m_tempShapeObject;
    QPointF m_shapeStartpoint;
    QPointF m_draggStartpoint;
    QList<QRectF> m_draggStartObjectRect;
    QList<QRectF> m_draggStartObjectRectOnPage;
    QList<QVariantMap> m_draggStartObjectOptions;
    QList<QRectF> m_draggStartBlankObjectRect;
    QList<QRectF> m_draggStartBlankObjectRectOnPage;
    QList<QVariantMap> m_draggStartBlankObjectOptions;
    qint64 m_resizeClipping = 0;
    bool m_isStartDragged = false;
    bool m_isDraggedObj = false;
    qint64 m_draggDirection = 0;
    bool m_isKeyMove = false;
    QRectF m_viewPaperRect;
    ObjectList m_selectedObjectArray;
    ObjectList m_selectedBlankObjectArray;
    QList<qint64> m_blankObjectDeleteIndexArray;
    bool m_isThumbnail = false;
    bool m_isExport = false;
    bool m_isPreviewThumbnail = false;
    bool m_isPreviewSmallThumbnail = false;
    bool m_isPreview = false;
    bool m_isAutolayout = false;
    bool m_isPdf = false;
    bool m_isDrawFinishArea = false;
    bool m_isDrawDescription = false;
    qint64 m_pageNum = 0;
    qint64 m_oldPageNum = 0;
    TKRUndoManager m_undoMan;
    QString m_ioFileName;
    QString m_pdfTitle;
    double m_limitMarginMovement = 5000;
    platform::ColorSpaceRef m_bookColorSpace;
    ObjectList m_groupObjects;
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
};
