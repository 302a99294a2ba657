/*
 * Drives the new-book window, its tab strip, the pickers and the favourites view through real
 * widgets and posted notifications. A choice travels from a combo box or a product dictionary into
 * the pane's cascade of codes, and OK either warns about a level not chosen or stores the product
 * under "BookAttributes" in the standard defaults. The favourites list and editor are replaced by
 * fakes that record their calls. The tests share the application state, the defaults and the
 * favourites file, so whatever steers a window has to be set before it is constructed.
 */
#include "catalogue/ui/TKRCreateNewBookWindowController.h"

#include "PickerFixtures.h"

#include "catalogue/ui/AutoLayoutNewDocumentSubView.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/FavoritePanes.h"
#include "catalogue/ui/SelectBookTab.h"
#include "catalogue/ui/SelectBookTabItem.h"
#include "catalogue/ui/SelectBookTabView.h"
#include "catalogue/ui/TKRCreateNewBookViews.h"
#include "catalogue/ui/TKRNewDocumentSubView.h"
#include "catalogue/ui/TKRNewDocumentView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/WindowNumber.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/PropertyList.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Expected texts are looked up by key, so the checks do not depend on the wording of a
// translation.
QString Lw(const QString& key) { return platform::LocalizedStrings::localized(key); }

platform::UserDefaults& standardDefaults() { return platform::UserDefaults::standard(); }

// The favourites tab's list and editor, recording what the tab asks of them.
struct FakeList : QWidget, catalogue::FavoriteListPane {
    void addList(const QVariantMap& entry) override { calls.append("add " + entry.value("RegisteredName").toString()); }
    void editList(const QVariantMap& entry) override { calls.append("edit " + entry.value("RegisteredName").toString()); }
    void saveList() override { calls.append("save"); }
    QStringList calls;
};
struct FakeEditor : QWidget, catalogue::FavoriteEditorPane {
    // Records both arguments in one entry: no entry with the new flag set gives "edit none new", a
    // favourite x with the flag cleared gives "edit x change".
    void setSelectBookInfo(const std::optional<QVariantMap>& entry, bool isNewAddtion) override
    {
        calls.append(QString("edit %1 %2").arg(entry ? entry->value("RegisteredName").toString() : "none",
                                               isNewAddtion ? "new" : "change"));
    }
    QStringList calls;
};

void post(const QString& name, const QVariantMap& userInfo = {})
{
    platform::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

// The codes of the pane's five levels ("-" unset, '' empty), "*" where chosen.
std::string codes(NewDocumentView* pane)
{
    // Example: "HC* A4* p24* '' ''" means that type, size and page count are chosen, while finish
    // and colour space hold empty codes.
    QStringList parts;
    for (int level = 0; level < catalogue::kPickerLevelCount; ++level) {
        const auto l = catalogue::PickerLevel(level);
        const QString code = pane->cascade().code(l);
        // The null test has to come first, because a null QString also counts as empty and would
        // otherwise print as ''.
        parts.append((code.isNull() ? "-" : code.isEmpty() ? "''" : code) + (pane->cascade().isSelected(l) ? "*" : ""));
    }
    return parts.join(' ').toStdString();
}

class NewBookWindow : public ::testing::Test {
protected:
    void SetUp() override { pickerfixtures::installPickerIndex(); }
    // The state is a singleton that outlives the test; a collaboration flag or project mode left
    // behind would change how the next test's window opens.
    void TearDown() override
    {
        AppDelegateState& state = AppDelegateState::sharedInstance();
        state.setIsPirolexCollabo(false);
        state.setPirolexInfoDict({});
        state.setNewOpenProjectModeType(0);
    }

    // Writes count entries that differ only in their keys, num0, num1 and so on. A failed write
    // ends just this helper, since ASSERT_TRUE returns from the function it stands in.
    static void writeFavorites(int count)
    {
        QVariantMap entries;
        for (int i = 0; i < count; ++i)
            entries.insert(QString("num%1").arg(i), QVariantMap{{"RegisteredName", "mine"}, {"BookTypeKey", "HC"}});
        ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::favoriteBookPlistPath(),
                                                      QVariantMap{{"BookAttributes", entries}}));
    }
    NewDocumentView* pane(TKRCreateNewBookWindowController& window) const
    {
        return window.tabView()->newDocumentView()->visibleSubView();
    }
    // Index 0 is the picker tab, index 1 the favourites tab.
    SelectBookTabItem* tab(TKRCreateNewBookWindowController& window, int index) const
    {
        return window.selectBookTab()->selectBookTabItems().at(index);
    }

    // The store is constructed from the settings, so they have to be declared first.
    TKRSystemSettings systemSettings;
    TKRConfigurationData store{systemSettings};
};

} // namespace

