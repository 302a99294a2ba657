/*
 * Drives a page pane over a three-page book and checks its buttons, selection and menu as the
 * state around it changes. That state is a value in the shared configuration, a field of the fake
 * shell, or a flag on one of the manager's pages. The pane then hears of it through a posted
 * notification, or through updateMenuStates for the menu, and the test reads its widgets. The
 * change has to come before the post, as the pane reads the state in answer to it.
 */
#include "PalettesFixtures.h"

#include "canvas/CanvasKeys.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "palettes/DockingPageThumbnailView.h"
#include "palettes/DockingPageView.h"
#include "platform/NotificationKeys.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QAction>
#include <QToolButton>

namespace {

class PagePaneShell : public palettefixtures::FakeShell {
public:
    // One open page among those asked for is enough: with openPages {1}, the pages {0, 1} give
    // true and {0} gives false. An empty request gives false too.
    bool isOpendWindowControllersWithPage(const QList<qint64>& pages) const override
    {
        return std::any_of(pages.cbegin(), pages.cend(), [this](qint64 p) { return openPages.contains(p); });
    }
    QList<qint64> openPages;
};

void setPagePaneConnectServer(bool on)
{
    TKRConfigurationData::sharedInstance().setConfigurationBoolData(on, TKRConfigurationData::kOffice,
                                                                    TKRConfigurationData::OfficeKey::connectServer);
}

class PagePaneTest : public palettefixtures::PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        // The setting lives in a shared instance that outlasts one test, so it is written here
        // instead of being taken over from the test before.
        setPagePaneConnectServer(false);
        pageShell.album = bookfixtures::albumWithPages(3);
        ASSERT_TRUE(pageShell.album);
        manager->setBookInfo(pageShell.album.get());
    }
    // A pane standing in a tab, its grid over the book.
    std::unique_ptr<DockingPageView> makePane()
    {
        auto pane = std::make_unique<DockingPageView>();
        pane->resize(600, 300);
        // The grid gets its manager before the page images are asked for. addedTabView comes last,
        // since the pane reacts to notifications while it stands in a tab.
        pane->pageThumbnailView()->setDockingManager(manager.get());
        pane->createAllPageImageMaking(&manager->pageArray());
        pane->addedTabView();
        QCoreApplication::processEvents();
        return pane;
    }
    static void post(const QString& name, const QVariantMap& userInfo = {})
    {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
        QCoreApplication::processEvents();
    }

    PagePaneShell pageShell;
    // Declared after pageShell, so it is destroyed first and the registered pointer does not
    // outlive the shell.
    PalettesShellServices::Scoped pageShellSlot{&pageShell};
};

TEST_F(PagePaneTest, ProofButtonsFollowTheOfficeAtOnce)
{
    const auto pane = makePane();
    EXPECT_TRUE(pane->linkageButton()->isHidden());
    EXPECT_TRUE(pane->showWebPageButton()->isHidden());
    EXPECT_EQ(pane->thumbnailSliderButton()->x(), 0);
    EXPECT_TRUE(pane->linkageButton()->isEnabled()) << "the grid was rebuilt for a book with pages";

    setPagePaneConnectServer(true);
    post(settings::kChangeValueFromOffice);
    EXPECT_FALSE(pane->linkageButton()->isHidden());
    EXPECT_FALSE(pane->showWebPageButton()->isHidden());
    // The buttons stand edge to edge from the left, so the slider button moves from 0 to the sum
    // of both widths once the proof buttons show.
    EXPECT_EQ(pane->showWebPageButton()->x(), pane->linkageButton()->width());
    EXPECT_EQ(pane->thumbnailSliderButton()->x(), pane->linkageButton()->width() + pane->showWebPageButton()->width());

    post(book::kChangeValidityOfButton, {{"changeFlag", false}});
    EXPECT_FALSE(pane->linkageButton()->isEnabled());
    pane->createAllPageImageMaking(nullptr);
    EXPECT_FALSE(pane->showWebPageButton()->isEnabled());

    pane->removedTabView();
    // The setting is turned off again while the buttons still show, so a pane that went on
    // observing would hide them and fail the check below.
    setPagePaneConnectServer(false);
    post(settings::kChangeValueFromOffice);
    EXPECT_FALSE(pane->linkageButton()->isHidden()) << "out of a tab the pane observes nothing";
}

