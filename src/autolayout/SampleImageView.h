#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

// The option window's sample photo: the background colour, the sample picture
// with its key line and the caption where the options put it. The caption's
// place is worked out bottom-up (y growing upwards from the view's bottom
// edge), as the position table gives it, and turned over only to draw.
class SampleImageView : public QWidget {
public:
    explicit SampleImageView(QWidget* parent = nullptr);

    // Caption positions: 0 upper right, 1 upper centre, 2 upper left, 3 lower
    // left, 4 bottom centre, 5 lower right.
    void setCaption(const QString& text, const QFont& font, const QColor& color, int position, bool outside);
    void setBackgroundColor(const QColor& color);
    // Off: no key line at all.
    void setKeyLine(bool on, double width = 0, const QColor& color = {}, double sampleDpi = 0, double displayDpi = 0);

    const QString& captionText() const { return m_captionText; }
    const QColor& backgroundColor() const { return m_backgroundColor; }
    bool isKeyLineOn() const { return m_keyLineOn; }
    // The drawn band of the key line: width × display dpi ÷ sample dpi, at
    // least 1; 0 while the key line is off.
    double keyLineBand() const;

    // The sample picture's frame: the view less 100 in width and 50 in
    // height, centred (bottom-up).
    static QRectF photoFrame(const QSizeF& view);
    // The caption's lower-left corner (bottom-up) for a caption of that size
    // beside or inside the photo; a photo grown by the key line band above
    // and below when outside captions go with a key line. Unknown positions
    // give (0, 0).
    static QPointF captionOrigin(int position, bool outside, const QRectF& photo, const QSizeF& view,
                                 const QSizeF& caption, double keyLineBand);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_photo;
    QString m_captionText;
    QFont m_captionFont;
    QColor m_captionColor;
    int m_position = 5;
    bool m_outside = true;
    QColor m_backgroundColor{Qt::white};
    bool m_keyLineOn = false;
    double m_keyLineWidth = 0;
    QColor m_keyLineColor;
    double m_sampleDpi = 0;
    double m_displayDpi = 0;
};
