#pragma once

#include "foundation/ColorRGB.h"
#include "foundation/RGBColor.h"
#include "model/objects/TKRBaseObject.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

// A photo box: a rectangle on a page that shows one photo trimmed to it,
// placed inside by a zoom (1: the photo just covers the box), an offset (page
// micrometres) and a rotation, and decorated with the effects of its record,
// a sloppy border (a tinted frame with an irregular edge round the photo
// area) or a stencil (a grey mask that cuts the photo to a shape); never a
// sloppy border and a stencil at once.
//
// With a sloppy border the frame (m_Rect) is the photo area grown by 1.15 x
// 1.2; all placement arithmetic works on the photo area B. A box whose photo
// cannot be read keeps its path but has a zero pixel size, and every
// placement operation on it does nothing.
//
// Previews and decoration images are derived: built when the box is drawn,
// dropped whenever the paths or the memory ask for it. Placement and resizing
// run on every drag event and only compute; nothing is decoded there.
class TKRBoxObject : public TKRBaseObject {
public:
    static const QString kClassName; // "TKRBoxObject"

    TKRBoxObject();
    explicit TKRBoxObject(bool fixed);
    TKRBoxObject(const QString& imagePath, bool fixed);
    TKRBoxObject(const QString& imagePath, const QString& originalPath, bool fixed);
    std::shared_ptr<TKRBaseObject> copy() const override;

    // ---- kind, permissions, flags ----
    int objectType() const override { return m_isIllustObjectType ? IllustType : BoxType; }
    bool canMove() const override { return !m_isFixedBox && TKRBaseObject::canMove(); }
    bool canResize() const override { return !m_isFixedBox && TKRBaseObject::canResize(); }
    bool canRotate() const override { return !m_isFixedBox && TKRBaseObject::canRotate(); }
    bool canReverse() const override { return !m_isFixedBox && TKRBaseObject::canReverse(); }
    // The photo inside may be placed even in a fixed box, not in a locked one.
    bool canControlInternalImage() const { return !m_isLocked; }
    void setFixed(bool fixed);
    bool isFixed() const { return m_isFixedBox; }
    void setBeforeFixed(bool fixed) { m_isBeforeFixedBox = fixed; }
    bool isBeforeFixed() const { return m_isBeforeFixedBox; }
    // Remembers the current frame.
    void setBeforeRect() { m_beforeRect = m_Rect; }
    QRectF getBeforeRect() const { return m_beforeRect; }
    bool isTemplateImage() const { return m_isTemplateImage; }
    void setTemplateImage(bool v) { m_isTemplateImage = v; }
    bool isRasterization() const { return m_isRasterization; }
    void setRasterization(bool v) { m_isRasterization = v; }
    bool isSloppyTemplateImage() const { return m_isSloppyTemplateImage; }
    void setSloppyTemplateImage(bool v) { m_isSloppyTemplateImage = v; }
    bool isStencilTemplateImage() const { return m_isStencilTemplateImage; }
    void setStencilTemplateImage(bool v) { m_isStencilTemplateImage = v; }
    qint64 boxAreaIndex() const { return m_boxAreaIndex; }
    void setBoxAreaIndex(qint64 v) { m_boxAreaIndex = v; }
    qint64 boxIndex() const { return m_boxIndex; }
    void setBoxIndex(qint64 v) { m_boxIndex = v; }
    bool imageAutoFit() const { return m_imageAutofit; }
    void setImageAutoFit(bool v) { m_imageAutofit = v; }
    QPointF offsetErr() const { return m_offsetErr; }
    void setOffsetErr(const QPointF& v) { m_offsetErr = v; }
    bool showDropPointer() const { return m_showDropPointer; }
    void setShowDropPointer(bool v) { m_showDropPointer = v; }
    bool showOperationPointer() const { return m_showOperationPointer; }
    void setShowOperationPointer(bool v) { m_showOperationPointer = v; }
    bool isEncodingBase64() const { return m_isEncodingBase64; }
    qint64 offsetRotateDegree() const { return m_offsetRotateDegree; }
    // The quarter turn a layout box imposes on the photo.
    void setOffsetRotateDegree(qint64 degree);
    // The display and zoom ratios of the last cached draw; -1 until drawn.
    double oldDisplayRatio() const { return m_oldDisplayRatio; }
    double oldScaleRatio() const { return m_oldScaleRatio; }

