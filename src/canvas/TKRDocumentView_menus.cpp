/*
 * Builds the canvas's context menus and settles the selection they act on. openContextMenu() asks
 * menuForEvent() for a menu, which ends text editing, stores the click point, and then chooses
 * between the guide-line, object and empty-page menus. The object menu takes one snapshot of the
 * selection and hands it to a row helper per section, so the sections agree on what is selected.
 * The object and empty-page menus then receive the shared export rows. The builders dereference
 * m_pageObject without a test of their own, so menuForEvent() has to check it first.
 */
#include "canvas/TKRDocumentView.h"

#include "canvas/CanvasInput.h"
#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRBoxOperation.h"
#include "canvas/TKRCoordPosWindowController.h"
#include "canvas/ToolButtonsPanel.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/GeometryText.h"
#include "foundation/ui/TKRUtils_menus.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/LocalizedStrings.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemValues.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

// The menus are built afresh for every click: each item's state is decided
// here from the selection of that moment, and each action calls the canvas's
// command directly.
namespace {

using ObjectRef = TKRPageObject::ObjectRef;
using ObjectList = TKRPageObject::ObjectList;

// One presenter serves the whole process because it lives in a function-local static. While it is
// empty, openContextMenu() runs the menu itself.
TKRDocumentView::ContextMenuPresenter& contextMenuPresenter()
{
    static TKRDocumentView::ContextMenuPresenter presenter;
    return presenter;
}

// Gives null both without a shell and without a current album. Callers test the result, so the
// paste and link rows are then disabled rather than dropped.
std::shared_ptr<TKRAlbumObject> contextMenuAlbum()
{
    CanvasShellServices* shell = CanvasShellServices::instance();
    return shell ? shell->currentAlbum() : nullptr;
}

// True for save mode 3 alone; with no album it is false, which turns the link rows off.
bool contextMenuLinkMode()
{
    const auto album = contextMenuAlbum();
    return album && album->saveMode() == 3;
}

// The key serves twice: it is looked up for the visible text and kept as the object name, so a row
// can be found by the same name in every language.
QAction* contextMenuItem(QMenu& menu, const char* key, bool enabled, std::function<void()> action)
{
    QAction* item = menu.addAction(platform::localized(QString::fromLatin1(key)));
    item->setObjectName(QString::fromLatin1(key));
    item->setEnabled(enabled);
    // The menu is the connection's context, so the stored callback is disconnected when the menu
    // is destroyed.
    QObject::connect(item, &QAction::triggered, &menu, [action = std::move(action)] { action(); });
    return item;
}

// The key is set on the submenu and on its menu action, because a search through the parent's
// actions meets the second and a search through child widgets the first. Disabling a QMenu also
// disables its menu action, so the entry in the parent is greyed as well.
QMenu* contextMenuSubmenu(QMenu& menu, const char* key, bool enabled)
{
    QMenu* sub = menu.addMenu(platform::localized(QString::fromLatin1(key)));
    sub->menuAction()->setObjectName(QString::fromLatin1(key));
    sub->setObjectName(QString::fromLatin1(key));
    sub->setEnabled(enabled);
    return sub;
}

// Needs both the C++ class and the BoxType kind: a TKRBoxObject that reports another kind, such as
// IllustType, gives null here. A null reference gives null too.
TKRBoxObject* contextMenuBox(const ObjectRef& object)
{
    auto* box = dynamic_cast<TKRBoxObject*>(object.get());
    return box && box->objectType() == TKRBaseObject::BoxType ? box : nullptr;
}

// False for everything that is not a photo box, so `!contextMenuEmptyBox()` holds for texts and
// lines as well as for filled boxes.
bool contextMenuEmptyBox(const ObjectRef& object)
{
    const TKRBoxObject* box = contextMenuBox(object);
    return box && !box->hasImage();
}

bool contextMenuAtRest(const TKRBoxObject& box)
{
    const QRectF image = box.getImageRect(false);
    const QRectF frame = box.getRectWithoutSloppyBorder();
    return std::abs(image.x() - frame.x()) <= 0.1 && std::abs(image.y() - frame.y()) <= 0.1
           && std::abs(image.width() - frame.width()) <= 0.1 && std::abs(image.height() - frame.height()) <= 0.1
           && box.imageOffsetInBox() == QPointF() && std::abs(box.imageRotationDegreeInBox()) <= 0.001
           && std::abs(box.imageZoomingInBox() - 1) <= 0.001;
}

// Describes one effect for the loop in addObjectMenuEffectRows(). `head`, `cancel` and `setting`
// are text keys, `names` is the key of the effect's list in the saved settings, and the two member
// pointers ask an ImageEffect whether it takes this effect and whether it is on (non-zero).
struct ContextMenuEffect {
    const char* head;
    const char* cancel;
    const char* names;
    const char* setting;
    bool (ImageEffect::*canSet)() const;
    qint64 (ImageEffect::*enabled)() const;
};

// A row's position is the effect type passed to handleCancelEffectType(), handleSetSavedEffect()
// and handleOpenEffect(). Reordering the rows would send those commands to a different effect, and
// a new row also needs the loop bound of 5 raised.
const ContextMenuEffect kContextMenuEffects[] = {
    {"STR_MENU_O_DROPSHADOW", "STR_MENU_O_DROPSHADOW_CANCEL", "EffectNameDropShadow", "STR_MENU_O_DROPSHADOW_SETTING",
     &ImageEffect::canSetDropShadow, &ImageEffect::isEnableDropShadow},
    {"STR_MENU_O_KEYLINE", "STR_MENU_O_KEYLINE_CANCEL", "EffectNameKeyLine", "STR_MENU_O_KEYLINE_SETTING",
     &ImageEffect::canSetKeyLine, &ImageEffect::isEnableKeyLine},
    {"STR_MENU_O_COLORADJUSTMENT", "STR_MENU_O_COLORADJUSTMENT_CANCEL", "EffectNameTone",
     "STR_MENU_O_COLORADJUSTMENT_SETTING", &ImageEffect::canSetTone, &ImageEffect::isEnableTone},
    {"STR_MENU_O_OVERRAY", "STR_MENU_O_OVERRAY_CANCEL", "EffectNameOverlay", "STR_MENU_O_OVERRAY_SETTING",
     &ImageEffect::canSetOverlay, &ImageEffect::isEnableOverlay},
    {"STR_MENU_O_TRANSPARENCY", "STR_MENU_O_TRANSPARENCY_CANCEL", "EffectNameInvisible",
     "STR_MENU_O_TRANSPARENCY_SETTING", &ImageEffect::canSetInvisible, &ImageEffect::isEnableInvisible},
};

// What the object menu's rows are decided from: the selection when the menu
// is asked for.
struct ObjectMenuSelection {
    TKRPageObject& page;
    ObjectRef last;
    // A reference rather than a copy, so this struct is for use while the menu is being built. The
    // actions capture the view and plain values instead of it, because they run later.
    const ObjectList& selected;
    // The kind shared by the whole selection, 6 for a mixed one.
    int kind;
    // Gates the paste-effect, illustration, fixed-box, cancel and link rows.
    bool boxKind;
    bool unlocked;
    bool lastLocked;
    // Null when the last object belongs to no group; several rows take a different rule in that
    // case.
    std::shared_ptr<TKRGroupObject> lastGroup;
    // The last object's group is selected as a whole.
    bool groupWhole;
    // The last object takes image effects.
    bool effectPart;
};

// Needs a non-null `last`, which getObjectContextMenu() checks. The last selected object sets the
// kind and the lock state that the rows use.
ObjectMenuSelection objectMenuSelection(TKRPageObject& page, const ObjectRef& last)
{
    const ObjectList& selected = page.getSelectedObjectArray();
    int kind = last->objectType();
    // Starts from the last object's kind and falls to 6 at the first object that differs. The loop
    // assigns nothing but 6, so a later match cannot bring the kind back: a box selected together
    // with a text gives 6, and with it no box rows.
    for (const auto& object : selected)
        if (!TKRBaseObject::isEqualObjectType(object->objectType(), kind))
            kind = 6;
    const auto lastGroup = page.groupObject(last.get());
    return {page,
            last,
            selected,
            kind,
            kind == TKRBaseObject::IllustType || kind == TKRBaseObject::BoxType,
            page.objectSelectingWithUnlock(),
            last->isLocked(),
            lastGroup,
            lastGroup && lastGroup->drawTrackerObjects().isEmpty(),
            last->imageEffect() && last->imageEffect()->canSetImageEffect()};
}

// Copy is offered for locked objects too, while cut needs `unlocked`. Paste depends on the album's
// copy mode and not on the selection.
void addObjectMenuClipboardRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    const auto album = contextMenuAlbum();
    contextMenuItem(menu, "STR_MENU_O_COPY", true, [&view] { view.copy(); });
    contextMenuItem(menu, "STR_MENU_O_CUT", s.unlocked, [&view] { view.cut(); });
    contextMenuItem(menu, "STR_MENU_O_PASTE", album && album->copyMode(), [&view] { view.paste(); });
    if (!s.boxKind)
        return;
    contextMenuItem(menu, "STR_MENU_O_PASTE_EFFECT", s.unlocked && album && album->copyModeEffect(),
                    [&view] { view.pasteImageEffectOnly(); });
    menu.addSeparator();
    bool anyPhoto = false;
    // A plain cast is used instead of contextMenuBox(), so illustrations holding an image count as
    // well. Otherwise the row could not be used to turn the setting off again.
    for (const auto& object : s.selected)
        if (const auto* box = dynamic_cast<const TKRBoxObject*>(object.get()))
            anyPhoto = anyPhoto || box->hasImage();
    // The handler receives the state from before the click. Triggering a checkable action flips
    // its check mark, so the old value is captured while the menu is built; the lock, fixed-box
    // and description rows do the same.
    const bool illustChecked = s.kind == TKRBaseObject::IllustType;
    QAction* illust = contextMenuItem(menu, "STR_MENU_O_ILLUST", s.unlocked && anyPhoto,
                                      [&view, illustChecked] { view.handleMenuIllust(illustChecked); });
    illust->setCheckable(true);
    illust->setChecked(illustChecked);
}

