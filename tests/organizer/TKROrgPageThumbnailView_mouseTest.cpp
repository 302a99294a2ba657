/*
 * Plays mouse, keyboard and context menu input into a page strip and checks selection, current
 * page and removals. Photos are addressed in two ways: by page and place, as they are seen, and by
 * a flat index across the pages, which the selection uses. The helpers translate between the two,
 * so expectations can be written as places. Many checks pair the selection with the current page,
 * because a selection is meant to stay on one page. A right click also matters for its side
 * effect: it fixes the set of photos on which the menu commands then work.
 */
#include "organizer/TKROrgPageThumbnailView.h"

#include "PageStripFixtures.h"
#include "ScriptedUiServices.h"

#include "model/book/TKRAlbumObject.h"
#include "organizer/OrgPageStripKeys.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace pagestrip;

class PageStripMouseTest : public PageStripTest<TKROrgPageThumbnailView> {
protected:
    // The selection as page places of the current page.
    QList<qint64> selectedPlaces() const
    {
        QList<qint64> places;
        // Keeps the order of the selection, which some tests check. The page number returned by
        // the lookup is dropped, so the tests compare the current page separately; an index that
        // cannot be placed would show as -1.
        for (const qint64 index : m_strip->selIndexes()) {
            qint64 place = -1;
            m_strip->pageNumberOfViewIndex(index, &place);
            places.append(place);
        }
        return places;
    }

    void select(qint64 page, const QList<qint64>& places)
    {
        // The page becomes current before its photos are selected, and the places go in as given,
        // so {2, 0} yields a selection in descending order.
        m_strip->setCurrentPageNumber(page);
        QList<qint64> indexes;
        for (const qint64 place : places)
            indexes.append(m_strip->indexOfPageNumber(page, place));
        m_strip->setSelIndexArrayPtr(indexes);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(m_strip, &press);
    }

    // The strip's menu for a right click at the point.
    QMenu* menuAt(QPointF point)
    {
        // Building the menu also updates the current page and the right-click set, so some tests
        // call this and ignore the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point.toPoint(), m_strip->mapToGlobal(point.toPoint()));
        return m_strip->menuForEvent(&event);
    }

    // Keyed by text, without separators. Two items with the same text would fall together, so the
    // size counts distinct texts.
    static QMap<QString, bool> itemStates(const QMenu& menu)
    {
        QMap<QString, bool> states;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                states.insert(action->text(), action->isEnabled());
        return states;
    }
};

// Follows one selection across two pages. Whenever the current page changes, photos selected on
// the page left behind must lose their selected flag, which is checked on the photos themselves
// too.
TEST_F(PageStripMouseTest, ClicksKeepTheSelectionOnTheCurrentPage)
{
    buildWithPhotos({{"a", "b", "c"}, {"d", "e"}});
    click(m_strip, cellOf(1, 0).center());
    EXPECT_EQ(m_strip->currentPageNumber(), 1);
    EXPECT_EQ(selectedPlaces(), QList<qint64>{0});

    // Between two photos of another page: that page, nothing selected.
    click(m_strip, QPointF(cellOf(0, 2).right() + 30, cellOf(0, 2).center().y()));
    // The point is 30 pixels right of the last photo on page 0, still on the page but on no photo.
    EXPECT_EQ(m_strip->currentPageNumber(), 0);
    EXPECT_TRUE(m_strip->selIndexes().isEmpty());
    EXPECT_FALSE(m_strip->orgAllPageThumbArray().at(1).at(0)->isSelected());

    // Shift on another page than the current one selects that photo alone.
    click(m_strip, cellOf(0, 1).center());
    // The anchor b is on page 0, so there is no range to extend; e is selected alone and serves as
    // the anchor for the next Shift click.
    click(m_strip, cellOf(1, 1).center(), Qt::ShiftModifier);
    EXPECT_EQ(m_strip->currentPageNumber(), 1);
    EXPECT_EQ(selectedPlaces(), QList<qint64>{1});
    // On the current page Shift extends from the anchor, Command toggles.
    click(m_strip, cellOf(1, 0).center(), Qt::ShiftModifier);
    EXPECT_EQ(selectedPlaces(), (QList<qint64>{0, 1}));
    // Qt reports the Command key as ControlModifier on macOS. Toggling place 1 out of {0, 1}
    // leaves {0}.
    click(m_strip, cellOf(1, 1).center(), Qt::ControlModifier);
    EXPECT_EQ(selectedPlaces(), QList<qint64>{0});
    EXPECT_FALSE(m_strip->orgAllPageThumbArray().at(0).at(1)->isSelected());
}

