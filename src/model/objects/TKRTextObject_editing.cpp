// The model's side of in-place editing: the editor's font, its frames and the
// start and end of an edit. The editor widget applies them.

#include "model/objects/TKRTextObject.h"

#include "model/objects/FontFaces.h"
#include "model/objects/ObjectsTextEditor.h"
#include "model/objects/TextEditing.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// An editor narrower than 5 units grows by 5, away from its anchor, so that
// the insertion point stays visible.
void keepMinimumWidth(qint64 align, double& x, double& width)
{
    if (width >= 5)
        return;
    // Right-aligned, x 100 and width 3 become 95 and 8, so the right edge stays at 103. Centred, x
    // becomes 97.5 and the middle stays at 101.5.
    if (align == 2)
        x -= 5;
    else if (align == 1)
        x -= 2.5;
    width += 5;
}

} // namespace

QFont TKRTextObject::editingFont() const
{
    const double e = m_fontPointSizeForEdit;
    // Bounded before the conversion to int, so 12.4 gives 12 and 0.2 gives 1; a size that is not
    // finite gives 1.
    const int pixelSize = std::isfinite(e) ? int(std::lround(std::clamp(e, 1.0, 10000.0))) : 1;
    std::optional<objects::FontFace> face = objects::fontFaceNamed(m_fontFamily);
    if (!face)
        face = objects::fontFaceNamed(objects::defaultFontFaceName());
    // With neither the text's face nor the default one available, Qt's own default font is used at
    // the same pixel size.
    if (face)
        return objects::qtFontForFace(*face, pixelSize);
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Measures m_textStorage in a throwaway document, so new text must be stored there before
// textDidChange is called.
QSizeF TKRTextObject::naturalSize() const
{
    QTextDocument document;
    objects::setUpEditingDocument(document, editingFont(), m_align, false);
    document.setPlainText(objects::editingText(m_textStorage));
    return {document.idealWidth(), document.size().height()};
}

QRectF TKRTextObject::startEditing(const QRectF& viewRect)
{
    const double e = m_fontPointSizeForEdit;
    const QSizeF natural = naturalSize();
    const double frameWidth = std::max(viewRect.width(), e);
    const double textWidth = std::max(e, natural.width());
    double W = textWidth + 2;
    const double H = std::max(e, natural.height());
    // Centres the text and splits the 2 extra units between both sides: a view at x 100, 200 wide,
    // with text 50 wide gives x 174 and W 52, centred on 200.
    double x = (frameWidth - textWidth) / 2 + viewRect.x() - 1;
    const double y = (std::max(e, viewRect.height()) - H) / 2 + viewRect.y();
    keepMinimumWidth(m_align, x, W);
    m_prevEditingSize = QSizeF(W, H + 5);
    // From here drawObject leaves the text unpainted, until finalizeEditingView clears the flag.
    m_editing = true;
    return {QPointF(x, y), m_prevEditingSize};
}

QRectF TKRTextObject::textDidChange(const QRectF& editorFrame, bool* shrunk)
{
    const double e = m_fontPointSizeForEdit;
    const QSizeF natural = naturalSize();
    const double H = std::max(e, natural.height());
    double W = std::max(e, natural.width()) + 2;
    double x = editorFrame.x();
    // Read before m_prevEditingSize is overwritten below. Growing from 52 to 62 moves x by -10
    // when right-aligned and by -5 when centred.
    const double widthBefore = m_prevEditingSize.width();
    if (m_align == 2)
        x += widthBefore - W;
    else if (m_align == 1)
        x += (widthBefore - W) / 2;
    keepMinimumWidth(m_align, x, W);
    const double heightBefore = m_prevEditingSize.height();
    m_prevEditingSize = QSizeF(W, H);
    if (shrunk)
        *shrunk = heightBefore > H;
    // The anchor stays where it was horizontally, whatever moved the frame.
    const QPointF base = objects::editorBasePoint(editorFrame, m_align);
    return objects::editorFrameWithBasePoint(QRectF(x, editorFrame.y(), W, H), base, m_align);
}

void TKRTextObject::finalizeEditingView()
{
    m_editing = false;
    m_firstEditing = false;
    // Only the pointer is dropped; nothing is deleted here.
    m_editedTextView = nullptr;
    adjustTextAreaAfterStyleChanged(m_align, m_verticalText);
}
