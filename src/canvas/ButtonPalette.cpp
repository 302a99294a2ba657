/*
 * Shows a floating palette of picture buttons whose grid is changed by dragging its right or
 * bottom edge. The view keeps the column count, derives the rows from it and rebuilds its buttons
 * on each change; the panel around it keeps the place on the screen and turns it into a stored
 * record and back. A drag measures from the frame and pointer noted at the press, picks a new grid
 * and sets the panel's frame to match. Panel frames are held in flipped screen coordinates, where
 * y grows upwards, and are converted only where Qt's geometry is read or set.
 */
#include "canvas/ButtonPalette.h"

#include "foundation/TextValues.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/WindowMetrics.h"
#include "foundation/UiPictures.h"
#include "platform/LocalizedStrings.h"
#include "settings/SettingsKeys.h"
#include "settings/WindowLayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// The strips along the right and bottom edges where an edge drag starts, and
// the narrower ones that show the resize pointer.
constexpr int kTopStrip = 18;
constexpr int kEdgeStrip = 7;
// Narrower than the drag strip, so in a view 100 wide a press at x 94 starts a drag although the
// pointer shows the resize shape only from 96.
constexpr int kCursorStrip = 4;

QPixmap paletteImage(const QString& name)
{
    return foundation::uiPixmap(name);
}

int clampColumns(int columns, int buttonCount)
{
    // The inner max keeps the upper bound at 1 or more for an empty palette; std::clamp is
    // undefined when its bounds cross.
    return std::clamp(columns, 1, std::max(1, buttonCount));
}

} // namespace

QSize paletteViewSize(int columns, int rows)
{
    // The extra 8 is a margin of 4 on each side, the extra 20 is 18 above the buttons and 2 below.
    // layoutButtons places the buttons by the same 4 and 18, so the two must change together.
    return QSize(columns * kPaletteCell + 8, rows * kPaletteCell + 20);
}

// Rounds up: 10 buttons in 4 columns need 3 rows. No buttons give 0 rows. dragTo also uses it the
// other way round, to get columns from rows.
int paletteRows(int buttonCount, int columns)
{
    columns = std::max(1, columns);
    return (buttonCount + columns - 1) / columns;
}

// Finds the fewest columns that keep the row count, so no column stands empty: 10 buttons in 6
// columns take 2 rows, and 2 rows need only 5 columns. There must be at least one button, as the
// count is the upper bound of the clamp.
int normalisedPaletteColumns(int buttonCount, int columns)
{
    const int rows = std::max(1, paletteRows(buttonCount, std::clamp(columns, 1, buttonCount)));
    return (buttonCount + rows - 1) / rows;
}

int storedButtonCountWidth(const std::optional<QVariantMap>& windowsInfo, const QString& windowKey)
{
    if (!windowsInfo)
        return 1;
    const qint64 stored = settings::layoutInteger(windowsInfo->value(windowKey).toMap().value(settings::kButtonCountWidth));
    // Limited to 65536 before the cast, so a huge stored number cannot overflow int; anything
    // below 1 becomes 1.
    return stored < 1 ? 1 : int(std::min<qint64>(stored, 1 << 16));
}

// ---- the view ----

