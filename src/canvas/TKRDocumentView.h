#pragma once

#include "model/objects/ui/ObjectsEditingCanvas.h"
#include "platform/NotificationCenter.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

class BaseThumbnailView;
class QDropEvent;
class QMimeData;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWheelEvent;
class SubRulerView;

#include <functional>
#include <memory>
#include <vector>

class TKRBaseObject;
class TKRBoxObject;
class TKRBoxOperation;
class TKRDropBox;
class TKRGroupObject;
class TKRImplaceTextView;
class TKRPageObject;
class TKRTextObject;
namespace objects {
class PlacedObject;
}

// The page canvas: shows one page of the book in a page tab and turns the
// user's work on it into calls on that page, which keeps the selection, the
// objects and their undo steps. It lives inside a CanvasScrollView and works
// in view points with the origin at the top left, y down, as Qt does.
//
// Every canvas keeps a standing set of observations for its whole life; only
// the canvas of the active page ("ActiveDocumentWindow") holds the editing set.
// Changes of the selection are announced with "DOCWNDSELECTOBJECT".
class TKRDocumentView : public QWidget, public ObjectsEditingCanvas {
    Q_OBJECT
public:
    using Notification = platform::Notification;
    using PageRef = std::shared_ptr<TKRPageObject>;

    // The largest difference of two zooms taken as equal.
    static constexpr double kScaleEpsilon = 2.220446049250313e-16;
    // The zoom tool's step and the zoom range, in single precision.
    static constexpr float kScaleStep = 0.2f;
    static constexpr float kMinScaleRatio = 0.15f;
    static constexpr float kMaxScaleRatio = 4.0f;
    // The canvas's background around and under the page.
    static constexpr int kBackgroundGrey = 170;

    explicit TKRDocumentView(QWidget* parent = nullptr);
    ~TKRDocumentView() override;

    // The names of the editing set in the order they are observed.
    static QStringList editingNotificationNames();

    // ---- page and geometry ----
    // Takes the page and applies the "DocumentWindowSetting" switches.
    void setPageObject(const PageRef& page);
    const PageRef& getPageObject() const { return m_pageObject; }
    bool textEditing() const { return m_editingTextView != nullptr; }
    // The open in-place editor, or null.
    TKRImplaceTextView* editingTextView() const { return m_editingTextView; }
    // Lays the page into the visible rectangle and sizes the canvas to the
    // larger of the page and the visible rectangle in each dimension.
    void calcViewSize(const QRectF& visibleRect, bool isCalc);
    // A zoom that differs from the page's keeps the page's one as the zoom
    // before; a negative zoom asks the page to fit.
    void setScaleRatio(double scaleRatio);
    double getScaleRatio() const;
    double preScaleRatio() const { return m_preScaleRatio; }
    // Scrolls so that the view point is the visible area's top-left corner.
    void scrollPoint(const QPointF& point);
    // One step of the zoom tool (lupeMode 1 enlarge, 2 reduce; reverse turns
    // the direction round), posted as "ChangeScaleDocumentWindow" around the
    // view point for the active page's view to apply.
    void changeScaleRatio(bool reverse, const QPointF& localPoint, int lupeMode);
    int lupeMode() const { return m_lupeMode; }
    // The visible part of the canvas, in view points.
    QRectF visibleRect() const;

    // ---- view switches ----
    // Sets the page's unit and shows or hides the rulers; nothing without a page.
    void setShowRulerSwitch(bool show, int byUnit);
    void setShowGuideLineSwitch(bool show);
    // Snapping to guide lines works only while guide lines are shown.
    void setAdsorbToGuideLine(bool adsorb);
    void setShowSmartGuideSwitch(bool show);
    void setShowSmartPointerSwitch(bool show);
    bool isShowingRuler() const { return m_showRulerSwitch; }
    bool isShowingGuideLine() const { return m_showGuideLineSwitch; }
    bool isAdsorbToGuideLine() const { return m_adsorbToGuideLine; }
    bool isShowingSmartGuide() const { return m_showSmartGuideSwitch; }
    bool isShowingSmartPointer() const { return m_showSmartPointerSwitch; }
    // 0 none, 1 the ruler origin, 2 a horizontal, 3 a vertical guide line.
    int rulerDraggMode() const { return m_rulerDraggMode; }
    void setRulerDraggMode(int mode) { m_rulerDraggMode = mode; }
    // Redraws the canvas and both rulers.
    void rulerViewSetNeedDisplay();
    // The rulers, made at their first show; null before.
    SubRulerView* horizontalRulerView() const { return m_subHorizontalRulerView; }
    SubRulerView* verticalRulerView() const { return m_subVerticalRulerView; }

