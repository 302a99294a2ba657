/*
 * Runs a DockingManager without the real application around it and lets tests see what the
 * palettes did. PaletteTest installs a shell and a pane maker for as long as the test object
 * lives, then SetUp() stores a known layout in the shared delegate state and builds the manager.
 * Tests open palettes through window(), send drag reports built by move() through post(), and read
 * the result from the window, the recording panes or the shell. TearDown() takes these down in a
 * fixed order, because the state outlives the test.
 */
#pragma once

#include "BookFixtures.h"

#include "palettes/DockingManager.h"
#include "palettes/DockingTab.h"
#include "palettes/DockingTabItem.h"
#include "palettes/DockingTabView.h"
#include "palettes/DockingView.h"
#include "palettes/DockingWindowController.h"
#include "palettes/PalettesKeys.h"
#include "palettes/PalettesShellServices.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace palettefixtures {

// The delegate and document as the palettes see them: a book, an active page,
// the cursors asked for, and a first-start layout whose folder window stands
// at folderFrame.
class FakeShell : public PalettesShellServices {
public:
    std::shared_ptr<TKRAlbumObject> getAlbumObject() const override { return album; }
    std::shared_ptr<TKRAlbumObject> currentDocumentAlbum() const override { return album; }
    int activePage() const override { return page; }
    void setCursor(int type) override { cursors.append(type); }
    QVariantMap makeInitialWindowInfo(const QVariantMap&) const override
    {
        // folderFrame is read at the time of the call, so a test moves the window by setting the
        // field beforehand; the argument is ignored.
        const QVariantMap window{{settings::kFrameX, folderFrame.x()},
                                 {settings::kFrameY, folderFrame.y()},
                                 {settings::kFrameWidth, folderFrame.width()},
                                 {settings::kFrameHeight, folderFrame.height()},
                                 {QStringLiteral("tab1"), QVariantMap{{settings::kTabType, 4}, {settings::kTabPath, ""}}}};
        return {{settings::kDockingWindow, QVariantMap{{QStringLiteral("win1"), window}}}};
    }

    std::shared_ptr<TKRAlbumObject> album;
    int page = -1;
    QList<int> cursors;
    QRectF folderFrame{40, 60, 500, 300};
};

// A pane that keeps the pages its grid would show and what it was told.
class RecordingPane : public DockingView {
public:
    void createAllPageImageMaking(const TKRAlbumObject::PageList* list) override
    {
        // A null list empties the pane rather than leaving the former pages in place.
        pages = list ? *list : TKRAlbumObject::PageList();
    }
    void createPageImageMaking(const TKRAlbumObject::PageRef& page) override
    {
        // Counted even when the page is not among the listed ones.
        ++pageRedraws;
        for (TKRAlbumObject::PageRef& item : pages)
            if (item.get() == page.get())
                item = page;
    }
    void setActivePageNum(int page) override { activePages.append(page); }
    // Both overloads write to one list: page 3 alone is recorded as 3, page 3 with 2 boxes as 302.
    // Box counts must stay below 100 to be told apart.
    void setActivePageNum(int page, int boxes) override { activePages.append(page * 100 + boxes); }
    void adjustThumbnaiView() override { ++adjusted; }

    TKRAlbumObject::PageList pages;
    int pageRedraws = 0;
    QList<int> activePages;
    int adjusted = 0;
};

// A palette manager over recording panes and a fake shell, with the folder
// display on and the palettes free.
class PaletteTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Must come before setPalettesFixed(), which replaces the whole dictionary.
        m_layout = AppDelegateState::sharedInstance().windowsInfoDictionary();
        setPalettesFixed(false);
        manager = std::make_unique<DockingManager>();
    }
    void TearDown() override
    {
        // The manager goes while the shell and the pane maker are still installed. Objects it
        // handed to deleteLater() are then flushed, as no event loop runs here to do it, and only
        // after that is the saved layout put back.
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppDelegateState::sharedInstance().setWindowsInfoDictionary(m_layout);
        BookTest::TearDown();
    }

    static void setPalettesFixed(bool fixed)
    {
        AppDelegateState::sharedInstance().setWindowsInfoDictionary(
            QVariantMap{{settings::kPaletteFix, fixed}, {settings::kIsDisplayFolderReference, true}});
    }

    // A palette window at the frame with tabs of the types (folder tabs of the paths given).
    DockingWindowController* window(const QList<int>& types, const QRectF& frame = {100, 100, 750, 274},
                                    const QStringList& paths = {})
    {
        QVariantList tabs;
        // A tab is a list of type, path and 1.0. Types {4, 4} with the single path "/a" give "/a"
        // and "/m1". The inner list is wrapped in a QVariant because append() would otherwise add
        // its three values to tabs one by one.
        for (qsizetype i = 0; i < types.size(); ++i)
            tabs.append(QVariant(QVariantList{types.at(i), paths.value(i, QStringLiteral("/m%1").arg(i)), 1.0}));
        return manager->handleMakeDockingWindow({{palettes::kDescX, frame.x()},
                                                 {palettes::kDescY, frame.y()},
                                                 {palettes::kDescWidth, frame.width()},
                                                 {palettes::kDescHeight, frame.height()},
                                                 {palettes::kDescTabList, tabs}});
    }

    static QList<int> types(const DockingWindowController* window)
    {
        QList<int> list;
        for (qsizetype i = 0; i < window->tabCount(); ++i)
            list.append(window->tabItemAt(i)->tabType());
        return list;
    }
    static qsizetype selected(const DockingWindowController* window)
    {
        return window->tabArrayController()->selectionIndex();
    }

    // Deferred deletions are carried out before returning, so pointers to windows or tabs taken
    // before the call may no longer be valid.
    static void post(const QString& name, const foundation::DockingTabNotifyInfo& info)
    {
        platform::NotificationCenter::defaultCenter().post(name, nullptr, info.userInfo());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static foundation::DockingTabNotifyInfo move(qint64 from, int fromIndex, qint64 to, int toIndex)
    {
        auto info = foundation::DockingTabNotifyInfo::initWithType(1);
        // Window numbers are narrowed to int and have to fit.
        info.setFromWinNumber(int(from));
        info.setFromTabIndex(fromIndex);
        info.setToWinNumber(int(to));
        info.setToTabIndex(toIndex);
        info.setInsertIndex(toIndex);
        return info;
    }

    FakeShell shell;
    // Declared after shell, whose address it holds, so it is released first.
    PalettesShellServices::Scoped shellSlot{&shell};
    palettes::DockingViewMakerHook::Scoped maker{[](int) { return new RecordingPane; }};
    std::unique_ptr<DockingManager> manager;

private:
    std::optional<QVariantMap> m_layout;
};

} // namespace palettefixtures
