#pragma once

#include <QImage>
#include <QWidget>

class QToolButton;

// The strip shared by the page windows' and the palette windows' tab bars: a
// stretched background picture and, at the right end, two arrows over a
// background that scroll a row of tabs too long for the strip.
class TabStripBar : public QWidget {
    Q_OBJECT
public:
    ~TabStripBar() override;

    // A picture resource (":/images/<name>") stretched over the strip.
    void setBgImage(const QString& name);

    virtual void actionArrowLeft() = 0;
    virtual void actionArrowRight() = 0;
    QToolButton* arrowLeftButton() const { return m_arrowLeftButton; }
    QToolButton* arrowRightButton() const { return m_arrowRightButton; }
    QWidget* arrowBgButton() const { return m_arrowBgButton; }

protected:
    explicit TabStripBar(QWidget* parent = nullptr);

    // Lays the tabs out again (on a resize).
    virtual void layoutTabs() = 0;
    void showArrows(bool shown);
    // Keeps the arrows above the tabs they cover.
    void raiseArrows();
    double arrowsWidth() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeArrows();

    QWidget* m_arrowBgButton = nullptr;
    QToolButton* m_arrowLeftButton = nullptr;
    QToolButton* m_arrowRightButton = nullptr;
    QImage m_bgImage;
};