// One suitable object is enough to enable the row: it must not be an empty box and must not belong
// to a group. An empty box selected with an ungrouped text therefore still gives an enabled row.
void addObjectMenuLockRow(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    bool lockable = false;
    for (const auto& object : s.selected)
        lockable = lockable || (!contextMenuEmptyBox(object) && !s.page.groupObject(object.get()));
    const bool lockChecked = s.lastLocked;
    QAction* lock = contextMenuItem(menu, "STR_MENU_O_OBJ_LOCK", lockable,
                                    [&view, lockChecked] { view.handleMenuLockedObject(lockChecked); });
    lock->setCheckable(true);
    lock->setChecked(lockChecked);
}

void addObjectMenuFixedBoxRow(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    // The whole selection has to be photo boxes. If the last one is in a group, at least one
    // selected box must lie outside that group, so two boxes of the same group leave the row
    // disabled.
    bool fixable = s.kind == TKRBaseObject::BoxType && s.unlocked;
    if (fixable && s.lastGroup) {
        bool outside = false;
        for (const auto& object : s.selected)
            outside = outside || (contextMenuBox(object) && s.page.groupObject(object.get()) != s.lastGroup);
        fixable = outside;
    }
    // The check mark follows the last selected object, even when the other boxes differ from it.
    const auto* lastBox = dynamic_cast<const TKRBoxObject*>(s.last.get());
    const bool fixedChecked = lastBox && lastBox->isFixed();
    QAction* fixed = contextMenuItem(menu, "STR_MENU_O_FIXED_BOX", fixable,
                                     [&view, fixedChecked] { view.handleMenuFixedBox(fixedChecked); });
    fixed->setCheckable(true);
    fixed->setChecked(fixedChecked);
}

