#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// The option window's caption sample: the caption text in its font and size,
// centred on the background colour.
class SampleTextView : public QWidget {
public:
    explicit SampleTextView(QWidget* parent = nullptr);

    void setSampleText(const QString& text, const QFont& font, const QColor& color);
    void setBackgroundColor(const QColor& color);

    const QString& sampleText() const { return m_text; }
    const QFont& sampleFont() const { return m_font; }
    const QColor& backgroundColor() const { return m_backgroundColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_backgroundColor{Qt::white};
};