    // ---- drawing and pointers ----
    // Paints the dirty rectangle: grey, the page, the shape being drawn,
    // guide lines, the origin cross, the band, then the rulers' update.
    void drawRect(QPainter& painter, const QRectF& dirtyRect);
    // The pointer of the current tool.
    void resetCursorRects();
    void applyToolCursor(int toolMode);
    TKRBoxOperation* boxOperation() const { return m_boxOperation; }
    TKRDropBox* dropBox() const { return m_dropBox; }

    // ---- drops ----
    // Names the grid a synthetic drop comes from, where Qt names none; null
    // goes back to Qt's answer.
    void setDropSourceForTesting(QObject* source) { m_dropSourceForTesting = source; }
    // The material of a drop at the view point: source type (the palette tab
    // type of the grid, -1 for files from outside), modifier flags of the drop.
    // False when the drop was refused and the page left as it was.
    bool performDragOperation(const QMimeData* data, const QObject* source, const QPointF& point, quint64 flags);

    // ---- the selection report ----
    // Re-decides the palettes' buttons and posts "DOCWNDSELECTOBJECT".
    void sendSelectedObjectInfo();
    // The same report for the shape being drawn, without the palettes.
    void sendTempShapeObjectInfo();
    QVariantMap selectedObjectInfo() const;
    QVariantMap tempShapeObjectInfo() const;

    // ---- mouse ----
    // The limit alert after the current event: code 1 the photo box limit,
    // anything else the object limit.
    void showObjectMaxAlert(int code);
    // The band from the press to the mouse, normalised; empty while no band is dragged.
    QRectF dragSelectionRect() const;
    // Where the mouse last was over the canvas (a paste from the context menu goes there).
    QPointF lastMousePosition() const { return m_lastMousePosition; }

    // ---- guide lines ----
    // Grabs the shown guide line under the point; false when there is none.
    bool GuideLineStartOperation(const QPointF& point);
    // Ends a guide-line gesture at the point: a line let go on the ruler side
    // of the visible area is removed, any other moved or added; false when no
    // gesture was under way.
    bool GuideLineEndOperation(const QPointF& point);
    // Replaces the page's guide lines by a set of pixel positions
    // ("X-guideline" {"x1", ...}, "Y-guideline" {"y1", ...}) in one undo step.
    void setGuideLineData(const QVariantMap& data);
    // Whether the text is a value with an optional unit; otherwise the user is told.
    bool checkValue(const QString& text);
    // The dragged guide line's position as the readout shows it.
    QString guideLineReadoutText() const;

    // ---- caution icons and tooltips (TKRDocumentView_caution.cpp) ----
    // Shows the message of the caution or description icon under the canvas
    // point in the readout beside the icon; hides the readout when no icon
    // answers. The topmost object's icons are tried first, and a lower
    // object's hit replaces the message.
    void decideShowCautionMessage(const QPointF& point);
    // Rebuilds the tooltip areas: one per object, its view rectangle widened
    // to enclose it turned, with the object's tooltip text.
    void makeTooltip();
    // The text of the object at the index, from the property window.
    QString getTooltipString(qsizetype index) const;
    // The attributes that text is made from.
    QVariantMap tooltipDictionary(qsizetype index) const;
    // The text of the last-registered area holding the point, empty for none.
    QString toolTipAt(const QPointF& point) const;
    qsizetype toolTipAreaCount() const { return m_tooltipRects.size(); }