// Gathers what there is to cancel from the unlocked objects; one object with a stencil, for
// example, enables that row for the selection. The rows stay in the menu when there is nothing to
// cancel and are merely disabled.
void addObjectMenuCancelRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    bool stencil = false;
    bool sloppy = false;
    bool effect = false;
    bool movedPhoto = false;
    for (const auto& object : s.selected) {
        if (object->isLocked())
            continue;
        // Stencil, sloppy border and moved photo are asked of photo boxes only, whereas an effect
        // may sit on any object that has an effect record.
        if (const TKRBoxObject* box = contextMenuBox(object)) {
            stencil = stencil || box->isAppliedStencil();
            sloppy = sloppy || box->isAppliedSloppyBorder();
            movedPhoto = movedPhoto || (box->hasImage() && !contextMenuAtRest(*box));
        }
        effect = effect || (object->imageEffect() && object->imageEffect()->isEnableEffect());
    }
    const bool photoKind = s.kind == TKRBaseObject::BoxType;
    contextMenuItem(menu, "STR_MENU_O_CANCEL_STENCIL", s.unlocked && photoKind && stencil && !s.lastLocked,
                    [&view] { view.handleMenuCancelStencil(); });
    contextMenuItem(menu, "STR_MENU_O_CANCEL_SLOPY_BORDER", s.unlocked && photoKind && sloppy && !s.lastLocked,
                    [&view] { view.handleMenuCancelSloppyBorder(); });
    contextMenuItem(menu, "STR_MENU_O_CANCEL_EFFECT", s.unlocked && effect && !s.lastLocked,
                    [&view] { view.handleMenuCancelEffect(); });
    // Unlike its neighbours this row does not test `s.unlocked`: the loop has already skipped
    // locked objects, so an unlocked moved photo is enough. It is refused when the last object is
    // in a group.
    contextMenuItem(menu, "STR_MENU_O_IMAGE_RESET", movedPhoto && !s.lastGroup && !s.lastLocked,
                    [&view] { view.handleMenuImageReset(); });
}

