/*
 * Provides fakes for the services around the application delegate, so that a test can drive it
 * without real windows. The fakes write calls as text into one shared log, which shows both what
 * was called and in which order across services. Answers come from public fields that a test sets
 * beforehand. FakeNeighbours owns the log, the fakes and the Scoped slots that install them, and
 * DelegateFixture adds settings, state and a delegate created on first use. The order of the
 * members matters, because fakes refer to the log and slots to the fakes.
 */
#pragma once

#include "app/services/AppAlbumServices.h"
#include "app/services/AppAutolayoutServices.h"
#include "app/services/AppDocumentServices.h"
#include "app/services/AppOrganizerServices.h"
#include "app/services/AppPaletteServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "app/services/AppToolPaletteServices.h"
#include "app/windows/TKRAppllicationDelegate.h"
#include "foundation/TKRUtils_folders.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRSystemSettings.h"

#include <QFile>
#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

namespace appfakes {

// One list for all the fakes, so a test can check the order of calls between different windows as
// well.
struct Calls {
    QStringList log;
};

class FakeAlbums : public AppAlbumServices {
public:
    // Albums are told apart by address, so an album with the same content is not reported as
    // edited. With edited at nullptr no album is.
    bool isEdited(const TKRAlbumObject& album) const override { return &album == edited; }
    void cancelEditedFlag(TKRAlbumObject& album) override
    {
        if (&album == edited)
            edited = nullptr;
        // Counts each call, including those for an album that was not marked as edited.
        ++cancelled;
    }
    // Not owned, and only its address is compared.
    const TKRAlbumObject* edited = nullptr;
    int cancelled = 0;
};

class FakeOrganizerWindow : public AppOrganizerServices::Window {
public:
    explicit FakeOrganizerWindow(Calls& calls)
        : m_calls(calls)
    {
    }
    // Not logged: a test reads the album field instead.
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& a) override { album = a; }
    std::shared_ptr<TKRAlbumObject> albumObject() const override { return album; }
    void showWindow() override { m_calls.log << "organizer shown"; }
    void orderOut() override { m_calls.log << "organizer ordered out"; }
    void close() override { m_calls.log << "organizer closed"; }
    void updateAlbumInfo() override { m_calls.log << "organizer book info"; }
    // Both kept for isOtherAlbumOpen and logged. A bool is written as 1 or 0, giving for example
    // "organizer other book 1".
    void setIsOtherAlbumOpen(bool open) override
    {
        otherAlbumOpen = open;
        m_calls.log << QStringLiteral("organizer other book %1").arg(open);
    }
    void setIsOpenFileWithOrganizer(bool openFile) override
    {
        m_calls.log << QStringLiteral("organizer opened from file %1").arg(openFile);
    }
    void setDisplayFolderBtn(bool display) override
    {
        m_calls.log << QStringLiteral("organizer folder button %1").arg(display);
    }
    bool isOtherAlbumOpen() const override { return otherAlbumOpen; }
    bool isEdited() const override { return edited; }
    // Only logs the call, so edited keeps the value the test gave it.
    void cancelEdited() override { m_calls.log << "organizer edits cleared"; }
    void setEditedWithPageViewCtrl() override { m_calls.log << "organizer pages edited"; }
    bool isDisplayAutolayout() const override { return displayAutolayout; }
    bool isOpenTemplateFlag() const override { return openTemplate; }
    QVariantList currentThumbnailInfo() const override { return thumbnailInfo; }
    QList<QList<std::shared_ptr<TKROrganizerData>>> sortedOrganizerData() const override { return sortedData; }
    // A constant frame, so tests can expect these exact numbers.
    QRectF frame() const override { return QRectF(10, 20, 900, 600); }
    void setWindowInfoDic(const QVariantMap& info) override { windowInfo = info; }
    QVariantMap windowInfoDic() const override { return windowInfo; }
    void setDisplayThreeStage(bool threeStage) override
    {
        m_calls.log << QStringLiteral("three stages %1").arg(threeStage);
    }
    void collaborateWithPirolex(const std::shared_ptr<TKRAlbumObject>& a, bool isDisplayType, bool isOpenFile) override
    {
        // The first number tells whether the book passed in is the very object set earlier through
        // setAlbumObject. "collaborate 1 0 1" means the same book, no display type, opened from a
        // file.
        m_calls.log << QStringLiteral("collaborate %1 %2 %3").arg(a == album).arg(isDisplayType).arg(isOpenFile);
    }