TEST_F(PagePaneTest, LinkageButtonWarnsWhenTheServerCopyIsOld)
{
    const auto pane = makePane();
    auto& store = TKRConfigurationData::sharedInstance();
    // The flag goes on the second page, so a look at the first page alone would miss it.
    const auto page = manager->pageArray().at(1);
    const struct {
        const char* name;
        qint64 queueId;
        bool edited;
        bool caution;
    } rows[] = {
        {"linked, unchanged", 12, false, false},
        {"a page edited", 12, true, true},
        {"not linked", -1, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both inputs are rewritten for each row, so nothing carries over: in the third row the
        // flag is false again and the caution comes from the id -1 alone.
        store.setConfigurationIntData(row.queueId, TKRConfigurationData::kProofBookInfo,
                                      TKRConfigurationData::ProofBookInfoKey::BookQueueID);
        page->setProofBookEditFlag(row.edited);
        post(objects::kChangeProofEditFlagNotification);
        EXPECT_EQ(pane->linkageImageName().endsWith("_caution"), row.caution);
        EXPECT_EQ(pane->linkageButton()->toolTip(),
                  platform::localized(row.caution ? "STR_MENU_P_P_NOT_PROOF" : "STR_MENU_P_P_PROOF"));
    }
}

TEST_F(PagePaneTest, SelectionFollowsTheActivePageWindow)
{
    const auto pane = makePane();
    DockingPageThumbnailView* grid = pane->pageThumbnailView();
    post(canvas::kActiveDocumentWindow, {{platform::kNotificationObjectKey, 2}});
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{2}));
    EXPECT_TRUE(grid->viewArray().at(2)->isSelected());

    // Page 0 is reported while 2 is selected: this leaves the selection as it was and does not
    // move it to 0. The -1 further down clears it.
    pageShell.page = 0; // a page window is left
    post(palettes::kCloseDocumentViewNotification);
    EXPECT_EQ(grid->selIndexes(), (QList<qint64>{2}));
    pageShell.page = -1;
    post(palettes::kCloseDocumentViewNotification);
    EXPECT_TRUE(grid->selIndexes().isEmpty());
    EXPECT_FALSE(grid->viewArray().at(2)->isSelected());
}

TEST_F(PagePaneTest, MenuEnablingFollowsTheSelection)
{
    const auto pane = makePane();
    DockingPageThumbnailView* grid = pane->pageThumbnailView();
    pageShell.openPages = {1};
    manager->pageArray().at(0)->setGuideLineV({10.0});
    const auto states = [&pane] {
        pane->updateMenuStates();
        QMap<QString, bool> out;
        for (const char* key : {"STR_MENU_P_OPEN", "STR_MENU_P_COPY", "STR_MENU_P_PASTE", "STR_MENU_P_GUIDE_COPY",
                                "STR_MENU_P_GUIDE_PASTE", "STR_MENU_P_CLEAR", "STR_MENU_P_EXPORT",
                                "STR_MENU_P_REPRACE", "STR_MENU_P_EXPORT_BOX", "STR_MENU_P_CLOSE"})
            out.insert(key, pane->menuAction(key)->isEnabled());
        return out;
    };
    // QMap walks its keys in sorted order, so the expected lists below must be alphabetical, not
    // in menu order.
    const auto enabledKeys = [](const QMap<QString, bool>& map) {
        QStringList keys;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value())
                keys.append(it.key());
        return keys;
    };
    EXPECT_FALSE(pane->menuAction("STR_MENU_P_LINK_PAGE")) << "the proof buttons stand in for it";

    grid->setSelIndexArrayPtr({});
    EXPECT_TRUE(enabledKeys(states()).isEmpty()) << "nothing copied: no paste either";

    // With two pages the copy entries stay off, while close is on because page 1 of the pair is
    // open.
    grid->setSelIndexArrayPtr({0, 1});
    EXPECT_EQ(enabledKeys(states()),
              (QStringList{"STR_MENU_P_CLEAR", "STR_MENU_P_CLOSE", "STR_MENU_P_EXPORT", "STR_MENU_P_OPEN",
                           "STR_MENU_P_REPRACE"}));

    grid->setSelIndexArrayPtr({0});
    EXPECT_EQ(enabledKeys(states()),
              (QStringList{"STR_MENU_P_CLEAR", "STR_MENU_P_COPY", "STR_MENU_P_EXPORT", "STR_MENU_P_GUIDE_COPY",
                           "STR_MENU_P_OPEN", "STR_MENU_P_REPRACE"}))
        << "guide lines but no photo box, and not open";

    // A single selected page enabled six entries just above; the cleared read flag turns off the
    // ten listed in states.
    manager->pageArray().at(2)->setIsReadPageData(false);
    grid->setSelIndexArrayPtr({2});
    EXPECT_TRUE(enabledKeys(states()).isEmpty()) << "an unread page";
}

} // namespace