// Zero is a valid flat position and must not be taken for a missing anchor. The range also has to
// follow places on the page, not flat order, in which x, y, z run the other way round.
TEST_F(PageStripMouseTest, ShiftExtendsFromAnAnchorAtTheFirstFlatPosition)
{
    build(1);
    // x is flat position 0 but stands last on its page: [z, y, x].
    for (const char* name : {"x", "y", "z"})
        m_strip->insertThumbnailItem(listItem(photo(QLatin1String(name))), 0, 0);
    m_strip->setRelatedDispArg(true);
    ASSERT_EQ(namesOnPage(0), (QStringList{"z", "y", "x"}));
    click(m_strip, cellOf(0, 2).center());
    click(m_strip, cellOf(0, 0).center(), Qt::ShiftModifier);
    EXPECT_EQ(selectedPlaces(), (QList<qint64>{0, 1, 2}));
}

// With nothing selected the keys count from place 0, so Right gives 1 and Left stays at 0. Down
// adds a row and stops at the last photo: 0 + 4 is past the end of three photos and gives 2, while
// 1 + 5 gives 6 among ten.
TEST_F(PageStripMouseTest, ArrowKeysStepAndExtendOnOnePage)
{
    const struct {
        const char* name;
        int photos;
        // Holds at most one place, as only the first is clicked below.
        QList<qint64> selected;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The order counts: Shift+Right from 1 lists the target 2 ahead of 1.
        QList<qint64> expected;
    } rows[] = {
        {"Right with nothing selected", 3, {}, Qt::Key_Right, Qt::NoModifier, {1}},
        {"Left with nothing selected", 3, {}, Qt::Key_Left, Qt::NoModifier, {0}},
        {"Down, 4 columns, stops at the last", 3, {}, Qt::Key_Down, Qt::NoModifier, {2}},
        {"Down, 5 columns, from place 1", 10, {1}, Qt::Key_Down, Qt::NoModifier, {6}},
        {"Up from place 6 of 10", 10, {6}, Qt::Key_Up, Qt::NoModifier, {1}},
        {"Option+Shift+Left from place 3", 5, {3}, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, {0, 1, 2, 3}},
        {"Option+Shift+Right from place 3", 5, {3}, Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, {3, 4}},
        {"Option+Right jumps to the last", 5, {1}, Qt::Key_Right, Qt::AltModifier, {4}},
        {"Shift+Right extends, the target current", 5, {1}, Qt::Key_Right, Qt::ShiftModifier, {2, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList names;
        for (int k = 0; k < row.photos; ++k)
            names.append(QStringLiteral("p%1").arg(k));
        // The second page is there to catch a step that runs over the end of page 0 into the next
        // photo in flat order.
        buildWithPhotos({names, {"other"}});
        m_strip->setFocus();
        m_strip->setCurrentPageNumber(0);
        // A click makes the photo current and the anchor.
        if (!row.selected.isEmpty())
            click(m_strip, cellOf(0, row.selected.first()).center());
        key(row.key, row.modifiers);
        EXPECT_EQ(selectedPlaces(), row.expected);
        EXPECT_EQ(m_strip->currentPageNumber(), 0);
    }

    // With no current page the first page takes the keys.
    buildWithPhotos({{"a", "b"}, {"c"}});
    m_strip->setFocus();
    // Same result as Right with nothing selected in the table, and page 0 becomes current on the
    // way.
    key(Qt::Key_Right);
    EXPECT_EQ(m_strip->currentPageNumber(), 0);
    EXPECT_EQ(selectedPlaces(), QList<qint64>{1});
}

TEST_F(PageStripMouseTest, SelectAllTakesTheCurrentPageAndDeleteRemovesIt)
{
    buildWithPhotos({{"a", "b"}, {"c", "d", "e"}});
    m_strip->setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(m_strip->selIndexes().isEmpty()) << "no current page";
    m_strip->setCurrentPageNumber(1);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedPlaces(), (QList<qint64>{0, 1, 2}));
    key(Qt::Key_Delete);
    // Only the three selected photos of page 1 are gone; page 0 keeps its two.
    EXPECT_EQ(pageCounts(), (QList<qint64>{2, 0}));
    EXPECT_TRUE(m_strip->selIndexes().isEmpty());
}

// Removal needs both press and release on the button. The first round presses on it and releases
// over photo a, so nothing is removed; the second clicks it properly and b goes.
TEST_F(PageStripMouseTest, TheCloseButtonRemovesOnlyWhenReleasedOnIt)
{
    buildWithPhotos({{"a", "b"}});
    const QRectF photo = m_strip->orgAllPageThumbArray().at(0).at(1)->thumbnailDisps().thumbRect;
    sendMouse(m_strip, QEvent::MouseMove, cellOf(0, 1).center(), Qt::NoButton);
    auto& button = m_strip->deleteBtn();
    ASSERT_FALSE(button.isHidden());
    EXPECT_EQ(button.index(), m_strip->indexOfPageNumber(0, 1));
    // The button sits in the top right corner of the photo itself, not of its cell, one pixel in
    // from both edges.
    EXPECT_DOUBLE_EQ(button.frame().right(), photo.right() - 1);
    EXPECT_DOUBLE_EQ(button.frame().top(), photo.top() + 1);
    EXPECT_EQ(m_strip->mouseOverPageNumber(), 0);

    const QPointF on = button.frame().center();
    sendMouse(m_strip, QEvent::MouseMove, on, Qt::NoButton);
    EXPECT_TRUE(button.isMouseOver());
    sendMouse(m_strip, QEvent::MouseButtonPress, on, Qt::LeftButton);
    EXPECT_TRUE(button.isPushed());
    sendMouse(m_strip, QEvent::MouseButtonRelease, cellOf(0, 0).center(), Qt::LeftButton);
    EXPECT_FALSE(button.isPushed());
    EXPECT_EQ(namesOnPage(0), (QStringList{"a", "b"}));

    // The point from before can be used again because the abandoned press left b where it was. The
    // hover comes first to put the button back over b.
    sendMouse(m_strip, QEvent::MouseMove, on, Qt::NoButton);
    click(m_strip, on);
    EXPECT_EQ(namesOnPage(0), QStringList{"a"});
    // Its photo is gone, so a button still shown would point at an index that no longer fits.
    EXPECT_TRUE(button.isHidden());

    // Leaving the strip hides it.
    sendMouse(m_strip, QEvent::MouseMove, cellOf(0, 0).center(), Qt::NoButton);
    ASSERT_FALSE(button.isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_strip, &leave);
    EXPECT_TRUE(button.isHidden());
    EXPECT_EQ(m_strip->mouseOverPageNumber(), -1);
}

// The pointer ends over the second photo of page 1, but the band is cut off one pixel before the
// right edge of page 0. It selects a and b there and neither c nor d.
TEST_F(PageStripMouseTest, TheRubberBandStaysInsideItsPage)
{
    buildWithPhotos({{"a", "b"}, {"c", "d"}});
    const QRectF page0 = m_strip->pageAreaArray().at(0)->pageArea();
    // Below the first photo, on no photo.
    const QPointF start(cellOf(0, 0).left() + 10, cellOf(0, 0).bottom() + 5);
    sendMouse(m_strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(m_strip, QEvent::MouseMove, QPointF(cellOf(1, 1).right() - 5, 2), Qt::LeftButton);
    EXPECT_EQ(m_strip->dragSelectionRect(), QRectF(QPointF(start.x(), 2), QPointF(page0.right() - 1, start.y())));
    EXPECT_EQ(m_strip->currentPageNumber(), 0);
    EXPECT_EQ(selectedPlaces(), (QList<qint64>{0, 1}));
    sendMouse(m_strip, QEvent::MouseButtonRelease, QPointF(cellOf(1, 1).right() - 5, 2), Qt::LeftButton);
    // The band goes away on release, whether or not the pointer is still over the page where it
    // began.
    EXPECT_TRUE(m_strip->dragSelectionRect().isEmpty());
}

TEST_F(PageStripMouseTest, ContextMenusOfPagesAndPhotos)
{
    build(1);
    // Set so that the next right click, off every page, can be seen to reset it to -1.
    m_strip->setCurrentPageNumber(0);
    // Off every page: no current page and nothing in the menu.
    EXPECT_TRUE(menuAt(QPointF(595, 20))->isEmpty());
    EXPECT_EQ(m_strip->currentPageNumber(), -1);
    // An empty spot of a page without photos.
    EXPECT_EQ(itemStates(*menuAt(QPointF(150, 50))),
              (QMap<QString, bool>{{platform::localized("STR_ORG_PAGE_MENU_REMOVE_ALL"), false}}));
    EXPECT_EQ(m_strip->currentPageNumber(), 0);

    const QString stored = photo("stored");
    // Page 1 gets its photo from a stored record and page 2 one added by the user, the two cases
    // that the menu tells apart.
    build(3, {{}, {stripRecord(QStringLiteral("/user/stored.jpg"), 0, stored)}, {}});
    m_strip->insertThumbnailItem(listItem(photo("own")), 2, 0);
    m_strip->setRelatedDispArg(true);

    const QString edit = platform::localized("STR_ORG_PAGE_MENU_EDIT_WITH");
    const QString reload = platform::localized("STR_ORG_PAGE_MENU_REFRESH");
    const QString info = platform::localized("STR_ORG_PAGE_MENU_GET_INFO");
    const struct {
        const char* name;
        qint64 page;
        int saveMode;
        bool enabled;
    } rows[] = {
        {"a stored photo", 1, TKRAlbumObject::SingleFile, false},
        {"a stored photo in link save mode", 1, TKRAlbumObject::LinkedImages, true},
        {"a photo of the user's", 2, TKRAlbumObject::SingleFile, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The save mode is set before the menu is built, as the enabled states depend on it: a
        // stored photo offers edit, refresh and info only with linked images.
        m_album->setSaveMode(row.saveMode);
        const auto states = itemStates(*menuAt(cellOf(row.page, 0).center()));
        // Counts the whole menu, while four of the six items are checked by name below.
        EXPECT_EQ(states.size(), 6);
        EXPECT_TRUE(states.value(platform::localized("STR_ORG_PAGE_MENU_REMOVE")));
        EXPECT_EQ(states.value(edit), row.enabled);
        EXPECT_EQ(states.value(reload), row.enabled);
        EXPECT_EQ(states.value(info), row.enabled);
        // The unselected photo under the click joins the right-click set.
        EXPECT_EQ(m_strip->selectIndexesArray(), (QList<qint64>{m_strip->indexOfPageNumber(row.page, 0)}));
        EXPECT_EQ(m_strip->currentPageNumber(), row.page);
    }
}

TEST_F(PageStripMouseTest, MenuRemovalsTakeExactlyTheirPhotos)
{
    buildWithPhotos({{"a", "b", "c", "d"}, {"x"}});
    // Right-click set in descending positions.
    select(0, {2, 0});
    menuAt(cellOf(0, 0).center());
    // The right click hit a selected photo, so the set is the selection in its own order. Removing
    // a first would shift d to index 2, so taking the indexes carelessly would remove d instead of
    // c.
    ASSERT_EQ(m_strip->selectIndexesArray(), (QList<qint64>{2, 0}));
    m_strip->removeThumb();
    EXPECT_EQ(namesOnPage(0), (QStringList{"b", "d"}));

    // The page's first photo added after the others (and after page 1's).
    m_strip->insertThumbnailItem(listItem(photo("first")), 0, 0);
    m_strip->setRelatedDispArg(true);
    m_strip->setCurrentPageNumber(0);
    // The answer has to be scripted before removeAll asks for it. Button 1 cancels and button 0
    // confirms.
    scriptedUi().expectAlert(1);
    m_strip->removeAll();
    EXPECT_EQ(namesOnPage(0), (QStringList{"first", "b", "d"})) << "cancelled";
    scriptedUi().expectAlert(0);
    m_strip->removeAll();
    EXPECT_TRUE(namesOnPage(0).isEmpty());
    // In flat order x stands between d and first, so removing page 0 as one run of indexes would
    // take x along.
    EXPECT_EQ(namesOnPage(1), QStringList{"x"});
    const auto alert = scriptedUi().alerts().last();
    EXPECT_EQ(alert.title, platform::localized("STR_ORG_PAGE_MENU_REMOVE_ALERT_TITLE"));
    EXPECT_EQ(alert.message, platform::localized("STR_ORG_PAGE_MENU_REMOVE_ALERT"));
}

// The right click picks b, and the set stays in force over three commands: 90 + 90 - 90 leaves b
// at 90 degrees and a at 0.
TEST_F(PageStripMouseTest, RotationsTurnTheRightClickPhotos)
{
    buildWithPhotos({{"a", "b"}});
    ThreeStageDisplay threeStage;
    PostedByStrip posted(m_strip);
    menuAt(cellOf(0, 1).center());
    m_strip->rotateRight();
    m_strip->rotateRight();
    m_strip->rotateLeft();
    const auto photos = m_strip->orgAllPageThumbArray().at(0);
    EXPECT_EQ(photos.at(0)->rotate(), 0);
    EXPECT_EQ(photos.at(1)->rotate(), 90);
    EXPECT_TRUE(m_strip->isEdited());
    const auto* note = posted.last(organizer::kOrgAutoChangeBoxesOfPageView);
    ASSERT_NE(note, nullptr);
    // The notification names the page of the turned photo, which tells its receivers what to lay
    // out again.
    EXPECT_EQ(note->userInfo.value(organizer::kOrgPageNumberKey).toLongLong(), 0);
}

} // namespace
