/*
 * Checks the canvas's context menu: which rows it has, whether they are enabled or checked, and
 * what triggering them does to the page. The tests build the menu without showing it, then look
 * rows up by object name or compare the whole menu as one line of text. There are two ways in:
 * menuForEvent takes a point in the view and may change the selection first, while
 * getObjectContextMenu is called after the test has made the selection itself. The last test sends
 * real events and catches the menu through a presenter. System settings and the test mode flag are
 * shared by the whole process, so the fixture resets them after each test.
 */
#include "CanvasFixtures.h"

#include "canvas/CanvasKeys.h"
#include "canvas/TKRBoxOperation.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRIllustObject.h"
#include "model/objects/TKRShapeObject.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

// Searches the actions that are children of the menu at any depth first, then those the menu lists
// without owning them. Null means that no row has the key, which the tests use to show that a row
// is absent; a disabled row is still found.
QAction* menuItemNamed(QMenu& menu, const QString& key)
{
    const auto items = menu.findChildren<QAction*>(key);
    // A separator is a QAction too and can carry an object name, so it must not be taken for the
    // row.
    for (QAction* item : items)
        if (!item->isSeparator())
            return item;
    for (QAction* item : menu.actions())
        if (item->objectName() == key)
            return item;
    return nullptr;
}

// The menu on one line: "|" a separator, each item its key without
// "STR_MENU_O_", "+" when enabled and "-" when not, "[x]" or "[ ]" when it can
// be checked, a submenu's items in parentheses after it (not those of the
// applications, which are the machine's).
QString menuOutline(const QMenu& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            items << QStringLiteral("|");
            continue;
        }
        // An action without an object name is shown by its visible text, so it still turns up in
        // the outline and is not lost.
        QString row = item->objectName().isEmpty() ? item->text() : item->objectName();
        row.remove(QStringLiteral("STR_MENU_O_"));
        // For example, an enabled and checked STR_MENU_O_OBJ_LOCK becomes OBJ_LOCK+[x], and a
        // disabled group submenu with two disabled rows becomes GROUP-(GROUP- GROUP_CLEAN-).
        row += item->isEnabled() ? QStringLiteral("+") : QStringLiteral("-");
        if (item->isCheckable())
            row += item->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
        // The applications row itself stays in the outline as OPEN_APPLICATIONS+; only its items
        // are left out.
        if (item->menu() && item->objectName() != QStringLiteral("STR_MENU_O_OPEN_APPLICATIONS"))
            row += QLatin1Char('(') + menuOutline(*item->menu()) + QLatin1Char(')');
        items << row;
    }
    return items.join(QLatin1Char(' '));
}