    // ---- editing commands ----
    // Whether a menu item of the canvas can be chosen, and the title it shows
    // (empty: keep the item's own), by the item's action name ("undo:",
    // "copy:", ...).
    struct MenuItemState {
        bool enabled = false;
        QString title;
    };
    MenuItemState validateMenuItem(const QString& action) const;
    // Takes the selection off the page in one undo step.
    void removeActiveObject();
    // Empties the page and redraws it and its rulers.
    void clearPage();
    // Lets the page's photo boxes showing the file drop their previews; true
    // when any did.
    bool reloadThumbnailFromFilePath(const QString& path);
    // In-place editing of a text object; a second start while one is open is
    // ignored.
    void startEditingTextObject(const std::shared_ptr<TKRTextObject>& textObject);
    // Ends the in-place editing: cancel (Escape) puts back the text from
    // before it; an emptied text goes, a new one left empty is dropped.
    void stopEditing(bool cancel) override;

    // ---- context-menu commands (TKRDocumentView_contextMenu.cpp) ----
    // The guide-line items carry {"GuideLineIsH", "GuideLineIndex"}; an item
    // without them, or naming no line of the page, does nothing.
    // Asks for the line's position relative to the ruler origin.
    void handleMenuLocation(const QVariantMap& guideLine);
    void handleMenuDeleteGuideLine(const QVariantMap& guideLine);
    // Locks the selected objects that are in no group; checked is the item's
    // check mark, which the command turns round.
    void handleMenuLockedObject(bool checked);
    // Whole groups turn as one; nothing without a selection.
    void handleMenuRight90Rotate();
    void handleMenuLeft90Rotate();
    void handleMenu180Rotate();
    void handleMenuTopMost();
    void handleMenuTop();
    void handleMenuBottom();
    void handleMenuBottomMost();
    // Dissolves the outermost group of every selected member, each group once.
    void handleRemoveGroup();
    // The flag items pass their check mark, which the command turns round.
    // Description: a grouped object's group is dissolved first.
    void handleMenuDescription(bool checked);
    void handleMenuFixedBox(bool checked);
    // Free-standing photo boxes of the selection become fixed or free.
    void fixedBox(bool fixed);
    void shortCutFixedBox(bool fixed);
    // checked (the selection is illustrations): each becomes a photo box;
    // otherwise each photo becomes an illustration without mask or border.
    void handleMenuIllust(bool checked);
    // The photo back to its rest position; a free box closes round it.
    void handleMenuImageReset();
    // Opens the selection's photo files in the application the item carries
    // under "url" (a desktop entry's path or file URL).
    void handleMenuOpenApplications(const QVariantMap& application);
    void handleMenuCancelStencil();
    void handleMenuCancelSloppyBorder();
    // The selection's photos are read from their files again.
    void handleMenuUpdateLatest();
    void handleReverseHorz();
    void handleReverseVert();
    // The selected texts become photo boxes showing them.
    void handleRasterizeText();
    void handleAddGroup();
    // Mirrors the unlocked objects of the flip area the item is titled after.
    void handleFlipVertical(const QString& areaTitle);
    void handleFlipHorizontal(const QString& areaTitle);
    void handleFlipVerticalAll();
    void handleFlipHorizontalAll();
    // Effect numbers: 0 drop shadow, 1 key line, 2 tone, 3 overlay, 4 transparency.
    // Switches one effect, or all five, off on the selection.
    void handleCancelEffectType(int effectType);
    void handleMenuCancelEffect();
    // Applies a saved setting of the effect to the selection; nothing without one.
    void handleSetSavedEffect(const QVariantMap& savedSetting, int effectType);
    // The effect window on the effect's tab with that effect switched on.
    void handleOpenEffect(int effectType);
    // The modal effect window for the selection: nothing for a locked last
    // object or one that takes no effect. Cancel leaves every object as it
    // was; OK applies the result as one undo step.
    void openImageEffectWindow(int tabIndex = 0, bool tabCheckOnState = false);

