/*
 * Runs a full-screen dialog that steps through a list of photo files and zooms the one on show.
 * The list and start index have to be set before windowDidLoad, which shows the window and loads
 * the first photo. Each photo is first decoded only as finely as the fitted size needs; zooming in
 * reads the whole file once the screen asks for more pixels. Keys arrive through an event filter
 * on the application, while the wheel reaches the same zoom methods through the view's hooks.
 */
#include "output/SimplePreviewWindowController.h"

#include "foundation/TKRUtils_imageReading.h"
#include "output/FullScreenPreviewWindow.h"
#include "output/SimplePreviewViews.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Zoom is counted in whole steps from 10 (the fit) to 100, so going up and down again lands
// exactly on the fit.
constexpr int kSimplePreviewFitTenths = 10;
constexpr int kSimplePreviewMostTenths = 100;

// The photo's size as it is shown: EXIF orientations 5 to 8 turn it a
// quarter.
QSize uprightSizeOf(const QSize& stored, int orientation)
{
    // Stored 4000 by 3000 with orientation 6 becomes 3000 by 4000.
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

} // namespace

SimplePreviewWindowController::SimplePreviewWindowController(QWidget* parent)
    : QDialog(parent)
{
    output::makeFullScreenPreviewWindow(*this, QStringLiteral("SimplePreviewWindow"));

    m_previewScrollView = new SimplePreviewScrollView(this);
    m_previewRealSizeView = new SimplePreviewRealSizeView;
    m_previewScrollView->setWidget(m_previewRealSizeView);
    m_previewRealSizeView->setScrollArea(m_previewScrollView);
    m_previewRealSizeView->setHooks({[this] { scaleUp(); }, [this] { scaleDown(); }});
    for (QScrollBar* scroller : {m_previewScrollView->horizontalScroller(), m_previewScrollView->verticalScroller()})
        connect(scroller, &QScrollBar::actionTriggered, this,
                [this, scroller](int action) { scrollRealSizeView(scroller, action); });
    formatScroll();
}

SimplePreviewWindowController::~SimplePreviewWindowController() { qApp->removeEventFilter(this); }

void SimplePreviewWindowController::setShowImage(const QStringList& paths, qint64 index)
{
    m_showImageArray = paths;
    m_startIndex = index;
}

void SimplePreviewWindowController::windowDidLoad()
{
    // Shown while m_loaded is still false, so that resize events during showing do not decode the
    // photo; the single load below then fits it to the size the window has by then.
    show();
    setMouseTracking(true);
    qApp->installEventFilter(this);
    m_previewRealSizeView->setFocus();
    m_loaded = true;
    showImageAtIndex();
}

void SimplePreviewWindowController::formatScroll() { m_previewScrollView->setGeometry(QRect(QPoint(0, 0), size())); }

void SimplePreviewWindowController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The scroll view is resized first because the fit is measured from it.
    formatScroll();
    // A new window size starts the photo over at its fit.
    if (m_loaded)
        showImageAtIndex();
}

// ---- files ----

QImage SimplePreviewWindowController::readImage(const QString& path, bool whole, QSize* uprightSize) const
{
    int orientation = 0;
    const QSize stored = TKRUtils::getImageSize(path, &orientation).toSize();
    *uprightSize = uprightSizeOf(stored, orientation);
    int longestSide = 0;
    if (!whole) {
        // Decoded at the fitted size in device pixels: no more than is shown.
        const QSizeF window = QSizeF(m_previewRealSizeView->visibleSize()) * devicePixelRatioF();
        if (!uprightSize->isEmpty()) {
            // A 6000 by 4000 photo in a window of 1500 by 1000 device pixels gives a limit of
            // 1500. An 800 by 600 photo would come to 1334, more than it has, so the limit drops
            // to 0, the value a whole decode uses.
            const QSizeF fitted = QSizeF(*uprightSize).scaled(window, Qt::KeepAspectRatio);
            longestSide = int(std::ceil(std::max(fitted.width(), fitted.height())));
            if (longestSide >= std::max(uprightSize->width(), uprightSize->height()))
                longestSide = 0;
        } else {
            // A file whose size the headers do not tell: the window's longer side.
            longestSide = int(std::ceil(std::max(window.width(), window.height())));
        }
    }
    QSize real;
    int decodedOrientation = 0;
    const QImage image = TKRUtils::newPreviewImage(path, false, true, longestSide, nullptr, &real, &decodedOrientation);
    if (image.isNull())
        return {};
    // When the headers gave no size, the one reported by the decoder is taken, or else the decoded
    // image's own, so that the view has something to fit.
    if (uprightSize->isEmpty())
        *uprightSize = real.isValid() ? uprightSizeOf(real, decodedOrientation) : image.size();
    return image;
}