// Each row opens a new window and checks the tab it starts on, whether the product was handed
// over, and the codes the pane holds afterwards.
TEST_F(NewBookWindow, OpensOnFavouritesUnlessThereAreNoneOrACollaborationRuns)
{
    struct Case {
        const char* name;
        int favorites;
        bool collaboration;
        int tab;
        const char* preset; // the pane's codes afterwards
    };
    const Case cases[] = {
        {"favourites", 2, false, 1, "'' '' '' '' ''"},
        {"no favourites", 0, false, 0, "'' '' '' '' ''"},
        {"collaboration", 2, true, 0, "HC* A5* p24* GLOSS* ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "No favourites" means that the file is absent, so the one written by an earlier row or
        // test has to go.
        QFile::remove(TKRUtils::favoriteBookPlistPath());
        if (c.favorites)
            writeFavorites(c.favorites);
        AppDelegateState& state = AppDelegateState::sharedInstance();
        state.setIsPirolexCollabo(c.collaboration);
        // The product is set in every row and only the flag differs, which shows that a product
        // without a running collaboration is ignored.
        state.setPirolexInfoDict({{"pirolexProduct", QVariantMap{{"BookTypeKey", "HC"},
                                                                 {"SizeKey", "A5"},
                                                                 {"PageKey", "p24"},
                                                                 {"FinishKey", "GLOSS"}}}});
        QVariantMap handedOver;
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // Registered before the window exists, because the product is handed over while the window
        // is being constructed. The guard ends with the row, as the callback writes to a local
        // variable.
        const platform::ObserverGuard observer(
            center, center.addObserver("pirolexSetSelectBook", nullptr,
                                       [&](const platform::Notification& n) { handedOver = n.userInfo; }));

        TKRCreateNewBookWindowController window(store);
        ASSERT_TRUE(window.isLoaded());
        EXPECT_EQ(window.windowTitle(), Lw("STR_CREATE_TITLE"));
        EXPECT_EQ(window.tabView()->currentIndex(), c.tab);
        EXPECT_TRUE(tab(window, c.tab)->isActive());
        EXPECT_FALSE(tab(window, 1 - c.tab)->isActive());
        // Without a handover the dictionary stays empty and the lookup gives an empty string.
        EXPECT_EQ(handedOver.value("SizeKey").toString(), c.collaboration ? "A5" : "");
        EXPECT_EQ(codes(pane(window)), c.preset);
    }
}

// Follows one window through a partial choice, a new favourite and closing, with fakes in place of
// the favourites list and editor.
TEST_F(NewBookWindow, TabsStayWhileAFavouriteIsEditedAndTheChoiceIsKeptAcrossTabs)
{
    TKRCreateNewBookWindowController window(store);
    auto* list = new FakeList;
    auto* editor = new FakeEditor;
    window.tabView()->favoriteViews()->setFavoriteViews(list, editor);
    window.show();

    NewDocumentView* picker = pane(window);
    // Setting the index from code does not emit activated(), so the test emits it as a user's pick
    // would. Index 1 is the first real entry; index 0 stands for nothing chosen.
    picker->bookTypeButton()->setCurrentIndex(1);
    emit picker->bookTypeButton()->activated(1);
    picker->bookSizeButton()->setCurrentIndex(1);
    emit picker->bookSizeButton()->activated(1);

    QTest::mouseClick(tab(window, 1), Qt::LeftButton);
    EXPECT_EQ(window.tabView()->currentIndex(), 1);
    // Type 1 brings up the editor. From here until type 0 is posted, a click on the other tab must
    // have no effect.
    post("chnageFavoriteView", {{"tabType", 1}, {"tabIsNewAddtion", true}});
    EXPECT_EQ(window.displayViewType(), 1);
    QTest::mouseClick(tab(window, 0), Qt::LeftButton);
    EXPECT_EQ(window.tabView()->currentIndex(), 1) << "no tab change while the editor shows";
    EXPECT_TRUE(tab(window, 1)->isActive());

    // Type 0 returns to the list. With an entry and the new flag, the list is asked to add it, and
    // the tabs can be changed again.
    post("chnageFavoriteView", {{"tabType", 0}, {"TabSelectBook", QVariantMap{{"RegisteredName", "new one"}}},
                                {"tabIsNewAddtion", true}});
    QTest::mouseClick(tab(window, 0), Qt::LeftButton);
    EXPECT_EQ(window.tabView()->currentIndex(), 0);
    EXPECT_EQ(codes(picker), "HC* A4* '' '' ''"); // restored: HC on A4, page count to choose
    EXPECT_EQ(picker->bookSizeButton()->currentIndex(), 1);
    // A single call shows that the refused click on the tab did not reach the editor a second
    // time.
    EXPECT_EQ(editor->calls, QStringList({"edit none new"}));
    EXPECT_EQ(list->calls, QStringList({"add new one"}));

    // The close box ends the window like Cancel; the favourites are written all the same.
    window.close();
    EXPECT_EQ(window.result(), 0);
    EXPECT_EQ(list->calls.last(), "save");
}

// Applies a product to a pane of its own, checks the codes and the enabled lists, then presses OK
// to see which level the pane reports as not chosen.
TEST_F(NewBookWindow, FavouritesAndTheCollaborationProductPresetThePickers)
{
    struct Case {
        const char* name;
        bool collaboration; // the product is handed over, else applied as a favourite
        QVariantMap product;
        const char* alert;  // on applying; nullptr: none
        const char* preset;
        bool pageEnabled, finishEnabled;
        // Key of the alert that OK raises. It names the first level without a "*" in preset: "HC*
        // B5 p24 MATT*" stops at the size, although page count and finish have codes.
        const char* okAlert;
    };
    // The two ways of applying treat an unknown type differently. A favourite warns and leaves the
    // first four levels unset, while a collaboration product gives no warning and keeps the size
    // code A4 without choosing it. A size that is a number instead of a text counts as empty.
    const Case cases[] = {
        {"favourite without finish", false, {{"BookTypeKey", "HC"}, {"SizeKey", "A4"}, {"PageKey", "p24"}}, nullptr,
         "HC* A4* p24* '' ''", true, true, "STR_CREATE_ERRSELECT_FINSH"},
        {"favourite whose type is gone", false, {{"BookTypeKey", "ZZ"}, {"SizeKey", "A4"}},
         "STR_ADD_FAVORITE_NO_SELECTION_ITEM", "- - - - ''", false, false, "STR_CREATE_ERRSELECT_BOOK"},
        {"favourite with codes that are no texts", false, {{"BookTypeKey", "SC"}, {"SizeKey", 4}}, nullptr,
         "SC* '' '' '' ''", false, false, "STR_CREATE_ERRSELECT_SIZE"},
        {"collaboration type not offered", true, {{"BookTypeKey", "ZZ"}, {"SizeKey", "A4"}}, nullptr, "'' A4 '' '' ''",
         false, false, "STR_CREATE_ERRSELECT_BOOK"},
        // The size not offered: its code still comes from the product, the lower lists start over.
        {"collaboration size not offered", true,
         {{"BookTypeKey", "HC"}, {"SizeKey", "B5"}, {"PageKey", "p24"}, {"FinishKey", "MATT"}}, nullptr,
         "HC* B5 p24 MATT* ''", false, false, "STR_CREATE_ERRSELECT_SIZE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRNewDocumentSubView picker(store);
        // The reply is scripted beforehand, because the alert comes up inside the call that
        // applies the product.
        if (c.alert)
            scriptedUi().expectAlert(0);
        if (c.collaboration)
            picker.pirolexSelectBook(c.product);
        else
            picker.selectBook(c.product);
        // Asserted rather than expected, since first() below needs an alert in the list.
        ASSERT_EQ(scriptedUi().alerts().size(), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(scriptedUi().alerts().first().message, Lw(c.alert));
            EXPECT_EQ(scriptedUi().alerts().first().title, Lw("STR_COMMON_WARNING_TITLE"));
        }
        // Clears the recorded alerts, so the one raised by OK is counted from zero.
        scriptedUi().reset();
        EXPECT_EQ(codes(&picker), c.preset);
        // Only the first row has type, size and page count all chosen, and only there are both
        // lists enabled.
        EXPECT_EQ(picker.pageNumberButton()->isEnabled(), c.pageEnabled);
        EXPECT_EQ(picker.finishingButton()->isEnabled(), c.finishEnabled);
        // The name is a C string, so it is wrapped for a comparison by content. The codes still
        // say B5 and p24 in this row, yet both buttons stay on their first entry.
        if (c.collaboration && std::string(c.name) == "collaboration size not offered") {
            EXPECT_EQ(picker.bookSizeButton()->currentIndex(), 0);
            EXPECT_EQ(picker.pageNumberButton()->currentIndex(), 0);
        }

        // Every row leaves at least one required level unchosen, so the click has to end in
        // exactly one alert.
        scriptedUi().expectAlert(0);
        picker.okButton()->click();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().first().message, Lw(c.okAlert));
        scriptedUi().reset();
    }
}

TEST_F(NewBookWindow, TheWindowEndsWithTheProductAndEditModeNeedsNoWindow)
{
    {
        TKRCreateNewBookWindowController window(store);
        NewDocumentView* picker = pane(window);
        // exec() blocks, so the choices are queued first and run inside its event loop.
        QTimer::singleShot(0, &window, [&] {
            picker->selectBook(QVariantMap{{"BookTypeKey", "SC"}, {"SizeKey", "A5"}, {"PageKey", "p48"},
                                           {"FinishKey", "MATT"}});
            // The product carries no colour space, so that level is picked by hand before OK.
            picker->colorSpaceButton()->setCurrentIndex(1);
            emit picker->colorSpaceButton()->activated(1);
            picker->okButton()->click();
        });
        // If OK does not end the window, this ends it after three seconds with -1, and the check
        // fails instead of hanging. With the window as context, the timer does not fire once the
        // window is gone.
        QTimer::singleShot(3000, &window, [&] { window.done(-1); });
        EXPECT_EQ(window.exec(), 1);
        EXPECT_EQ(standardDefaults().dictionary("BookAttributes").value("PageKey"), "p48");
    }

    // Edit mode: the autolayout's pane re-creates the book's product, last page
    // count included, without the window ever showing.
    standardDefaults().remove("BookAttributes");
    // The mode has to be set before the window is constructed, as the autolayout pane is expected
    // right afterwards.
    AppDelegateState::sharedInstance().setNewOpenProjectModeType(2);
    standardDefaults().setValue("AlbumSetting", QVariantMap{{"DefaultColorSpace", qint64(1)}});
    TKRCreateNewBookWindowController window(store);
    ASSERT_NE(window.tabView()->newDocumentView()->autolayoutSubView(), nullptr);
    // The book is described by values and not by codes: "Hardcover" has to come out as HC and
    // "sRGB" as SRGB. No page count is given, which is why p32 below has to come from the pane.
    post("initSetSelectBook", {{platform::kNotificationObjectKey,
                                QVariantMap{{"BookTypeValue", "Hardcover"}, {"SizeValue", "A4 raw"},
                                            {"FinishValue", "Matt"}, {"ColorSpaceValue", "sRGB"}}}});
    EXPECT_FALSE(window.isVisible());
    // Read straight after the post, without running events: the product has to be stored by the
    // time post() returns.
    const QVariantMap stored = standardDefaults().dictionary("BookAttributes");
    EXPECT_EQ(stored.value("BookTypeKey"), "HC");
    EXPECT_EQ(stored.value("PageKey"), "p32");
    EXPECT_EQ(stored.value("ColorSpaceKey"), "SRGB");
}

// Checks the layout of the two tabs, that an item survives archiving, and which notifications are
// allowed to change the tab.
TEST_F(NewBookWindow, TabItemsAreLabelledSizedAndArchived)
{
    TKRCreateNewBookWindowController window(store);
    const QString labels[] = {Lw("STR_ADD_FAVORITE_SELECT_TAB_NAME"), Lw("STR_ADD_FAVORITE_FAVORITE_TAB_NAME")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        SelectBookTabItem* item = tab(window, i);
        ASSERT_NE(item->tabLabel(), nullptr);
        EXPECT_EQ(item->tabLabel()->text(), labels[i]);
        EXPECT_EQ(item->tabLabel()->pos(), QPoint(6, 6));
        // The tab is its label plus fixed margins. With a label of 60 by 16 the size would be 142
        // by 39, and the second tab would start at x = 142.
        EXPECT_EQ(item->tabSize(), QSizeF(item->tabLabel()->width() + 82, item->tabLabel()->height() + 23));
        EXPECT_EQ(item->tabIndex(), i);
        EXPECT_EQ(item->x(), i == 0 ? 0 : int(tab(window, 0)->tabSize().width()));

        const QByteArray archive = item->encodeWithCoder().encodedData();
        const std::unique_ptr<SelectBookTabItem> copy = SelectBookTabItem::initWithCoder(archive);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->tabType(), i);
        EXPECT_EQ(copy->tabIndex(), i);
        EXPECT_EQ(copy->winNum(), foundation::windowNumber(&window));
        // Rules out that the numbers above match merely because both are zero.
        EXPECT_GT(copy->winNum(), 0);
    }
    SelectBookTabItem other;
    // A type without a label leaves just the margins, hence 82 by 23.
    other.setTabType(7);
    EXPECT_EQ(other.tabSize(), QSizeF(82, 23));
    EXPECT_EQ(other.tabLabel(), nullptr);
    // An archive made for another class is refused with a null result, just like bytes that are no
    // archive at all.
    EXPECT_EQ(SelectBookTabItem::initWithCoder(platform::ArchiveEncoder("TKRPageObject").encodedData()), nullptr);
    EXPECT_EQ(SelectBookTabItem::initWithCoder("not an archive"), nullptr);

    // Another window's strip does not move this window's tabs.
    const int shown = window.tabView()->currentIndex();
    // The number belongs to another window, and the tab asked for is the one not showing, so
    // obeying the notification by mistake would be noticed.
    post("kChangedSelectBookTab", {{platform::kNotificationObjectKey,
                                    QVariantMap{{"WinNo", foundation::windowNumber(&window) + 1}, {"tabType", 1 - shown}}}});
    EXPECT_EQ(window.tabView()->currentIndex(), shown);
    // This notification names no window and does change the tab.
    post("changeTab", {{"tabIndex", 1 - shown}});
    EXPECT_EQ(window.tabView()->currentIndex(), 1 - shown);
}

