/*
 * Checks the preferences window and its panes for office, user, rulers, actions and display. The
 * fixture supplies system settings, an office list and a delegate that says whether a book is
 * open; a test then fills the user defaults, builds a pane or the whole window, works its controls
 * and reads the defaults and the posted notifications. Panes take their stored values when they
 * are built or loaded, so defaults have to be set before that. Changes stay in the controls until
 * the pane is saved or the window is closed with OK.
 */
#include "server/TKRConfigurationController.h"

#include "canvas/CanvasKeys.h"
#include "editors/ColorSelectButton.h"
#include "editors/ColorSelectDialogs.h"
#include "foundation/encryptionAES.h"
#include "foundation/ui/TKRTextFieldEx.h"
#include "platform/NotificationCenter.h"
#include "server/ServerKeys.h"
#include "server/TKRConfigurationActionInfoSubView.h"
#include "server/TKRConfigurationOfficeInfoSubView.h"
#include "server/TKRConfigurationRulerInfoSubView.h"
#include "server/TKRConfigurationShowInfoSubView.h"
#include "server/TKRConfigurationUserInfoSubView.h"
#include "server/TKRConfigurationUserInfoView.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include "SettingsFixtures.h"
#include "FakeAppDelegate.h"
#include "ScriptedUiServices.h"
#include "ServerTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using servertest::defaults;
using servertest::onModal;
using settingsfixtures::writeStampedXml;

namespace {

// The fixture puts this key into the system settings, and the user pane test enciphers and
// deciphers with it directly. Both sides need the same key, or the stored password could not be
// compared.
const QString kPreferencesPasswordKey = QStringLiteral("k3y-0f-11ch");

struct BookOpenDelegate : testsupport::FakeAppDelegate {
    bool isBookOpen() const override { return open; }
    bool open = false;
};

// Records the names posted of the given ones, in order, and the last user info.
class PostedNames {
public:
    // The callbacks capture this, so a recorder has to stay where it was built. It has to exist
    // before the action under test, because it sees only what is posted after its observers were
    // added.
    explicit PostedNames(const QList<QString>& names)
    {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : names)
            m_guards.emplace_back(center, center.addObserver(name, nullptr, [this](const platform::Notification& n) {
                                      posted.append(n.name);
                                      userInfo.insert(n.name, n.userInfo);
                                  }));
    }
    QStringList posted;
    QVariantMap userInfo;

private:
    // Declared last and therefore destroyed first, while the list and the map that the callbacks
    // write to still exist.
    std::vector<platform::ObserverGuard> m_guards;
};

// The order matters: the OK test compares the posted names with this list element by element, so a
// pane that posts earlier or later fails it.
const QList<QString> kSevenNotifications{settings::kChangeValueFromOffice, canvas::kToggleRuler,
                                         canvas::kToggleGuideLine,          canvas::kToggleAbsorbGuide,
                                         canvas::kToggleSmartbGuide,        settings::kChangeValueFromOption,
                                         canvas::kChnageValueFromShow};

class Preferences : public ::testing::Test {
protected:
    // Entries are strings, as the panes' restore functions have to convert them. The three offices
    // differ on purpose: A1 has type A and an upper-case TRUE, B1 a lower-case type and another
    // unit, and C1 neither a unit nor a server attribute. Tests rely on their list positions 0, 1
    // and 2.
    void SetUp() override
    {
        defaults().setValue("AppleLanguages", QStringList{"en-GB"});
        m_systemSettings = QVariantMap{
            {"USER_INFO", QVariantMap{{"PASSWORD_KEY", kPreferencesPasswordKey}}},
            {"RULER_OPTION", QVariantMap{{"SHOW", "1"}}},
            {"GUIDE_LINE_OPTION",
             QVariantMap{{"SHOW", "1"}, {"ABSORB", "1"}, {"COLOR_R", "0"}, {"COLOR_G", "0"}, {"COLOR_B", "255"}}},
            {"SMART_GUIDE", QVariantMap{{"SHOW", "1"}, {"SHOW_POINTER", "1"}, {"COLOR_R", "236"}, {"COLOR_G", "0"},
                                        {"COLOR_B", "140"}}},
            {"BOX", QVariantMap{{"AUTORELOCATION", "1"}, {"BOXSELECTTYPE", "1"}, {"ORGLINKAGE", "1"},
                                {"ASPECTRATIO", "0"}, {"INCLUDESQUARE", "1"}, {"MOVABLE", "1"}}},
            {"DOC_WND_LIMIT", QVariantMap{{"LIMIT_NUM", "6"}}},
            {"FILE_SAVE_STYLE", QVariantMap{{"STYLE_NUM", "2"}}},
            {"SHOW", QVariantMap{{"EXTENSION", "1"}, {"TRIM_AREA", "0"}, {"GIANT_IMAGE_WARNING", "1"}}},
        };
        settings.setSystemSettingTKRDic(m_systemSettings);
        readOffices({{"A1", "A", "TRUE", "mm", "Alpha"},
                     {"B1", "a", "true", "inch", "Beta"},
                     {"C1", "B", nullptr, nullptr, "Gamma"}});
    }
    // A scripted alert reply that was not used means that an expected question was not asked, so
    // it fails the test.
    void TearDown() override { EXPECT_TRUE(scriptedUi().allAnswersUsed()); }

