/*
 * Checks the new-document pane from the user defaults it reads when built to those it writes on
 * OK, and the result of the dialog around it. The pop-ups form a chain of book type, size, page
 * count, finish and colour space, in which a choice opens the next level. OK then either refuses
 * with an alert or stores the product and posts a close notification. Presets have to be in the
 * defaults before the pane is built, because it picks them up at that point.
 */
#include "catalogue/ui/NewDocumentView.h"

#include "PickerFixtures.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/TKRNewDocumentSubView.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using platform::localized;

platform::UserDefaults& userDefaults() { return platform::UserDefaults::standard(); }

using pickerfixtures::choose;

class NewDocumentViewTest : public ::testing::Test {
protected:
    void SetUp() override { pickerfixtures::installPickerIndex(); }

    // Reads the dictionary anew on each call, so a check after OK sees what OK has just stored.
    QVariantMap albumSetting() const { return userDefaults().dictionary(settings::kAlbumSetting); }

    // Has to come before store, which is constructed from it.
    TKRSystemSettings systemSettings;
    TKRConfigurationData store{systemSettings};
};

} // namespace

TEST_F(NewDocumentViewTest, SaveFormatComesFromTheStoredModeAndOkStoresItBeforeItsChecks)
{
    struct Case {
        std::optional<qint64> stored;
        int position;
        qint64 storedByOk;
    };
    // Modes 1 to 4 stand at positions 0 to 3, and OK stores the position plus one: a stored 3
    // shows position 2 and is written back as 3. A missing mode, 0 and 5 fall back to position 0,
    // so OK turns them into 1.
    const Case cases[] = {{std::nullopt, 0, 1}, {0, 0, 1}, {1, 0, 1}, {2, 1, 2},
                          {3, 2, 3},            {4, 3, 4}, {5, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        // The OK of the previous round has stored an album setting, which would otherwise hide the
        // "missing" case and leak into the next.
        userDefaults().remove(settings::kAlbumSetting);
        if (c.stored)
            userDefaults().setValue(settings::kAlbumSetting, QVariantMap{{"DefaultSaveMode", *c.stored}});
        TKRNewDocumentSubView pane(store);
        ASSERT_TRUE(pane.isIndexRead());
        EXPECT_EQ(pane.saveFormatButton()->currentIndex(), c.position);
        // The pop-up already shows the stored mode, although it cannot be used until a colour
        // space is chosen.
        EXPECT_FALSE(pane.saveFormatButton()->isEnabled());
        EXPECT_EQ(pane.saveFormatButton()->count(), 4);
        EXPECT_EQ(pane.saveFormatButton()->itemText(1), localized("STR_OPTION_OPERATION_ALBUM_PAGE_SPLIT_FORMAT"));

        // Nothing chosen: OK is refused, but the save format and the colour-space
        // position are stored first.
        scriptedUi().expectAlert(0);
        pane.okButton()->click();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().first().message, localized("STR_CREATE_ERRSELECT_BOOK"));
        EXPECT_EQ(scriptedUi().alerts().first().title, localized("STR_COMMON_TITLE"));
        // Clears the recorded alerts, so that the count of one holds again in the next round.
        scriptedUi().reset();
        EXPECT_EQ(albumSetting().value("DefaultSaveMode").toLongLong(), c.storedByOk);
        // A missing key would also read as 0 below, so its presence is checked first.
        ASSERT_TRUE(albumSetting().contains("DefaultColorSpace"));
        EXPECT_EQ(albumSetting().value("DefaultColorSpace").toLongLong(), 0);
        // The refusal comes before any product is stored.
        EXPECT_FALSE(userDefaults().dictionaryRepresentation().contains("BookAttributes"));
    }
}