// The linked photos' rows: other applications for the first photo, the
// latest files, the list of linked images.
void addObjectMenuLinkRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    const bool linkMode = contextMenuLinkMode();
    // The application list is made for the first photo's path alone, whatever the number of photos
    // selected.
    const QList<TKRPageObject::BoxRef> withPhotos = s.page.selectingHasImageBoxObject();
    if (linkMode) {
        QMenu* apps = contextMenuSubmenu(menu, "STR_MENU_O_OPEN_APPLICATIONS", !withPhotos.isEmpty());
        if (!withPhotos.isEmpty()) {
            std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
                withPhotos.first()->imagePath(), &view,
                [&view](QAction* item) { view.handleMenuOpenApplications(item->data().toMap()); });
            if (list) {
                // The actions belong to the temporary menu, which is destroyed at the end of this
                // block and would take them with it. Giving them the submenu as parent first keeps
                // them alive. A null list leaves the submenu without rows.
                const auto actions = list->actions();
                for (QAction* action : actions)
                    action->setParent(apps);
                apps->addActions(actions);
            }
        }
        contextMenuItem(menu, "STR_MENU_O_UPDATE_LATEST", !withPhotos.isEmpty(),
                        [&view] { view.handleMenuUpdateLatest(); });
        menu.addSeparator();
    }
    // Shown in either mode but enabled in link mode only. The shell is looked up again when the
    // row is chosen, because the pointer is not held between building and clicking.
    contextMenuItem(menu, "STR_MENU_O_LINK_IMAGE_LIST", linkMode, [] {
        if (CanvasShellServices* shell = CanvasShellServices::instance())
            shell->linkImageList();
    });
}

// Pairs a text key with a view command that takes no argument, for menus whose rows share one
// enabled state.
struct ObjectMenuCommandRow {
    const char* key;
    void (TKRDocumentView::*command)();
};

void addObjectMenuCommandRows(QMenu& menu, TKRDocumentView& view, std::initializer_list<ObjectMenuCommandRow> rows,
                              bool enabled)
{
    // The member pointer is copied into the action, since the row list ends with this call and the
    // action fires later.
    for (const ObjectMenuCommandRow& row : rows)
        contextMenuItem(menu, row.key, enabled, [&view, command = row.command] { (view.*command)(); });
}

void addObjectMenuArrangeRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    bool rotatable = false;
    bool reversible = false;
    for (const auto& object : s.selected) {
        const TKRBoxObject* box = contextMenuBox(object);
        // An unlocked photo box with an image counts as rotatable even if its own canRotate() says
        // no. Other objects are judged by canRotate() alone.
        rotatable = rotatable || (box && !box->isLocked() && box->hasImage()) || object->canRotate();
        reversible = reversible || object->canReverse();
    }
    QMenu* rotation = contextMenuSubmenu(menu, "STR_MENU_O_ROTATION_INVERSION", rotatable || reversible);
    addObjectMenuCommandRows(*rotation, view,
                             {{"STR_MENU_O_ROTATION_R90", &TKRDocumentView::handleMenuRight90Rotate},
                              {"STR_MENU_O_ROTATION_L90", &TKRDocumentView::handleMenuLeft90Rotate},
                              {"STR_MENU_O_ROTATION_180", &TKRDocumentView::handleMenu180Rotate}},
                             rotatable);
    QMenu* order = contextMenuSubmenu(menu, "STR_MENU_O_ORDER", true);
    addObjectMenuCommandRows(*order, view,
                             {{"STR_MENU_O_ORDER_MOST_FRONT", &TKRDocumentView::handleMenuTopMost},
                              {"STR_MENU_O_ORDER_FRONT", &TKRDocumentView::handleMenuTop},
                              {"STR_MENU_O_ORDER_BACK", &TKRDocumentView::handleMenuBottom},
                              {"STR_MENU_O_ORDER_MOST_BACK", &TKRDocumentView::handleMenuBottomMost}},
                             true);
}

