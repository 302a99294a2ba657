/*
 * Runs the organizer window through its life, from loading a book to storing or dropping edits on
 * the way out, with a scripted layout pane and scripted alert answers in place of the user. The
 * fixture builds the book and opens the window, edits go into the window's strip and photo list,
 * and the tests then compare the noted close codes with what the book itself holds. Alert answers
 * have to be queued before the action that asks. AppDelegateState, the user defaults and the
 * notification center are shared by the whole process, so values changed there outlast a window
 * unless they are put back.
 */
#include "organizer/TKROrgWindowController.h"

#include "BookFixtures.h"
#include "FakeAppDelegate.h"
#include "FakeOrgAutolayout.h"
#include "FakeOrgModeView.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "foundation/FoundationKeys.h"
#include "model/book/TKROrganizerData.h"
#include "model/book/TKRPageObject.h"
#include "organizer/OrgWindowKeys.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgPageViewController.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "project/ui/ProjectFlowKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Answers from a plain flag, so a test can install the object first and switch the collaboration
// on later, even with a window already open.
struct OrgLifeCollaboration : testsupport::FakeAppDelegate {
    bool isPirolexCollabo() const override { return collaborating; }
    bool collaborating = false;
};

// An organizer window over a three-page book whose first page holds a.jpg and
// b.jpg and whose photo list holds both; every close is noted with its retCode.
class OrgWindowLifeTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        AppDelegateState& state = AppDelegateState::sharedInstance();
        // Both values live in a process-wide singleton and are changed by open() or by a test, so
        // they are kept here for TearDown to put back.
        m_threeStage = state.isFirstDisplayThreeType();
        m_pirolexInfo = state.pirolexInfoDict();
        m_book = bookfixtures::albumWithPages(3);
        ASSERT_NE(m_book, nullptr);
        TKRPageObject::OrganizerDataList records;
        QVariantList list;
        for (const char* name : {"a.jpg", "b.jpg"}) {
            auto record = std::make_shared<TKROrganizerData>();
            record->setOriginalPath(photo(QLatin1String(name)));
            // The page and the photo list are given the same record through a shared pointer, not
            // two separate records for one photo.
            records.append(record);
            list.append(QVariant::fromValue(record));
        }
        m_book->getPageObjectAtPage(0)->setOrganizerData(records);
        m_book->setOrganizerThumbnailDatas(list);
        // Kept so that a test running several cases can undo a stored photo list before the next
        // case.
        m_list = list;
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // The registration names no sender; the handler itself checks that the close came from the
        // window under test. One close adds one entry, so an empty retCodes means that the window
        // has not reported a close.
        m_closes = platform::ObserverGuard(
            center, center.addObserver(organizer::kOrgCloseOrgWindow, nullptr, [this](const platform::Notification& n) {
                EXPECT_EQ(n.sender, m_window.get());
                retCodes.append(n.userInfo.value(project::kRetCode).toInt());
            }));
    }
    void TearDown() override
    {
        // The window goes first, while the book, the installed layout service and the observer are
        // still alive and before the shared state changes back.
        m_window.reset();
        AppDelegateState& state = AppDelegateState::sharedInstance();
        state.setIsFirstDisplayThreeType(m_threeStage);
        state.setPirolexInfoDict(m_pirolexInfo);
        BookTest::TearDown();
    }

    // A photo file in the sandbox.
    static QString photo(const QString& name)
    {
        const QString folder = testsupport::sandboxDir() + QStringLiteral("/LifePhotos");
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        // Writes the file only if it is absent. Repeated calls give the same path, and a call
        // after the file was removed brings it back under that path.
        if (!QFileInfo::exists(path)) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkMagenta);
            EXPECT_TRUE(image.save(path, "JPEG"));
        }
        return path;
    }

    // The display flag is set before the controller is constructed, and the book is handed over
    // before the window is shown. A window still held would be destroyed only after the new one is
    // constructed, which is why the loops that open windows reset m_window at the end of a turn.
    TKROrgWindowController& open(bool threeStage)
    {
        AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(threeStage);
        m_window = std::make_unique<TKROrgWindowController>();
        m_window->setAlbumObject(m_book);
        m_window->showWindow();
        m_window->setDisplayThreeStage(threeStage);
        settle();
        return *m_window;
    }
    // Brings the photo list to rest and stops the strip's thumbnail making, so that checks don't
    // run against work in progress. Needed again after addThumbnails.
    void settle()
    {
        settleOrgList(*m_window->thumbViewController());
        m_window->pageViewController()->thumbView()->stopMakeThumbnailImage();
    }
    TKROrgPageThumbnailView& strip() { return *m_window->pageViewController()->thumbView(); }
    // Places the photo on the page of the strip, at its end.
    void place(const QString& path, qint64 page)
    {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setImageFilePath(path);
        strip().insertThumbnailItems({item}, page, strip().thumbnailCountForPageNumber(page));
    }
    // The book's records of the page by file name.
    QStringList bookPage(qint64 page) const
    {
        QStringList names;
        for (const auto& record : m_book->getPageObjectAtPage(page)->organizerData())
            names.append(QFileInfo(record->originalPath()).fileName());
        return names;
    }
    // Reads the book's own list, not the window's. The entries have to hold shared pointers to
    // TKROrganizerData, because value() gives a null pointer for another type and the result is
    // dereferenced at once.
    QStringList bookList() const
    {
        QStringList names;
        for (const QVariant& value : m_book->organizerThumbnailDatas())
            names.append(QFileInfo(value.value<std::shared_ptr<TKROrganizerData>>()->originalPath()).fileName());
        return names;
    }

    FakeOrgAutolayout m_autolayout;
    // Declared after the fake it points to, so it is destroyed, and the fake uninstalled, before
    // the fake itself goes. It is optional so that a test can uninstall the fake early with
    // reset().
    std::optional<OrganizerAutolayoutServices::Scoped> m_installed{std::in_place, &m_autolayout};
    std::shared_ptr<TKRAlbumObject> m_book;
    std::unique_ptr<TKROrgWindowController> m_window;
    QList<int> retCodes;
    // The book's photo list as it starts.
    QVariantList m_list;

