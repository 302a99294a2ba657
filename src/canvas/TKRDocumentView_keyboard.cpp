/*
 * Turns key presses, key releases and wheel turns on the document view into canvas commands.
 * keyPressEvent sends modifier keys to flagsChanged and the others to keyDown, which packs the
 * press into a KeyStroke, runs the first matching row of a static table and falls back to the
 * arrow-key move. An arrow move spans several events: presses add to m_heldArrowKeys and
 * m_arrowKeyMoveDiff, and the release of the last arrow hands the sum to the page and clears it.
 * Space also spans press and release, with m_currentCursor holding the tool to return to. Canvas
 * scale changes are posted as notifications, while photo zoom is written straight to the boxes.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/TKRDropBox.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/DockingTabNotifyInfo.h"
#include "foundation/TKRUtils_units.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <array>

// Keys are told apart by the character the key gives with Shift alone
// applied: letters are lower case unless Shift is held, other keys give what
// Qt reports for them, and Ctrl (the design's Command) never alters them.
namespace {

// These codes share one number space with the characters keyboardCharacter returns, so a table row
// can list either kind in the same field.
constexpr int kKeyboardDelete = 0x7F;
constexpr int kKeyboardForwardDelete = 0xF728;
constexpr int kKeyboardEscape = 0x1B;
constexpr int kKeyboardTab = 9;
constexpr int kKeyboardBackTab = 25;
// The key-zoom of the photo inside a box.
constexpr double kKeyboardPhotoZoomStep = 0.01;
// Upper bound only; the lower bound is asked of each box in keyboardClampedPhotoZoom.
constexpr double kKeyboardMaxPhotoZoom = 100;

// Letters arrive from Qt as upper-case codes and are shifted down unless Shift is held: a plain A
// gives 0x41 - 0x41 + 'a' = 'a'. Caps Lock plays no part, as only the Shift modifier is looked at.
int keyboardCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        return kKeyboardDelete;
    case Qt::Key_Delete:
        return kKeyboardForwardDelete;
    case Qt::Key_Escape:
        return kKeyboardEscape;
    case Qt::Key_Tab:
        return kKeyboardTab;
    case Qt::Key_Backtab:
        return kKeyboardBackTab;
    default:
        break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return (event.modifiers() & Qt::ShiftModifier) ? key : key - Qt::Key_A + 'a';
    // Qt's special keys start at 0x01000000, above the last Unicode code point 0x10FFFF, so arrows
    // and function keys become 0, which no row of the table lists.
    return key < 0x110000 ? key : 0;
}

// Gives each arrow its own bit so that held arrows can be combined in m_heldArrowKeys; 0 tells the
// callers that the key is not an arrow.
int keyboardArrowBit(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return TKRDocumentView::kArrowLeft;
    case Qt::Key_Right:
        return TKRDocumentView::kArrowRight;
    case Qt::Key_Down:
        return TKRDocumentView::kArrowDown;
    case Qt::Key_Up:
        return TKRDocumentView::kArrowUp;
    default:
        return 0;
    }
}

// The modifier a modifier key stands for, 0 for any other key.
Qt::KeyboardModifier keyboardModifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

void keyboardHideReadout()
{
    TKRCoordPosWindowController::sharedInstance().orderOut();
}

void keyboardChangeTool(int tool)
{
    // With no palette in existence the request is dropped and the tool stays as it is.
    if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
        palette->changeToolMode(tool);
}

// The minimum is tested first, so it wins even if it lies above the maximum. For a box with a
// minimum of 0.5, a zoom of 0.3 becomes 0.5, 120 becomes 100 and 2 stays 2.
double keyboardClampedPhotoZoom(const TKRBoxObject& box, double zoom)
{
    if (box.getMinImageZooming() > zoom)
        return box.getMinImageZooming();
    return std::min(zoom, kKeyboardMaxPhotoZoom);
}

} // namespace

void TKRDocumentView::keyPressEvent(QKeyEvent* event)
{
    // Cleared by every key press, a bare modifier included, before the key itself is looked at.
    m_isSelectObjectDrag = false;
    if (keyboardModifierOfKey(event->key()) != Qt::NoModifier) {
        // The pressed key's own modifier is added by hand, so the flags contain it whether or not
        // the event already reports it. keyReleaseEvent takes it out in the same way.
        flagsChanged(canvas::modifierFlags(event->modifiers() | keyboardModifierOfKey(event->key())));
        // An ignored key event travels on to the parent widget, so the modifier is not swallowed
        // here.
        event->ignore();
        return;
    }
    if (keyDown(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// One key press as the canvas's commands read it.
struct TKRDocumentView::KeyStroke {
    // Refers to the event being handled, so a KeyStroke must not be kept beyond the keyDown call
    // that made it.
    QKeyEvent& event;
    // The key's character (keyboardCharacter).
    int c;
    bool command;
    bool shift;
    bool option;
    // No object is being dragged.
    bool noDrag;
    // The tool mode at the moment of the press, read once so that a command tests one unchanging
    // value even after it has switched tools.
    int tool;
};

// A row of the key table: the characters it answers (kNoCharacter for an
// unused place), the modifiers it needs and those it refuses, and what it
// runs: a command given the row's argument, or a plain handler that takes
// the key.
struct TKRDocumentView::KeyCommand {
    // keyboardCharacter gives 0 or more for Qt's key codes, so an unused place cannot match.
    static constexpr int kNoCharacter = -1;
    std::array<int, 2> characters;
    Qt::KeyboardModifiers needs;
    Qt::KeyboardModifiers refuses;
    bool (TKRDocumentView::*command)(const KeyStroke& key, int argument) = nullptr;
    int argument = 0;
    // When set it is run instead of the command, and the key counts as handled whatever the
    // handler does.
    void (TKRDocumentView::*handler)() = nullptr;

    // Modifiers that a row neither needs nor refuses are let through: the 'm' row needs Ctrl and
    // refuses nothing, so Ctrl+Alt+M minimizes too.
    bool matches(const KeyStroke& key) const
    {
        const Qt::KeyboardModifiers mods = key.event.modifiers();
        return (characters[0] == key.c || characters[1] == key.c) && (mods & needs) == needs && !(mods & refuses);
    }
};

// The first row that matches answers the key, so the order is part of the
// table: Ctrl+Shift+keypad "-" zooms the canvas out, not the photos.
const std::vector<TKRDocumentView::KeyCommand>& TKRDocumentView::keyCommands()
{
    using K = KeyCommand;
    constexpr int none = K::kNoCharacter;
    // The empty set "any" demands nothing when used as needs and turns nothing away when used as
    // refuses.
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                    keypad = Qt::KeypadModifier, any = {};
    // Built on the first call and shared by all views, which works because rows hold member
    // pointers and no view state. The refused modifiers keep rows with the same character apart:
    // Ctrl+0 takes the row with -1, while Ctrl+Alt+0 is refused there and reaches the later row
    // with 1, and Ctrl+Shift+0 reaches keyScaleBefore. Check every row above a new one, since an
    // earlier match hides it.
    static const std::vector<KeyCommand> rows = {
        // Tab choice first: it is the one key equivalent the canvas answers itself.
        {{kKeyboardTab, kKeyboardBackTab}, ctrl, any, &TKRDocumentView::keyTabChoice},
        {{kKeyboardDelete, kKeyboardForwardDelete}, any, alt, &TKRDocumentView::keyDeleteObjects},
        {{'m', none}, ctrl, any, &TKRDocumentView::keyMinimize},
        {{';', none}, ctrl, any, &TKRDocumentView::keyZoomIn},
        {{kKeyboardEscape, none}, any, any, &TKRDocumentView::keyEscape},
        {{'-', none}, ctrl, any, &TKRDocumentView::keyZoomOut},
        {{'0', none}, ctrl, shift | alt, &TKRDocumentView::keyScaleTo, -1},
        {{'A', none}, any, ctrl | alt, &TKRDocumentView::keyChooseTool, canvas::kToolModeSelect},
        {{'H', none}, any, ctrl | alt, &TKRDocumentView::keyChooseTool, canvas::kToolModePalm},
        {{'M', none}, any, ctrl | alt, &TKRDocumentView::keyChooseTool, canvas::kToolModeShape},
        {{'T', none}, any, ctrl | alt, &TKRDocumentView::keyChooseTool, canvas::kToolModeText},
        {{'+', '='}, shift, keypad, &TKRDocumentView::keyZoomPhotos},
        {{'-', '+'}, shift | keypad, any, &TKRDocumentView::keyZoomPhotos},
        {{kKeyboardDelete, kKeyboardForwardDelete}, alt, any, &TKRDocumentView::keyChooseTool,
         canvas::kToolModeBackColor},
        {{'w', none}, ctrl, any, &TKRDocumentView::keyCloseTab},
        {{'g', none}, ctrl, any, &TKRDocumentView::keyGroup},
        {{'G', none}, ctrl | shift, any, nullptr, 0, &TKRDocumentView::handleRemoveGroup},
        {{']', none}, ctrl, any, nullptr, 0, &TKRDocumentView::handleMenuTop},
        {{'[', none}, ctrl, any, nullptr, 0, &TKRDocumentView::handleMenuBottom},
        {{'}', none}, ctrl | shift, any, nullptr, 0, &TKRDocumentView::handleMenuTopMost},
        {{'{', none}, ctrl | shift, any, nullptr, 0, &TKRDocumentView::handleMenuBottomMost},
        {{'b', 'B'}, ctrl, any, &TKRDocumentView::keyFixedBox},
        {{'0', none}, ctrl | alt, any, &TKRDocumentView::keyScaleTo, 1},
        {{'0', ')'}, ctrl | shift, any, &TKRDocumentView::keyScaleBefore},
        {{' ', none}, any, ctrl | alt, &TKRDocumentView::keyHoldHandTool},
    };
    return rows;
}

bool TKRDocumentView::keyDown(QKeyEvent* event)
{
    // Commands such as keyEscape and keyGroup use m_pageObject without testing it, so none may run
    // without a page.
    if (!m_pageObject)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const KeyStroke key{*event,
                        keyboardCharacter(*event),
                        bool(mods & Qt::ControlModifier),
                        bool(mods & Qt::ShiftModifier),
                        bool(mods & Qt::AltModifier),
                        !m_pageObject->draggingObject(),
                        canvas::currentToolMode()};
    for (const KeyCommand& row : keyCommands()) {
        if (!row.matches(key))
            continue;
        if (row.handler) {
            (this->*row.handler)();
            return true;
        }
        // A command that returns false leaves the key unhandled for good: neither later rows nor
        // the arrow move are tried, and keyPressEvent passes the event to QWidget.
        return (this->*row.command)(key, row.argument);
    }
    // Arrows cannot be found through the table because their character is 0; this step reads the
    // Qt key code instead.
    return keyMoveByArrows(key);
}

// Plain Ctrl+Tab goes forward. With Shift it goes back, whether Qt reports the key as Backtab or
// as Tab with the Shift modifier.
bool TKRDocumentView::keyTabChoice(const KeyStroke& key, int)
{
    // During a drag the key is taken without effect, unlike the commands that return false and let
    // it travel on.
    if (!key.noDrag)
        return true;
    keyboardHideReadout();
    if (CanvasShellServices* shell = CanvasShellServices::instance())
        key.c == kKeyboardTab && !key.shift ? shell->nextTab(this) : shell->previousTab(this);
    return true;
}

// Deletes only with the select tool and no drag under way; otherwise the key stays unhandled.
bool TKRDocumentView::keyDeleteObjects(const KeyStroke& key, int)
{
    if (key.tool != canvas::kToolModeSelect || !key.noDrag)
        return false;
    removeActiveObject();
    // Done after the removal, so the box operation is not left in a mode that was meant for a
    // removed object.
    m_boxOperation->setOperationMode(TKRBoxOperation::kModeIdle);
    return true;
}

bool TKRDocumentView::keyMinimize(const KeyStroke& key, int)
{
    if (!key.noDrag)
        return false;
    keyboardHideReadout();
    if (window())
        window()->showMinimized();
    return true;
}

// The table carries an int, so the fixed scales come through here while computed ones go to
// keyScale directly. The -1 of the Ctrl+0 row is neither clamped nor translated; it is posted as
// it stands.
bool TKRDocumentView::keyScaleTo(const KeyStroke& key, int scale)
{
    return keyScale(key, scale);
}

// Shared end of all scale keys. It refuses during a drag and does not set the scale itself, but
// announces the wanted value through postScale.
bool TKRDocumentView::keyScale(const KeyStroke& key, double scale)
{
    if (!key.noDrag)
        return false;
    keyboardHideReadout();
    postScale(scale);
    return true;
}

bool TKRDocumentView::keyZoomIn(const KeyStroke& key, int)
{
    // The last step may be shorter than kScaleStep, as the result stops exactly at kMaxScaleRatio.
    // The casts are there because std::min needs both arguments to have one type.
    return keyScale(key, std::min(getScaleRatio() + double(kScaleStep), double(kMaxScaleRatio)));
}

bool TKRDocumentView::keyZoomOut(const KeyStroke& key, int)
{
    return keyScale(key, std::max(getScaleRatio() - double(kScaleStep), double(kMinScaleRatio)));
}

bool TKRDocumentView::keyScaleBefore(const KeyStroke& key, int)
{
    return keyScale(key, m_preScaleRatio);
}

// Escape ends what is under way: a drag, a tool other than the select tool,
// a shape being drawn, the photo moving inside its box.
bool TKRDocumentView::keyEscape(const KeyStroke& key, int)
{
    TKRPageObject& page = *m_pageObject;
    const int tool = key.tool;
    // A drag is ended first, whatever the tool. The tool stays chosen, so leaving it takes a
    // second Escape.
    if (page.draggedObject()) {
        page.cancelDraggObject();
        m_dropBox->hide();
        m_boxOperation->changeDefMouseCursor();
        m_boxOperation->cancelImageInBox();
    } else if (tool == canvas::kToolModePalm || tool == canvas::kToolModeBackColor || tool == canvas::kToolModeLupe) {
        if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
            palette->changeSelectMode();
    } else if (tool == canvas::kToolModeShape) {
        // A shape being drawn is dropped and the tool kept; only with no such shape does Escape go
        // back to the select tool.
        if (page.tempShapeObject())
            page.clearShapeObject();
        else if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
            palette->changeSelectMode();
    } else if (tool == canvas::kToolModeText) {
        // While a temporary text object exists the tool is left alone, yet the key still counts as
        // handled.
        if (!page.tempTextObject())
            if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
                palette->changeSelectMode();
        // Leaves before the selection info and the repaint that close the other branches.
        return true;
    } else {
        // Reached with the select tool and any mode not named above.
        m_boxOperation->cancelImageInBox();
    }
    sendSelectedObjectInfo();
    update();
    return true;
}

// Reached by Shift with a letter, since the rows list upper-case characters, and by Alt with a
// delete key for kToolModeBackColor. The readout stays up only when the select tool is chosen.
bool TKRDocumentView::keyChooseTool(const KeyStroke& key, int tool)
{
    if (!key.noDrag)
        return false;
    keyboardChangeTool(tool);
    if (tool != canvas::kToolModeSelect)
        keyboardHideReadout();
    return true;
}

bool TKRDocumentView::keyZoomPhotos(const KeyStroke& key, int)
{
    // Only '+' adds the step; any other character that leads here subtracts it. Empty selections
    // and locked boxes are dealt with in zoomSelectedPhotosBy, so the key is taken even if no
    // photo changes.
    zoomSelectedPhotosBy(key.c == '+' ? kKeyboardPhotoZoomStep : -kKeyboardPhotoZoomStep);
    return true;
}

bool TKRDocumentView::keyCloseTab(const KeyStroke&, int)
{
    CanvasShellServices* shell = CanvasShellServices::instance();
    // The tab is not closed here. The notification names it by window number and tab index, and
    // both are -1 when there is no shell.
    auto info = foundation::DockingTabNotifyInfo::initWithType(foundation::DockingTabNotifyInfo::Close);
    info.setFromWinNumber(shell ? int(shell->winContNo(this)) : -1);
    info.setFromTabIndex(shell ? int(shell->activeTabIndex(this)) : -1);
    keyboardHideReadout();
    platform::NotificationCenter::defaultCenter().post(canvas::kCloseTKRTab, this, info.userInfo());
    return true;
}

// Only two or more free entries (objects or groups) make a group.
bool TKRDocumentView::keyGroup(const KeyStroke&, int)
{
    // A selected group counts as one entry, so one group and one free object give 2 and can be
    // grouped, while one free object and three locked ones give 1 and leave the key unhandled.
    qsizetype free = 0;
    for (const auto& unit : m_pageObject->selectedGroupObjectArray())
        if (unit && !unit->isLocked() && !unit->isDescription())
            ++free;
    if (free < 2)
        return false;
    handleAddGroup();
    return true;
}

bool TKRDocumentView::keyFixedBox(const KeyStroke& key, int)
{
    // A lower-case 'b' means Shift is up: Ctrl+B passes true, Ctrl+Shift+B false.
    shortCutFixedBox(key.c == 'b');
    return true;
}

// The hand tool while Space is down (keyReleaseEvent gives the tool back).
bool TKRDocumentView::keyHoldHandTool(const KeyStroke& key, int)
{
    // Space belongs to the text while it is being edited. keyReleaseEvent makes the same test, and
    // the two must stay in step.
    if (textEditing())
        return false;
    // Auto-repeat must not store again: by then the current tool is the hand, and the tool to
    // return to would be lost.
    if (!key.event.isAutoRepeat() && key.tool != canvas::kToolModePalm) {
        m_currentCursor = key.tool;
        keyboardChangeTool(canvas::kToolModePalm);
    }
    return true;
}

bool TKRDocumentView::keyMoveByArrows(const KeyStroke& key)
{
    const int arrow = keyboardArrowBit(key.event.key());
    if (!arrow)
        return false;
    keyboardHideReadout();
    // Must be read before the bit is set in the next line, or every press would look like one
    // already held.
    const bool wasHeld = m_heldArrowKeys & arrow;
    m_heldArrowKeys |= arrow;
    // A repeat, or a press while another arrow is already down, goes on with
    // the running move.
    if (!key.event.isAutoRepeat() && !wasHeld && m_heldArrowKeys == arrow) {
        // The Ctrl state of the first press holds for the whole move; handleArrowKeyEvent turns
        // away steps made under another one.
        m_arrowKeyMoveWithCtrl = key.command;
        m_arrowKeyMoveDiff = QPointF();
    }
    // Passes all held arrows, not just the one pressed, so Right held together with Down moves the
    // selection diagonally.
    if (!handleArrowKeyEvent(m_heldArrowKeys, canvas::modifierFlags(key.event.modifiers())))
        return false;
    update();
    return true;
}

// Moves the selection by one step and adds that step to m_arrowKeyMoveDiff. It returns false, with
// nothing moved, when there is no page, no selection or a changed Ctrl state.
bool TKRDocumentView::handleArrowKeyEvent(int arrows, quint64 flags)
{
    if (!m_pageObject)
        return false;
    TKRPageObject& page = *m_pageObject;
    const bool command = flags & objects::kCommandKeyMask;
    if (page.getSelectedObjectArray().isEmpty() || command != m_arrowKeyMoveWithCtrl)
        return false;
    m_boxOperation->hide();

    const bool shift = flags & objects::kShiftKeyMask;
    const int unit = page.getUnitType();
    // Steps are first chosen in the page's own unit. Shift makes them ten times larger, or eight
    // times for unit 2 (0.25 / 0.03125). An unknown unit leaves them at 0.
    double stepX = 0;
    double stepY = 0;
    switch (unit) {
    case 1:
        stepX = stepY = shift ? 5 : 0.5;
        break;
    case 2:
        stepX = stepY = shift ? 0.25 : 0.03125;
        break;
    case 3:
        stepX = stepY = shift ? 50 : 5;
        break;
    case 4:
        // A hundredth of the page with Shift, a thousandth without: a page 2000 wide moves by 20
        // or by 2. Width and height are taken separately, so the two steps can differ.
        stepX = page.getPageWidth() / (shift ? 100 : 1000);
        stepY = page.getPageHeight() / (shift ? 100 : 1000);
        break;
    default:
        break;
    }
    // Percent steps are pixels of the page.
    const int stepUnit = unit == 4 ? 3 : unit;
    const double dpi = page.getDpi();
    // Only unit codes 1 to 3 are handed to the conversion; any other gives a step of 0, so the
    // objects stay where they are.
    stepX = stepUnit >= 1 && stepUnit <= 3 ? TKRUtils::convertMicroMUnitFrom(stepUnit, stepX, dpi) : 0;
    stepY = stepUnit >= 1 && stepUnit <= 3 ? TKRUtils::convertMicroMUnitFrom(stepUnit, stepY, dpi) : 0;

    // y grows downwards, so Down adds and Up subtracts. Opposite arrows held together cancel out.
    QPointF diff;
    if (arrows & kArrowLeft)
        diff.rx() -= stepX;
    if (arrows & kArrowRight)
        diff.rx() += stepX;
    if (arrows & kArrowDown)
        diff.ry() += stepY;
    if (arrows & kArrowUp)
        diff.ry() -= stepY;
    page.moveObject(TKRPageObject::asPlaced(page.selectedObjectAndGroupArray()), diff, m_arrowKeyMoveWithCtrl, false);
    // Keeps the distance since the first press for endMoveObject: three steps of 2 to the right
    // leave (6, 0).
    m_arrowKeyMoveDiff += diff;
    sendSelectedObjectInfo();
    return true;
}

void TKRDocumentView::keyReleaseEvent(QKeyEvent* event)
{
    makeTooltip();
    const Qt::KeyboardModifier modifier = keyboardModifierOfKey(event->key());
    if (modifier != Qt::NoModifier) {
        // Takes the released key's modifier out by hand, so the flags show the state after the
        // release.
        flagsChanged(canvas::modifierFlags(event->modifiers() & ~modifier));
        event->ignore();
        return;
    }
    // Qt also sends releases while a key repeats; only the real one may end a move or give the
    // tool back.
    if (event->isAutoRepeat() || !m_pageObject) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    TKRPageObject& page = *m_pageObject;
    if (const int arrow = keyboardArrowBit(event->key())) {
        m_heldArrowKeys &= ~arrow;
        // The move goes on while another arrow is down, so letting go of Right with Down still
        // held only clears one bit.
        if (m_heldArrowKeys) {
            QWidget::keyReleaseEvent(event);
            return;
        }
        // The page gets the whole distance in one call, which must come before the sum is cleared
        // below.
        page.endMoveObject(TKRPageObject::asPlaced(page.selectedObjectAndGroupArray()), m_arrowKeyMoveDiff,
                           m_arrowKeyMoveWithCtrl);
        sendSelectedObjectInfo();
        m_arrowKeyMoveDiff = QPointF();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space && !textEditing()) {
        // m_currentCursor is the tool keyHoldHandTool stored; a 0 there falls back to the select
        // tool.
        keyboardChangeTool(m_currentCursor ? m_currentCursor : int(canvas::kToolModeSelect));
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// Brings the cursor up to date as soon as a modifier changes, without waiting for the mouse to
// move, by testing the last known mouse position.
void TKRDocumentView::flagsChanged(quint64 flags)
{
    int hit = -1;
    // Only a box's resize handles change with the modifiers (trimming or expanding).
    if (const objects::PlacedObject* object = lastSelectedHit(m_lastMousePosition, &hit);
        object && hit >= 1 && hit <= 8 && dynamic_cast<const TKRBoxObject*>(object))
        applyHandleCursor(*object, hit, flags);
    if (canvas::currentToolMode() == canvas::kToolModeLupe) {
        // The mode and its cursor are set together so that they agree: 2 while Option is held, 1
        // otherwise.
        m_lupeMode = (flags & objects::kOptionKeyMask) ? 2 : 1;
        m_boxOperation->changeLupeCursor(m_lupeMode);
        m_boxOperation->changeMouseCursor();
    }
}

// Only announces the wanted scale, with this view as sender. The value is not clamped here, so
// callers that need limits apply them first.
void TKRDocumentView::postScale(double scale)
{
    platform::NotificationCenter::defaultCenter().post(canvas::kChangeScaleDocumentWindow, this,
                                                       {{platform::kNotificationObjectKey, scale}});
}

// The step is added, not multiplied: three presses take a zoom of 1.00 to 1.03 and one of 10.00 to
// 10.03, within the limits of each box.
void TKRDocumentView::zoomSelectedPhotosBy(double step)
{
    if (!m_pageObject)
        return;
    TKRPageObject& page = *m_pageObject;
    if (page.getSelectedObjectArray().isEmpty())
        return;
    TKRPageObject::ObjectList targets = page.selectedObjectAndGroupArray();
    const TKRPageObject::PlacedList units = page.selectedGroupObjectArray();
    // When a single group is the whole selection and drawTrackerObjects gives members, only those
    // are zoomed. An empty list keeps the selection as the target.
    if (units.size() == 1) {
        if (const auto group = std::dynamic_pointer_cast<TKRGroupObject>(units.first())) {
            const auto members = group->drawTrackerObjects();
            if (!members.isEmpty())
                targets = members;
        }
    }
    for (const auto& target : std::as_const(targets)) {
        auto* box = dynamic_cast<TKRBoxObject*>(target.get());
        // Locked boxes and objects of other kinds are passed over without stopping the rest.
        if (!box || box->isLocked())
            continue;
        box->setImageZoomingInBox(keyboardClampedPhotoZoom(*box, box->imageZoomingInBox() + step));
    }
    update();
    sendSelectedObjectInfo();
}

void TKRDocumentView::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a common wheel, so deltaY is 1 per notch and a fraction for
    // finer devices.
    const double deltaY = event->angleDelta().y() / 120.0;
    const int tool = canvas::currentToolMode();
    if ((event->modifiers() & Qt::AltModifier) || tool == canvas::kToolModeLupe || tool == canvas::kToolModePalm) {
        // Each notch is worth 2 percent of the present scale: from 1.0, one notch up asks for 1.02
        // and one down for 0.98.
        postScale(getScaleRatio() * (1 + deltaY / 50));
        event->accept();
        return;
    }
    if (tool == canvas::kToolModeSelect && m_boxOperation->mouseStatus() && m_boxOperation->boxObject()) {
        TKRBoxObject& box = *m_boxOperation->boxObject();
        // Only a BoxType object is zoomed, but the event is accepted for the others too, so the
        // wheel does not go on to the parent.
        if (box.objectType() == TKRBoxObject::BoxType)
            zoomPhotoByWheel(box, deltaY);
        update();
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

// Zooms by a share of the present diagonal ratio that depends on the wheel turn relative to the
// view's width, then scales the offset to match.
void TKRDocumentView::zoomPhotoByWheel(TKRBoxObject& box, double deltaY)
{
    const double frameWidth = width();
    // One notch in a view 1000 wide gives 0.001. A width of 0 gives 0 instead of a division by
    // zero.
    const double r = std::clamp(frameWidth > 0 ? deltaY / frameWidth : 0.0, -1.0, 1.0);
    // Steep near 0 and flat towards the ends, with the sign of r: 0.5 gives 0.75, -0.5 gives -0.75
    // and 1 gives 1. The factor 1 + e therefore stays between 0 and 2.
    const double e = r >= 0 ? 1 - (1 - r) * (1 - r) : (1 + r) * (1 + r) - 1;
    const double target = keyboardClampedPhotoZoom(box, (1 + e) * box.imageZoomingInBoxByDiagonalRatio());
    // Only shrinking depends on isZoomPermit; enlarging goes on without it.
    if (r < 0 && !box.isZoomPermit())
        return;
    // Zoom and offset are read before the new ratio is set. The zoom is read back afterwards
    // because the ratio set is the diagonal one, while the offset follows imageZoomingInBox: an
    // offset of (10, 4) with a zoom going from 2 to 3 becomes (15, 6).
    const double z0 = box.imageZoomingInBox();
    const QPointF o0 = box.imageOffsetInBox();
    box.setImageZoomingInBoxByDiagonalRatio(target);
    const double z1 = box.imageZoomingInBox();
    // Without a zoom to scale from the photo keeps its place.
    if (z0 != 0)
        box.setImageOffsetInBox(o0 * z1 / z0);
    sendSelectedObjectInfo();
}