ButtonPaletteView::ButtonPaletteView(const ButtonPaletteSpec& spec, int buttonCountWidth, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_enabledStates(spec.buttons.size(), false)
    , m_onStates(spec.buttons.size(), false)
{
    // Taken as stored, clamped only by the grid itself.
    m_buttonCountWidth = std::max(1, buttonCountWidth);
    m_buttonCountHeight = paletteRows(buttonCount(), m_buttonCountWidth);
    // Without tracking, Qt sends moves only while a button is held, and the resize pointer would
    // not show on hovering.
    setMouseTracking(true);
    // No buttons exist yet, so this first layout uses the initial states: each button starts
    // disabled and off.
    layoutButtons();
}

ButtonPaletteView::~ButtonPaletteView() = default;

MouseOverButton* ButtonPaletteView::button(int index) const
{
    // An index out of range gives null, which the methods below turn into no action or false.
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void ButtonPaletteView::setButtonCountWidth(int columns)
{
    // Stricter than the constructor, which sets no upper limit: the columns cannot exceed the
    // buttons here.
    m_buttonCountWidth = clampColumns(columns, buttonCount());
    m_buttonCountHeight = paletteRows(buttonCount(), m_buttonCountWidth);
    layoutButtons();
}

// Deletes and recreates the buttons, so a pointer got from button() must not be kept across a
// change of the grid.
void ButtonPaletteView::layoutButtons()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // The states live in the view between the old buttons and the new, or each change of
        // columns would reset the palette.
        m_enabledStates[i] = m_buttons[i]->isEnabled();
        m_onStates[i] = m_buttons[i]->isChecked();
        delete m_buttons[i];
    }
    m_buttons.clear();
    const int count = buttonCount();
    const int columns = std::max(1, m_buttonCountWidth);
    for (int k = 0; k < count; ++k) {
        const PaletteButtonSpec& spec = m_spec.buttons[size_t(k)];
        auto* b = new MouseOverButton(this);
        b->setObjectName(QString::number(k));
        // Fills row by row: in 4 columns, button 5 lands in column 1 of row 1, one cell right of
        // and one below the first.
        b->setGeometry((k % columns) * kPaletteCell + 4, (k / columns) * kPaletteCell + 18, kPaletteCell, kPaletteCell);
        const QPixmap normal = paletteImage(spec.image);
        b->setNormalImage(normal);
        b->setMouseOverImage(paletteImage(spec.mouseOverImage));
        b->setImage(normal);
        b->setAlternateImage(paletteImage(spec.alternateImage));
        b->setToolTip(platform::LocalizedStrings::localized(spec.toolTipKey));
        b->setBordered(false);
        // Has to come before setChecked, which Qt ignores on a button that is not checkable.
        b->setCheckable(spec.toggle);
        b->setChecked(spec.toggle && m_onStates[size_t(k)]);
        b->setEnabled(m_enabledStates[size_t(k)]);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, b] { buttonClicked(b); });
        // A child added to a parent that is already visible stays hidden until it is shown.
        b->show();
        m_buttons.push_back(b);
    }
    update();
}

void ButtonPaletteView::setEnabledAll(bool enabled)
{
    for (MouseOverButton* b : m_buttons)
        b->setEnabled(enabled);
}

void ButtonPaletteView::enableButton(int index, bool enabled)
{
    if (MouseOverButton* b = button(index))
        b->setEnabled(enabled);
}

bool ButtonPaletteView::isButtonEnabled(int index) const
{
    const MouseOverButton* b = button(index);
    return b && b->isEnabled();
}

void ButtonPaletteView::setButtonOn(int index, bool on)
{
    if (MouseOverButton* b = button(index); b && b->isCheckable())
        b->setChecked(on);
}

bool ButtonPaletteView::isButtonOn(int index) const
{
    const MouseOverButton* b = button(index);
    return b && b->isChecked();
}

ButtonPaletteView::DragPos ButtonPaletteView::edgeAt(const QPointF& point) const
{
    // The bottom strip wins at the corner.
    if (point.y() >= height() - kEdgeStrip)
        return BottomEdge;
    // The top strip is left out, so a press beside it does not start a sideways drag.
    if (point.x() >= width() - kEdgeStrip && point.y() >= kTopStrip)
        return RightEdge;
    return NoDrag;
}