    // ---- context menus (TKRDocumentView_menus.cpp) ----
    // The menu for a right click or a Control-press at the view point: the
    // guide-line, object or page menu; null when there is none. Choosing it
    // selects what it is for.
    std::unique_ptr<QMenu> menuForEvent(const QPointF& point);
    std::unique_ptr<QMenu> getGuideLineContextMenu(const QVariantMap& guideLine);
    std::unique_ptr<QMenu> getObjectContextMenu(const QVariantMap& click);
    std::unique_ptr<QMenu> getWhiteBaseContextMenu(const QVariantMap& click);
    // Builds and shows the menu at the screen point.
    void openContextMenu(const QPointF& point, const QPoint& globalPoint);
    // Shows the built menus instead of running them (tests); empty runs them.
    using ContextMenuPresenter = std::function<void(QMenu& menu)>;
    static void setContextMenuPresenter(ContextMenuPresenter presenter);

    // ---- keyboard and wheel (TKRDocumentView_keyboard.cpp) ----
    // Arrow bits: left 1, right 2, down 4, up 8.
    enum ArrowKey { kArrowLeft = 1, kArrowRight = 2, kArrowDown = 4, kArrowUp = 8 };
    // One arrow step for the held arrows; true when it moved something.
    bool handleArrowKeyEvent(int arrows, quint64 flags);
    // The arrows held down now, as the canvas saw their presses and releases.
    int heldArrowKeys() const { return m_heldArrowKeys; }
    // Zooms the photos inside the selected unlocked boxes by the step.
    void zoomSelectedPhotosBy(double step);
    // A modifier went down or up: the handle pointers and the lupe's direction.
    void flagsChanged(quint64 flags);

public slots:
    void undo();
    void redo();
    // The copy goes to the book's copy buffer, not the system clipboard.
    void copy();
    void cut();
    // The Edit menu's item passes its tag 4: the copies keep their places,
    // shifted further at every paste; otherwise they go to the mouse.
    void paste(int tag = 0);
    void pasteImageEffectOnly();
    void deleteObjects();
    void selectAll();

public:
    // ---- handlers of the standing set ----
    // Moves the editing set to the canvas whose page number is announced.
    virtual void activeDocumentWindowNotification(const Notification& notification);
    virtual void handleSelect(const Notification& notification);
    virtual void handleShape(const Notification& notification);
    virtual void handleText(const Notification& notification);
    virtual void handleBackColor(const Notification& notification);
    virtual void handleLupe(const Notification& notification);
    virtual void handlePalm(const Notification& notification);
    // Shows the posted pointer while this canvas's window is the active one.
    virtual void handleChangeMouseCursor(const Notification& notification);
    virtual void handleApplyImage(const Notification& notification);
    virtual void handleChangeValueFromShow(const Notification& notification);