class CanvasMenus : public ToolCanvasTest {
protected:
    void SetUp() override
    {
        ToolCanvasTest::SetUp();
        // The shell gets the same album that the tests change with setSaveMode, so the canvas sees
        // the new mode.
        shell.album = album;
        useTool(canvas::kToolModeSelect);
        // Kept for TearDown, since one test replaces the settings in the shared instance.
        previousSettings = TKRSystemSettings::sharedInstance().systemSettingTKRDic();
    }
    void TearDown() override
    {
        // Both values live in shared instances; left as they are, they would change the menus of
        // the tests that run afterwards.
        TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(previousSettings);
        AppDelegateState::sharedInstance().setIsTestMode(false);
        ToolCanvasTest::TearDown();
    }
    // Gives a point in view coordinates inside an object. The second argument is a fraction of the
    // object's view rect: (0.5, 0.5) is its centre, (0.25, 0.5) a quarter of the way in from the
    // left. The canvas is drawn once before the coordinates are taken.
    QPointF at(const TKRPageObject::ObjectRef& object, QPointF inside = QPointF(0.5, 0.5))
    {
        paint();
        const QRectF r = page->getViewRectFromLayerRect(object->getRect());
        return r.topLeft() + QPointF(r.width() * inside.x(), r.height() * inside.y());
    }
    // Runs the canvas's drawing code into a throwaway image. The pixels are not looked at, so the
    // image is not cleared first.
    void paint()
    {
        QImage image(shown().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        shown().drawRect(painter, QRectF(image.rect()));
    }
    // The caller owns the menu. Null means that there is none at this point, as for a description
    // object outside test mode.
    std::unique_ptr<QMenu> menuAt(const QPointF& point) { return shown().menuForEvent(point); }

    std::shared_ptr<TKRAlbumObject> album = std::make_shared<TKRAlbumObject>();
    QVariantMap previousSettings;
};

TEST_F(CanvasMenus, EmptyAreaClearsTheSelectionAndOffersPasteOnlyWithACopy)
{
    const auto s = shape(QRectF(20000, 20000, 20000, 20000));
    place(s);
    page->selectObject(0, false);
    // The shape ends at 20000 + 20000 = 40000 in both directions, so this point is far away from
    // it.
    const QPointF empty = page->getViewPointFromLayerPoint(QPointF(200000, 150000));
    auto menu = menuAt(empty);
    ASSERT_TRUE(menu);
    // The shape was selected just before, so it was the request for the menu that cleared the
    // selection.
    EXPECT_TRUE(page->getSelectedObjectArray().isEmpty());
    ASSERT_TRUE(menuItemNamed(*menu, "STR_MENU_O_PASTE"));
    EXPECT_FALSE(menuItemNamed(*menu, "STR_MENU_O_PASTE")->isEnabled());
    EXPECT_FALSE(menuItemNamed(*menu, "STR_MENU_P_EXPORT_JPEG")) << "no JPEG export without the setting";
    EXPECT_TRUE(menuItemNamed(*menu, "STR_MENU_P_EXPORT_PAGEDATA"));

    // The request above emptied the selection and copy needs one, so the shape is selected again.
    page->selectObject(0, false);
    shown().copy();
    // The JPEG row depends on the EXPORT entry nested inside JPEG, stored as the string 1.
    TKRSystemSettings::sharedInstance().setSystemSettingTKRDic(
        {{QStringLiteral("JPEG"), QVariantMap{{QStringLiteral("EXPORT"), QStringLiteral("1")}}}});
    // The assignment destroys the first menu together with the actions it owns, so rows are looked
    // up again and not kept from before.
    menu = menuAt(empty);
    EXPECT_TRUE(menuItemNamed(*menu, "STR_MENU_O_PASTE")->isEnabled());
    EXPECT_TRUE(menuItemNamed(*menu, "STR_MENU_P_EXPORT_JPEG"));
}

TEST_F(CanvasMenus, TheMenuObjectIsChosenFromTheSelection)
{
    // The back shape spans 20000 to 80000 and the locked one 30000 to 50000. The centre of the
    // locked one, (40000, 40000), therefore lies on both, with the locked one in front because it
    // is placed later.
    const auto back = shape(QRectF(20000, 20000, 60000, 60000));
    const auto lockedFront = shape(QRectF(30000, 30000, 20000, 20000));
    const auto other = shape(QRectF(120000, 20000, 20000, 20000));
    place(back, lockedFront, other);
    lockedFront->setLocked(true);

    // A locked object in front of a selected unlocked one: the unlocked one is the menu's.
    page->selectObject(0, false);
    page->selectObject(2, true);
    ASSERT_TRUE(menuAt(at(lockedFront)));
    // The other shape was selected last until now. The click makes the back shape the last one and
    // keeps both in the selection.
    EXPECT_EQ(page->getLastSelectObject(), back);
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2);

    // An already selected object keeps the selection and becomes the last.
    ASSERT_TRUE(menuAt(at(other)));
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2);
    EXPECT_EQ(page->getLastSelectObject(), other);
}

TEST_F(CanvasMenus, RowsFollowTheKindOfTheSelection)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    const auto t = text();
    place(box, t);
    page->selectObject(0, false);
    page->selectObject(1, true);
    auto menu = shown().getObjectContextMenu({});
    ASSERT_TRUE(menu);
    for (const char* key : {"STR_MENU_O_FIXED_BOX", "STR_MENU_O_CANCEL_STENCIL", "STR_MENU_O_CANCEL_SLOPY_BORDER",
                            "STR_MENU_O_IMAGE_RESET"}) {
        SCOPED_TRACE(key);
        // The rows have to be missing altogether; a row that was merely disabled would be found
        // and fail here.
        EXPECT_FALSE(menuItemNamed(*menu, key)) << "a mixed selection has no box rows";
    }

    auto illustration = std::make_shared<TKRIllustObject>();
    illustration->setRect(QRectF(120000, 20000, 30000, 30000));
    place(illustration);
    // The box and the text are still on the page, so the index is looked up and not assumed.
    // Passing false drops their selection.
    page->selectObject(page->getObjectIndex(illustration.get()), false);
    menu = shown().getObjectContextMenu({});
    QAction* illust = menuItemNamed(*menu, "STR_MENU_O_ILLUST");
    ASSERT_TRUE(illust);
    EXPECT_TRUE(illust->isChecked());
    ASSERT_TRUE(menuItemNamed(*menu, "STR_MENU_O_FIXED_BOX"));
    // For an illustration this row stays in the menu and is only disabled, unlike in the mixed
    // selection above, where it is missing.
    EXPECT_FALSE(menuItemNamed(*menu, "STR_MENU_O_FIXED_BOX")->isEnabled());
}