private:
    platform::ObserverGuard m_closes;
    bool m_threeStage = false;
    QVariantMap m_pirolexInfo;
};

} // namespace

// The window opens with two stages here, and the layout pane is still loaded once. Loading must
// not count as an edit, or closing an untouched book would ask about changes.
TEST_F(OrgWindowLifeTest, LoadingTheBookFillsThePanesWithTheirMarksClear)
{
    TKROrgWindowController& window = open(false);
    EXPECT_EQ(strip().thumbnailCountForPageNumber(0), 2);
    EXPECT_EQ(window.currentThumbnailInfo().size(), 2);
    EXPECT_EQ(m_autolayout.lastPane->loads, 1);
    EXPECT_FALSE(window.isEdited());
    // A second show loads nothing again.
    window.showWindow();
    EXPECT_EQ(m_autolayout.lastPane->loads, 1);
    EXPECT_EQ(window.retCode(), 0);
}

TEST_F(OrgWindowLifeTest, NextStoresThePhotosAndClosesUnlessAPhotoIsMissingOrTheLayoutPaneIsKept)
{
    struct Case {
        const char* name;
        bool threeStage;
        bool removePhoto;
        // Answers are button indexes counted from 0, queued in the order the alerts appear. Closes
        // are the expected retCodes; an empty list means that the window stays open and the book
        // stays as it was.
        QList<int> answers;
        QList<int> closes;
    };
    const Case cases[] = {
        {"two stages, all there: at once", false, false, {}, {1}},
        {"layout pane shown, confirmed", true, false, {0}, {1}},
        {"layout pane shown, second button", true, false, {1}, {}},
        {"a placed photo deleted", false, true, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retCodes.clear();
        scriptedUi().reset();
        // A case that stores leaves c.jpg on page 1 and in the photo list, so both go back to
        // their start before the next window loads the book.
        m_book->getPageObjectAtPage(1)->setOrganizerData({});
        m_book->setOrganizerThumbnailDatas(m_list);
        TKROrgWindowController& window = open(c.threeStage);
        const QString extra = photo(QStringLiteral("c.jpg"));
        window.thumbViewController()->addThumbnails({extra});
        settle();
        place(extra, 1);
        // The file disappears only after it was placed, so it is the check made on Next that has
        // to find it missing.
        if (c.removePhoto) {
            ASSERT_TRUE(QFile::remove(extra));
        }
        for (const int answer : c.answers)
            scriptedUi().expectAlert(answer);

        QTest::mouseClick(window.nextButton(), Qt::LeftButton);
        EXPECT_EQ(retCodes, c.closes);
        // Equal counts show that no alert came without a scripted answer and that none of the
        // answers was left over.
        EXPECT_EQ(scriptedUi().alerts().size(), c.answers.size());
        // Derived from the closes, not from the answers: the deleted photo's alert is answered
        // with 0, the same index that confirms the layout pane, yet nothing is stored.
        const bool stored = !c.closes.isEmpty();
        EXPECT_EQ(window.isVisible(), !stored);
        EXPECT_EQ(bookPage(1), stored ? QStringList{"c.jpg"} : QStringList());
        EXPECT_EQ(bookList(), stored ? (QStringList{"a.jpg", "b.jpg", "c.jpg"}) : (QStringList{"a.jpg", "b.jpg"}));
        if (c.removePhoto) {
            EXPECT_EQ(scriptedUi().alerts().value(0).title,
                      platform::localized("STR_ORG_ALLOCATE_IMAGE_NOT_EXIST_TITLE"));
            EXPECT_TRUE(scriptedUi().alerts().value(0).message.contains(extra));
        }
        if (stored) {
            // Every record got its cache path; the page's others are still there.
            EXPECT_FALSE(m_book->getPageObjectAtPage(1)->organizerData().value(0)->cachePath().isEmpty());
            EXPECT_EQ(bookPage(0), (QStringList{"a.jpg", "b.jpg"}));
        }
        m_window.reset();
        QFile::remove(extra);
    }
}

// With edits, button 0 stores and closes with 1, button 1 drops them and closes with 0, and button
// 2 keeps the window open. Without edits the close box asks nothing and closes with 0.
TEST_F(OrgWindowLifeTest, CancelAndTheCloseBoxAskAboutUnsavedChanges)
{
    struct Case {
        const char* name;
        bool edited;
        bool closeBox;
        QList<int> answers;
        QList<int> closes;
        bool stored;
    };
    const Case cases[] = {
        {"cancel, keep the changes", true, false, {0}, {1}, true},
        {"cancel, drop the changes", true, false, {1}, {0}, false},
        {"cancel, stay", true, false, {2}, {}, false},
        {"close box, keep the changes", true, true, {0}, {1}, true},
        {"close box, stay", true, true, {2}, {}, false},
        {"close box, nothing edited", false, true, {}, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retCodes.clear();
        scriptedUi().reset();
        m_book->getPageObjectAtPage(1)->setOrganizerData({});
        TKROrgWindowController& window = open(false);
        // Placing a photo on the strip is enough to mark the window as edited; no explicit
        // setEdited call is made.
        if (c.edited)
            place(photo(QStringLiteral("d.jpg")), 1);
        EXPECT_EQ(window.isEdited(), c.edited);
        for (const int answer : c.answers)
            scriptedUi().expectAlert(answer);

        if (c.closeBox)
            window.close();
        else
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(retCodes, c.closes);
        EXPECT_EQ(scriptedUi().alerts().size(), c.answers.size());
        EXPECT_EQ(window.isVisible(), c.closes.isEmpty());
        EXPECT_EQ(bookPage(1), c.stored ? QStringList{"d.jpg"} : QStringList());
        m_window.reset();
    }
}

// Nothing is edited here, yet leaving asks in three stages, unlike the unedited close box in two
// stages. The cancel way goes through openAutolayout() directly instead of the button.
TEST_F(OrgWindowLifeTest, WithTheLayoutPaneCancelAndTheCloseBoxConfirmFirst)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "cancel");
        retCodes.clear();
        scriptedUi().reset();
        TKROrgWindowController& window = open(true);
        const auto leave = [&] {
            if (closeBox)
                window.close();
            else
                window.openAutolayout();
        };
        // Button 1 declines and the window stays, so the same window can be left a second time
        // with button 0, which closes it with 0.
        scriptedUi().expectAlert(1);
        leave();
        EXPECT_TRUE(retCodes.isEmpty());
        EXPECT_TRUE(window.isVisible());
        scriptedUi().expectAlert(0);
        leave();
        EXPECT_EQ(retCodes, QList<int>{0});
        // The alerts add up over both attempts because the script is reset only at the start of a
        // turn; index 1 is the confirmed one.
        ASSERT_EQ(scriptedUi().alerts().size(), 2);
        EXPECT_EQ(scriptedUi().alerts().at(1).message, platform::localized("STR_ORG_CANCEL_WARNING"));
        m_window.reset();
    }
}