    // ---- handlers of the editing set (the active canvas only) ----
    virtual void handleUndo(const Notification& notification);
    virtual void handleRedo(const Notification& notification);
    virtual void handleTrash(const Notification& notification);
    virtual void handleRotateR(const Notification& notification);
    virtual void handleRotateL(const Notification& notification);
    virtual void handleShapeColor(const Notification& notification);
    virtual void handleShapeLineSize(const Notification& notification);
    virtual void handleTextFontFamily(const Notification& notification);
    virtual void handleTextFontSize(const Notification& notification);
    virtual void handleTextVertical(const Notification& notification);
    virtual void handleTextBold(const Notification& notification);
    virtual void handleTextItalic(const Notification& notification);
    virtual void handleTextUnderLine(const Notification& notification);
    virtual void handleTextKerning(const Notification& notification);
    virtual void handleTextAlign(const Notification& notification);
    virtual void handleEffect(const Notification& notification);
    virtual void handleMagni(const Notification& notification);
    virtual void handleLupeExpand(const Notification& notification);
    virtual void handleLupeReduction(const Notification& notification);
    virtual void handleTempShapeColor(const Notification& notification);
    virtual void handleResetShapeColor(const Notification& notification);
    virtual void handleApplySloppyBorder(const Notification& notification);
    virtual void handleCancelSloppyBorder(const Notification& notification);
    virtual void handleApplyStencil(const Notification& notification);
    virtual void handleCancelStencil(const Notification& notification);
    virtual void handleApplyBoard(const Notification& notification);
    virtual void handleCancelBoard(const Notification& notification);
    virtual void handleApplyIllust(const Notification& notification);
    virtual void handleApplyBox(const Notification& notification);
    virtual void handleCancelBox(const Notification& notification);
    virtual void handleApplyGuideLine(const Notification& notification);
    virtual void handleApplyPageTemplate(const Notification& notification);
    virtual void handleImageEffect(const Notification& notification);
    virtual void handleExportJpegData(const Notification& notification);
    virtual void handleExportJpegDataLow(const Notification& notification);
    virtual void handleReplaceJpegData(const Notification& notification);
    virtual void handleChangeObjectInsideInfo(const Notification& notification);
    virtual void handleChangeObjectRect(const Notification& notification);
    virtual void handleChangeObjectAngle(const Notification& notification);
    virtual void handleChangeObjectMagni(const Notification& notification);
    virtual void handleChangeObjectRectInBox(const Notification& notification);
    virtual void handleChangeObjectAngleInBox(const Notification& notification);
    virtual void handleChangeObjectMagniInBox(const Notification& notification);
    virtual void handleRasterizePageText(const Notification& notification);
    virtual void handleExportPageData(const Notification& notification);
    virtual void handleReplacePageData(const Notification& notification);
    virtual void handleOutputPageTemplate(const Notification& notification);
    virtual void handleOutputBox(const Notification& notification);
    virtual void handleOutputGuideLine(const Notification& notification);
    virtual void handlePullObjects(const Notification& notification);
    virtual void handleFitObjects(const Notification& notification);
    virtual void handleAlignObjects(const Notification& notification);
    virtual void handleEqualizeObjects(const Notification& notification);
    virtual void handleResignFirstResponder(const Notification& notification);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The steps of drawRect that belong to the page, the guide lines, the
    // rulers and the mouse gestures.
    virtual void drawPage(QPainter& painter, const QRectF& dirtyRect, bool draggingObj);
    virtual void drawGuideLine(QPainter& painter, const QRectF& dirtyRect);
    virtual void drawRulerGuideLine(QPainter& painter);
    virtual void drawSelectionRect(QPainter& painter);
    virtual void updateHorizontalRuler();
    virtual void updateVerticalRuler();

private:
    using Handler = void (TKRDocumentView::*)(const Notification&);
    struct Observation {
        const QString* name;
        Handler handler;
    };
    static const std::vector<Observation>& standingSet();
    static const std::vector<Observation>& editingSet();
    platform::ObserverGuard observe(const QString& name, Handler handler, const void* sender = nullptr);

    // Reads "DocumentWindowSetting" and applies its switches in their order.
    void applyDocumentWindowSetting();
    // The page's snapping follows the guide-line switch and the snapping switch.
    void applyPageSnapping();
    void applyPageSmartGuides();
    // Makes the two rulers and gives them to the scroll view, once.
    void initRulers();
    // Whether the page is dragging one of its guide lines.
    bool pageHandlesGuideLine() const;
    // Adds the keys of the reported object's kind and the page's keys.
    void addReportedObjectKeys(QVariantMap& info, const objects::PlacedObject& object, int type,
                               const QRectF& rect) const;
    void addPageKeys(QVariantMap& info) const;
    void postReport(const QVariantMap& info);
    // Selection changed, report, redraw: the tool buttons' common start.
    void deselectReportRedraw(bool report);
    // One undo or redo step of the page, reported and redrawn; nothing without one.
    void stepUndoManager(bool redo);

    void rotateSelectionByMenu(double degrees);
    void cancelEffectByMenu(const QList<int>& effectTypes);
    void reverseByMenu(bool horizontal);
    // 1 horizontal, 2 vertical.
    void flipByMenu(int flipKind, const QString& areaTitle);
    void flipAllByMenu(int flipKind);
    // 0 to the very front, 1 one step forward, 2 one step back, 3 to the very back.
    void handleMenuOrder(int order);