TEST_F(CanvasMenus, ApplicationRowsOnlyInLinkMode)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    place(box);
    page->selectObject(0, false);
    for (const int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // Only the save mode changes between the rounds. The menu is built again in each, so it is
        // made with the new mode.
        album->setSaveMode(mode);
        auto menu = shown().getObjectContextMenu({});
        EXPECT_EQ(menuItemNamed(*menu, "STR_MENU_O_OPEN_APPLICATIONS") != nullptr, mode == 3);
        EXPECT_EQ(menuItemNamed(*menu, "STR_MENU_O_UPDATE_LATEST") != nullptr, mode == 3);
        // This row is present in both modes and just changes its state, so it is used without a
        // null check. The two rows above are missing in mode 1.
        EXPECT_EQ(menuItemNamed(*menu, "STR_MENU_O_LINK_IMAGE_LIST")->isEnabled(), mode == 3);
    }
}

TEST_F(CanvasMenus, ObjectMenuRowsForEachKindOfSelection)
{
    struct Case {
        const char* name;
        // Runs on an emptied page with save mode 1 and test mode off. It places and selects the
        // objects and switches on whatever mode its case needs.
        std::function<void()> select;
    };
    const Case cases[] = {
        {"a photo box",
         [this] {
             place(photoBox());
             page->selectObject(0, false);
         }},
        {"an empty box",
         [this] {
             // This box is never given an image path. Its effect submenus are then disabled as a
             // whole, while the rows inside keep their own state, as in
             // DROPSHADOW-(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+).
             auto box = std::make_shared<TKRBoxObject>(false);
             box->setRect(QRectF(20000, 20000, 40000, 30000));
             place(box);
             page->selectObject(0, false);
         }},
        {"a locked photo box in link mode",
         [this] {
             // Two conditions meet here. The lock disables cutting, the fixed box row, rotation
             // and effects but not the order submenu; mode 3 adds the two application rows and
             // enables LINK_IMAGE_LIST.
             auto box = photoBox();
             box->setLocked(true);
             place(box);
             album->setSaveMode(3);
             page->selectObject(0, false);
         }},
        {"a shape",
         [this] {
             place(shape());
             page->selectObject(0, false);
         }},
        {"a text in test mode",
         [this] {
             place(text());
             // Test mode adds the DESCRIPTION row at the end of the menu.
             AppDelegateState::sharedInstance().setIsTestMode(true);
             page->selectObject(0, false);
         }},
        {"two shapes",
         [this] {
             place(shape(), shape(QRectF(60000, 10000, 20000, 20000)));
             page->selectObject(0, false);
             page->selectObject(1, true);
         }},
        {"a group of a photo box and a shape in test mode",
         [this] {
             place(photoBox(), shape(QRectF(90000, 10000, 20000, 20000)));
             page->selectObject(0, false);
             page->selectObject(1, true);
             auto menu = shown().getObjectContextMenu({});
             // The group is made through the menu's own first GROUP row. Triggering it works at
             // once, so the two objects are already one when index 0 is selected below.
             menu->findChild<QMenu*>("STR_MENU_O_GROUP")->actions().at(0)->trigger();
             AppDelegateState::sharedInstance().setIsTestMode(true);
             page->selectObject(0, false);
         }},
    };
    // PASTE is disabled throughout because no case copies anything. The GROUP submenu shows the
    // selection's state: both rows off for one plain object, GROUP on for two shapes, GROUP_CLEAN
    // on for an existing group.
    const char* const expected[] = {
        // a photo box
        "COPY+ CUT+ PASTE- PASTE_EFFECT- | ILLUST+[ ] | OBJ_LOCK+[ ] | FIXED_BOX+[ ] | CANCEL_STENCIL- "
        "CANCEL_SLOPY_BORDER- CANCEL_EFFECT- IMAGE_RESET- | LINK_IMAGE_LIST- | "
        "ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ "
        "ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | DROPSHADOW+(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) "
        "KEYLINE+(KEYLINE_CANCEL- KEYLINE_SETTING+) COLORADJUSTMENT+(COLORADJUSTMENT_CANCEL- "
        "COLORADJUSTMENT_SETTING+) OVERRAY+(OVERRAY_CANCEL- OVERRAY_SETTING+) "
        "TRANSPARENCY+(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP-(GROUP- GROUP_CLEAN-)",
        // an empty box
        "COPY+ CUT+ PASTE- PASTE_EFFECT- | ILLUST-[ ] | OBJ_LOCK-[ ] | FIXED_BOX+[ ] | CANCEL_STENCIL- "
        "CANCEL_SLOPY_BORDER- CANCEL_EFFECT- IMAGE_RESET- | LINK_IMAGE_LIST- | "
        "ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ "
        "ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | DROPSHADOW-(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) "
        "KEYLINE-(KEYLINE_CANCEL- KEYLINE_SETTING+) COLORADJUSTMENT-(COLORADJUSTMENT_CANCEL- "
        "COLORADJUSTMENT_SETTING+) OVERRAY-(OVERRAY_CANCEL- OVERRAY_SETTING+) "
        "TRANSPARENCY-(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP-(GROUP- GROUP_CLEAN-)",
        // a locked photo box in link mode
        "COPY+ CUT- PASTE- PASTE_EFFECT- | ILLUST-[ ] | OBJ_LOCK+[x] | FIXED_BOX-[ ] | CANCEL_STENCIL- "
        "CANCEL_SLOPY_BORDER- CANCEL_EFFECT- IMAGE_RESET- | OPEN_APPLICATIONS+ UPDATE_LATEST+ "
        "| LINK_IMAGE_LIST+ | ROTATION_INVERSION-(ROTATION_R90- "
        "ROTATION_L90- ROTATION_180-) ORDER+(ORDER_MOST_FRONT+ ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) "
        "| DROPSHADOW-(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) KEYLINE-(KEYLINE_CANCEL- KEYLINE_SETTING+) "
        "COLORADJUSTMENT-(COLORADJUSTMENT_CANCEL- COLORADJUSTMENT_SETTING+) OVERRAY-(OVERRAY_CANCEL- "
        "OVERRAY_SETTING+) TRANSPARENCY-(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP-(GROUP- "
        "GROUP_CLEAN-)",
        // a shape
        "COPY+ CUT+ PASTE- | OBJ_LOCK+[ ] | ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ "
        "ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | "
        "DROPSHADOW+(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) KEYLINE+(KEYLINE_CANCEL- KEYLINE_SETTING+) "
        "TRANSPARENCY+(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP-(GROUP- GROUP_CLEAN-)",
        // a text in test mode
        "COPY+ CUT+ PASTE- | OBJ_LOCK+[ ] | ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ "
        "ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | RASTERIZE+ "
        "| GROUP-(GROUP- GROUP_CLEAN-) | DESCRIPTION+[ ]",
        // two shapes
        "COPY+ CUT+ PASTE- | OBJ_LOCK+[ ] | ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ "
        "ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | "
        "DROPSHADOW+(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) KEYLINE+(KEYLINE_CANCEL- KEYLINE_SETTING+) "
        "TRANSPARENCY+(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP+(GROUP+ GROUP_CLEAN-)",
        // a group of a photo box and a shape in test mode
        "COPY+ CUT+ PASTE- PASTE_EFFECT- | ILLUST+[ ] | OBJ_LOCK-[ ] | FIXED_BOX-[ ] | CANCEL_STENCIL- "
        "CANCEL_SLOPY_BORDER- CANCEL_EFFECT- IMAGE_RESET- | LINK_IMAGE_LIST- | "
        "ROTATION_INVERSION+(ROTATION_R90+ ROTATION_L90+ ROTATION_180+) ORDER+(ORDER_MOST_FRONT+ "
        "ORDER_FRONT+ ORDER_BACK+ ORDER_MOST_BACK+) | DROPSHADOW+(DROPSHADOW_CANCEL- DROPSHADOW_SETTING+) "
        "KEYLINE+(KEYLINE_CANCEL- KEYLINE_SETTING+) COLORADJUSTMENT+(COLORADJUSTMENT_CANCEL- "
        "COLORADJUSTMENT_SETTING+) OVERRAY+(OVERRAY_CANCEL- OVERRAY_SETTING+) "
        "TRANSPARENCY+(TRANSPARENCY_CANCEL- TRANSPARENCY_SETTING+) | GROUP+(GROUP- GROUP_CLEAN+) | "
        "DESCRIPTION+[ ]",
    };
    // Cases and outlines belong together by position. This catches a differing count but not a
    // swapped order, so a new case needs its outline at the same place in the other array.
    static_assert(std::size(cases) == std::size(expected));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The selection is dropped before its objects are removed. With the page empty, index 0 is
        // again the first object that the case places.
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        // Earlier cases leave link mode or test mode switched on. Going back to the defaults keeps
        // a case independent of its place in the list.
        album->setSaveMode(1);
        AppDelegateState::sharedInstance().setIsTestMode(false);
        c.select();
        auto menu = shown().getObjectContextMenu({});
        ASSERT_TRUE(menu);
        // Converted to std::string so that it compares with the literal and a mismatch is printed
        // as readable text.
        EXPECT_EQ(menuOutline(*menu).toStdString(), expected[i]);
    }
}