TEST_F(OrgWindowLifeTest, EveryCloseStoresTheLayoutAndClearsTheTemplateFlag)
{
    AppDelegateState& state = AppDelegateState::sharedInstance();
    const bool fromTemplate = state.isMoveOrganizerFromTemplate();
    // Removing the entry first makes sure that the width found at the end was written during this
    // test and is not left from an earlier run.
    platform::UserDefaults::standard().remove(QStringLiteral("OrganizerInfo"));
    TKROrgWindowController& window = open(false);
    // Set after opening, so the value checked below shows what happened from the close onwards.
    state.setIsMoveOrganizerFromTemplate(true);
    window.closeWithoutAsking();
    EXPECT_EQ(retCodes, QList<int>{0});
    EXPECT_FALSE(state.isMoveOrganizerFromTemplate());
    EXPECT_TRUE(platform::UserDefaults::standard().value(QStringLiteral("OrganizerInfo")).toMap().contains("width"));
    state.setIsMoveOrganizerFromTemplate(fromTemplate);
}

// e.jpg goes into the photo list and f.jpg onto page 1 of the strip. Dropping the changes closes
// with 0, but e.jpg still reaches the book's list, while page 1 stays empty and f.jpg turns up in
// neither.
TEST_F(OrgWindowLifeTest, InACollaborationCancellingKeepsThePhotoListButNotThePages)
{
    OrgLifeCollaboration app;
    AppDelegateServices::Scoped installed(&app);
    app.collaborating = true;
    TKROrgWindowController& window = open(false);
    window.thumbViewController()->addThumbnails({photo(QStringLiteral("e.jpg"))});
    settle();
    place(photo(QStringLiteral("f.jpg")), 1);
    scriptedUi().expectAlert(1);
    window.openAutolayout();
    EXPECT_EQ(retCodes, QList<int>{0});
    EXPECT_EQ(bookList(), (QStringList{"a.jpg", "b.jpg", "e.jpg"}));
    EXPECT_TRUE(bookPage(1).isEmpty());
    // The window belongs to the fixture and would outlive the local app object, so it is destroyed
    // here while the service is still installed.
    m_window.reset();
}

