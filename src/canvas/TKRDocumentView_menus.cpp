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

TKRDocumentView::ContextMenuPresenter& contextMenuPresenter()
{
    static TKRDocumentView::ContextMenuPresenter presenter;
    return presenter;
}

std::shared_ptr<TKRAlbumObject> contextMenuAlbum()
{
    CanvasShellServices* shell = CanvasShellServices::instance();
    return shell ? shell->currentAlbum() : nullptr;
}

bool contextMenuLinkMode()
{
    const auto album = contextMenuAlbum();
    return album && album->saveMode() == 3;
}

QAction* contextMenuItem(QMenu& menu, const char* key, bool enabled, std::function<void()> action)
{
    QAction* item = menu.addAction(platform::localized(QString::fromLatin1(key)));
    item->setObjectName(QString::fromLatin1(key));
    item->setEnabled(enabled);
    QObject::connect(item, &QAction::triggered, &menu, [action = std::move(action)] { action(); });
    return item;
}

QMenu* contextMenuSubmenu(QMenu& menu, const char* key, bool enabled)
{
    QMenu* sub = menu.addMenu(platform::localized(QString::fromLatin1(key)));
    sub->menuAction()->setObjectName(QString::fromLatin1(key));
    sub->setObjectName(QString::fromLatin1(key));
    sub->setEnabled(enabled);
    return sub;
}

TKRBoxObject* contextMenuBox(const ObjectRef& object)
{
    auto* box = dynamic_cast<TKRBoxObject*>(object.get());
    return box && box->objectType() == TKRBaseObject::BoxType ? box : nullptr;
}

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

struct ContextMenuEffect {
    const char* head;
    const char* cancel;
    const char* names;
    const char* setting;
    bool (ImageEffect::*canSet)() const;
    qint64 (ImageEffect::*enabled)() const;
};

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

} // namespace

void TKRDocumentView::setContextMenuPresenter(ContextMenuPresenter presenter)
{
    contextMenuPresenter() = std::move(presenter);
}