    // ---- image files ----
    bool hasImage() const { return !m_imageFilePath.isEmpty(); }
    // A photo whose pixel size is known (the file could be read).
    bool canReadImage() const;
    QString imagePath() const { return m_imageFilePath; }
    QString imageOriginalPath() const { return m_imageOriginalPath; }
    // Pixels as displayed: width and height exchanged for EXIF orientations 5 to 8.
    QSizeF imageSizeReal() const { return m_imageSizeReal; }
    void setImagePath(const QString& path);
    // Reads the pixel size and orientation of the file.
    void setImagePath(const QString& path, const QString& originalPath);
    void setImagePath(const QString& path, const QString& originalPath, const QSizeF& imageSize,
                      bool isEncoding = false);
    // Unless linked, the box works with the image cache's copy of the file;
    // without the link argument the book's save mode decides (linked images
    // keep their originals; no book open takes the copy). The placement stays.
    void setImagePath(const QString& path, const QString& originalPath, const QSizeF& imageSize, bool isEncoding,
                      bool isLink);
    // Decodes a base64 text file into the file beside it and takes that; false
    // (changing nothing, so that the next draw tries again) when it fails.
    bool decodeBase64();
    // Cancels the decorations (the frame shrinks back unless fixed), takes a
    // fresh effect record, forgets the photo and resets the placement.
    void removeImage();
    // Forgets the photo and resets the placement; effects and decorations stay.
    void removeImageOnly();
    // The six paths that are set, under "OriginalPath", "ImagePath",
    // "SloppyOriginalPath", "SloppyPath", "StencilOriginalPath", "StencilPath".
    QVariantMap allImageFilePath() const override;
    void setAllImageFilePath(const QVariantMap& paths) override;
    void moveToCacheDirectoryForAllImageFile() override;
    // Points each path whose original is known at that original.
    void linkAllImageFile();
    void releaseWithoutMinimumInfo() override;
    void changeColorSpace(const platform::ColorSpaceRef& colorSpace) override;
    void removeCacheData() override;

    // ---- previews ----
    // Reads the photo at path at the preview size in the book colour space,
    // takes its pixel size, and keeps it unfiltered and tone-adjusted.
    void createPreviewCGImage(const QString& path);
    // The same at the smallest scale step covering pixels (upright; empty:
    // the whole photo), through the image cache's shared pictures.
    void createPreviewCGImage(const QString& path, const QSize& pixels);
    const QImage& drawPreviewImage() const { return m_drawPreviewImage; }
    const QImage& originalPreviewImage() const { return m_originalPreviewImage; }
    const QImage& sloppyImage() const { return m_sloppyImage; }
    const QImage& sloppyMaskImage() const { return m_sloppyMaskImage; }
    const QImage& stencilImage() const { return m_stencilImage; }
    // The picture drawn in a box without a photo, loaded once.
    static const QImage& layoutBoxImage();

    // ---- one read of a photo for every box of a draw ----
    // The photo's pixels (upright) that a draw into viewFrame renders in the
    // mode set by drawSelect: the photo's size in the draw's bitmap. Empty
    // when the box shows no photo file. Changes nothing.
    QSize photoPixelsForDraw(const QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                             double displayRatio, double paperDPI) const;
    // Set by the page for one draw: the largest photoPixelsForDraw of the
    // boxes showing the same photo. A draw that must read the photo reads it
    // at that size, so that one decode serves all of them; empty: the box's
    // own need.
    void setSharedPhotoPixels(const QSize& pixels) { m_sharedPhotoPixels = pixels; }