// Sends a series of notifications to one view and checks after each which pane shows and which
// fake was called.
TEST(TKRCreateNewBookViews, SwitchesBetweenListAndEditorAndSavesOnClose)
{
    TKRCreateNewBookViews views;
    auto* list = new FakeList;
    auto* editor = new FakeEditor;
    views.setFavoriteViews(list, editor);
    const QVariantMap entry{{"RegisteredName", "x"}};
    // A null listCall or editorCall means that the step must not add a call to that fake.
    struct Step {
        const char* name;
        QVariantMap userInfo;
        qint64 type;
        QWidget* shown;
        const char* listCall;
        const char* editorCall;
    };
    // The steps build on each other and must stay in this order. In the last one the type is the
    // text "1" and not a number, so it is ignored and the 4 from the step before remains. A
    // missing new flag counts as a change, as in "editor OK changes".
    const Step steps[] = {
        {"new", {{"tabType", 1}, {"tabIsNewAddtion", true}}, 1, editor, nullptr, "edit none new"},
        {"editor OK adds", {{"tabType", 0}, {"TabSelectBook", entry}, {"tabIsNewAddtion", true}}, 0, list, "add x",
         nullptr},
        {"change", {{"tabType", 1}, {"TabSelectBook", entry}, {"tabIsNewAddtion", false}}, 1, editor, nullptr,
         "edit x change"},
        {"editor OK changes", {{"tabType", 0}, {"TabSelectBook", entry}}, 0, list, "edit x", nullptr},
        {"cancel", {{"tabType", 0}}, 0, list, nullptr, nullptr},
        {"an unknown type keeps the view", {{"tabType", 4}}, 4, list, nullptr, nullptr},
        {"no type at all", {{"tabType", "1"}}, 4, list, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const qsizetype listCalls = list->calls.size();
        const qsizetype editorCalls = editor->calls.size();
        post("chnageFavoriteView", s.userInfo);
        EXPECT_EQ(views.displayViewType(), s.type);
        // The view is never shown, so isVisible() would be false for both panes; isVisibleTo()
        // tells which one would appear with it.
        EXPECT_TRUE(s.shown->isVisibleTo(&views));
        EXPECT_EQ(list->calls.size(), listCalls + (s.listCall ? 1 : 0));
        if (s.listCall) {
            EXPECT_EQ(list->calls.last(), s.listCall);
        }
        EXPECT_EQ(editor->calls.size(), editorCalls + (s.editorCall ? 1 : 0));
        if (s.editorCall) {
            EXPECT_EQ(editor->calls.last(), s.editorCall);
        }
    }
    // Closing saves the list even though the last steps changed nothing in it.
    post("CloseWindow");
    EXPECT_EQ(list->calls.last(), "save");
}