    struct Office {
        const char* id;
        const char* type;
        const char* connectServer; // nullptr: no such attribute
        const char* unit;          // nullptr: no such attribute
        const char* name;
    };
    // Writes a language file and an office file and has the store read both. The null attributes
    // are left out of the XML altogether, which lets a test tell a missing attribute from an empty
    // one. Reading again replaces the offices that were listed before, as the test with a single
    // office needs.
    void readOffices(const std::vector<Office>& offices)
    {
        const QString language = writeStampedXml("language.xml", "<language version=\"1.0\"",
                                                 "  <item id=\"EN\" charset=\"charset_T.xml\"/>\n</language>");
        QByteArray items;
        for (const Office& o : offices) {
            items += QByteArray("  <item id=\"") + o.id + "\" type=\"" + o.type + "\" bookindex=\"b.xml\"";
            if (o.connectServer)
                items += QByteArray(" connect-server=\"") + o.connectServer + "\"";
            if (o.unit)
                items += QByteArray(" unit=\"") + o.unit + "\"";
            items += QByteArray(">") + o.name + "</item>\n";
        }
        store.readDefinitionFiles(language,
                                  writeStampedXml("office.xml", "<office version=\"1.0\"", items + "</office>"));
    }
    // Replaces the whole section and leaves the others as they are. Entries not named in the new
    // map are gone afterwards, which is how the tests produce missing keys. The complete
    // dictionary is handed over again each time.
    void setSection(const char* section, const QVariantMap& entries)
    {
        m_systemSettings.insert(QString::fromLatin1(section), entries);
        settings.setSystemSettingTKRDic(m_systemSettings);
    }
    static void storeOffice(const QVariantMap& office) { defaults().setValue("office", office); }
    static QVariantMap stored(const char* dictionary) { return defaults().dictionary(QString::fromLatin1(dictionary)); }
    // Setting the index from code does not make Qt emit activated, which is reserved for a choice
    // by the user. It is emitted by hand so that slots connected to it run as they would after a
    // click.
    static void choose(QComboBox* popUp, int index)
    {
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    }

    // The store is built from the settings and the slot from the delegate, so each has to be
    // declared after the member it refers to. Destruction runs the other way round and removes the
    // slot before the delegate.
    TKRSystemSettings settings;
    TKRConfigurationData store{settings};
    TKRSystemValues values;
    BookOpenDelegate app;
    AppDelegateServices::Scoped appSlot{&app};

private:
    QVariantMap m_systemSettings;
};

} // namespace