TEST_F(NewDocumentViewTest, ThePopUpsFollowTheCascadeAndOkStoresTheProduct)
{
    userDefaults().setValue(settings::kAlbumSetting, QVariantMap{{"DefaultColorSpace", qint64(2)}});
    // The chosen product has no path of this kind, so this earlier value has to survive OK.
    userDefaults().setValue(settings::kUIFilePath, "/ui/earlier.xml");
    int closed = 0;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const platform::ObserverGuard observer(
        center, center.addObserver(catalogue::kCloseWindowNotification, nullptr, [&](const platform::Notification&) {
            ++closed;
        }));

    TKRNewDocumentSubView pane(store);
    ASSERT_TRUE(pane.isIndexRead());
    EXPECT_EQ(pane.bookTypeButton()->count(), 4);
    EXPECT_EQ(pane.bookTypeButton()->itemText(0), localized("STR_LANG_NOTSELECTED"));
    EXPECT_EQ(pane.bookTypeButton()->itemText(1), "Hardcover");
    EXPECT_EQ(pane.bookSizeButton()->itemText(0), localized("STR_CONV_DEF_SELECT_STR"));
    EXPECT_FALSE(pane.bookSizeButton()->isEnabled());
    // The pane is never shown here, so isVisible would be false in any case. isVisibleTo asks
    // whether the button would appear together with the pane.
    EXPECT_TRUE(pane.pageNumberButton()->isVisibleTo(&pane));

    choose(pane.bookTypeButton(), 1);
    EXPECT_TRUE(pane.bookSizeButton()->isEnabled());
    EXPECT_EQ(pane.bookSizeButton()->count(), 3);
    choose(pane.bookSizeButton(), 1);
    choose(pane.pageNumberButton(), 1);
    // A page count alone does not open the colour space; the finish has to be chosen first.
    EXPECT_FALSE(pane.colorSpaceButton()->isEnabled());
    choose(pane.finishingButton(), 1);
    // The remembered position 2 picks the second colour space at once.
    EXPECT_EQ(pane.colorSpaceButton()->currentText(), "Adobe RGB");
    EXPECT_TRUE(pane.saveFormatButton()->isEnabled());
    // Going back to the placeholder closes the save format again, so it depends on the current
    // colour space and not on an earlier choice.
    choose(pane.colorSpaceButton(), 0);
    EXPECT_FALSE(pane.saveFormatButton()->isEnabled());
    choose(pane.colorSpaceButton(), 1);
    EXPECT_TRUE(pane.saveFormatButton()->isEnabled());
    choose(pane.saveFormatButton(), 1);

    pane.okButton()->click();
    EXPECT_EQ(pane.retCode(), 1);
    EXPECT_EQ(closed, 1);
    // Reads the file through a separate object, which shows that OK has written the values to disk
    // and not just changed them in memory.
    const platform::UserDefaults onDisk(platform::UserDefaults::standardFilePath());
    EXPECT_EQ(onDisk.dictionary("BookAttributes"),
              (QVariantMap{{"BookTypeKey", "HC"},
                           {"BookTypeValue", "Hardcover"},
                           {"SizeKey", "A4"},
                           {"SizeValue", "A4 raw"},
                           {"PageKey", "p24"},
                           {"PageValue", "24"},
                           {"FinishKey", "MATT"},
                           {"FinishValue", "Matt"},
                           {"ColorSpaceKey", "SRGB"},
                           {"ColorSpaceValue", "sRGB"},
                           {"ColorSpaceFile", "/icc/sRGB.icc"}}));
    EXPECT_EQ(onDisk.string("BookSpecFilePath"), "/books/any.xml");
    EXPECT_EQ(onDisk.string("OrderFormFilePath"), "/order/any.xml");
    EXPECT_EQ(onDisk.string("XMLFormatFilePath"), "/fmt/hc.xml");
    EXPECT_EQ(onDisk.string("UIFilePath"), "/ui/earlier.xml"); // no entry for it: left as it was
    const QVariantMap proofBook = onDisk.dictionary("ProofBookInfo");
    EXPECT_EQ(proofBook.value("BookQueueID").toLongLong(), -1);
    // toBool gives false for a missing key too, so the key itself is checked first.
    ASSERT_TRUE(proofBook.contains("AutoLinkage"));
    EXPECT_FALSE(proofBook.value("AutoLinkage").toBool());
    // Save format position 1 is stored as mode 2. The colour space is stored by its row, where 0
    // is the placeholder, so sRGB in row 1 replaces the preset 2.
    EXPECT_EQ(albumSetting().value("DefaultSaveMode").toLongLong(), 2);
    EXPECT_EQ(albumSetting().value("DefaultColorSpace").toLongLong(), 1);
}

TEST_F(NewDocumentViewTest, AProductWithoutPageCountsOrFinishesIsStoredWithEmptyCodes)
{
    TKRNewDocumentSubView pane(store);
    // This type offers neither page counts nor finishes, so choosing the size is enough to open
    // the colour space.
    choose(pane.bookTypeButton(), 3);
    choose(pane.bookSizeButton(), 1);
    EXPECT_FALSE(pane.pageNumberButton()->isEnabled());
    EXPECT_FALSE(pane.finishingButton()->isEnabled());
    choose(pane.colorSpaceButton(), 1);
    pane.okButton()->click();
    const QVariantMap attributes = userDefaults().dictionary("BookAttributes");
    // The levels without a choice still write their keys, so the map has the same eleven entries
    // as a complete product.
    EXPECT_EQ(attributes.size(), 11);
    EXPECT_EQ(attributes.value("PageKey"), "");
    EXPECT_EQ(attributes.value("PageValue"), "");
    EXPECT_EQ(attributes.value("FinishKey"), "");
    // An empty page or finish code meets an empty element of a file entry.
    EXPECT_EQ(userDefaults().string("OrderFormFilePath"), "/order/card.xml");
}

TEST_F(NewDocumentViewTest, TheWindowEndsWithThePanesAnswerAndShowsTheDefaultPicture)
{
    // The default picture has to be on disk before a pane is built and starts looking for it.
    QImage gray(16, 16, QImage::Format_RGB32);
    gray.fill(Qt::gray);
    ASSERT_TRUE(QDir().mkpath(TKRUtils::productImageRootFolderPath()));
    ASSERT_TRUE(gray.save(TKRUtils::productImageRootFolderPath() + "/default.jpg"));

    for (const char* button : {"cancel", "ok"}) {
        SCOPED_TRACE(button);
        QDialog window;
        auto* pane = new TKRNewDocumentSubView(store, &window);
        (new QVBoxLayout(&window))->addWidget(pane);
        // The picture is loaded while the event loop runs. Once the work has ended, processEvents
        // delivers what is still queued, so that the label has its pixmap.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !pane->picture().isWorking(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(pane->imageView()->pixmap().isNull());

        // exec blocks, so the answer is queued beforehand and given inside its event loop.
        QTimer::singleShot(0, &window,
                           [&] { pickerfixtures::answerNewBookPane(*pane, std::string(button) != "cancel"); });
        // -1 matches neither expected result, so a pane that does not close its window fails the
        // check. With the window as context, the timer ends with its round and cannot fire in the
        // next one.
        QTimer::singleShot(3000, &window, [&] { window.done(-1); });
        EXPECT_EQ(window.exec(), std::string(button) == "ok" ? 1 : 0);
    }
}