TEST_F(OrgWindowLifeTest, APageOrderFromTheLayoutPaneReordersTheBookOnlyWhenItFits)
{
    TKROrgWindowController& window = open(true);
    (void)window;
    // The pages as they stood before, used to name each page by its old index: {2, 1, 0} then
    // means that the old last page now comes first.
    const TKRAlbumObject::PageList before = m_book->getPageArray();
    struct Case {
        const char* name;
        QVariantList order;
        QList<int> expected;
    };
    // An order is taken only if it names each of the pages 0 to 2 once, as numbers; texts are
    // refused even if they read as valid indexes. Refused orders leave the book alone, so the
    // cases can share one window as long as the accepted one comes last.
    const Case cases[] = {
        {"empty", {}, {0, 1, 2}},
        {"too short", {1, 0}, {0, 1, 2}},
        {"an index twice", {0, 0, 1}, {0, 1, 2}},
        {"out of range", {0, 1, 3}, {0, 1, 2}},
        {"texts", {"2", "1", "0"}, {0, 1, 2}},
        {"first and last swapped", {2, 1, 0}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgAutoReplacePage, nullptr,
                                                           {{organizer::kOrgPageIndexArrayKey, c.order}});
        QList<int> order;
        for (const auto& page : m_book->getPageArray())
            order.append(int(before.indexOf(page)));
        EXPECT_EQ(order, c.expected);
    }
}

