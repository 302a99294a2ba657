/*
 * Fills the view with the background and draws the stored text centred on it, each setter keeping
 * its values and asking for a repaint.
 */
#include "autolayout/SampleTextView.h"

#include <QPainter>

SampleTextView::SampleTextView(QWidget* parent)
    : QWidget(parent)
{
}

void SampleTextView::setSampleText(const QString& text, const QFont& font, const QColor& color)
{
    m_text = text;
    m_font = font;
    m_color = color;
    update();
}

void SampleTextView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void SampleTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_color);
    // Text larger than the view runs past its rectangle instead of being clipped to it.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, m_text);
}