TEST_F(Preferences, TheUserPaneFollowsTheOfficeChosenBeforeAnythingIsStored)
{
    storeOffice({{"id", "A1"}, {"type", "A"}, {"unit", "mm"}});
    TKRConfigurationController window(store, values);
    window.setDefaultTabWithIdentifier(server::kUserInfoToolbarItem);
    TKRConfigurationUserInfoView& user = *window.userInfoView();
    // Compares the pane with the office chosen at the moment. The name field exists only in the
    // type A form, while the password row depends on the office's server attribute, so the two are
    // given separately. The window takes the width of the form, and its extra height is 139 with
    // the password row and 99 without it.
    const auto expectUserPane = [&](const char* name, bool typeA, bool password) {
        SCOPED_TRACE(name);
        EXPECT_EQ(window.currentIdentifier(), server::kUserInfoToolbarItem);
        EXPECT_TRUE(window.toolbarItem(server::kUserInfoToolbarItem)->isChecked());
        EXPECT_TRUE(user.isVisibleTo(&window));
        EXPECT_EQ(user.isTypeA(), typeA);
        EXPECT_EQ(user.subView()->isPasswordRowShown(), password);
        EXPECT_EQ(user.subView()->passwordField()->isVisibleTo(&window), password);
        EXPECT_EQ(user.subView()->nameField() != nullptr, typeA);
        EXPECT_EQ(window.width(), user.subView()->width());
        EXPECT_EQ(window.height(), user.subView()->height() + (password ? 139 : 99));
    };
    // The steps are handed over before exec is called, because exec returns only after the window
    // has closed.
    onModal(&window, [&] {
        expectUserPane("stored office A1", true, true);
        // The forms have different heights, so the top edge is remembered here and compared after
        // the last switch to show that the window does not move when it is resized.
        const int top = window.y();

        // Type "a" is not type "A": the one-field form, with the row of a "true" office.
        choose(window.officeInfoView()->officePopUp(), 1);
        window.toolbarItem(server::kRulerInfoToolbatItem)->trigger();
        EXPECT_EQ(window.height(), window.rulerInfoView()->height() + 139);
        window.toolbarItem(server::kUserInfoToolbarItem)->trigger();
        expectUserPane("chosen B1", false, true);

        choose(window.officeInfoView()->officePopUp(), 2);
        window.toolbarItem(server::kUserInfoToolbarItem)->trigger();
        expectUserPane("chosen C1, no proof server", false, false);
        EXPECT_EQ(window.y(), top) << "the top edge stays";
        window.close();
    });
    EXPECT_EQ(window.exec(), 0);
    EXPECT_EQ(window.retCode(), 0);
    // The offices were only chosen in the pop-up. Closing the window drops that choice, so A1 is
    // still stored and the dictionaries of the other panes have not been created.
    EXPECT_EQ(stored("office"), (QVariantMap{{"id", "A1"}, {"type", "A"}, {"unit", "mm"}}));
    for (const char* untouched : {"userinfo", "DocumentWindowSetting", "Box", "AlbumSetting", "ThumbnailsInfo"})
        EXPECT_FALSE(defaults().contains(QString::fromLatin1(untouched))) << untouched;
}

TEST_F(Preferences, OkPostsEveryPanesNotificationInOrderAlsoWhenNothingChanged)
{
    storeOffice({{"id", "C1"}, {"type", "B"}});
    // Set up before the window is built, so a notification posted during construction would show
    // up as an extra name and fail the comparison.
    PostedNames names(kSevenNotifications);
    TKRConfigurationController window(store, values);
    onModal(&window, [&] {
        // No default tab was set, so the window opens on the office pane.
        EXPECT_EQ(window.currentIdentifier(), server::kOfficeInfoToolbarItem);
        window.okButton()->click();
    });
    EXPECT_EQ(window.exec(), 1);
    EXPECT_EQ(names.posted, QStringList(kSevenNotifications.begin(), kSevenNotifications.end()));

    // Cancel stores and posts nothing.
    names.posted.clear();
    TKRConfigurationController cancelled(store, values);
    onModal(&cancelled, [&] { cancelled.cancelButton()->click(); });
    EXPECT_EQ(cancelled.exec(), 0);
    EXPECT_TRUE(names.posted.isEmpty());
}