TEST_F(CanvasMenus, RotationAndOrderRowsRunTheirCommands)
{
    struct Case {
        const char* submenu;
        const char* key;
        qsizetype index; // of the middle one of five shapes afterwards
        double degree;
    };
    // The middle shape starts at index 2 of 0 to 4, and a higher index is further in front: one
    // step forward gives 3, all the way gives 4, and backwards it is 1 and 0. A left turn from 0
    // degrees is expected as 270, not -90.
    const Case cases[] = {
        {"STR_MENU_O_ROTATION_INVERSION", "STR_MENU_O_ROTATION_R90", 2, 90},
        {"STR_MENU_O_ROTATION_INVERSION", "STR_MENU_O_ROTATION_L90", 2, 270},
        {"STR_MENU_O_ROTATION_INVERSION", "STR_MENU_O_ROTATION_180", 2, 180},
        {"STR_MENU_O_ORDER", "STR_MENU_O_ORDER_MOST_FRONT", 4, 0},
        {"STR_MENU_O_ORDER", "STR_MENU_O_ORDER_FRONT", 3, 0},
        {"STR_MENU_O_ORDER", "STR_MENU_O_ORDER_BACK", 1, 0},
        {"STR_MENU_O_ORDER", "STR_MENU_O_ORDER_MOST_BACK", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        // Kept in a variable because its index changes; the pointer still finds it after the
        // command.
        const auto middle = shape(QRectF(30000, 30000, 20000, 20000));
        place(shape(QRectF(20000, 20000, 20000, 20000)), shape(QRectF(25000, 25000, 20000, 20000)), middle,
              shape(QRectF(35000, 35000, 20000, 20000)), shape(QRectF(40000, 40000, 20000, 20000)));
        page->selectObject(2, false);
        auto menu = shown().getObjectContextMenu({});
        QMenu* submenu = menu->findChild<QMenu*>(c.submenu);
        ASSERT_TRUE(submenu);
        QAction* item = menuItemNamed(*submenu, c.key);
        ASSERT_TRUE(item);
        item->trigger();
        // Both values are checked in each case, so a rotation that moved the shape in the order,
        // or an order command that turned it, would fail as well.
        EXPECT_EQ(page->getObjectIndex(middle.get()), c.index);
        EXPECT_DOUBLE_EQ(middle->rotateDegree(), c.degree);
    }
}

TEST_F(CanvasMenus, DescriptionObjectsGiveAMenuOnlyInTestMode)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    box->setIsDescription(true);
    place(box);
    // With descriptions drawn, the missing menu below is down to test mode and not to a hidden
    // box.
    page->setDrawDescription(true);
    EXPECT_FALSE(menuAt(at(box)));
    // The refused click must not select the box either.
    EXPECT_TRUE(page->getSelectedObjectArray().isEmpty());
    AppDelegateState::sharedInstance().setIsTestMode(true);
    // The same point on the same box now gives a menu; the flag is all that changed.
    EXPECT_TRUE(menuAt(at(box)));
}