// One submenu per effect the selection can take: its cancel row, the saved
// settings by name, and its setting window.
void addObjectMenuEffectRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    // The submenu heads need at least one effect-taking object that is not an empty box. The last
    // line then switches all heads off together if the selection or its last object is locked.
    bool headEnabled = false;
    for (const auto& object : s.selected)
        headEnabled = headEnabled
                      || (object->imageEffect() && object->imageEffect()->canSetImageEffect()
                          && !contextMenuEmptyBox(object));
    headEnabled = headEnabled && s.unlocked && !s.lastLocked;
    // Without saved settings an empty map stands in, so the submenus still get their cancel and
    // setting rows.
    const QVariantMap saved = TKRUtils::imageEffects().value_or(QVariantMap());
    for (int effectType = 0; effectType < 5; ++effectType) {
        const ContextMenuEffect& effect = kContextMenuEffects[effectType];
        bool present = false;
        bool switchedOn = false;
        bool nonEmptySeen = false;
        for (const auto& object : s.selected) {
            const auto record = object->imageEffect();
            if (!record || !record->canSetImageEffect())
                continue;
            present = present || ((*record).*effect.canSet)();
            const bool empty = contextMenuEmptyBox(object);
            // The state of an empty box counts only after a non-empty object has been met in the
            // selection. With a filled box (off) followed by an empty box (on) the cancel row is
            // enabled; with the empty box alone it is not.
            if (((*record).*effect.enabled)() != 0 && (!empty || nonEmptySeen))
                switchedOn = true;
            nonEmptySeen = nonEmptySeen || !empty;
        }
        // An effect that no selected object can take gets no submenu at all, in contrast to the
        // rows that are shown disabled.
        if (!present)
            continue;
        QMenu* head = contextMenuSubmenu(menu, effect.head, headEnabled);
        contextMenuItem(*head, effect.cancel, switchedOn,
                        [&view, effectType] { view.handleCancelEffectType(effectType); });
        for (const QVariant& entry : saved.value(QString::fromLatin1(effect.names)).toList()) {
            // The setting is copied into the action, so the row keeps its values after `saved` is
            // gone. Entries without a name are skipped because they would give a blank row.
            const QVariantMap setting = entry.toMap();
            const QString name = setting.value(QStringLiteral("name")).toString();
            if (name.isEmpty())
                continue;
            QAction* item = head->addAction(name);
            QObject::connect(item, &QAction::triggered, head,
                             [&view, setting, effectType] { view.handleSetSavedEffect(setting, effectType); });
        }
        contextMenuItem(*head, effect.setting, true, [&view, effectType] { view.handleOpenEffect(effectType); });
    }
}

// Two rules decide whether grouping is possible. With the last object in a group, some unlocked
// selected object must lie outside that group; without one, more than one unlocked,
// non-description entry is needed. Two free boxes and a locked text count as 2 and pass, one box
// and a locked text count as 1 and do not.
void addObjectMenuGroupRows(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    bool groupable = false;
    if (s.lastGroup) {
        for (const auto& object : s.selected) {
            if (object->isLocked() || (object->isDescription() && !s.page.groupObject(object.get())))
                continue;
            groupable = groupable || s.page.groupObject(object.get()) != s.lastGroup;
        }
    } else {
        qsizetype units = 0;
        for (const auto& unit : s.page.selectedGroupObjectArray())
            if (unit && !unit->isLocked() && !unit->isDescription())
                ++units;
        groupable = units > 1;
    }
    // The head also opens for an existing group when nothing can be added, since the ungroup row
    // would be out of reach otherwise.
    QMenu* group = contextMenuSubmenu(menu, "STR_MENU_O_GROUP", groupable || s.lastGroup);
    contextMenuItem(*group, "STR_MENU_O_GROUP", groupable, [&view] { view.handleAddGroup(); });
    contextMenuItem(*group, "STR_MENU_O_GROUP_CLEAN", s.lastGroup != nullptr, [&view] { view.handleRemoveGroup(); });
}

