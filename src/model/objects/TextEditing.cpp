/*
 * Computes the in-place editor's frames from an alignment anchor and prepares its document. Text
 * passes through editingText on its way into the editor and through textOfEditingDocument on its
 * way out, so that breaks are plain "\n" on both sides.
 */
#include "model/objects/TextEditing.h"

#include <QFont>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

namespace objects {

QPointF editorBasePoint(const QRectF& frame, qint64 align)
{
    const double middle = frame.y() + frame.height() / 2;
    switch (align) {
    case 0: return {frame.x(), middle};
    case 1: return {frame.x() + frame.width() / 2, middle};
    case 2: return {frame.x() + frame.width(), middle};
    default: return {};
    }
}

QRectF editorFrameWithBasePoint(const QRectF& frame, const QPointF& basePoint, qint64 align)
{
    return frame.translated(basePoint.x() - editorBasePoint(frame, align).x(), 0);
}

// Centred, a frame at x 200 and 80 wide has its anchor at 240. At 180 wide the anchor would be
// 290, so the frame moves to x 150.
QRectF composingEditorFrame(const QRectF& frame, qint64 align)
{
    const QPointF base = editorBasePoint(frame, align);
    return editorFrameWithBasePoint(QRectF(frame.topLeft(), QSizeF(frame.width() + 100, frame.height())), base, align);
}

Qt::Alignment editorAlignment(qint64 align)
{
    switch (align) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

void setUpEditingDocument(QTextDocument& document, const QFont& font, qint64 align, bool withInsets)
{
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setAlignment(editorAlignment(align) | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    // Must precede the frame format below, as it sets the root frame's margins itself.
    document.setDocumentMargin(0);
    // One unit of line padding at either end of a line, one unit of inset
    // above and below the text.
    const double inset = withInsets ? 1 : 0;
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    format.setLeftMargin(inset);
    format.setRightMargin(inset);
    format.setTopMargin(inset);
    format.setBottomMargin(inset);
    document.rootFrame()->setFrameFormat(format);
}

QString editingText(const QString& text)
{
    QString result = text;
    // Pairs go first; otherwise "\r\n" would end up as two breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

QString textOfEditingDocument(const QTextDocument& document)
{
    // The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace objects
