/*
 * Frames a horizontal strip of layout box thumbnails with a scroller, a status line, mirror
 * switches and an arrow pointing down at the page. The scroll area's hidden bar holds the real
 * position: the panel's scroller drives it, and horizonScrollUpdate brings the panel's scroller
 * back in line whenever the hidden bar changes. The mirror states live here and are passed on to
 * the strip, while the relocation switch lives in the shared configuration. The scroller and the
 * status label exist only after createStatusBar.
 */
#include "autolayout/TKRLayoutBoxChooserFrame.h"

#include "autolayout/TKRSelectLayoutBoxThumbnailView.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/MouseOverButton.h"
#include "palettes/DockingView.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Half the arrow's base: an arrow point of 100 gives a base from 85 to 115.
constexpr double kChooserArrowHalfWidth = 15;

} // namespace

TKRLayoutBoxChooserFrame::TKRLayoutBoxChooserFrame(TKRSelectLayoutBoxThumbnailView* strip, const QString& statusFormatKey,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_strip(strip)
    , m_statusFormatKey(statusFormatKey)
{
    // The strip must not be null: it is used here and later without a check. The destructor takes
    // this link back.
    m_strip->setGridOwner(this);
    m_scrollView = BaseThumbnailView::makeScrollArea(m_strip, this);
    // The panel's own scroller replaces the area's.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar switched off by policy still keeps its range, value and steps, so it can go on
    // carrying the scroll position.
    m_scrollView->horizontalScrollBar()->setSingleStep(kScrollLine);
    m_scrollView->horizontalScrollBar()->setPageStep(kScrollPage);
    m_strip->setIsRecursive(true);
    // The panel's scroller follows wherever the strip is scrolled from.
    QScrollBar* hidden = m_scrollView->horizontalScrollBar();
    connect(hidden, &QScrollBar::valueChanged, this, [this] { horizonScrollUpdate(); });
    // The range can change without the value, for instance when the panel is resized, so both
    // signals are needed.
    connect(hidden, &QScrollBar::rangeChanged, this, [this] { horizonScrollUpdate(); });
}

TKRLayoutBoxChooserFrame::~TKRLayoutBoxChooserFrame()
{
    // Done before the base class destroys the child widgets, so that the strip no longer names
    // this frame as its owner by then.
    m_strip->setGridOwner(nullptr);
}

void TKRLayoutBoxChooserFrame::setArrowPoint(double x)
{
    // Horizontal position in the frame's own coordinates; a negative value draws no arrow.
    m_arrowPoint = x;
    update();
}

void TKRLayoutBoxChooserFrame::createStatusBar()
{
    // Each part is made only if it is missing, so a repeated call neither doubles the widgets nor
    // their connections.
    if (!m_scrollerHorizon) {
        m_scrollerHorizon = new QScrollBar(Qt::Horizontal, this);
        m_scrollerHorizon->setRange(0, 0);
        m_scrollerHorizon->setSingleStep(kScrollLine);
        // Qt emits actionTriggered before the new slider position becomes the value, so the step
        // can still be adjusted in the handler.
        connect(m_scrollerHorizon, &QScrollBar::actionTriggered, this, [this](int action) { horizontalScroll(action); });
        // Setting the hidden bar leads back to horizonScrollUpdate. Qt emits valueChanged only for
        // a new value, so the exchange ends once the bars agree.
        connect(m_scrollerHorizon, &QScrollBar::valueChanged, this,
                [this](int value) { m_scrollView->horizontalScrollBar()->setValue(value); });
    }
    if (!m_statusLabel) {
        m_statusLabel = new QLabel(this);
        m_statusLabel->setTextFormat(Qt::PlainText);
        m_statusLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        m_statusLabel->setAutoFillBackground(false);
    }
    updateTumbnail();
}

// ---- category and switches ----

void TKRLayoutBoxChooserFrame::setFolderPath(const QString& path)
{
    // The same path again does not rebuild the strip.
    if (path == m_folderPath)
        return;
    m_folderPath = path;
    m_strip->makeBackgroundImageArray(path, true);
}

void TKRLayoutBoxChooserFrame::hantenLeftRight()
{
    // The flag decides and the button follows it, so the switch also works when no button has been
    // made.
    m_isHantenLeftRight = !m_isHantenLeftRight;
    if (m_hantenLeftRightButton)
        m_hantenLeftRightButton->setChecked(m_isHantenLeftRight);
    m_strip->reverseHorizontal(m_isHantenLeftRight);
}

void TKRLayoutBoxChooserFrame::hantenTopBottom()
{
    m_isHantenTopBottom = !m_isHantenTopBottom;
    if (m_hantenTopBottomButton)
        m_hantenTopBottomButton->setChecked(m_isHantenTopBottom);
    m_strip->reverseVertical(m_isHantenTopBottom);
}

void TKRLayoutBoxChooserFrame::resetMirrors()
{
    m_isHantenLeftRight = false;
    m_isHantenTopBottom = false;
    for (MouseOverButton* button : {m_hantenLeftRightButton, m_hantenTopBottomButton})
        if (button)
            button->setChecked(false);
    // Sent even if a mirror was already off, so that the strip matches the cleared flags in any
    // case.
    m_strip->reverseHorizontal(false);
    m_strip->reverseVertical(false);
}

bool TKRLayoutBoxChooserFrame::isReArrangeBox() const
{
    return TKRConfigurationData::sharedInstance().configurationBoolData(TKRConfigurationData::kBox,
                                                                        TKRConfigurationData::BoxKey::Relocation);
}

void TKRLayoutBoxChooserFrame::reArrangeBox()
{
    auto& store = TKRConfigurationData::sharedInstance();
    const bool relocation =
        store.configurationBoolData(TKRConfigurationData::kBox, TKRConfigurationData::BoxKey::Relocation);
    // Stored before the strip is told, because the call below passes no value along.
    store.setConfigurationBoolData(!relocation, TKRConfigurationData::kBox, TKRConfigurationData::BoxKey::Relocation);
    m_strip->setReArrangeBoxFlag();
}

// ---- status line and scroller ----

void TKRLayoutBoxChooserFrame::waitTumbnail()
{
    if (m_statusLabel)
        m_statusLabel->setText(platform::localized(QStringLiteral("STR_PAIN_COMMON_STATUS_BAR_UPDATING")));
}

void TKRLayoutBoxChooserFrame::updateTumbnail()
{
    // The listed count goes first and the shown count second, the order statusText expects.
    if (m_statusLabel)
        m_statusLabel->setText(statusText(m_statusFormatKey, m_strip->thumbnailArray().size(), m_strip->viewArray().size()));
}

QString TKRLayoutBoxChooserFrame::statusText(const QString& formatKey, qint64 listed, qint64 shown)
{
    // The localized format gets listed, then shown. If formatting yields nothing, the fallback
    // puts shown first: 40 listed and 12 shown give "12 / 40".
    return foundation::TextFormat::format(platform::localized(formatKey),
                                          {foundation::TextFormat::Argument::ofInteger(listed),
                                           foundation::TextFormat::Argument::ofInteger(shown)})
        .value_or(QStringLiteral("%1 / %2").arg(shown).arg(listed));
}

void TKRLayoutBoxChooserFrame::horizonScrollUpdate()
{
    DockingView::updateGridScroller(m_scrollerHorizon, m_scrollView, m_strip);
    update();
}

bool TKRLayoutBoxChooserFrame::isHorizontalScrollerHidden() const
{
    return !m_scrollerHorizon || m_scrollerHorizon->isHidden();
}

double TKRLayoutBoxChooserFrame::horizontalScrollerValue() const
{
    return DockingView::gridScrollerValue(m_scrollerHorizon);
}

void TKRLayoutBoxChooserFrame::scrollHorizontallyTo(double x)
{
    DockingView::scrollGridTo(m_scrollView, m_strip, x);
    // Called directly because the hidden bar emits nothing when the position stays the same.
    horizonScrollUpdate();
}

void TKRLayoutBoxChooserFrame::horizontalScroll(int action)
{
    DockingView::gridScrollerAction(m_scrollerHorizon, m_scrollView, action, kScrollPage);
}

// ---- drawing ----

void TKRLayoutBoxChooserFrame::paintEvent(QPaintEvent*)
{
    paintChooserFrame(*this, m_arrowPoint);
}

void TKRLayoutBoxChooserFrame::paintChooserFrame(QWidget& view, double arrowPoint)
{
    QPainter painter(&view);
    const int w = view.width();
    const int h = view.height();
    // Turns a rectangle measured up from the bottom into Qt's downward coordinates: in a view 200
    // high, y 0 with height 20 gets its top at 180.
    const auto flipped = [h](int x, int y, int width, int height) { return QRect(x, h - y - height, width, height); };
    // Source mode replaces pixels together with their alpha. Otherwise the transparent fill of the
    // arrow's strip would leave the old pixels standing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(flipped(0, kArrowHeight, w, h - kArrowHeight), view.palette().color(QPalette::Button));
    painter.fillRect(flipped(0, 0, w, kArrowHeight), Qt::transparent);
    // Inset by 2 on each side, which leaves the first fill visible as a border 2 wide.
    painter.fillRect(flipped(2, kArrowHeight + 2, w - 4, h - kArrowHeight - 4), view.palette().color(QPalette::Window));
    // Back to blending, so that the arrow's antialiased edges mix with what lies beneath instead
    // of replacing it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (arrowPoint < 0)
        return;
    // Pointing down at the page, its tip on the bottom edge.
    QPainterPath arrow;
    // These points are in Qt's downward coordinates already, so h is the bottom edge and flipped
    // is not used.
    arrow.moveTo(arrowPoint, h);
    arrow.lineTo(arrowPoint - kChooserArrowHalfWidth, h - kArrowHeight);
    arrow.lineTo(arrowPoint + kChooserArrowHalfWidth, h - kArrowHeight);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(arrow, QColor(Qt::darkGray));
}