void SimplePreviewWindowController::showImageAtIndex()
{
    QImage image;
    QSize fullSize;
    if (m_startIndex >= 0 && m_startIndex < m_showImageArray.size())
        image = readImage(m_showImageArray.at(m_startIndex), false, &fullSize);
    // When the first decode already has all the pixels, scaleUp need not read the file again.
    m_isFullImage = !image.isNull() && image.size() == fullSize;
    m_imageRatioTenths = kSimplePreviewFitTenths;
    m_previewRealSizeView->setShowImage(image, fullSize, imageRatio());
    m_previewRealSizeView->update();
}

void SimplePreviewWindowController::nextImage()
{
    if (m_showImageArray.isEmpty())
        return;
    // From an index outside the list the steps go to its ends.
    if (m_startIndex < 0 || m_startIndex >= m_showImageArray.size())
        m_startIndex = 0;
    else
        m_startIndex = m_startIndex + 1 >= m_showImageArray.size() ? 0 : m_startIndex + 1;
    showImageAtIndex();
}

void SimplePreviewWindowController::prevImage()
{
    if (m_showImageArray.isEmpty())
        return;
    // Index 0 wraps to the last photo, and so does an index outside the list. With a single photo
    // the step reloads it, which resets the zoom.
    if (m_startIndex <= 0 || m_startIndex >= m_showImageArray.size())
        m_startIndex = m_showImageArray.size() - 1;
    else
        m_startIndex -= 1;
    showImageAtIndex();
}

// ---- zoom ----

void SimplePreviewWindowController::scaleUp()
{
    if (m_imageRatioTenths >= kSimplePreviewMostTenths || !m_previewRealSizeView->hasImage())
        return;
    m_imageRatioTenths += 1;
    // The display ratio is the photo's scale on screen, so that the point at
    // the window's centre stays there.
    m_previewRealSizeView->setDispRatio(m_previewRealSizeView->fitScale() * imageRatio());
    if (!m_isFullImage) {
        // The width needed in device pixels: at a device pixel ratio of 1, 6000 photo pixels at
        // scale 0.275 need 1650, more than a decode 1500 wide has, so the whole file is read. The
        // half pixel allows for rounding.
        const double shown = m_previewRealSizeView->imageSize().width() * m_previewRealSizeView->getDispRatio()
                             * devicePixelRatioF();
        if (shown > m_previewRealSizeView->image().width() + 0.5) {
            QSize fullSize;
            const QImage whole = readImage(m_showImageArray.value(m_startIndex), true, &fullSize);
            // After a failed read the flag stays false, the coarser image stays on show and the
            // next step up tries again.
            m_isFullImage = !whole.isNull();
            m_previewRealSizeView->setSharperImage(whole);
        }
    }
    formatScroll();
    m_previewRealSizeView->updateShowRatio(imageRatio());
}

void SimplePreviewWindowController::scaleDown()
{
    if (m_imageRatioTenths <= kSimplePreviewFitTenths || !m_previewRealSizeView->hasImage())
        return;
    m_imageRatioTenths -= 1;
    m_previewRealSizeView->setDispRatio(m_previewRealSizeView->fitScale() * imageRatio());
    formatScroll();
    m_previewRealSizeView->updateShowRatio(imageRatio());
}

void SimplePreviewWindowController::scrollRealSizeView(QScrollBar* scroller, int action)
{
    // Qt emits actionTriggered before the value changes, so value() is still the old one and
    // setSliderPosition replaces Qt's own page step. With a range of 0 to 1000, a step forward
    // takes 300 to 500.
    const int fifth = qRound(0.2 * double(scroller->maximum() - scroller->minimum()));
    if (action == QAbstractSlider::SliderPageStepAdd)
        scroller->setSliderPosition(scroller->value() + fifth);
    else if (action == QAbstractSlider::SliderPageStepSub)
        scroller->setSliderPosition(scroller->value() - fifth);
    // The offset follows the scroll (the view's own watch of the scrollers).
}

// ---- closing and keys ----

void SimplePreviewWindowController::closePreview()
{
    if (m_closing)
        return;
    m_closing = true;
    qApp->removeEventFilter(this);
    done(1);
}

// QDialog's own reject would end the run with 0; going through closePreview gives 1 and removes
// the filter first.
void SimplePreviewWindowController::reject() { closePreview(); }

bool SimplePreviewWindowController::handleWindowKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Space:
        closePreview();
        return true;
    case Qt::Key_Plus:
        scaleUp();
        return true;
    case Qt::Key_Minus:
        scaleDown();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Right:
        nextImage();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
        prevImage();
        return true;
    default:
        return false;
    }
}

bool SimplePreviewWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // This list and the switch in handleWindowKey name the same eight keys; a new key needs an
    // entry in both.
    if (output::takeWindowKey(*this, watched, event,
                              {Qt::Key_Escape, Qt::Key_Space, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Up, Qt::Key_Right,
                               Qt::Key_Down, Qt::Key_Left},
                              [this](int key) { handleWindowKey(key); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