// The window's own mark and the layout pane's mark are both set first, so that the notification is
// shown to clear the two of them.
TEST_F(OrgWindowLifeTest, ANewBookClearsTheEditMarksAndCountsAsAnotherBookOpen)
{
    TKROrgWindowController& window = open(true);
    window.setEditedWithPageViewCtrl();
    window.thumbViewController()->setEdited();
    ASSERT_TRUE(window.isEdited());
    ASSERT_TRUE(m_autolayout.lastPane->edited);
    ASSERT_FALSE(window.isOtherAlbumOpen());
    platform::NotificationCenter::defaultCenter().post(project::kCreateNewAlbum, m_book.get());
    EXPECT_FALSE(window.isEdited());
    EXPECT_FALSE(m_autolayout.lastPane->edited);
    EXPECT_TRUE(window.isOtherAlbumOpen());
}

TEST_F(OrgWindowLifeTest, AProductChangeIsRefusedWhileAPhotoIsMissingAndRenewsTheCaptionsAfterwards)
{
    TKROrgWindowController& window = open(true);
    int changes = 0;
    // Starts at -1, a value no count can have, so a handler that was not called can't pass for one
    // that saw no removal.
    int captionsAtChange = -1;
    window.setConvertBookTypeHandler([&] {
        ++changes;
        captionsAtChange = m_autolayout.lastPane->captionRemovals;
        EXPECT_TRUE(window.isConvertTypeFlag());
    });
    int renewals = 0;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Registered for this window as the sender, to count the renewals it asks for.
    platform::ObserverGuard guard(center, center.addObserver(organizer::kOrgAutoUpdateCaptionTextOfAllPage, &window,
                                                             [&](const platform::Notification&) { ++renewals; }));
    const QString gone = photo(QStringLiteral("g.jpg"));
    place(gone, 2);
    ASSERT_TRUE(QFile::remove(gone));
    scriptedUi().expectAlert(0);
    window.convertBookType();
    // A refusal must come before any effect: the handler is not called, no captions are removed
    // and no renewal is posted.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m_autolayout.lastPane->captionRemovals, 0);
    EXPECT_EQ(renewals, 0);
    EXPECT_TRUE(scriptedUi().alerts().value(0).message.contains(gone));

    // Writes the removed file again under the same path, so the item already on the strip is valid
    // and the second attempt passes without an alert.
    photo(QStringLiteral("g.jpg"));
    window.convertBookType();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(captionsAtChange, 1) << "the captions go before the change";
    EXPECT_EQ(renewals, 1);
    // The flag was set while the handler ran and has to be down again once the change is over.
    EXPECT_FALSE(window.isConvertTypeFlag());
}