void ButtonPaletteView::updateCursor(const QPointF& point)
{
    const double w = width();
    const double h = height();
    if (point.y() >= h - kCursorStrip && point.x() < w - kEdgeStrip)
        setCursor(Qt::SizeVerCursor);
    else if (point.x() >= w - kCursorStrip && point.y() >= kTopStrip && point.y() < h - kEdgeStrip)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void ButtonPaletteView::mousePressEvent(QMouseEvent* event)
{
    m_dragPos = edgeAt(event->position());
    m_draggingFlag = m_dragPos != NoDrag;
    m_dragPoint = event->globalPosition();
    // Noted once at the press. dragTo works from this frame and not from the last move, so
    // rounding to whole cells does not add up over a drag.
    if (auto* panel = dynamic_cast<ButtonPalettePanel*>(window()))
        m_draggedPanelRect = panel->frame();
    else
        m_draggedPanelRect = foundation::WindowMetrics::flippedScreenRect(QRectF(window()->geometry()));
    event->accept();
}

void ButtonPaletteView::mouseMoveEvent(QMouseEvent* event)
{
    // Tests the left button as well as the flag, so a drag does not go on once that button is up.
    if (!m_draggingFlag || !(event->buttons() & Qt::LeftButton)) {
        updateCursor(event->position());
        return;
    }
    dragTo(event->globalPosition());
}

void ButtonPaletteView::dragTo(const QPointF& globalPoint)
{
    const int count = buttonCount();
    const double limit = m_spec.sizeLimit;
    const QRectF start = m_draggedPanelRect;
    int columns = m_buttonCountWidth;
    int rows = m_buttonCountHeight;
    bool accepted = false;
    if (m_dragPos == RightEdge) {
        setCursor(Qt::SizeHorCursor);
        // Whole cells only, cut towards zero: one and a half cells in either direction count as
        // one step, and less than a cell changes nothing.
        const int steps = int(std::trunc((globalPoint.x() - m_dragPoint.x()) / kPaletteCell));
        const double newWidth = start.width() + kPaletteCell * steps;
        // Both sides have to lie between one cell and the spec's limit; otherwise the grid and the
        // frame stay as they are.
        if (start.height() >= kPaletteCell && start.height() <= limit && newWidth >= kPaletteCell && newWidth <= limit) {
            // The width gives the columns wanted, these the rows needed, and the rows the fewest
            // columns that still do: with 10 buttons, a width that divides into 6 cells gives 2
            // rows and then 5 columns, so the panel can end up narrower than it was pulled.
            rows = paletteRows(count, int(newWidth) / kPaletteCell);
            columns = paletteRows(count, rows);
            accepted = true;
        }
    } else if (m_dragPos == BottomEdge) {
        setCursor(Qt::SizeVerCursor);
        // Qt's y grows downwards: pulling the edge down makes the panel higher.
        const int steps = int(std::trunc((globalPoint.y() - m_dragPoint.y()) / kPaletteCell));
        const double newHeight = start.height() + kPaletteCell * steps;
        if (newHeight >= kPaletteCell && newHeight <= limit && start.width() >= kPaletteCell && start.width() <= limit) {
            // The same with the roles exchanged: 10 buttons and a height of 7 cells give 2 columns
            // and then 5 rows.
            columns = paletteRows(count, int(newHeight) / kPaletteCell);
            rows = paletteRows(count, columns);
            accepted = true;
        }
    }
    if (accepted) {
        const QSizeF size = viewSize(columns, rows);
        // Keeps the top edge in place, as y is the lower edge here: from y 300 and height 200, a
        // new height of 120 gives y 380, and the top stays at 500.
        const QRectF frame(start.x(), start.y() + start.height() - size.height(), size.width(), size.height());
        if (auto* panel = dynamic_cast<ButtonPalettePanel*>(window()))
            panel->setFrame(frame, true);
    }
    // An empty palette yields 0 here, while the layout needs at least one column.
    m_buttonCountWidth = std::max(1, columns);
    m_buttonCountHeight = std::max(1, rows);
    // The view itself receives the drag, not one of its buttons, so they can be replaced in the
    // middle of it.
    layoutButtons();
}

void ButtonPaletteView::mouseReleaseEvent(QMouseEvent* event)
{
    m_draggingFlag = false;
    m_dragPos = NoDrag;
    event->accept();
}

void ButtonPaletteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor::fromRgbF(0.5, 0.5, 0.5), 1));
    const double w = width();
    const double h = height();
    // Three diagonal lines, spanning 10, 6 and 2 pixels, form the resize grip in the lower right
    // corner.
    painter.drawLine(QPointF(w - 2, h - 12), QPointF(w - 12, h - 2));
    painter.drawLine(QPointF(w - 2, h - 8), QPointF(w - 8, h - 2));
    painter.drawLine(QPointF(w - 2, h - 4), QPointF(w - 4, h - 2));
}

// ---- the panel ----