TEST_F(CanvasMenus, EffectSubmenusWithoutSavedSettingsKeepCancelAndSetting)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    place(box);
    page->selectObject(0, false);
    // A precondition: the box has to accept effects, or the submenu would tell nothing about saved
    // settings.
    ASSERT_TRUE(box->imageEffect() && box->imageEffect()->canSetImageEffect());
    auto menu = shown().getObjectContextMenu({});
    QMenu* shadow = menu->findChild<QMenu*>("STR_MENU_O_DROPSHADOW");
    ASSERT_TRUE(shadow);
    // The exact count matters: with nothing saved, no further row may stand beside Cancel and
    // Setting.
    ASSERT_EQ(shadow->actions().size(), 2);
    EXPECT_EQ(shadow->actions().at(0)->objectName(), "STR_MENU_O_DROPSHADOW_CANCEL");
    EXPECT_EQ(shadow->actions().at(1)->objectName(), "STR_MENU_O_DROPSHADOW_SETTING");
}

TEST_F(CanvasMenus, ARightClickOpensTheMenuWhoseLockItemLocks)
{
    const auto box = photoBox(QRectF(20000, 20000, 40000, 30000));
    place(box);
    // The trailing underscore keeps the counter from hiding the fixture's shown(), which is called
    // further down.
    int shown_ = 0;
    // The canvas hands the finished menu to this function, so the test can trigger a row without a
    // popup waiting for input.
    TKRDocumentView::setContextMenuPresenter([&](QMenu& menu) {
        ++shown_;
        QAction* lock = menuItemNamed(menu, "STR_MENU_O_OBJ_LOCK");
        // ASSERT in here leaves only the lambda, not the test. The count is raised before it, so
        // the checks outside can still tell that a menu came.
        ASSERT_TRUE(lock);
        ASSERT_TRUE(lock->isEnabled());
        lock->trigger();
    });
    const QPointF point = at(box);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), shown().mapToGlobal(point.toPoint()));
    // sendEvent delivers the event before it returns, so the count and the lock can be checked
    // straight away.
    QApplication::sendEvent(&shown(), &event);
    EXPECT_EQ(shown_, 1);
    EXPECT_TRUE(box->isLocked());

    // A Meta-press (the design's Control-click) opens the menu too.
    box->setLocked(false);
    QMouseEvent metaPress(QEvent::MouseButtonPress, point, shown().mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::MetaModifier);
    QApplication::sendEvent(&shown(), &metaPress);
    // The release completes the click. It must not open another menu: press and release together
    // raise the count only from 1 to 2.
    QMouseEvent metaRelease(QEvent::MouseButtonRelease, point, shown().mapToGlobal(point), Qt::LeftButton,
                            Qt::NoButton, Qt::MetaModifier);
    QApplication::sendEvent(&shown(), &metaRelease);
    EXPECT_EQ(shown_, 2);
    EXPECT_TRUE(box->isLocked());

    // The in-box overlay leaves its right click to the canvas's menu.
    box->setLocked(false);
    TKRBoxOperation* overlay = shown().boxOperation();
    // The overlay is 40 by 40 with its corner 20 left of and 20 above the point, so its local (20,
    // 20) is the same spot on the box as before.
    overlay->setGeometry(QRect(point.toPoint() - QPoint(20, 20), QSize(40, 40)));
    overlay->setOperationObject(box);
    overlay->show();
    QContextMenuEvent onOverlay(QContextMenuEvent::Mouse, QPoint(20, 20), overlay->mapToGlobal(QPoint(20, 20)));
    // The event goes to the overlay and not to the canvas, so a third call of the presenter shows
    // that the click was passed on.
    QApplication::sendEvent(overlay, &onOverlay);
    // The presenter is set for the class and its lambda refers to a local counter, so it has to be
    // removed before the test returns. The body itself uses only EXPECT, so no failed check can
    // leave early and skip this line.
    TKRDocumentView::setContextMenuPresenter({});
    EXPECT_EQ(shown_, 3);
    EXPECT_TRUE(box->isLocked());
}

} // namespace