    // ---- drawing ----
    // Draws the box for its view frame in the mode the page set: the photo
    // trimmed to the box with its placement, tone, key line, overlay,
    // transparency, sloppy border or stencil, and its drop shadow. The canvas
    // draws from the box's previews at the preview size and then from its two
    // cached images until the box or the zoom changes; thumbnails read the
    // photo small, export reads it whole and keeps nothing. NO when the photo
    // could not be read (a stand-in with a red cross shows) or a step failed.
    bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                    double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription) override;
    // Keeps the frame's centre and the view transform: to the centre, then
    // the box rotation.
    void createTransformStruct(const QRectF& viewFrame);
    // Canvas only, while the photo is operated inside the box: the whole
    // preview at the opacity (0-1) where it lies outside the photo area.
    void drawObjectInTrimmingArea(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect,
                                  double displayRatio, double scaleRatio, double paperDPI, double opacity);
    const QImage& cachedDrawImage() const { return m_cachedDrawImage; }
    const QImage& cachedDropShadowImage() const { return m_cachedDropShadowImage; }

    // ---- output image ----
    // Writes the whole photo, without effects, scaled to fit maxSize (a
    // smaller photo is enlarged), as a PNG in the book colour space, with an
    // optional watermark text placed upright where the box shows the photo's
    // centre. fontName empty: the face chosen for the text; fontSize below 0:
    // the largest whole size under fontPercent of the box's share of the
    // width. YES when written, and (writing nothing) for a box without a
    // readable photo; NO without a book colour space or when writing fails,
    // leaving a previous file as it was. Writes nothing into the box.
    bool outputImage(const QString& path, const QSizeF& maxSize, const QString& watermark, const QString& fontName,
                     double fontSize, double fontPercent, const RGBColor& textColor, const RGBColor& borderColor,
                     double borderWidth) const;
    // The automatic watermark size: one point below the first whole size from
    // 6 up at which the text in font is at least targetWidth pixels wide.
    static double automaticWatermarkSize(const QString& text, const QFont& font, double targetWidth);

    // ---- property dictionary ----
    // Beside "AppMenuAngle": "AppMenuIsFixd", "image_offset" and "image_scale"
    // (the raw zoom).
    QVariantMap attributes() const override;
    void setAttributes(const QVariantMap& attributes) override;

    // ---- the canvas's in-box image overlay ----
    // Remembers the current inside information.
    void mouseDownEventsSupport();
    // Answers the current inside information and puts the box back into the
    // remembered state, which the overlay then applies as one undo step.
    QVariantMap mouseUpEventsSupport();

    // ---- inside information: a snapshot of the box's content ----
    QVariantMap getInsideInformation() const;
    void setInsideInformation(const QVariantMap& info);
    // Whether a snapshot carries an effect, a sloppy border or a stencil.
    static bool isDecoration(const QVariantMap& info);
    // The target snapshot with the source's placement and quarter turn and,
    // when only the source is decorated, the source's decorations.
    static QVariantMap getDecoration(const QVariantMap& source, const QVariantMap& target);
    // The quarter turn nearest to an angle: 90 for (45, 135], 180 for
    // (135, 225], 270 for (225, 315], else 0 (after bringing it into [0, 360)).
    static qint64 nearestQuarterTurn(double degree);

    // ---- placement of the photo ----
    QPointF imageOffsetInBox() const { return m_imageOffsetInBox; }
    double imageRotationDegreeInBox() const { return m_imageRotationDegreeInBox; }
    double imageZoomingInBox() const { return m_imageZoomingInBox; }
    // Clamped so that the photo cannot wander off the box.
    void setImageOffsetInBox(const QPointF& offset);
    void setImageRotationDegreeInBox(double degree);
    // The raw zoom; a value that is not a number resets it to 1.
    void setImageZoomingInBox(double zoom);
    // The photo's rectangle (unrotated), relative to the frame's origin or on
    // the page; the frame when the photo cannot be read.
    QRectF getImageRect(bool relative) const;
    // Diagonal of the photo's rectangle over the diagonal of the photo area.
    double imageZoomingInBoxByDiagonalRatio() const;
    void setImageZoomingInBoxByDiagonalRatio(double ratio);
    // The smallest diagonal ratio the canvas and the page allow.
    double getMinImageZooming() const;
    bool isZoomPermit() const;
    // The zoom that gives the photo that width or height in rect; the current
    // zoom when rect has no size to divide by.
    double calcZoomRatioByWidth(double width, const QRectF& rect) const;
    double calcZoomRatioByHeight(double height, const QRectF& rect) const;
    // Zooms to a photo width (micrometres), within the allowed diagonal
    // ratios, scaling the offset with the zoom.
    void setImageWidth(double width);
    // The photo's four corners on the page, turned by the in-box rotation
    // and/or the extra quarter turn about the photo's centre.
    struct ImageCorners {
        QPointF leftTop;
        QPointF rightTop;
        QPointF leftBottom;
        QPointF rightBottom;
    };
    ImageCorners imageRealPointWithRotate(bool withRotate, bool withConsiderRotateOffset, bool withReverse) const;
    void fitImageToBox();
    // The whole photo visible (at the frame with its border).
    void fitShrinkImageToBox();
    // The turned photo covers the photo area.
    void fitZoomImageToBox();
    // The factor the zoom fit would apply, without the in-box rotation.
    double fitImageToBoxFactor() const;
    // Applies a layout-box area: frame, rotation, fit; the box becomes fixed
    // unless the user's box settings say otherwise.
    virtual void setLayoutBox(const QRectF& rect, double degree);

    // ---- resizing ----
    void startHandringTracekrWith(int handle) override;
    void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                      const QPointF& moveValueToCenter) override;
    // The two ways the photo follows a new frame (with its border): the photo
    // keeps its size and place, the dragged side stopping at its edge; or the
    // photo zooms and moves so that it stays flush where it was.
    void moveImageLocByResizingWithFixedMag(int handle, const QRectF& rect);
    void moveImageLocByResizing(int handle, const QRectF& rect);
    void endHandringTracker() override;
    void cancelHandringTracker() override;
    // Start state of a resize: bits 1 left, 2 top, 4 right, 8 bottom where the
    // photo reached the box's edge.
    qint64 startDraggFit() const { return m_startDraggFit; }

    // ---- sloppy border geometry ----
    bool isAppliedSloppyBorder() const { return !m_sloppyPath.isEmpty(); }
    // The frame round a photo area, and the photo area inside a frame; both
    // the rectangle itself without a sloppy border.
    QRectF sloppyRect(const QRectF& rect) const;
    QRectF boxRectWithoutSloppyBorder(const QRectF& rect) const;
    // The photo area inside a frame whatever the box holds.
    static QRectF boxRectWithoutSloppyBorder(const QRectF& rect, int sloppyType);
    QRectF getRectWithoutSloppyBorder() const { return boxRectWithoutSloppyBorder(m_Rect); }
    // The border's width and height at each side of a frame; zero without one.
    QSizeF currentSloppyBorderSize(const QRectF& rect) const;
    // 1 taller, 0 wider (by more than 100 micrometres), else 2.
    static int sloppyType(const QRectF& rect);

    // ---- effects and decorations ----
    // The box keeps the given record; a drop shadow cancels the sloppy
    // border, a key line the sloppy border and the stencil. The preview is
    // adjusted again.
    void setImageEffect(std::shared_ptr<ImageEffect> effect) override;
    // Takes over every effect group whose enable flag is not -1 (mixed).
    void setImageEffectParts(const ImageEffect& source) override;
    ColorRGB sloppyColor() const { return m_sloppyColor; }
    QString sloppyImagePath() const { return m_sloppyPath; }
    QString sloppyImageOriginalPath() const { return m_sloppyOriginalPath; }
    // The base image always comes from the installed sloppy-border folder;
    // the first argument is not used. With growth the frame grows round the
    // photo area (a free box only); an empty pattern path cancels the border.
    void setSloppyBorder(const QString& baseImagePath, const QString& path, const ColorRGB& color);
    void setSloppyBorder(const QString& baseImagePath, const QString& path, const ColorRGB& color,
                         bool changeBoxSize);
    void setSloppyBorder(const QString& baseImagePath, const QString& path, const QString& originalPath,
                         const ColorRGB& color, bool changeBoxSize);
    void setSloppyBorder(const QString& baseImagePath, const QString& path, const QString& originalPath,
                         const ColorRGB& color, bool changeBoxSize, bool isLink);
    // Shrinks the frame back to the photo area unless the box is fixed.
    void cancelSloppyBorder();
    void cancelSloppyBorder(bool shrink);
    bool isAppliedStencil() const { return !m_stencilPath.isEmpty(); }
    QString stencilImagePath() const { return m_stencilPath; }
    QString stencilImageOriginalPath() const { return m_stencilOriginalPath; }
    // An empty path cancels the stencil.
    void setStencil(const QString& path);
    void setStencil(const QString& path, const QString& originalPath);
    void setStencil(const QString& path, const QString& originalPath, bool isLink);
    void cancelStencil();

    // ---- keyed archive ----
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    void initWithCoder(const platform::ArchiveDecoder& coder) override;
    QString archiveClassName() const override { return kClassName; }

