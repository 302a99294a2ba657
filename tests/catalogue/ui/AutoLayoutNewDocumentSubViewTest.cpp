#include "catalogue/ui/AutoLayoutNewDocumentSubView.h"

#include "PickerFixtures.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "settings/AppDelegateState.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

// The pane is shown for a book made for the autolayout.
class AutoLayoutPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        pickerfixtures::installPickerIndex();
        AppDelegateState::sharedInstance().setNewOpenProjectModeType(2);
    }
    void TearDown() override { AppDelegateState::sharedInstance().setNewOpenProjectModeType(0); }

    TKRSystemSettings systemSettings;
    TKRConfigurationData store{systemSettings};
};

} // namespace

TEST_F(AutoLayoutPane, TheOpenBooksProductIsMadeAgainFromItsTexts)
{
    struct Case {
        const char* name;
        QVariantMap attributes; // the open book's, as "initSetSelectBook" carries them
        const char* alert;      // nullptr: the product is stored
        const char* page;
    };
    const Case cases[] = {
        {"every text offered",
         {{"BookTypeValue", "Softcover"}, {"SizeValue", "A5 raw"}, {"FinishValue", "Matt"}, {"ColorSpaceValue", "sRGB"}},
         nullptr, "p48"},
        {"a size no longer offered",
         {{"BookTypeValue", "Softcover"}, {"SizeValue", "B5"}, {"FinishValue", "Matt"}, {"ColorSpaceValue", "sRGB"}},
         "STR_CREATE_ERRSELECT_SIZE", nullptr},
        {"texts that are not texts", {{"BookTypeValue", 3}}, "STR_CREATE_ERRSELECT_BOOK", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().remove("BookAttributes");
        // The colour space follows the remembered position once the finish is chosen.
        defaults().setValue(settings::kAlbumSetting, QVariantMap{{"DefaultColorSpace", qint64(1)}});
        AutoLayoutNewDocumentSubView pane(store);
        ASSERT_TRUE(pane.isIndexRead());
        EXPECT_FALSE(pane.pageNumberButton()->isVisibleTo(&pane));
        EXPECT_FALSE(pane.uiController().contains(catalogue::kPageNumberTitle));
        EXPECT_EQ(pane.bookSizeButton()->count(), 1); // no sizes before a book type

        // Never shown: a failing check still tells the user.
        if (c.alert)
            scriptedUi().expectAlert(0);
        platform::NotificationCenter::defaultCenter().post(
            catalogue::kInitSetSelectBookNotification, nullptr,
            {{platform::kNotificationObjectKey, c.attributes}});
        const QVariantMap stored = defaults().dictionary("BookAttributes");
        if (c.alert) {
            ASSERT_EQ(scriptedUi().alerts().size(), 1);
            EXPECT_EQ(scriptedUi().alerts().first().message,
                      platform::LocalizedStrings::localized(QString::fromLatin1(c.alert)));
            EXPECT_TRUE(stored.isEmpty());
            scriptedUi().reset();
        } else {
            EXPECT_EQ(stored.value("BookTypeKey"), "SC");
            EXPECT_EQ(stored.value("SizeKey"), "A5");
            EXPECT_EQ(stored.value("PageKey"), c.page);
            EXPECT_EQ(stored.value("FinishKey"), "MATT");
            EXPECT_EQ(stored.value("ColorSpaceKey"), "SRGB");
            EXPECT_EQ(pane.retCode(), 0); // no OK was pressed
        }
        // The save format is not stored in edit mode.
        EXPECT_FALSE(defaults().dictionary(settings::kAlbumSetting).contains("DefaultSaveMode"));
        EXPECT_TRUE(pane.cascade().editFlg());
    }
}