TEST_F(OrgWindowLifeTest, WithoutALayoutPaneItsCallsAnswerAsIfItWereHidden)
{
    // Uninstalls the fake before the window is constructed, so the window has no layout pane from
    // the start, although three stages are asked for. lastPane must not be used in this test.
    m_installed.reset();
    TKROrgWindowController& window = open(true);
    EXPECT_EQ(window.autolayoutPageViewController(), nullptr);
    EXPECT_FALSE(window.isOpenTemplateFlag());
    window.setEditedWithPageViewCtrl();
    window.cancelEdited();
    EXPECT_FALSE(window.isEdited());
}

TEST_F(OrgWindowLifeTest, TheCollaborationBringsItsPhotosInByTheWayTheBookCame)
{
    OrgLifeCollaboration app;
    AppDelegateServices::Scoped installed(&app);
    TKRPirolexCollaboItem selected;
    selected.setFilePath(photo(QStringLiteral("prx.jpg")));
    // The category has to equal the prx-folder-name in the allocation file below; that is how
    // prx.jpg finds its page.
    selected.setCategory(QStringLiteral("Day 1"));
    AppDelegateState::sharedInstance().setPirolexInfoDict(
        {{settings::kPirolexFileArray, QVariantList{QVariant::fromValue(selected)}}});
    // The office's allocation file puts the folder "Day 1" on the first page.
    platform::UserDefaults::standard().setValue(
        foundation::kOffice, QVariantMap{{QStringLiteral("id"), QStringLiteral("O1")},
                                         {foundation::kOfficePirolex, QStringLiteral("alloc.xml")}});
    bookfixtures::writeSpec(
        QStringLiteral("alloc.xml"),
        bookfixtures::bookSpec("<e booktype=\"ALL\" tkr-page-name=\"Page 0\"><prx-folder-name>Day 1</prx-folder-name></e>",
                               "", "pirolex"));
    // The stored list, the stage count and the origin of the book decide together. With a stored
    // list and no file, prx.jpg is not brought in at all; allocation to a page happens only
    // without a list and in three stages, where it comes before the page's own photos.
    struct Case {
        const char* name;
        bool storedList;
        bool threeStage;
        bool fromFile;
        QStringList listed;
        QStringList firstPage;
    };
    const QStringList own{"a.jpg", "b.jpg"};
    const Case cases[] = {
        {"stored list, not from a file: rebuilt from the book", true, true, false, own, own},
        {"from a file: added", true, true, true, {"a.jpg", "b.jpg", "prx.jpg"}, own},
        {"no list, two stages: added", false, false, false, {"prx.jpg"}, own},
        {"no list, three stages: added and allocated", false, true, false, {"prx.jpg"}, {"prx.jpg", "a.jpg", "b.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList stored = m_book->organizerThumbnailDatas();
        // Empties the photo list but not the page records, so the first page still shows a.jpg and
        // b.jpg while the list holds prx.jpg alone.
        if (!c.storedList)
            m_book->setOrganizerThumbnailDatas({});
        TKROrgWindowController& window = open(c.threeStage);
        // Switched on after opening, so the book loads in the ordinary way and the call below is
        // what brings the photos in.
        app.collaborating = true;
        window.collaborateWithPirolex(m_book, c.threeStage, c.fromFile);
        settle();
        EXPECT_EQ(window.thumbViewController()->selectedThumbnailViewMode(), TKROrgThumbnailViewController::kFolderMode);
        QStringList listed;
        for (const QVariant& value : window.currentThumbnailInfo())
            listed.append(QFileInfo(value.value<std::shared_ptr<TKROrganizerData>>()->originalPath()).fileName());
        // The list is compared without regard to order. The first page below is left unsorted
        // because the place of prx.jpg matters there.
        listed.sort();
        EXPECT_EQ(listed, c.listed);
        QStringList firstPage;
        for (const auto& item : strip().orgAllPageThumbArray().value(0))
            firstPage.append(QFileInfo(item->filePath()).fileName());
        EXPECT_EQ(firstPage, c.firstPage);
        app.collaborating = false;
        m_window.reset();
        m_book->setOrganizerThumbnailDatas(stored);
    }
}
