#pragma once

#include <QEvent>
#include <QHelpEvent>
#include <QString>
#include <QToolTip>
#include <QWidget>

namespace foundation {

// Answers Qt's tool-tip request for views that keep their own tip areas:
// the text at the request's point shows, an empty text hides any tip. With
// passEmptyToParent an empty answer leaves the request to the parent widget.
// Returns whether the event was a tool-tip request.
template <class TextAt>
bool answerToolTipRequest(QWidget* view, QEvent* event, TextAt textAt, bool passEmptyToParent)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = textAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        if (passEmptyToParent)
            event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, view);
    }
    return true;
}

} // namespace foundation