TEST_F(Preferences, TheOfficePaneSelectsTheStoredOfficeAndStoresTheShownOne)
{
    struct Case {
        const char* name;
        QString storedId;
        bool bookOpen;
        int selected;
        bool enabled;
    };
    // An id is found whatever its case, so b1 selects index 1. An id that is not listed falls back
    // to index 0 but is reported as an empty office id. With a book open the stored office is
    // still selected, but the pop-up is disabled and the message is shown.
    const Case cases[] = {
        {"id in another case", "b1", false, 1, true},
        {"book open", "C1", true, 2, false},
        {"stored office not listed", "Z9", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeOffice({{"id", c.storedId}, {"type", "A"}, {"unit", "mm"}, {"pirolex", "p.xml"}});
        // Has to be set before the pane is built, since the checks look at the pop-up and the
        // message right after construction.
        app.open = c.bookOpen;
        PostedNames names({settings::kChangeValueFromOffice});
        TKRConfigurationOfficeInfoSubView pane(store, values);
        EXPECT_EQ(pane.officePopUp()->currentIndex(), c.selected);
        EXPECT_EQ(pane.officePopUp()->isEnabled(), c.enabled);
        EXPECT_EQ(pane.officeErrorMessage()->isVisibleTo(&pane), c.bookOpen);
        // The id comes back in its stored spelling, b1, and not in the list's spelling, B1. Saving
        // then writes the spelling of the list.
        EXPECT_EQ(pane.getOfficeID(), c.selected == 0 ? QString() : c.storedId);

        // Saving writes the office shown, not the one stored: Z9 is replaced by A1 although nobody
        // touched the pop-up. The entries of the listed office are merged into the stored
        // dictionary, so pirolex survives while the old unit goes when C1 has none.
        pane.saveConfigurationData();
        EXPECT_EQ(names.posted, QStringList{settings::kChangeValueFromOffice});
        const QVariantMap office = stored("office");
        EXPECT_EQ(office.value("pirolex"), "p.xml") << "keys the pane does not write stay";
        EXPECT_EQ(office.value("bookindex"), "b.xml");
        if (c.selected == 1) {
            EXPECT_EQ(office.value("id"), "B1");
            EXPECT_EQ(office.value("unit"), "inch");
            EXPECT_EQ(office.value("connect-server"), QVariant(true));
        } else if (c.selected == 2) {
            EXPECT_EQ(office.value("id"), "C1");
            EXPECT_EQ(office.value("name"), "Gamma");
            EXPECT_FALSE(office.contains("unit")) << "an office without a unit deletes it";
            EXPECT_EQ(office.value("connect-server"), QVariant(false));
        } else {
            EXPECT_EQ(office.value("id"), "A1");
            EXPECT_EQ(office.value("connect-server"), QVariant(true)) << "\"TRUE\" reads as true";
        }
    }

    // A stored office that is no dictionary counts as missing.
    defaults().setValue("office", "B1");
    EXPECT_EQ(TKRConfigurationOfficeInfoSubView(store, values).getOfficeID(), QString());

    // One listed office cannot be changed; without a list nothing is stored or posted.
    readOffices({{"A1", "A", "true", "mm", "Alpha"}});
    // An open book would disable the pop-up as well, so it has to be closed for the next check to
    // depend on the single office alone.
    app.open = false;
    EXPECT_FALSE(TKRConfigurationOfficeInfoSubView(store, values).officePopUp()->isEnabled());
    TKRSystemSettings noFiles;
    TKRConfigurationData noList(noFiles);
    // The step above stored a plain string under this key. It is removed so that the final check
    // can show that saving with an empty list writes nothing.
    defaults().remove("office");
    PostedNames names({settings::kChangeValueFromOffice});
    TKRConfigurationOfficeInfoSubView empty(noList, values);
    EXPECT_EQ(empty.officePopUp()->count(), 0);
    empty.saveConfigurationData();
    EXPECT_TRUE(names.posted.isEmpty());
    EXPECT_FALSE(defaults().contains("office"));
}

TEST_F(Preferences, TheUserPaneStoresTheIdentityOfItsFormAndThePasswordEnciphered)
{
    storeOffice({{"id", "A1"}, {"type", "A"}});
    const QString oldCipher = *encryptionAES::encryptBase64String("old", kPreferencesPasswordKey);
    // Holds the identities of both forms at once, so the test can see that saving one form leaves
    // the other's values in place. The telephone number is stored as a number on purpose: the
    // field stays empty, and saving then replaces 555 with an empty text.
    defaults().setValue("userinfo", QVariantMap{{"UserID", "u1"}, {"Name", "Ann"}, {"Tel", qint64(555)},
                                                 {"ActivationCode", "AC-1"}, {"Password", oldCipher}});
    {
        TKRConfigurationUserInfoView user(store);
        ASSERT_TRUE(user.isTypeA());
        TKRConfigurationUserInfoSubView& form = *user.subView();
        EXPECT_EQ(form.userIdField()->text(), "u1");
        EXPECT_EQ(form.telField()->text(), "") << "a value that is no text counts as missing";
        EXPECT_EQ(form.passwordField()->text(), "old");
        EXPECT_EQ(form.passwordField()->echoMode(), QLineEdit::Password);
        form.nameField()->setText("Bea");
        form.passwordField()->setText("s3cret");
        user.saveConfigurationData();
    }
    // The dictionary is fetched anew after each save, because info is a copy and does not follow
    // later changes in the defaults.
    QVariantMap info = stored("userinfo");
    EXPECT_EQ(info.value("Name"), "Bea");
    EXPECT_EQ(info.value("Tel"), "");
    EXPECT_EQ(info.value("ActivationCode"), "AC-1") << "the other form's identity stays";
    const QString cipher = info.value("Password").toString();
    EXPECT_NE(cipher, "s3cret");
    EXPECT_EQ(encryptionAES::decryptBase64String(cipher, kPreferencesPasswordKey), QString("s3cret"));

    // The one-field form stores the code; an empty password field the cipher of "".
    storeOffice({{"id", "B1"}, {"type", "a"}});
    {
        TKRConfigurationUserInfoView user(store);
        ASSERT_FALSE(user.isTypeA());
        // In this form the user id field shows and stores the activation code. The UserID entry
        // keeps u1, as checked below.
        EXPECT_EQ(user.subView()->userIdField()->text(), "AC-1");
        user.subView()->userIdField()->setText("AC-2");
        user.subView()->passwordField()->clear();
        user.saveConfigurationData();
    }
    info = stored("userinfo");
    EXPECT_EQ(info.value("ActivationCode"), "AC-2");
    EXPECT_EQ(store.configurationData(TKRConfigurationData::kUserInfo, TKRConfigurationData::UserInfoKey::ActivationCode),
              "AC-2");
    EXPECT_EQ(info.value("UserID"), "u1");
    // AES padding fills even an empty text up to one block of 16 bytes. Base64 turns each group of
    // up to 3 bytes into 4 characters, so 16 bytes make 6 groups and 24 characters.
    EXPECT_EQ(info.value("Password").toString().size(), 24);
    EXPECT_EQ(encryptionAES::decryptBase64String(info.value("Password").toString(), kPreferencesPasswordKey), QString(""));

    // Without the proof server the row is hidden and the password left alone;
    // one that does not decipher shows an empty field.
    defaults().setValue("userinfo", QVariantMap{{"Password", "not a cipher!"}});
    storeOffice({{"id", "C1"}, {"type", "B"}});
    {
        TKRConfigurationUserInfoView user(store);
        EXPECT_FALSE(user.subView()->isPasswordRowShown());
        // Saved while the row is still hidden, which is what leaves the password alone. After the
        // switch to B1 the row is shown and empty, and saving then would replace the stored text
        // with the cipher of an empty password.
        user.saveConfigurationData();
        // The lower-case id finds office B1, whose server attribute is true, so the row appears in
        // a pane that already exists.
        user.setOfficeID("b1");
        EXPECT_TRUE(user.subView()->isPasswordRowShown());
        EXPECT_EQ(user.subView()->passwordField()->text(), "");
    }
    EXPECT_EQ(stored("userinfo").value("Password"), "not a cipher!");
}

TEST_F(Preferences, TheOpenPageFieldHoldsOneTo99)
{
    TKRConfigurationActionInfoSubView pane(store);
    pane.show();
    TKRTextFieldEx* field = pane.documentWindowField();
    EXPECT_EQ(field->text(), "1") << "nothing stored reads 0";
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The limits apply while typing, without leaving the field: 150 becomes 99, and 0 or a deleted
    // text becomes 1. The stepper has to show the same number after each case.
    for (const Case& c : {Case{"150", "99"}, Case{"0", "1"}, Case{"", "1"}, Case{"42", "42"}}) {
        SCOPED_TRACE(c.typed);
        // Typed over the whole text; nothing typed: the text deleted.
        field->selectAll();
        if (*c.typed)
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(pane.documentWindowStepper()->value(), QString::fromLatin1(c.shown).toInt());
    }
    // The link works in the other direction too: one step up from 42 changes the text of the
    // field.
    pane.documentWindowStepper()->stepUp();
    EXPECT_EQ(field->text(), "43");
}

TEST_F(Preferences, TheRulerPaneRestoresTheSystemDefaultsAndTheOfficesUnit)
{
    struct Case {
        const char* name;
        QString storedId; // null: no office stored
        int unit;
    };
    // The numbers are the data of the pop-up's entries, not their positions. Both spellings of
    // percent give 4, and mm gives 2 in any case as well as when no office is stored.
    const Case cases[] = {
        {"%", "P1", 4}, {"percent", "P2", 4}, {"MM", "P3", 2}, {"no stored office", QString(), 2},
    };
    readOffices({{"P1", "A", nullptr, "%", "One"}, {"P2", "A", nullptr, "percent", "Two"},
                 {"P3", "A", nullptr, "MM", "Three"}});
    // The blue part is left out so that the restored colour has to come out as (10, 20, 0). Guide
    // lines are off but absorbing is on, which separates the checked state of a box from its
    // enabled state.
    setSection("GUIDE_LINE_OPTION", {{"SHOW", "0"}, {"ABSORB", "1"}, {"COLOR_R", "10"}, {"COLOR_G", "20"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().remove("office");
        // A null string marks the case without an office. The key was removed just before, so
        // nothing is left over from the previous case.
        if (!c.storedId.isNull())
            storeOffice({{"id", c.storedId}});
        TKRConfigurationRulerInfoSubView pane(store);
        pane.loadRulerInfoViewData();
        EXPECT_FALSE(pane.rulerUnitPopUpButton()->isEnabled()) << "rulers off while nothing is stored";
        // Restoring switches the rulers on and with them the unit pop-up, which was disabled after
        // loading. Absorbing is ticked but stays disabled because guide lines are off, while the
        // pointer box is enabled because the smart guide is on.
        pane.restoreDefault();
        EXPECT_EQ(pane.rulerUnitPopUpButton()->currentData(), c.unit);
        EXPECT_TRUE(pane.rulerShowButton()->isChecked());
        EXPECT_TRUE(pane.rulerUnitPopUpButton()->isEnabled());
        EXPECT_FALSE(pane.guideLineShowButton()->isChecked());
        EXPECT_TRUE(pane.guideLineAbsorpButton()->isChecked());
        EXPECT_FALSE(pane.guideLineAbsorpButton()->isEnabled());
        EXPECT_FALSE(pane.guideLineColorButton()->isEnabled());
        EXPECT_EQ(pane.guideLineColorButton()->selectColorRGB(), ColorRGB(10, 20, 0)) << "a missing key reads 0";
        EXPECT_TRUE(pane.smartPointerShowButton()->isEnabled());
        EXPECT_EQ(pane.smartGuideColorButton()->selectColorRGB(), ColorRGB(236, 0, 140));
    }
    EXPECT_FALSE(defaults().contains("DocumentWindowSetting")) << "restoring stores nothing";

    // Stored, with the smart guide off: the pointer box is disabled and keeps
    // its state, which OK stores again.
    store.setConfigurationBoolData(true, TKRConfigurationData::kDocumentWindowSetting,
                                   TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowVisibleSmartPointer);
    store.setConfigurationIntData(3, TKRConfigurationData::kDocumentWindowSetting,
                                  TKRConfigurationData::DocumentWindowSettingKey::DocumentWindowRulerUnit);
    // The three parts all differ, so a mix-up of red, green and blue on loading or saving would
    // show; the blue 3 is checked again in the stored dictionary.
    store.setGuideLineColorRGB(ColorRGB(1, 2, 3));
    TKRConfigurationRulerInfoSubView pane(store);
    pane.loadRulerInfoViewData();
    EXPECT_EQ(pane.rulerUnitPopUpButton()->currentData(), 3);
    EXPECT_FALSE(pane.smartPointerShowButton()->isEnabled());
    EXPECT_EQ(pane.guideLineColorButton()->selectColorRGB(), ColorRGB(1, 2, 3));
    // Guide lines were not stored and so start switched off. The click turns them on, which
    // enables absorbing at once and is stored as true at the end.
    pane.guideLineShowButton()->click();
    EXPECT_TRUE(pane.guideLineAbsorpButton()->isEnabled());

    // The colour buttons open the colour dialog; its OK colours the button.
    struct PickingDialog : ColorSelectWindowController {
        // Answers at once with a fixed colour and the result 1 that stands for OK, so no dialog
        // opens and the test does not wait for input.
        int exec() override
        {
            setColorRGB(ColorRGB(40, 50, 60));
            setResult(1);
            return 1;
        }
    };
    const auto previous = editors::setColorSelectWindowFactory(
        [](QWidget*) { return std::make_unique<PickingDialog>(); });
    // The smart guide is off, so its colour button is disabled, and Qt ignores click on a disabled
    // button. Enabling it by hand lets the test reach the dialog.
    pane.smartGuideColorButton()->setEnabled(true);
    pane.smartGuideColorButton()->click();
    // Put back directly after the click, so that later tests do not get the picking dialog. The
    // call that set the test's factory returned the one to restore.
    editors::setColorSelectWindowFactory(previous);
    EXPECT_EQ(pane.smartGuideColorButton()->selectColorRGB(), ColorRGB(40, 50, 60));

    // Gathers the results of all the steps above: the ruler unit and the pointer state come from
    // the stored values, the guide switch from the click, and the green value 50 from the picked
    // colour.
    pane.saveConfigurationData();
    const QVariantMap window = stored("DocumentWindowSetting");
    EXPECT_EQ(window.value("DocumentWindowVisibleSmartPointer"), QVariant(true));
    EXPECT_EQ(window.value("DocumentWindowVisibleGuide"), QVariant(true));
    EXPECT_EQ(window.value("DocumentWindowRulerUnit"), QVariant(qint64(3)));
    EXPECT_EQ(window.value("GuideLineColorB"), QVariant(qint64(3)));
    EXPECT_EQ(window.value("SmartGuideColorG"), QVariant(qint64(50)));
}

TEST_F(Preferences, TheActionPaneRestoresItsSwitchesAndRefinesOnlyWhileRefineIsOn)
{
    // Of the three values only -1 ticks the box; 1 and 0 both leave it unticked. The other entries
    // are kept at 1, so the remaining checks hold in every round.
    for (const auto& [movable, on] : {std::pair{"1", false}, std::pair{"-1", true}, std::pair{"0", false}}) {
        SCOPED_TRACE(movable);
        setSection("BOX", {{"AUTORELOCATION", "1"}, {"BOXSELECTTYPE", "1"}, {"ORGLINKAGE", "1"}, {"ASPECTRATIO", "1"},
                           {"INCLUDESQUARE", "1"}, {"MOVABLE", movable}});
        TKRConfigurationActionInfoSubView pane(store);
        pane.restoreDefault();
        EXPECT_EQ(pane.boxOperationMovable()->isChecked(), on);
        EXPECT_TRUE(pane.boxAutoRelocateButton()->isChecked());
        EXPECT_TRUE(pane.boxSelectType()->isChecked());
        EXPECT_TRUE(pane.boxAspectRatioButton()->isChecked());
        EXPECT_FALSE(pane.boxPutInSquareButton()->isEnabled()) << "put-in-square waits for aspect off";
        EXPECT_EQ(pane.documentWindowField()->text(), "6");
        EXPECT_EQ(pane.saveModeButton()->currentData(), 2);
    }

    // A new pane with the settings of the last round. It shows the state before anything is
    // restored, in which the refinements are disabled along with the box they depend on.
    TKRConfigurationActionInfoSubView pane(store);
    EXPECT_FALSE(pane.boxInterLockOrgButton()->isEnabled()) << "refine is off while nothing is stored";
    pane.restoreDefault();
    // Restoring ticked the aspect box, which blocks put-in-square. Unticking it frees the other
    // box.
    pane.boxAspectRatioButton()->click();
    EXPECT_FALSE(pane.boxAspectRatioButton()->isChecked());
    EXPECT_TRUE(pane.boxPutInSquareButton()->isEnabled());
    // Switched off and on again. The refinements come back enabled but unticked, so the image link
    // that was restored as on is lost and has to be chosen anew.
    pane.boxSelectType()->click();
    pane.boxSelectType()->click();
    for (QCheckBox* refinement : {pane.boxInterLockOrgButton(), pane.boxAspectRatioButton(), pane.boxPutInSquareButton()}) {
        EXPECT_FALSE(refinement->isChecked());
        EXPECT_TRUE(refinement->isEnabled());
    }

    // Missing entries read 0.
    setSection("BOX", {});
    setSection("DOC_WND_LIMIT", {});
    pane.restoreDefault();
    EXPECT_FALSE(pane.boxSelectType()->isChecked());
    EXPECT_FALSE(pane.boxInterLockOrgButton()->isEnabled());
    // The missing limit reads 0, and the field raises that to its lowest value of 1.
    EXPECT_EQ(pane.documentWindowField()->text(), "1");
}

TEST_F(Preferences, TheActionPanesFlagsNameWhatChangedAndAnOpenBookKeepsTheSaveFormat)
{
    using Cat = TKRConfigurationData;
    // The stored values are the ones the pane will write back unchanged, and each switch is stored
    // explicitly. That way a flag can become true only through the one change made below.
    defaults().setValue("Box", QVariantMap{{"SelectBoxType", true}, {"Relocation", true}, {"InterlockWithImages", false},
                                           {"InterlockWithAspect", true}, {"IncludeSquare", false}, {"FixBox", false}});
    defaults().setValue("DocumentWindowSetting", QVariantMap{{"NumberOfOpenedWindow", qint64(6)},
                                                             {"AutoFittingOfImageSize", true}});
    defaults().setValue("AlbumSetting", QVariantMap{{"DefaultSaveMode", qint64(1)}});
    PostedNames names({settings::kChangeValueFromOption});
    {
        TKRConfigurationActionInfoSubView pane(store);
        EXPECT_TRUE(pane.saveModeButton()->isEnabled());
        EXPECT_EQ(pane.documentWindowField()->text(), "6");
        // The index is looked up by the entry's data, because the save mode number is not
        // necessarily the position in the pop-up.
        pane.saveModeButton()->setCurrentIndex(pane.saveModeButton()->findData(3));
        pane.saveConfigurationData();
    }
    ASSERT_EQ(names.posted.size(), 1);
    // The notification carries one map for each category. Each entry says whether that value
    // differs from the one stored before the save: the mode went from 1 to 3 and is true,
    // everything else is false. The old values therefore have to be compared before they are
    // overwritten.
    const QVariantMap flags = names.userInfo.value(settings::kChangeValueFromOption).toMap();
    const QVariantMap expected{
        {"kCategory_Box", QVariantMap{{"kBox_SelectType", false}, {"kBox_Relocation", false},
                                      {"kBox_InterlockWithImages", false}, {"kBox_InterlockWithAspect", false},
                                      {"kBox_IncludeSquare", false}, {"kBox_FixBox", false}}},
        {"kCategory_DocWndSetting",
         QVariantMap{{"kDocWndSetting_AutoFittingOfImageSize", false}, {"kDocWndSetting_NumberOfOpenedWindow", false}}},
        {"kCategory_AlbumSetting", QVariantMap{{"kAlbum_SaveMode", true}}},
    };
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(store.configurationIntData(Cat::kAlbumSetting, Cat::AlbumSettingKey::DefaultSaveMode), 3);

    // Opened before the second pane is built, which then disables its save format from the start.
    // The earlier pane has already gone out of scope.
    app.open = true;
    TKRConfigurationActionInfoSubView pane(store);
    EXPECT_FALSE(pane.saveModeButton()->isEnabled());
    pane.restoreDefault();
    EXPECT_EQ(pane.saveModeButton()->currentData(), 2) << "restored also while disabled";
}

TEST_F(Preferences, TheShowPaneLoadsRestoresAndStoresItsThreeSwitches)
{
    // The two stored switches are the opposite of the system defaults, so both restoring and
    // saving have to change them. The warning switch is not stored and loads as off.
    defaults().setValue("ThumbnailsInfo", QVariantMap{{"FileExtension", false}});
    defaults().setValue("DocumentWindowSetting", QVariantMap{{"ShowAreaOfTrimming", true}});
    TKRConfigurationShowInfoSubView pane(store);
    EXPECT_FALSE(pane.showExtension()->isChecked());
    EXPECT_TRUE(pane.showTrimArea()->isChecked());
    EXPECT_FALSE(pane.showGiantImageWarning()->isChecked());
    pane.restoreDefault();
    EXPECT_TRUE(pane.showExtension()->isChecked());
    EXPECT_FALSE(pane.showTrimArea()->isChecked());
    EXPECT_TRUE(pane.showGiantImageWarning()->isChecked());
    pane.showTrimArea()->setTristate(true);
    // The box is set to the mixed state after restoring. As true was stored for it at the start,
    // reading false afterwards shows that the save wrote the value and that only a full tick
    // counts as on.
    pane.showTrimArea()->setCheckState(Qt::PartiallyChecked);
    pane.saveConfigurationData();
    EXPECT_EQ(stored("ThumbnailsInfo").value("FileExtension"), QVariant(true));
    EXPECT_EQ(stored("DocumentWindowSetting").value("ShowAreaOfTrimming"), QVariant(false)) << "a mixed state is off";
    EXPECT_EQ(stored("DocumentWindowSetting").value("ShowGiantImageWarning"), QVariant(true));
}