    std::shared_ptr<TKRAlbumObject> album;
    QVariantMap windowInfo;
    // This and the flags and lists below are answers for a test to set before it runs the
    // delegate.
    bool edited = false;
    bool otherAlbumOpen = false;
    bool displayAutolayout = false;
    bool openTemplate = false;
    QVariantList thumbnailInfo;
    QList<QList<std::shared_ptr<TKROrganizerData>>> sortedData;

private:
    Calls& m_calls;
};

class FakeOrganizer : public AppOrganizerServices {
public:
    explicit FakeOrganizer(Calls& calls)
        : m_calls(calls)
    {
    }
    std::unique_ptr<Window> makeOrgWindowController() override
    {
        auto window = std::make_unique<FakeOrganizerWindow>(m_calls);
        // The caller owns the window, so last is valid only until the caller destroys it, and the
        // next window made replaces it.
        last = window.get();
        m_calls.log << "organizer made";
        return window;
    }
    FakeOrganizerWindow* last = nullptr;

private:
    Calls& m_calls;
};

class FakeAutolayoutWindow : public AppAutolayoutServices::Window {
public:
    explicit FakeAutolayoutWindow(Calls& calls)
        : m_calls(calls)
    {
    }
    void setAlbumObject(const std::shared_ptr<TKRAlbumObject>& a) override
    {
        // Logs only whether a book was given. Passing a null pointer is a valid call here and
        // reads "autolayout book none".
        m_calls.log << QStringLiteral("autolayout book %1").arg(a ? "some" : "none");
    }
    void showWindow() override { m_calls.log << "autolayout shown"; }
    void close() override { m_calls.log << "autolayout closed"; }
    void updateAlbumInfo() override { m_calls.log << "autolayout book info"; }
    void setIsOtherAlbumOpen(bool open) override { m_calls.log << QStringLiteral("autolayout other book %1").arg(open); }
    void setHiddenControl(bool hidden) override { m_calls.log << QStringLiteral("autolayout hidden controls %1").arg(hidden); }
    void setWindowInfoDic(const QVariantMap& info) override { windowInfo = info; }
    TKRAutoLayoutThumbnailCache* thumbCacheManager() const override { return cache; }
    bool isCanOperateThumbnail() const override { return canOperateThumbnail; }

    QVariantMap windowInfo;
    bool canOperateThumbnail = true;
    // Only the address counts: it is not null and differs between windows, so a test can check
    // that the pointer is handed on. No cache object lies behind it, so it must not be
    // dereferenced.
    TKRAutoLayoutThumbnailCache* cache = reinterpret_cast<TKRAutoLayoutThumbnailCache*>(&windowInfo);

private:
    Calls& m_calls;
};

class FakeAutolayout : public AppAutolayoutServices {
public:
    explicit FakeAutolayout(Calls& calls)
        : m_calls(calls)
    {
    }
    // Unlike FakeOrganizer, this does not log the creation. A test sees it by last no longer being
    // null.
    std::unique_ptr<Window> makeAutolayoutWindowController() override
    {
        auto window = std::make_unique<FakeAutolayoutWindow>(m_calls);
        last = window.get();
        return window;
    }
    FakeAutolayoutWindow* last = nullptr;

private:
    Calls& m_calls;
};

class FakePalettes : public AppPaletteServices {
public:
    explicit FakePalettes(Calls& calls)
        : m_calls(calls)
    {
    }
    QVariantMap getDockingWindowInfo() const override { return info; }
    void setHideAllDockingWindow(bool hide) override { m_calls.log << QStringLiteral("palettes hidden %1").arg(hide); }
    QList<QRectF> getWndPosArray() const override { return frames; }
    bool loadDockingWindow(const QVariantMap& record) override
    {
        // The number is that of the record's top-level entries, whatever their keys are.
        m_calls.log << QStringLiteral("palettes placed from %1 windows").arg(record.size());
        // An empty record reports failure, which lets a test choose the outcome through the record
        // it supplies.
        return !record.isEmpty();
    }
    void defaultData() override { m_calls.log << "first-start palette window"; }
    void prepareAppResignActive() override { m_calls.log << "palettes resign"; }
    void prepareAppBecomeActive() override { m_calls.log << "palettes become active"; }
    void displayTab(int tabType, const QString& path, int folderIndex) override
    {
        // The path is quoted so that an empty one stays visible in the log: type 4, no path and
        // index 0 read: palette tab 4 "" 0.
        m_calls.log << QStringLiteral("palette tab %1 \"%2\" %3").arg(tabType).arg(path).arg(folderIndex);
    }
    void closeTab(int tabType, const QString& path) override
    {
        m_calls.log << QStringLiteral("palette tab %1 \"%2\" closed").arg(tabType).arg(path);
    }

