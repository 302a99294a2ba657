#pragma once

#include "foundation/ColorRGB.h"
#include "model/objects/TKRBaseObject.h"
#include "model/objects/TextLayout.h"
#include "platform/Color.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>

#include <optional>

class ObjectsTextEditor;

// A text box on a page: one plain text in one face, size, colour and style,
// written horizontally or in vertical columns.
//
// The font size is kept as P800, the size in pixels of an 800-dpi rendering,
// which is what the layout works with; the point size shown to the user and
// the editor's size are derived from it. Outside equal spacing the box and the
// size follow each other: every style change resizes the box to the text, and
// every draw fits the size to the box. With equal spacing the box keeps its
// length along the writing direction and each line is spread over it by a
// letter spacing of its own.
class TKRTextObject : public TKRBaseObject {
public:
    static const QString kClassName; // "TKRTextObject"

    TKRTextObject();
    std::shared_ptr<TKRBaseObject> copy() const override;

    int objectType() const override { return TextType; }
    // A text is never flipped.
    bool canReverse() const override { return false; }

    // ---- text and sizes ----
    QString text() const { return m_textStorage; }
    // Replaces the text and snaps the box to it; a non-empty text ends the
    // first-edit state.
    void setText(const QString& text);
    // Replaces the text and nothing else.
    void setTextNotCalc(const QString& text);
    void setFontPointSizeFor1stEdit(double editSize, double realPoint, double for800Dpi);
    bool isEditing() const { return m_editing; }
    bool isFirstEditing() const { return m_firstEditing; }
    QString fontFamily() const { return m_fontFamily; }
    double fontPointSize() const { return m_fontPointSize; }
    double fontPointSizeFor800DPI() const { return m_fontPointSizeFor800DPI; }
    double fontPointSizeForEdit() const { return m_fontPointSizeForEdit; }
    bool isVerticalText() const { return m_verticalText; }
    const platform::Color& textColor() const { return m_textColor; }
    ColorRGB textColorRGB() const { return m_textColorRGB; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool isUnderLine() const { return m_underLine; }
    double kerning() const { return m_kerning; }
    qint64 align() const { return m_align; }
    bool isEqualSpacing() const { return m_isEqualSpacing; }
    bool isUsedBold() const { return m_isUsedBold; }
    bool isUsedItalic() const { return m_isUsedItalic; }
    double dispRatio() const { return m_dispRatio; }
    const objects::EqualSpacingList& equalSpacingArray() const { return m_equalSpacingArray; }

    // Sizes between the units; r is the page's display ratio at zoom 1 (view
    // points per micrometre). The point size shown for P800: r x P800 x 25400 / 800.
    static double pointSizeFor800DpiSize(double fontSize800Dpi, double paperRatio);
    // P800 for a point size at a display ratio r: 800 x size / r / 1000 / 25.4.
    static double fontSizeFor800Dpi(double pointSize, double paperRatio);
    // A point size as the attribute setters take it: within 6-400, the
    // smallest for what is no number.
    static float validPointSize(const QVariant& value);

    // ---- style (each setter resizes the box as its kind of change asks) ----
    // NO, changing nothing, for an empty name or one no face of this machine bears.
    bool changeTextFont(const QString& fontName);
    // Scales P800 and the editing size with the point size; NO for a size
    // that is not a positive number.
    bool changeTextFontPoint(double pointSize);
    bool changeTextColor(const ColorRGB& color);
    bool changeTextBold(bool bold);
    bool changeTextItalic(bool italic);
    bool changeTextUnderline(bool underline);
    bool changeTextKerning(double kerning);
    bool changeTextDirection(bool vertical);
    bool changeTextAlignment(qint64 align, bool isEqualSpacing);
    // Which styles a face (own) or its family offers; NO when the face is unknown.
    static bool getFontTraits(const QString& fontName, bool isOwn, bool* hasBold, bool* hasItaric,
                              bool* hasBoldItaric);

    // ---- the base's operations ----
    // A text has no effects: a new default record on every call.
    std::shared_ptr<ImageEffect> imageEffect() const override;
    void setImageEffect(std::shared_ptr<ImageEffect>) override {}
    void setImageEffectParts(const ImageEffect&) override {}
    QVariantMap attributes() const override;
    void setAttributes(const QVariantMap& attributes) override;
    void setAttribute(const QVariant& value, const QString& forKey) override;
    QVariant attribute(const QString& key) const override;
    // Keeps only the bold and italic requests an older project's face can give.
    void changeCurrentObjectDataFromVersion(int version) override;
    void changeColorSpace(const platform::ColorSpaceRef& colorSpace) override;
    // Outside a handle drag the box snaps to the text.
    void setRect(const QRectF& rect) override;
    using TKRBaseObject::setRect;
    void endHandringTracker() override;
    // Like a rectangle's resize, but never smaller than the text at 6 points.
    void resizeObject(const QPointF& delta, int byResizeClip, quint64 modifyFlags, bool draggDirIsH,
                      const QPointF& moveValueToCenter) override;
    // Nothing while editing.
    void drawTracker(QPainter& painter, const QRectF& viewFrame, bool isActive, bool isInGroup,
                     bool isDrawTracker) override;
    // Only the corner and rotation handles: the edge handles make no path, so
    // they are neither drawn nor hit.
    void makeTrackerPaths(const QRectF& viewFrame) override;

    // ---- layout and fitting (sizes in 800-dpi pixels) ----
    // The whole text, set with the given style; see objects::TextFrameSetter.
    static objects::TextFrameSetter newFrameSetter(const QString& text, const QString& fontFamily, double fontSize,
                                                   bool bold, bool italic,
                                                   const std::optional<ColorRGB>& textColorRGB,
                                                   const platform::ColorSpaceRef& colorSpace, double kerning,
                                                   qint64 align, bool textMode, bool isEqualSpacing,
                                                   const objects::EqualSpacingList& equalSpacingArray);
    // One line with one letter spacing.
    static objects::TextFrameSetter calcFrameSetterOfKerning(const QString& line, const QString& fontFamily,
                                                             double fontSize, bool bold, bool italic,
                                                             const std::optional<ColorRGB>& textColorRGB,
                                                             const platform::ColorSpaceRef& colorSpace,
                                                             double kerning, qint64 align, bool textMode);
    // The laid-out text's size in line space, (1, 1) without lines.
    static QSizeF mesureString(const objects::TextFrame& frame, double fontSize, double kerning, bool isEqualSpacing,
                               const objects::EqualSpacingList& equalSpacingArray);
    // Grows a measured size until a frame of it holds every text line, then
    // shrinks it back as far as it still does.
    static QSizeF checkStringSize(const objects::TextFrameSetter& frameSetter, const QSizeF& size, double fontSize,
                                  int textLines);
    // The box (width, height) the text needs on the page.
    static QSizeF getStringSize(const objects::TextFrameSetter& frameSetter, bool isVertical, double fontSize,
                                double kerning, bool isEqualSpacing,
                                const objects::EqualSpacingList& equalSpacingArray, const QString& text);
    static QSizeF getStringSize(const objects::TextFrameSetter& frameSetter, bool isVertical, double fontSize,
                                double kerning, const QString& text);
    static int getLineFeedNum(const QString& text);

    // The P800 at which the text fills the box.
    double getFitPointSizeFor(const QSizeF& box, double currentPoint) const;
    // The same with the object's text already set in its style (at any size).
    double getFitPointSizeFor(const QSizeF& box, double currentPoint, const objects::TextFrameSetter& setter) const;
    objects::EqualSpacingList getEqualSpacingSizeArrayFor(const QSizeF& box) const;
    // The letter spacing that spreads one line over the box.
    float getFitEqualSpacingSizeFor(const QSizeF& box, const QString& tempString) const;
    // Resizes the box to the text after a style change, keeping the old box's
    // alignment anchor where it was on the page.
    void adjustTextAreaAfterStyleChanged(qint64 oldAlign, bool oldVertical);
    void adjustTextAreaAfterStyleChanged(qint64 oldAlign, bool oldVertical, bool oldIsEqualSpacing, bool isFitText);
    // The new frame moved so that, turned by the object's rotation, it lies
    // where the old frame's rotation puts it.
    QRectF getRotatedRectFor(const QRectF& rect, const QRectF& base) const;
    // Puts the text into the frame by changing its point size.
    void setRectWithChangingFontSize(const QRectF& rect);

    // The style of the object's own layouts at a size: bold and italic as the
    // font is made (a request the face already carries is not added again).
    objects::TextStyle layoutStyle(double fontSize) const;
    // The same with the bold and italic requests as they stand.
    objects::TextStyle rawStyle(double fontSize) const;

    // ---- drawing ----
    // Draws the text into the view frame, unless it is being edited: the size
    // is fitted to the box (or the lines are spread over it), never below 5
    // pixels at 800 dpi nor, on screen, above 400 points. A draw for the
    // canvas keeps the transform, the fitted size, the editing size, the point
    // size and the display ratio; every other draw (thumbnails, previews,
    // output, possibly on a worker) writes nothing into the object.
    bool drawObject(QPainter& painter, const QRectF& viewFrame, const QRectF& dirtyRect, double displayRatio,
                    double scaleRatio, double paperDPI, bool isInGroup, bool isDrawDescription) override;
    // The text for the order file's one-bit mask: black, without the size cap.
    void drawObjectForPDF(QPainter& painter, const QRectF& viewFrame) const;
    // The text in its own colour, without the size cap.
    void drawObjectForPNG(QPainter& painter, const QRectF& viewFrame) const;

    // What one draw puts where. Box coordinates are 800-dpi pixels in the
    // page's orientation, origin at the box's top left; line coordinates are
    // the layout's line space (see objects::TextFrame).
    struct DrawnText {
        double fontSize = 0; // A: the size drawn, 800-dpi pixels
        double scale = 0;    // u: view units per 800-dpi pixel
        QSizeF box;          // (bw, bh), at most 32766 each
        QTransform lineToBox;
        QTransform boxToView; // into the frame's coordinates
        objects::TextFrame frame;
        objects::EqualSpacingList equalSpacing; // the list made for this draw
        QList<double> lineShifts; // per line, along it; negative: moved back
        QList<QLineF> underlines; // per line, in line coordinates
        double underlineWidth = 0;
        QColor color;
    };
    // Lays the text out for a draw into frame (the view frame moved so that its
    // centre is at the origin) at a zoom; a zoom of 0 or less draws for output
    // (no size cap). The colour is the text's own unless given. None when
    // nothing is to be drawn.
    std::optional<DrawnText> layoutForDraw(const QRectF& frame, double zoom,
                                           const std::optional<QColor>& color = std::nullopt) const;
    // Paints what layoutForDraw made, in the frame's coordinates.
    static void paintDrawnText(QPainter& painter, const DrawnText& drawn);
    // layoutForDraw, then paintDrawnText.
    std::optional<DrawnText> drawWithCoreText(QPainter& painter, const QRectF& frame, double zoom,
                                              const std::optional<QColor>& color = std::nullopt) const;

    // ---- in-place editing ----
    // The editor's font: the face at the editing size, without the bold and
    // italic requests.
    QFont editingFont() const;
    // The whole text laid out without limits in the editor's font, view units.
    QSizeF naturalSize() const;
    // Opens editing for an editor laid over viewRect (the object's frame in
    // view coordinates) and answers the editor's frame: at least the editing
    // size wide and high, centred on viewRect.
    QRectF startEditing(const QRectF& viewRect);
    // The editor the object is edited in (not owned); none when editing ends.
    void setEditedTextView(ObjectsTextEditor* editor) { m_editedTextView = editor; }
    ObjectsTextEditor* editedTextView() const { return m_editedTextView; }
    // The editor's frame after a change of the text, from its current frame:
    // as large as the text, the alignment anchor kept. *shrunk tells whether
    // it became shorter than before (what it covered needs a redraw).
    QRectF textDidChange(const QRectF& editorFrame, bool* shrunk = nullptr);
    // Ends editing and the first edit; the box follows the text again.
    void finalizeEditingView();
    QSizeF prevEditingSize() const { return m_prevEditingSize; }

    // ---- keyed archive ----
    void encodeWithCoder(platform::ArchiveEncoder& coder) const override;
    void initWithCoder(const platform::ArchiveDecoder& coder) override;
    QString archiveClassName() const override { return kClassName; }

protected:
    TKRTextObject(const TKRTextObject& source);

private:
    struct Traits {
        bool bold = false;
        bool italic = false;
        bool boldItalic = false;
    };
    static Traits fontTraits(const QString& fontName, bool isOwn);
    // After a bold (or italic) request: both on stays only where a bold-italic
    // member exists, else the other request goes; one alone stays only where
    // the face or its family offers it. Then the box follows the text.
    void keepStylesTheFaceOffers(bool boldWasSet);
    // The text's box in 800-dpi pixels at a size, (0, 0) for an empty text.
    QSizeF measureText(const objects::TextFrameSetter& frameSetter, double fontSize) const;
    QSizeF frameIn800Dpi(const QSizeF& size) const;
    void drawForOutput(QPainter& painter, const QRectF& viewFrame, const std::optional<QColor>& color) const;

    bool m_editing = false;
    bool m_firstEditing = true;
    QString m_textStorage;
    QString m_fontFamily;
    double m_fontPointSize = 14;
    bool m_verticalText = false;
    platform::Color m_textColor = platform::Color::sRGB(0, 0, 0);
    ColorRGB m_textColorRGB{0, 0, 0};
    bool m_bold = false;
    bool m_italic = false;
    bool m_underLine = false;
    double m_kerning = 0;
    qint64 m_align = 0;
    bool m_isEqualSpacing = false;
    bool m_isUsedBold = true;
    bool m_isUsedItalic = true;
    double m_dispRatio = 0;
    double m_fontPointSizeFor800DPI = -1;
    double m_fontPointSizeForEdit = -1;
    QSizeF m_prevEditingSize;
    objects::EqualSpacingList m_equalSpacingArray;
    ObjectsTextEditor* m_editedTextView = nullptr;
    // The box (bw, bh) and P800 the stored list was last made for by a
    // canvas draw; while nothing changed, later draws reuse it.
    QSizeF m_equalSpacingBox;
    double m_equalSpacingSize = -1;
};
