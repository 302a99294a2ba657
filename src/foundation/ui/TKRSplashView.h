#pragma once

#include <QImage>
#include <QWidget>

// The splash picture: our own ":/images/TKR2_splash_image_non.png", read once
// and drawn whole at the top-left corner in its own size.
class TKRSplashView : public QWidget {
public:
    explicit TKRSplashView(QWidget* parent = nullptr);

    const QImage& splashImage() const { return m_splashImage; }
    QSize sizeHint() const override { return m_splashImage.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_splashImage;
};