void TKRDocumentView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse) {
        QWidget::contextMenuEvent(event);
        return;
    }
    openContextMenu(QPointF(event->pos()), event->globalPos());
    event->accept();
}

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
    if (tool == canvas::kToolModeBackColor || tool == canvas::kToolModeShape) {
        if (tool == canvas::kToolModeShape && page.tempShapeObject())
            page.clearShapeObject();
        if (ToolButtonsPanel* palette = ToolButtonsPanel::existingInstance())
            palette->changeSelectMode();
        sendSelectedObjectInfo();
        update();
    }

    bool isH = false;
    qint64 lineIndex = -1;
    if (page.guideLineHitTest(point, &isH, &lineIndex))
        return getGuideLineContextMenu({{QStringLiteral("GuideLineIsH"), isH},
                                        {QStringLiteral("GuideLineIndex"), lineIndex}});

    QVariantMap click{{QStringLiteral("TargetPoint"), point}};
    std::unique_ptr<QMenu> menu;
    ObjectRef hit = page.objectHitTest(point);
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
        if (selected.contains(hit)) {
            page.groupObject(hit.get()) ? void(page.selectGroupObject(hit, command, true)) : toggleTwice(hit);
        } else {
            ObjectRef unlocked;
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
    bool anyUnlocked = false;
    for (const auto& object : page.getObjectArray())
        anyUnlocked = anyUnlocked || !object->isLocked();
    const auto flipMenu = [&](const char* head, const char* all, bool vertical) {
        QMenu* sub = contextMenuSubmenu(*menu, head, anyUnlocked);
        for (const QVariant& entry : page.getFlipInfoArray()) {
            const QVariantMap area = entry.toMap();
            const QString title =
                TKRSystemValues::sharedInstance().stringFromCharset(area.value(QStringLiteral("Flip_Name")).toString());
            const QRectF rect = foundation::rectFromString(area.value(QStringLiteral("Flip_Area")).toString());
            QAction* item = sub->addAction(title);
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

std::unique_ptr<QMenu> TKRDocumentView::getObjectContextMenu(const QVariantMap& click)
{
    Q_UNUSED(click);
    TKRCoordPosWindowController::sharedInstance().orderOut();
    TKRPageObject& page = *m_pageObject;
    const ObjectRef last = page.getLastSelectObject();
    if (!last)
        return nullptr;
    const ObjectList& selected = page.getSelectedObjectArray();
    int kind = last->objectType();
    for (const auto& object : selected)
        if (!TKRBaseObject::isEqualObjectType(object->objectType(), kind))
            kind = 6;
    const bool boxKind = kind == TKRBaseObject::IllustType || kind == TKRBaseObject::BoxType;
    const bool unlocked = page.objectSelectingWithUnlock();
    const bool lastLocked = last->isLocked();
    const auto lastGroup = page.groupObject(last.get());
    const bool groupWhole = lastGroup && lastGroup->drawTrackerObjects().isEmpty();
    const bool linkMode = contextMenuLinkMode();
    const auto album = contextMenuAlbum();
    const bool testMode = AppDelegateState::sharedInstance().isTestMode();

    auto menu = std::make_unique<QMenu>(this);
    contextMenuItem(*menu, "STR_MENU_O_COPY", true, [this] { copy(); });
    contextMenuItem(*menu, "STR_MENU_O_CUT", unlocked, [this] { cut(); });
    contextMenuItem(*menu, "STR_MENU_O_PASTE", album && album->copyMode(), [this] { paste(); });
    if (boxKind) {
        contextMenuItem(*menu, "STR_MENU_O_PASTE_EFFECT", unlocked && album && album->copyModeEffect(),
                        [this] { pasteImageEffectOnly(); });
        menu->addSeparator();
        bool anyPhoto = false;
        for (const auto& object : selected)
            if (const auto* box = dynamic_cast<const TKRBoxObject*>(object.get()))
                anyPhoto = anyPhoto || box->hasImage();
        QAction* illust = contextMenuItem(*menu, "STR_MENU_O_ILLUST", unlocked && anyPhoto, [] {});
        illust->setCheckable(true);
        illust->setChecked(kind == TKRBaseObject::IllustType);
        const bool illustChecked = illust->isChecked();
        disconnect(illust, &QAction::triggered, nullptr, nullptr);
        connect(illust, &QAction::triggered, menu.get(), [this, illustChecked] { handleMenuIllust(illustChecked); });
    }
    menu->addSeparator();
    bool lockable = false;
    for (const auto& object : selected)
        lockable = lockable || (!contextMenuEmptyBox(object) && !page.groupObject(object.get()));
    const bool lockChecked = lastLocked;
    QAction* lock = contextMenuItem(*menu, "STR_MENU_O_OBJ_LOCK", lockable,
                                    [this, lockChecked] { handleMenuLockedObject(lockChecked); });
    lock->setCheckable(true);
    lock->setChecked(lockChecked);
    menu->addSeparator();

    if (boxKind) {
        bool fixable = kind == TKRBaseObject::BoxType && unlocked;
        if (fixable && lastGroup) {
            bool outside = false;
            for (const auto& object : selected)
                outside = outside || (contextMenuBox(object) && page.groupObject(object.get()) != lastGroup);
            fixable = outside;
        }
        const auto* lastBox = dynamic_cast<const TKRBoxObject*>(last.get());
        const bool fixedChecked = lastBox && lastBox->isFixed();
        QAction* fixed = contextMenuItem(*menu, "STR_MENU_O_FIXED_BOX", fixable,
                                         [this, fixedChecked] { handleMenuFixedBox(fixedChecked); });
        fixed->setCheckable(true);
        fixed->setChecked(fixedChecked);
        menu->addSeparator();
        bool stencil = false;
        bool sloppy = false;
        bool effect = false;
        bool movedPhoto = false;
        for (const auto& object : selected) {
            if (object->isLocked())
                continue;
            if (const TKRBoxObject* box = contextMenuBox(object)) {
                stencil = stencil || box->isAppliedStencil();
                sloppy = sloppy || box->isAppliedSloppyBorder();
                movedPhoto = movedPhoto || (box->hasImage() && !contextMenuAtRest(*box));
            }
            effect = effect || (object->imageEffect() && object->imageEffect()->isEnableEffect());
        }
        const bool photoKind = kind == TKRBaseObject::BoxType;
        contextMenuItem(*menu, "STR_MENU_O_CANCEL_STENCIL", unlocked && photoKind && stencil && !lastLocked,
                        [this] { handleMenuCancelStencil(); });
        contextMenuItem(*menu, "STR_MENU_O_CANCEL_SLOPY_BORDER", unlocked && photoKind && sloppy && !lastLocked,
                        [this] { handleMenuCancelSloppyBorder(); });
        contextMenuItem(*menu, "STR_MENU_O_CANCEL_EFFECT", unlocked && effect && !lastLocked,
                        [this] { handleMenuCancelEffect(); });
        contextMenuItem(*menu, "STR_MENU_O_IMAGE_RESET", movedPhoto && !lastGroup && !lastLocked,
                        [this] { handleMenuImageReset(); });
        menu->addSeparator();
        const QList<TKRPageObject::BoxRef> withPhotos = page.selectingHasImageBoxObject();
        if (linkMode) {
            QMenu* apps = contextMenuSubmenu(*menu, "STR_MENU_O_OPEN_APPLICATIONS", !withPhotos.isEmpty());
            if (!withPhotos.isEmpty()) {
                std::unique_ptr<QMenu> list = TKRUtils::otherApplicationList(
                    withPhotos.first()->imagePath(), this,
                    [this](QAction* item) { handleMenuOpenApplications(item->data().toMap()); });
                if (list) {
                    const auto actions = list->actions();
                    for (QAction* action : actions)
                        action->setParent(apps);
                    apps->addActions(actions);
                }
            }
            contextMenuItem(*menu, "STR_MENU_O_UPDATE_LATEST", !withPhotos.isEmpty(),
                            [this] { handleMenuUpdateLatest(); });
            menu->addSeparator();
        }
        contextMenuItem(*menu, "STR_MENU_O_LINK_IMAGE_LIST", linkMode, [] {
            if (CanvasShellServices* shell = CanvasShellServices::instance())
                shell->linkImageList();
        });
        menu->addSeparator();
    }

    bool rotatable = false;
    bool reversible = false;
    for (const auto& object : selected) {
        const TKRBoxObject* box = contextMenuBox(object);
        rotatable = rotatable || (box && !box->isLocked() && box->hasImage()) || object->canRotate();
        reversible = reversible || object->canReverse();
    }
    QMenu* rotation = contextMenuSubmenu(*menu, "STR_MENU_O_ROTATION_INVERSION", rotatable || reversible);
    contextMenuItem(*rotation, "STR_MENU_O_ROTATION_R90", rotatable, [this] { handleMenuRight90Rotate(); });
    contextMenuItem(*rotation, "STR_MENU_O_ROTATION_L90", rotatable, [this] { handleMenuLeft90Rotate(); });
    contextMenuItem(*rotation, "STR_MENU_O_ROTATION_180", rotatable, [this] { handleMenu180Rotate(); });
    QMenu* order = contextMenuSubmenu(*menu, "STR_MENU_O_ORDER", true);
    contextMenuItem(*order, "STR_MENU_O_ORDER_MOST_FRONT", true, [this] { handleMenuTopMost(); });
    contextMenuItem(*order, "STR_MENU_O_ORDER_FRONT", true, [this] { handleMenuTop(); });
    contextMenuItem(*order, "STR_MENU_O_ORDER_BACK", true, [this] { handleMenuBottom(); });
    contextMenuItem(*order, "STR_MENU_O_ORDER_MOST_BACK", true, [this] { handleMenuBottomMost(); });

    const bool effectPart = last->imageEffect() && last->imageEffect()->canSetImageEffect();
    if (effectPart) {
        menu->addSeparator();
        bool headEnabled = false;
        for (const auto& object : selected)
            headEnabled = headEnabled
                          || (object->imageEffect() && object->imageEffect()->canSetImageEffect()
                              && !contextMenuEmptyBox(object));
        headEnabled = headEnabled && unlocked && !lastLocked;
        const QVariantMap saved = TKRUtils::imageEffects().value_or(QVariantMap());
        for (int effectType = 0; effectType < 5; ++effectType) {
            const ContextMenuEffect& effect = kContextMenuEffects[effectType];
            bool present = false;
            bool switchedOn = false;
            bool nonEmptySeen = false;
            for (const auto& object : selected) {
                const auto record = object->imageEffect();
                if (!record || !record->canSetImageEffect())
                    continue;
                present = present || ((*record).*effect.canSet)();
                const bool empty = contextMenuEmptyBox(object);
                if (((*record).*effect.enabled)() != 0 && (!empty || nonEmptySeen))
                    switchedOn = true;
                nonEmptySeen = nonEmptySeen || !empty;
            }
            if (!present)
                continue;
            QMenu* head = contextMenuSubmenu(*menu, effect.head, headEnabled);
            contextMenuItem(*head, effect.cancel, switchedOn, [this, effectType] { handleCancelEffectType(effectType); });
            for (const QVariant& entry : saved.value(QString::fromLatin1(effect.names)).toList()) {
                const QVariantMap setting = entry.toMap();
                const QString name = setting.value(QStringLiteral("name")).toString();
                if (name.isEmpty())
                    continue;
                QAction* item = head->addAction(name);
                connect(item, &QAction::triggered, head,
                        [this, setting, effectType] { handleSetSavedEffect(setting, effectType); });
            }
            contextMenuItem(*head, effect.setting, true, [this, effectType] { handleOpenEffect(effectType); });
        }
    }
    if (last->objectType() == TKRBaseObject::TextType) {
        menu->addSeparator();
        contextMenuItem(*menu, "STR_MENU_O_RASTERIZE", true, [this] { handleRasterizeText(); });
    }
    menu->addSeparator();

    bool groupable = false;
    if (lastGroup) {
        for (const auto& object : selected) {
            if (object->isLocked() || (object->isDescription() && !page.groupObject(object.get())))
                continue;
            groupable = groupable || page.groupObject(object.get()) != lastGroup;
        }
    } else {
        qsizetype units = 0;
        for (const auto& unit : page.selectedGroupObjectArray())
            if (unit && !unit->isLocked() && !unit->isDescription())
                ++units;
        groupable = units > 1;
    }
    QMenu* group = contextMenuSubmenu(*menu, "STR_MENU_O_GROUP", groupable || lastGroup);
    contextMenuItem(*group, "STR_MENU_O_GROUP", groupable, [this] { handleAddGroup(); });
    contextMenuItem(*group, "STR_MENU_O_GROUP_CLEAN", lastGroup != nullptr, [this] { handleRemoveGroup(); });

    const TKRBoxObject* lastBox = contextMenuBox(last);
    if (testMode && (kind == TKRBaseObject::TextType || (lastBox && lastBox->hasImage()) || groupWhole)) {
        menu->addSeparator();
        bool describable = false;
        if (groupWhole) {
            for (const auto& object : selected) {
                const TKRBoxObject* box = contextMenuBox(object);
                describable = describable || object->objectType() == TKRBaseObject::TextType
                              || (box && !box->isLocked() && box->hasImage());
            }
        } else {
            describable = unlocked && (!effectPart || !lastLocked);
        }
        const bool described = last->isDescription();
        QAction* item = contextMenuItem(*menu, "STR_MENU_O_DESCRIPTION", describable,
                                        [this, described] { handleMenuDescription(described); });
        item->setCheckable(true);
        item->setChecked(described);
    }
    return menu;
}
