/*
 * Turns texts into picture boxes and swaps illustrations for photos on a page, then checks what
 * the page holds afterwards. The tests place objects, call the page and compare stacking order,
 * selection, group membership and undo history with what is expected. The fixture installs a fake
 * book shell in which page 0 is open, because the selection checks depend on an open page. A full
 * page and an empty list are the cases where the call has to leave things as they were.
 */
#include "model/book/TKRPageObject.h"

#include "TextTestObjects.h"
#include "FakeBookShell.h"
#include "PageFixtures.h"

#include "foundation/TKRUtils_folders.h"
#include "model/objects/TKRGroupObject.h"
#include "model/objects/TKRIllustObject.h"
#include "platform/LocalizedStrings.h"

#include <QDir>
#include <QFileInfo>

using namespace pagefixtures;

namespace {

class Rasterize : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
        m_shell.openPages.insert(0);
    }

    static QString cacheFolder() { return TKRUtils::appUserRootFolderPath() + QStringLiteral("/cache"); }

    static std::shared_ptr<TKRTextObject> label(const QString& content, const QRectF& frame)
    {
        auto t = makeTextObject(content);
        t->setRect(frame);
        return t;
    }

    // Gives null for an object that is not a box, so the result has to be asserted before it is
    // used.
    static std::shared_ptr<TKRBoxObject> asBox(const TKRPageObject::ObjectRef& object)
    {
        return std::dynamic_pointer_cast<TKRBoxObject>(object);
    }

    FakeBookShell m_shell;
    // Holds a pointer to m_shell and therefore stays declared after it: members are destroyed in
    // reverse order, so the guard goes before the shell does.
    BookShellServices::Scoped m_shellGuard{&m_shell};
};

} // namespace

TEST_F(Rasterize, TextsBecomePicturesBelowTheTextsAndComeBackInOneUndo)
{
    const auto below = shape();
    const auto first = label("Hello", QRectF(20000, 20000, 40000, 10000));
    const auto second = label("World", QRectF(20000, 60000, 40000, 10000));
    second->setRotateDegree(30);
    const auto note = label("Note", QRectF(20000, 100000, 40000, 10000));
    note->setIsDescription(true);
    place(below, first, second, note);

    page->rasterizeText({first, second});
    const auto& objects = page->getObjectArray();
    // Four objects went in and four remain: the two boxes take places 1 and 2 between the shape
    // and the note, which was not in the list.
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects.at(0), below);
    EXPECT_EQ(objects.at(3), note) << "the remaining text stays on top";
    for (const int i : {1, 2}) {
        SCOPED_TRACE(i);
        const auto box = asBox(objects.at(i));
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isRasterization());
        EXPECT_TRUE(box->isTemplateImage());
        EXPECT_FALSE(box->isFixed());
        EXPECT_EQ(QFileInfo(box->imagePath()).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
        EXPECT_TRUE(box->imagePath().endsWith(".png"));
        EXPECT_TRUE(box->canReadImage());
    }
    // Place 2 came through the loop above, so this box is known not to be null. The centre is
    // compared rather than the frame, because the picture may be larger than the text's frame.
    const auto turned = asBox(objects.at(2));
    EXPECT_DOUBLE_EQ(turned->rotateDegree(), 30);
    EXPECT_NEAR(turned->getRect().center().x(), second->getRect().center().x(), 1);
    EXPECT_NEAR(turned->getRect().center().y(), second->getRect().center().y(), 1);
    EXPECT_DOUBLE_EQ(second->rotateDegree(), 30) << "the text keeps its angle";
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2) << "the open page selects the new boxes";

    undo().undo();
    EXPECT_TRUE(page->getObjectArray().contains(first));
    EXPECT_TRUE(page->getObjectArray().contains(second));
    EXPECT_EQ(page->boxObjectCount(), 0);
    EXPECT_EQ(page->getObjectArray().first(), below);
    // One undo emptied the history, so adding both boxes and removing both texts was recorded as a
    // single step.
    EXPECT_FALSE(undo().canUndo());
    undo().redo();
    EXPECT_EQ(page->boxObjectCount(), 2);
    // Only the note is left as a text after the redo.
    EXPECT_EQ(page->textObjectCount(), 1);
}