    // The drops (TKRDocumentView_drop.cpp).
    const QObject* dropSource(const QDropEvent* event) const;
    // Which drags the canvas takes: palette drags of this process and image files.
    bool draggingEntered(const QMimeData* data, const QObject* source) const;
    void draggingUpdated(const QMimeData* data, const QObject* source, const QPointF& point, quint64 flags);
    bool dropPhotos(int sourceType, const QVariantList& payload, const QPointF& point, quint64 flags);
    bool dropDecoration(int sourceType, const QVariantMap& item, const QPointF& point, const QObject* source);
    bool dropPageTemplate(const QVariantMap& item);

    // Materials and page data (TKRDocumentView_materials.cpp).
    // Asks before the page's content is replaced, then loads the template
    // into this page; false when the user stopped it.
    bool applyPageTemplate(const QString& path);
    // The paths (or entries, with dictionaries) whose files are images in an
    // RGB colour model; an image in another model is told, anything else is
    // left out silently.
    QVariantList applicableImages(const QVariantList& entries, bool dictionaries) const;
    // Places photos (sourceType: the palette's tab type) or illustrations at
    // the centre of the visible area, as new selection.
    void placeAtVisibleCentre(const QVariantList& entries, int sourceType);
    // sizeFlag 0 full size, 1 small.
    void exportJpegData(int sizeFlag);
    // Replaces the box's photo by the file, placed afresh and fitted.
    void replaceBoxPhoto(const std::shared_ptr<TKRBoxObject>& box, const QString& path, qint64 rotation);
    // Every accepted drop ends with its page selected, redrawn and reported.
    void endDrop();
    // The unlocked photo box at the drop box's target, or null.
    std::shared_ptr<TKRBoxObject> dropBoxTarget() const;
    // The object the drop box marks; its index may be stale once the list changed.
    std::weak_ptr<TKRBaseObject> m_dropBoxTarget;
    bool m_dropRefused = false;
    QObject* m_dropSourceForTesting = nullptr;

    // The mouse gestures (TKRDocumentView_mouse.cpp).
    void mouseMoved(const QPointF& point, quint64 flags);
    void groupHover(const TKRGroupObject& group, int hit, const QPointF& point);
    void objectHover(const std::shared_ptr<TKRBaseObject>& object, int hit, const QPointF& point, quint64 flags);
    // Shows the in-box overlay over the box when the box is large enough and
    // holds the point; false when it stays hidden.
    bool showBoxOperationOver(const std::shared_ptr<TKRBoxObject>& box, const QPointF& point);
    // The drop box marks the photo box a dragged photo box is over; true when
    // the drag event ends there.
    bool boxDragOverTarget(const QPointF& point, quint64 flags);
    // Rotates, moves or zooms the photo inside the overlay's box.
    void inBoxImageDrag(const QPointF& point, quint64 flags);
    // A released photo box goes back to its placeholder, moves its photo into
    // an empty box or exchanges photos; true when the release ends there. The
    // counts fall when a placeholder is used up.
    bool boxDropRelease(const QPointF& point, quint64 flags, qsizetype& objectCount, qsizetype& boxCount);
    void returnBoxToPlaceholder();
    void mouseDown(QMouseEvent* event, int clickCount);
    void selectToolDown(const QPointF& point, quint64 flags, int clickCount);
    void mouseDragged(QMouseEvent* event);
    void objectDrag(const QPointF& point, quint64 flags);
    void selectionBandDrag(bool command);
    void mouseUp(QMouseEvent* event);
    void selectToolUp(const QPointF& point, quint64 flags);
    // The background tool's release: the fill area under the point takes the
    // property window's colour as one undo step.
    void paintFillArea(const QPointF& point);
    void rightMouseDown(QMouseEvent* event);
    void autoscroll(const QPointF& point);
    // The last selected object, or its group when the object itself is missed,
    // and the hit code at the point; null without a selection.
    const objects::PlacedObject* lastSelectedHit(const QPointF& point, int* hit) const;
    // The pointer of a handle of the object.
    void applyHandleCursor(const objects::PlacedObject& object, int hit, quint64 flags);
    // A new guide line pulled from the visible edge while the rulers are hidden.
    bool startGuideLineFromEdge(const QPointF& point);
    void showGuideLineReadout(const QPointF& point, bool atPress);
    void guideLineDrag(const QPointF& point);
    void setGuideLineDraggMode(int mode);
    // Whether a guide line is being dragged (the rulers' horizontal or vertical mode).
    bool guideLineDragging() const;
    double m_guideLineOldPos = 0;
    // The press's click count: 2 for a double click, 3 for a press right after one.
    int m_clickCount = 0;
    QPointF m_dragMousePoint;
    qint64 m_doubleClickTime = -1;