protected:
    TKRBoxObject(const TKRBoxObject& source);

    // The pictures one draw paints, in the book colour space.
    struct DrawSources {
        QImage photo;
        QImage sloppy;
        QImage sloppyMask;
        QImage stencil;
    };
    // The pictures for the mode of this draw, the photo covering pixels
    // (upright); a null photo when it cannot be read.
    virtual DrawSources drawSources(const QSize& pixels);
    // Whether the box draws at all for its description flag in this mode.
    virtual bool drawsForDescription(bool isDrawDescription) const;
    // Draws the stand-in of a box without a photo (unreadable: with a red
    // cross) under transform, frame given in its coordinates; the draw's answer.
    virtual bool drawStandIn(QPainter& painter, const QTransform& transform, const QRectF& frame,
                             bool unreadable) const;
    // Builds whatever preview or decoration image is missing (a preview that
    // does not cover pixels is read again larger), and watches the photo once
    // its preview is read.
    virtual void reloadDrawImage(const QSize& pixels);
    // The first step of that: the photo's preview.
    void reloadPreviewImage(const QSize& pixels);
    // The drawn preview for a canvas or preview draw covering pixels: built
    // and kept on the main thread; a worker takes the kept one when it
    // covers, else reads one for itself.
    QImage drawnPreview(const QSize& pixels);
    // What a read for a draw needing pixels asks for: the page's larger need
    // for this draw when it set one.
    QSize readPixels(const QSize& pixels) const;
    // The photo's shared picture covering readPixels(pixels); unadjusted.
    QImage sharedPhoto(const QSize& pixels) const;
    // Whether the kept preview serves a draw needing pixels.
    bool previewCovers(const QSize& pixels) const;
    // The preview size: the photo fitted into the read size.
    QSize previewPixels() const;
    // The photo's size in a draw's bitmap of scale pixels per view unit.
    QSize photoPixels(double displayRatio, double scale) const;
    // The outline of a stand-in: dark grey, or red with both diagonals.
    static void outlineStandIn(QPainter& painter, const QRectF& frame, bool unreadable);
    // The image adjusted by the box's tone, or the image itself when the
    // adjustment gives nothing.
    QImage filteredImage(const QImage& image) const;

    // The photo area B, in page micrometres.
    QRectF photoArea() const { return boxRectWithoutSloppyBorder(m_Rect); }
    // The image rectangle for a photo area at a zoom, before the offset.
    QRectF coverRect(const QRectF& area, double zoom) const;
    // Drops both previews, no longer watching the photo when one was drawn.
    void dropPreviews();
    // The tone-adjusted preview from the unfiltered one.
    void refilterPreview();

    bool m_isFixedBox = false;
    bool m_isBeforeFixedBox = false;
    QRectF m_beforeRect;
    QString m_imageFilePath;
    QString m_imageOriginalPath;
    QSizeF m_imageSizeReal;
    bool m_isEncodingBase64 = false;
    bool m_showDropPointer = false;
    bool m_showOperationPointer = false;
    qint64 m_offsetRotateDegree = 0;
    bool m_imageAutofit = false;
    QPointF m_imageOffsetInBox;
    double m_imageRotationDegreeInBox = 0;
    double m_imageZoomingInBox = 1;
    QPointF m_startImageOffsetInBox;
    double m_startImageRotationDegreeInBox = 0;
    double m_startImageZoomingInBox = 1;
    ColorRGB m_sloppyColor;
    QString m_sloppyPath;
    QString m_sloppyOriginalPath;
    QImage m_sloppyImage;
    QImage m_sloppyMaskImage;
    bool m_isSloppyTemplateImage = false;
    QString m_stencilPath;
    QString m_stencilOriginalPath;
    QImage m_stencilImage;
    bool m_isStencilTemplateImage = false;
    QImage m_drawPreviewImage;
    QImage m_originalPreviewImage;
    int m_previewScaleDenominator = 0; // the preview's scale step; 0 without one
    QSize m_sharedPhotoPixels;
    qint64 m_startDraggFit = 0;
    QRectF m_startDraggRect;
    QRectF m_startDraggImageRect;
    QPointF m_startDraggOffset;
    double m_startDraggZoomingRatio = 1;
    QVariantMap m_previousInsideInfo;
    bool m_isTemplateImage = false;
    QPointF m_offsetErr;
    bool m_isIllustObjectType = false;
    bool m_isRasterization = false;
    qint64 m_boxAreaIndex = 0;
    qint64 m_boxIndex = 0;
    QImage m_cachedDrawImage;
    QImage m_cachedDropShadowImage;

    // Whether the open book keeps its images where the user has them (no book
    // open: it does not).
    static bool bookLinksImages();

private:
    // The photo placed in the bitmap, under the key line and the overlay.
    void paintPhoto(QPainter& bitmap, const EffectBitmap& area, const QImage& photo, double displayRatio,
                    const platform::ColorSpaceRef& space) const;
    // The decoration images the box carries, at most maxPixelSize (0: whole),
    // where sources lacks them.
    void buildDecorations(int maxPixelSize, DrawSources& sources) const;

    // Where a snapshot's decoration path came from: the box's own original
    // when the path is the one it holds, else the original the image cache
    // copied it from, else the path itself.
    static QString originalPathFor(const QString& path, const QString& currentPath, const QString& currentOriginal);
};