    // By default one window with one tab, so the delegate gets a record that is not empty. A test
    // can replace it.
    QVariantMap info{{"win1", QVariantMap{{"x", 1}, {"tab1", QVariantMap{{"tabType", 0}}}}}};
    QList<QRectF> frames;

private:
    Calls& m_calls;
};

class FakeToolPalettes : public AppToolPaletteServices {
public:
    explicit FakeToolPalettes(Calls& calls)
        : m_calls(calls)
    {
    }
    // The tool and align records differ in both values, so a test notices if the two are swapped.
    QVariantMap getToolWindowInfo() const override { return QVariantMap{{"x", 5}, {"visible", 1}}; }
    QVariantMap getAlignWindowInfo() const override { return QVariantMap{{"x", 47}, {"visible", 0}}; }
    void orderOutToolWindow() override { m_calls.log << "tool ordered out"; }
    void orderOutAlignWindow() override { m_calls.log << "align ordered out"; }
    void loadToolWindow(const QVariantMap& record) override
    {
        // Logs 1 for a record with entries and 0 for an empty one. The entries themselves are not
        // checked.
        m_calls.log << QStringLiteral("tool palette placed %1").arg(!record.isEmpty());
    }
    void loadAlignWindow(const QVariantMap& record) override
    {
        m_calls.log << QStringLiteral("align palette placed %1").arg(!record.isEmpty());
    }

private:
    Calls& m_calls;
};

class FakePropertyWindow : public AppPropertyWindowServices {
public:
    explicit FakePropertyWindow(Calls& calls)
        : m_calls(calls)
    {
    }
    std::optional<QRectF> frame() const override { return windowFrame; }
    void orderOut() override { m_calls.log << "property window ordered out"; }
    void showWindow() override { m_calls.log << "property window shown"; }
    // Has no value until a test sets one, so frame() reports no rectangle by default.
    std::optional<QRectF> windowFrame;

private:
    Calls& m_calls;
};

class FakeDocument : public AppDocumentServices {
public:
    explicit FakeDocument(Calls& calls)
        : m_calls(calls)
    {
    }
    void setHideAllWindowControllers(bool hide) override
    {
        m_calls.log << QStringLiteral("page windows hidden %1").arg(hide);
    }

private:
    Calls& m_calls;
};

// Every neighbour of the delegate faked and installed, logging into calls.
struct FakeNeighbours {
    // Must stay the first member: the fakes below keep references to it, and members are built in
    // this order and destroyed in reverse.
    Calls calls;
    FakeAlbums albums;
    FakeOrganizer organizer{calls};
    FakeAutolayout autolayout{calls};
    FakePalettes palettes{calls};
    FakeToolPalettes tools{calls};
    FakePropertyWindow propertyWindow{calls};
    FakeDocument document{calls};
    // The slots hold pointers to the fakes, so they are declared after them and are destroyed
    // first.
    AppAlbumServices::Scoped albumsSlot{&albums};
    AppOrganizerServices::Scoped organizerSlot{&organizer};
    AppAutolayoutServices::Scoped autolayoutSlot{&autolayout};
    AppPaletteServices::Scoped palettesSlot{&palettes};
    AppToolPaletteServices::Scoped toolsSlot{&tools};
    AppPropertyWindowServices::Scoped propertyWindowSlot{&propertyWindow};
    AppDocumentServices::Scoped documentSlot{&document};
};

// A delegate over its own state with every neighbour faked, and no stored layout.
class DelegateFixture : public ::testing::Test, public FakeNeighbours {
protected:
    void SetUp() override
    {
        settings.checkSystemSettingTKR(); // every setting at its default
    }

    // Created on the first call, so a test can still change settings, state and fakes before the
    // constructor runs. Later calls return the same object.
    TKRAppllicationDelegate& delegate()
    {
        if (!m_delegate)
            m_delegate = std::make_unique<TKRAppllicationDelegate>(state);
        return *m_delegate;
    }

    // Has to come before state, which is constructed from it.
    TKRSystemSettings settings;
    AppDelegateState state{settings, platform::UserDefaults::standard()};

private:
    // Declared last so that the delegate is destroyed first, while its state still exists. The
    // fakes belong to a base class and outlive both.
    std::unique_ptr<TKRAppllicationDelegate> m_delegate;
};

} // namespace appfakes