// Test mode only: whether the object is a description of the page.
void addObjectMenuDescriptionRow(QMenu& menu, TKRDocumentView& view, const ObjectMenuSelection& s)
{
    const TKRBoxObject* lastBox = contextMenuBox(s.last);
    if (!AppDelegateState::sharedInstance().isTestMode()
        || !(s.kind == TKRBaseObject::TextType || (lastBox && lastBox->hasImage()) || s.groupWhole))
        return;
    // The separator is added here and not by the caller, so it appears only together with the row.
    menu.addSeparator();
    bool describable = false;
    // For a whole group one text or one unlocked filled box is enough. Otherwise the selection
    // must be unlocked, and for an object that takes effects the last object must be unlocked too.
    if (s.groupWhole) {
        for (const auto& object : s.selected) {
            const TKRBoxObject* box = contextMenuBox(object);
            describable = describable || object->objectType() == TKRBaseObject::TextType
                          || (box && !box->isLocked() && box->hasImage());
        }
    } else {
        describable = s.unlocked && (!s.effectPart || !s.lastLocked);
    }
    const bool described = s.last->isDescription();
    QAction* item = contextMenuItem(menu, "STR_MENU_O_DESCRIPTION", describable,
                                    [&view, described] { view.handleMenuDescription(described); });
    item->setCheckable(true);
    item->setChecked(described);
}

} // namespace

// Replaces the presenter for every view at once; an empty one brings back the ordinary popup. The
// presenter receives a menu that is destroyed after the call, so it must not keep the reference.
void TKRDocumentView::setContextMenuPresenter(ContextMenuPresenter presenter)
{
    contextMenuPresenter() = std::move(presenter);
}

void TKRDocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    // Menus asked for by keyboard or by other means go to the base class, as they have no clicked
    // point to hit-test.
    if (event->reason() != QContextMenuEvent::Mouse) {
        QWidget::contextMenuEvent(event);
        return;
    }
    openContextMenu(QPointF(event->pos()), event->globalPos());
    event->accept();
}

// Serves the context-menu event and the Control-press from rightMouseDown(). The menu is owned
// here, and exec() blocks until it closes, so the actions run while the menu still exists.
void TKRDocumentView::openContextMenu(const QPointF& point, const QPoint& globalPoint)
{
    std::unique_ptr<QMenu> menu = menuForEvent(point);
    if (!menu)
        return;
    if (contextMenuPresenter())
        contextMenuPresenter()(*menu);
    else
        menu->exec(globalPoint);
}