    bool m_didInitRulerFlag = false;
    bool m_showRulerSwitch = false;
    bool m_showGuideLineSwitch = false;
    bool m_showSmartGuideSwitch = false;
    bool m_showSmartPointerSwitch = false;
    bool m_adsorbToGuideLine = false;
    // Owned by the scroll view once installed.
    SubRulerView* m_subHorizontalRulerView = nullptr;
    SubRulerView* m_subVerticalRulerView = nullptr;
    QPointF m_draggStartPoint;
    int m_rulerDraggMode = 0;
    qint64 m_draggingGuidIdx = -1;
    PageRef m_pageObject;
    TKRBoxOperation* m_boxOperation = nullptr;
    TKRDropBox* m_dropBox = nullptr;
    bool m_lupeDraggMode = false;
    int m_lupeMode = 1;
    TKRImplaceTextView* m_editingTextView = nullptr;
    std::shared_ptr<TKRTextObject> m_editingTextObject;
    QString m_textBeginEditing;
    QPointF m_lastMousePosition;
    QPointF m_arrowKeyMoveDiff;
    bool m_arrowKeyMoveWithCtrl = false;
    int m_heldArrowKeys = 0;
    // The page-wide key handling of keyPressEvent; false when the key goes on.
    bool keyDown(QKeyEvent* event);
    // keyDown's table of keys and what each runs, and its commands: each
    // false when the key goes on.
    struct KeyStroke;
    struct KeyCommand;
    static const std::vector<KeyCommand>& keyCommands();
    bool keyTabChoice(const KeyStroke& key, int);
    bool keyDeleteObjects(const KeyStroke& key, int);
    bool keyMinimize(const KeyStroke& key, int);
    bool keyScale(const KeyStroke& key, double scale);
    bool keyScaleTo(const KeyStroke& key, int scale);
    bool keyZoomIn(const KeyStroke& key, int);
    bool keyZoomOut(const KeyStroke& key, int);
    bool keyScaleBefore(const KeyStroke& key, int);
    bool keyEscape(const KeyStroke& key, int);
    bool keyChooseTool(const KeyStroke& key, int tool);
    bool keyZoomPhotos(const KeyStroke& key, int);
    bool keyCloseTab(const KeyStroke& key, int);
    bool keyGroup(const KeyStroke& key, int);
    bool keyFixedBox(const KeyStroke& key, int);
    bool keyHoldHandTool(const KeyStroke& key, int);
    bool keyMoveByArrows(const KeyStroke& key);
    // Posts the zoom with no centre point.
    void postScale(double scale);
    void zoomPhotoByWheel(TKRBoxObject& box, double deltaY);
    // The tooltip texts and, in the same order, their areas.
    QVariantList m_tooltipArray;
    QList<QRectF> m_tooltipRects;
    QVariantList m_tempAttributes;
    bool m_isSelectObjectDrag = false;
    QPointF m_selectionPoint;
    QRectF m_oldDragRect;
    int m_currentCursor = 0;
    double m_preScaleRatio = -1;

    std::vector<platform::ObserverGuard> m_standingObservers;
    // "ApplyImage" is observed by every canvas until the first page becomes
    // active; from then on only the active canvas answers it.
    platform::ObserverGuard m_standingApplyImage;
    std::vector<platform::ObserverGuard> m_editingObservers;
};