TEST_F(Rasterize, OneCharacterTakesTheWholeRasterArea)
{
    const auto one = label("A", QRectF(50000, 50000, 5000, 10000));
    place(one);
    page->rasterizeText({one});
    ASSERT_EQ(page->boxObjectCount(), 1);
    // The text is 5000 wide, so the box comes out about 39000 wide; the tolerance allows 38750 to
    // 39250.
    EXPECT_NEAR(page->getObjectArray().first()->getRect().width() / one->getRect().width(), 7.8, 0.05);
}

TEST_F(Rasterize, AGroupedTextIsReplacedInItsGroupWhichIsSelectedOnce)
{
    const auto partner = shape(QRectF(10000, 10000, 20000, 20000));
    const auto grouped = label("Group", QRectF(40000, 10000, 40000, 10000));
    place(partner, grouped);
    page->addGroupWithObjectArray({partner, grouped});
    // Clears the selection so that whatever is selected at the end was selected by the
    // rasterizing.
    page->resetSelectedObjects();
    undo().removeAllActions();
    const auto group = page->groupObjects().first();

    page->rasterizeText({grouped});
    // The text was placed last, so the box that replaces it is found at the top.
    const auto box = asBox(page->getObjectArray().last());
    ASSERT_TRUE(box);
    EXPECT_TRUE(group->isContainGroup(box.get(), false));
    EXPECT_FALSE(group->isContainGroup(grouped.get(), false));
    const auto selected = page->getSelectedObjectArray();
    // The box brings its group partner into the selection. A member added twice would raise the
    // size to 3 even though both are present.
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(selected.count(box), 1);
    EXPECT_EQ(selected.count(partner), 1);
}

TEST_F(Rasterize, AFullPageRefusesWithAWarningAndKeepsItsTexts)
{
    // Fills the page to its box limit, leaving no room for the one box the text would need.
    for (int i = 0; i < int(TKRPageObject::kMaxBoxObjectCount); ++i) {
        auto box = std::make_shared<TKRBoxObject>(false);
        box->setRect(QRectF(10000 + i * 100, 10000, 10000, 10000));
        page->addObjectNotUpdate(box);
    }
    const auto turned = label("Full", QRectF(50000, 50000, 40000, 10000));
    // The slant shows that a refused call also leaves the text's angle alone.
    turned->setRotateDegree(30);
    page->addObjectNotUpdate(turned);

    // The alert is announced before the call because it comes up while the call is running.
    scriptedUi().expectAlert(0);
    page->rasterizeText({turned});
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().message,
              platform::LocalizedStrings::localized(QStringLiteral("STR_WARNING_FAIL_RASTERIZE")));
    EXPECT_TRUE(page->getObjectArray().contains(turned));
    EXPECT_EQ(page->boxObjectCount(), TKRPageObject::kMaxBoxObjectCount);
    EXPECT_DOUBLE_EQ(turned->rotateDegree(), 30);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(Rasterize, AnEmptyListMakesNoCacheFolder)
{
    page->rasterizeText({});
    EXPECT_FALSE(QDir(cacheFolder()).exists());
}

TEST_F(Rasterize, SwappingIllustrationsKeepsTheirStackingPlaces)
{
    const auto bottom = shape();
    const auto first = std::make_shared<TKRIllustObject>();
    first->setRect(QRectF(20000, 20000, 20000, 20000));
    const auto middle = shape(QRectF(50000, 50000, 10000, 10000));
    const auto second = std::make_shared<TKRIllustObject>();
    second->setRect(QRectF(80000, 20000, 20000, 20000));
    place(bottom, first, middle, second);
    const auto photoA = photoBox(first->getRect());
    const auto photoB = photoBox(second->getRect());

    // New objects come first and old ones second, paired by index: photoA replaces first and
    // photoB replaces second.
    page->changeBetweenIllustAndImage({photoA, photoB}, {first, second});
    // Places 1 and 3 are kept. Photos merely added on top would both end up above middle.
    EXPECT_EQ(order(page->getObjectArray()), order(bottom, photoA, middle, photoB));
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2);
    undo().undo();
    EXPECT_EQ(order(page->getObjectArray()), order(bottom, first, middle, second));
    undo().redo();
    EXPECT_EQ(order(page->getObjectArray()), order(bottom, photoA, middle, photoB));
}