// Returns null when no menu should open: no page, a description clicked outside test mode, or
// nothing selected after the click. It also changes state on the way, as it ends editing, hides
// the overlay, may leave the current tool and selects what was clicked.
std::unique_ptr<QMenu> TKRDocumentView::menuForEvent(const QPointF& point)
{
    stopEditing(false);
    m_boxOperation->hide();
    if (!m_pageObject)
        return nullptr;
    // A paste from the menu goes where the menu was asked for.
    m_lastMousePosition = point;
    TKRPageObject& page = *m_pageObject;
    const int tool = canvas::currentToolMode();
    // These two tools give way to selection mode before the menu is built, and an unfinished shape
    // is dropped first so that it does not stay on the page.
    if (tool == canvas::kToolModeBackColor || tool == canvas::kToolModeShape) {
        if (tool == canvas::kToolModeShape && page.tempShapeObject())
            page.clearShapeObject();
        if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
            palette->changeSelectMode();
        sendSelectedObjectInfo();
        update();
    }

    // Guide lines are tested before objects, so a guide line crossing an object gets the click.
    // This menu returns early: the selection stays as it was and the export rows are left out.
    bool isH = false;
    qint64 lineIndex = -1;
    if (page.guideLineHitTest(point, &isH, &lineIndex))
        return getGuideLineContextMenu({{QStringLiteral("GuideLineIsH"), isH},
                                        {QStringLiteral("GuideLineIndex"), lineIndex}});

    QVariantMap click{{QStringLiteral("TargetPoint"), point}};
    std::unique_ptr<QMenu> menu;
    ObjectRef hit = page.objectHitTest(point);
    // Leaves before the selection is touched, so clicking a description in normal use changes
    // nothing there.
    if (hit && hit->isDescription() && !AppDelegateState::sharedInstance().isTestMode())
        return nullptr;
    const bool command = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    const auto toggleTwice = [&](const ObjectRef& object) {
        const qint64 index = page.getObjectIndex(object.get());
        page.selectObject(index, true);
        page.selectObject(index, true);
    };
    if (hit) {
        const ObjectList& selected = page.getSelectedObjectArray();
        ObjectRef target = hit;
        // The object menu is decided from the page's last selected object, so a hit that is
        // already selected is still put through selection again. A group member goes through its
        // group instead.
        if (selected.contains(hit)) {
            page.groupObject(hit.get()) ? void(page.selectGroupObject(hit, command, true)) : toggleTwice(hit);
        } else {
            ObjectRef unlocked;
            // A locked object may cover an unlocked selected one. The selection is searched from
            // its newest entry back for an unlocked object whose frame, taken without its
            // rotation, contains the point, and that object becomes the target.
            if (hit->isLocked()) {
                for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
                    if (!(*it)->isLocked() && page.getViewRectFromLayerRect((*it)->getRect()).contains(point)) {
                        unlocked = *it;
                        break;
                    }
                }
            }
            if (unlocked) {
                target = unlocked;
                toggleTwice(unlocked);
            } else if (page.groupObject(hit.get())) {
                page.selectGroupObject(hit, command, true);
            } else {
                page.selectObject(page.getObjectIndex(hit.get()), false);
            }
        }
        click.insert(QStringLiteral("TargetObject"), QVariant::fromValue(static_cast<void*>(target.get())));
        sendSelectedObjectInfo();
        update();
        menu = getObjectContextMenu(click);
    } else {
        // A click on empty page drops the selection before its menu is built.
        page.resetSelectedObjects();
        sendSelectedObjectInfo();
        update();
        menu = getWhiteBaseContextMenu(click);
    }
    if (!menu)
        return nullptr;

    menu->addSeparator();
    if (TKRConfigurationData::sharedInstance().defaultConfigurationBoolData(QStringLiteral("JPEG"),
                                                                            QStringLiteral("EXPORT"))) {
        QMenu* jpeg = contextMenuSubmenu(*menu, "STR_MENU_P_EXPORT_JPEG", true);
        contextMenuItem(*jpeg, "STR_MENU_P_EXPORT_JPEG_HIGH", true, [this] { exportJpegData(0); });
        contextMenuItem(*jpeg, "STR_MENU_P_EXPORT_JPEG_LOW", true, [this] { exportJpegData(1); });
    }
    // Adapts the notification handlers to plain callbacks by passing an empty notification. The
    // inner closure copies the member pointer, as it outlives this call.
    const auto tail = [this](void (TKRDocumentView::*handler)(const Notification&)) {
        return [this, handler] { (this->*handler)(Notification{}); };
    };
    contextMenuItem(*menu, "STR_MENU_P_EXPORT_PAGEDATA", true, tail(&TKRDocumentView::handleExportPageData));
    contextMenuItem(*menu, "STR_MENU_P_REPRACE_PAGEDATA", true, tail(&TKRDocumentView::handleReplacePageData));
    contextMenuItem(*menu, "STR_MENU_P_EXPORT_BOX", true, tail(&TKRDocumentView::handleOutputBox));
    contextMenuItem(*menu, "STR_MENU_O_OUTPUT_PAGE_TEMPLATE", true,
                    tail(&TKRDocumentView::handleOutputPageTemplate));
    contextMenuItem(*menu, "STR_MENU_P_EXPORT_GUIDE_LINE", true, tail(&TKRDocumentView::handleOutputGuideLine));
    return menu;
}

// The map is copied into both actions, so they act on the direction and index found at the click.
std::unique_ptr<QMenu> TKRDocumentView::getGuideLineContextMenu(const QVariantMap& guideLine)
{
    auto menu = std::make_unique<QMenu>(this);
    contextMenuItem(*menu, "STR_MENU_O_GUIDELINE_MOVE", true, [this, guideLine] { handleMenuLocation(guideLine); });
    contextMenuItem(*menu, "STR_MENU_O_GUIDELINE_REMOVE", true,
                    [this, guideLine] { handleMenuDeleteGuideLine(guideLine); });
    return menu;
}