ButtonPalettePanel::ButtonPalettePanel(ButtonPaletteView* view, const ButtonPaletteSpec& spec,
                                       const QVariantMap& systemSettings)
    : QWidget(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
    , m_view(view)
    , m_spec(spec)
    , m_systemSettings(systemSettings)
{
    // Together with the window flag and the focus policy this leaves the keyboard focus in the
    // window being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt shows tooltips only in the active window, which this palette never is.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    const int count = int(spec.buttons.size());
    const settings::ButtonPalette chosen =
        settings::buttonPalette(systemSettings, spec.settingsSection, spec.settingsKey, count,
                                QSizeF(paletteViewSize(1, count)), double(kPaletteCell * count));
    m_width = chosen.size.width();
    m_height = chosen.size.height();
    // The panel becomes the view's parent and so deletes it. Changing the parent hides a widget,
    // hence the show that follows.
    m_view->setParent(this);
    m_view->show();
    // First placement: 20 from the left, the top 500 below the main screen's top.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF main = screen ? foundation::WindowMetrics::flippedScreenRect(QRectF(screen->geometry())) : QRectF();
    setFrame(QRectF(20, main.y() + main.height() - 500, m_width, m_height), true);
}

QRectF ButtonPalettePanel::frame() const
{
    // The same conversion as in setFrame, used in the other direction.
    return foundation::WindowMetrics::flippedScreenRect(QRectF(geometry()));
}

void ButtonPalettePanel::setFrame(const QRectF& frame, bool display)
{
    const QRect qtFrame = foundation::WindowMetrics::flippedScreenRect(frame).toRect();
    setGeometry(qtFrame);
    // The view has no layout to follow the panel, so its size is set along with the panel's.
    m_view->setGeometry(0, 0, qtFrame.width(), qtFrame.height());
    if (display)
        update();
}

// Only 1 shows the panel; any other value hides it.
void ButtonPalettePanel::setVisibleState(int visible)
{
    if (visible == 1)
        orderFront();
    else
        orderOut();
}

void ButtonPalettePanel::orderFront()
{
    show();
    raise();
}

void ButtonPalettePanel::orderOut()
{
    hide();
}

// Fractions are cut off. The width and height are stored for initWindow; loadWindow passes over
// them and works the size out from the column count.
QVariantMap ButtonPalettePanel::windowInfo() const
{
    const QRectF f = frame();
    return {
        {settings::kFrameX, qint64(f.x())},
        {settings::kFrameY, qint64(f.y())},
        {settings::kFrameWidth, qint64(f.width())},
        {settings::kFrameHeight, qint64(f.height())},
        {settings::kVisible, qint64(isVisible() ? 1 : 0)},
        {settings::kButtonCountWidth, qint64(m_view->buttonCountWidth())},
    };
}

bool ButtonPalettePanel::loadWindow(const std::optional<QVariantMap>& record)
{
    // Without a record the panel is shown where it already stands, and false tells the caller that
    // nothing was restored.
    if (!record) {
        orderFront();
        return false;
    }
    const int count = m_view->buttonCount();
    const qint64 stored = settings::layoutInteger(record->value(settings::kButtonCountWidth));
    // Clamped while still 64 bits wide, then reduced to the columns really needed: 6 stored for 10
    // buttons becomes 5.
    const int columns = normalisedPaletteColumns(count, int(std::clamp<qint64>(stored, 1, count)));
    // Taken from the grid instead of the record, so the frame fits the buttons even if their
    // number differs from when it was stored.
    const QSizeF size = m_view->viewSize(columns, paletteRows(count, columns));
    const QRectF frame(double(settings::layoutInteger(record->value(settings::kFrameX))),
                       double(settings::layoutInteger(record->value(settings::kFrameY))), size.width(), size.height());
    if (settings::layoutInteger(record->value(settings::kVisible)) != 0) {
        setFrame(frame, true);
        m_view->setButtonCountWidth(columns);
        orderFront();
    } else {
        // Hidden before it is moved, so that the change of place is not seen.
        orderOut();
        setFrame(frame, false);
        m_view->setButtonCountWidth(columns);
    }
    return true;
}

void ButtonPalettePanel::initWindow(const QVariantMap& record)
{
    const bool visible = settings::layoutInteger(record.value(settings::kVisible)) != 0;
    setVisibleState(visible ? 1 : 0);
    setFrame(QRectF(double(settings::layoutInteger(record.value(settings::kFrameX))),
                    double(settings::layoutInteger(record.value(settings::kFrameY))),
                    double(settings::layoutInteger(record.value(settings::kFrameWidth))),
                    double(settings::layoutInteger(record.value(settings::kFrameHeight)))),
             visible);
    const QVariant section = m_systemSettings.value(QLatin1String(m_spec.settingsSection));
    // The column count comes from the system settings and not from the record, which gives only
    // the frame and visibility; the setter clamps it to the number of buttons.
    m_view->setButtonCountWidth(foundation::intValue(section.toMap().value(QLatin1String(m_spec.settingsKey))));
    orderFront();
}

} // namespace canvas
