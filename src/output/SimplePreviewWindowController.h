#pragma once

#include <QDialog>
#include <QStringList>

class QScrollBar;
class SimplePreviewRealSizeView;
class SimplePreviewScrollView;

// The simple preview: photo files full screen, one at a time, stepping to the
// next and previous file (wrapping around), zoom in tenths from the fitted
// size up to ten times, and panning with the hand. Owner: create,
// setShowImage, windowDidLoad (which shows the window), exec(); Escape or
// Space end the run with code 1.
//
// The fitted photo is decoded scaled to the window; the first zoom step that
// would show it beyond that resolution decodes the whole photo. Nothing is
// kept between files.
class SimplePreviewWindowController : public QDialog {
public:
    explicit SimplePreviewWindowController(QWidget* parent = nullptr);
    ~SimplePreviewWindowController() override;

    // Keeps a copy of the paths and the index of the file shown first.
    void setShowImage(const QStringList& paths, qint64 index);
    // Shows the window and the file at the start index at the fit.
    void windowDidLoad();

    void nextImage();
    void prevImage();
    // One zoom step each; refused beyond 10 and below 1, and without a photo.
    void scaleUp();
    void scaleDown();
    // Closes the window and ends the run with code 1.
    void closePreview();
    // The action of a scroller: a click beside the knob moves a fifth of the
    // scrolling range.
    void scrollRealSizeView(QScrollBar* scroller, int action);
    // The scroll view covers the window from its origin.
    void formatScroll();

    double imageRatio() const { return m_imageRatioTenths / 10.0; }
    qint64 startIndex() const { return m_startIndex; }
    QStringList showImageArray() const { return m_showImageArray; }
    // Whether the shown photo is decoded whole.
    bool isFullImage() const { return m_isFullImage; }
    SimplePreviewRealSizeView* realSizeView() const { return m_previewRealSizeView; }
    SimplePreviewScrollView* scrollView() const { return m_previewScrollView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the file at the index and shows it at the fit.
    void showImageAtIndex();
    // The photo decoded scaled to the window, or whole; none when the file
    // cannot be read. uprightSize receives the photo's upright size.
    QImage readImage(const QString& path, bool whole, QSize* uprightSize) const;
    // Whether the key is one of the window's; sends it when it is.
    bool handleWindowKey(int key);

    SimplePreviewRealSizeView* m_previewRealSizeView = nullptr;
    SimplePreviewScrollView* m_previewScrollView = nullptr;
    QStringList m_showImageArray;
    qint64 m_startIndex = 0;
    // The zoom ratio in tenths of the fitted size: 10 to 100.
    int m_imageRatioTenths = 10;
    bool m_isFullImage = false;
    bool m_loaded = false;
    bool m_closing = false;
};