std::unique_ptr<QMenu> TKRDocumentView::getWhiteBaseContextMenu(const QVariantMap& click)
{
    Q_UNUSED(click);
    TKRPageObject& page = *m_pageObject;
    auto menu = std::make_unique<QMenu>(this);
    const auto album = contextMenuAlbum();
    contextMenuItem(*menu, "STR_MENU_O_PASTE", album && album->copyMode(), [this] { paste(); });
    menu->addSeparator();
    // An empty page, or one with locked objects only, leaves this false and disables both flip
    // submenus.
    bool anyUnlocked = false;
    for (const auto& object : page.getObjectArray())
        anyUnlocked = anyUnlocked || !object->isLocked();
    // Builds one flip submenu and runs twice, for vertical and horizontal. It works with the
    // locals by reference because it is called at once, while the actions inside copy the title
    // and direction.
    const auto flipMenu = [&](const char* head, const char* all, bool vertical) {
        QMenu* sub = contextMenuSubmenu(*menu, head, anyUnlocked);
        for (const QVariant& entry : page.getFlipInfoArray()) {
            const QVariantMap area = entry.toMap();
            const QString title =
                TKRSystemValues::sharedInstance().stringFromCharset(area.value(QStringLiteral("Flip_Name")).toString());
            const QRectF rect = foundation::rectFromString(area.value(QStringLiteral("Flip_Area")).toString());
            QAction* item = sub->addAction(title);
            // An area without objects keeps its row but cannot be chosen. The handler is given the
            // shown title, not the rectangle.
            item->setEnabled(!page.getObjectArrayInFlipRect(rect).isEmpty());
            connect(item, &QAction::triggered, sub, [this, title, vertical] {
                vertical ? handleFlipVertical(title) : handleFlipHorizontal(title);
            });
        }
        contextMenuItem(*sub, all, true, [this, vertical] {
            vertical ? handleFlipVerticalAll() : handleFlipHorizontalAll();
        });
    };
    flipMenu("STR_MENU_WB_FLIP_VERTICAL", "STR_MENU_WB_FLIP_VERTICAL_ALL", true);
    flipMenu("STR_MENU_WB_FLIP_HORIZONTAL", "STR_MENU_WB_FLIP_HORIZONTAL_ALL", false);
    menu->addSeparator();
    contextMenuItem(*menu, "STR_MENU_O_LINK_IMAGE_LIST", contextMenuLinkMode(), [] {
        if (CanvasShellServices* shell = CanvasShellServices::instance())
            shell->linkImageList();
    });
    return menu;
}

// Hides the coordinate window, then builds the sections in a fixed order from one snapshot.
// Returns null if nothing is selected, and menuForEvent() then opens no menu.
std::unique_ptr<QMenu> TKRDocumentView::getObjectContextMenu(const QVariantMap& click)
{
    Q_UNUSED(click);
    TKRCoordPosWindowController::sharedInstance().orderOut();
    TKRPageObject& page = *m_pageObject;
    const ObjectRef last = page.getLastSelectObject();
    if (!last)
        return nullptr;
    const ObjectMenuSelection s = objectMenuSelection(page, last);

    auto menu = std::make_unique<QMenu>(this);
    addObjectMenuClipboardRows(*menu, *this, s);
    menu->addSeparator();
    addObjectMenuLockRow(*menu, *this, s);
    menu->addSeparator();
    if (s.boxKind) {
        addObjectMenuFixedBoxRow(*menu, *this, s);
        menu->addSeparator();
        addObjectMenuCancelRows(*menu, *this, s);
        menu->addSeparator();
        addObjectMenuLinkRows(*menu, *this, s);
        menu->addSeparator();
    }
    addObjectMenuArrangeRows(*menu, *this, s);
    // Whether the effect section appears depends on the last object alone; the helper then looks
    // at the whole selection.
    if (s.effectPart) {
        menu->addSeparator();
        addObjectMenuEffectRows(*menu, *this, s);
    }
    // Tests the last object's own type and not the shared kind, so a mixed selection that ends on
    // a text still gets the row.
    if (last->objectType() == TKRBaseObject::TextType) {
        menu->addSeparator();
        contextMenuItem(*menu, "STR_MENU_O_RASTERIZE", true, [this] { handleRasterizeText(); });
    }
    menu->addSeparator();
    addObjectMenuGroupRows(*menu, *this, s);
    addObjectMenuDescriptionRow(*menu, *this, s);
    return menu;
}
