#pragma once

#include <QRectF>
#include <QString>
#include <Qt>

class QFont;
class QTextDocument;

// The geometry and the document of the in-place text editor that the model
// decides: frames are in the canvas's view coordinates; alignments are the
// text object's (0 left, 1 centre, 2 right).
namespace objects {

// The editor's alignment anchor: the middle of its left edge, of its right
// edge or of the frame; the zero point for any other alignment.
QPointF editorBasePoint(const QRectF& frame, qint64 align);
// The frame moved horizontally so that its anchor lands on the point's x.
QRectF editorFrameWithBasePoint(const QRectF& frame, const QPointF& basePoint, qint64 align);
// The frame while an input method composes: 100 units wider, its anchor kept,
// so that the marked text has room before it is committed.
QRectF composingEditorFrame(const QRectF& frame, qint64 align);

Qt::Alignment editorAlignment(qint64 align);
// Sets a document up the way the editor lays its text out: the font, the
// alignment, no wrapping. With insets it gets the editor's margins (1 unit on
// every side); without, it measures the bare text.
void setUpEditingDocument(QTextDocument& document, const QFont& font, qint64 align, bool withInsets);
// The text as the editor holds it: every line break one "\n".
QString editingText(const QString& text);
// The text of an editor's document as the object keeps it.
QString textOfEditingDocument(const QTextDocument& document);

} // namespace objects
