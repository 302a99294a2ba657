/*
 * Runs the user info window against the stored "office" and "userinfo" values and checks when it
 * asks, which form it shows and what it writes back. A test stores its starting values, hands
 * onModal a callback that plays the user, and only then calls checkUserInfo or modifyUserInfo, so
 * the callback has to be registered before the window opens. What the user did is judged
 * afterwards from the stored "userinfo" value. Alerts are scripted the same way: their answers are
 * queued before the window opens.
 */
#include "server/UserInfoInputWindowController.h"


#include "SettingsFixtures.h"
#include "ServerTestSupport.h"
#include "ScriptedUiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using servertest::defaults;
using servertest::L;
using servertest::onModal;
using settingsfixtures::forgetUserDefaults;

namespace {

// The window's controls, for looking at them.
class UserInfoProbe : public UserInfoInputWindowController {
public:
    // The tests call these accessors only inside onModal callbacks, while the window is up. The
    // window is loaded on demand, as isWindowLoaded shows.
    QLabel* heading() const { return m_userInfoInputLabel; }
    QLabel* userIdLabel() const { return m_userIdLabel; }
    QLineEdit* userIdText() const { return m_userIdText; }
    QLineEdit* nameText() const { return m_nameText; }
    QLineEdit* telText() const { return m_telText; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* laterButton() const { return m_laterButton; }
};

const QVariantMap kOfficeA{{"id", "NORTH"}, {"type", "A"}};
const QVariantMap kOfficeB{{"id", "SOUTH"}, {"type", "B"}};

class UserInfoInput : public ::testing::Test {
protected:
    // An answer left over means an expected alert never came up, so queuing one with expectAlert
    // is itself a check.
    void TearDown() override { EXPECT_TRUE(scriptedUi().allAnswersUsed()); }
};

} // namespace

TEST_F(UserInfoInput, IsFirstWhileTheOfficesIdentityIsIncomplete)
{
    const QVariantMap full{{"UserID", "u1"}, {"Name", "Ann"}, {"Tel", "555"}};
    struct Case {
        const char* name;
        QVariant office;   // invalid: none stored
        QVariant userInfo; // invalid: none stored
        bool isTypeA;
        bool isFirst;
    };
    // Type A is complete only when UserID, Name and Tel are all non-empty texts; every other
    // office needs just a non-empty ActivationCode. An office that is not a dictionary counts as
    // not type A: with QVariant("A") the three filled fields don't help, no code is found, and
    // isFirst is true. The type is compared with case, so "a" takes the code path as well.
    const Case cases[] = {
        {"A, nothing stored", kOfficeA, QVariant(), true, true},
        {"A, user info not a dictionary", kOfficeA, QVariant("u1"), true, true},
        {"A, complete", kOfficeA, full, true, false},
        {"A, name empty", kOfficeA, QVariantMap{{"UserID", "u1"}, {"Name", ""}, {"Tel", "555"}}, true, true},
        {"A, phone missing", kOfficeA, QVariantMap{{"UserID", "u1"}, {"Name", "Ann"}}, true, true},
        {"A, phone not a text", kOfficeA, QVariantMap{{"UserID", "u1"}, {"Name", "Ann"}, {"Tel", qint64(555)}},
         true, true},
        {"B, code given", kOfficeB, QVariantMap{{"ActivationCode", "X1"}}, false, false},
        {"B, code empty", kOfficeB, QVariantMap{{"ActivationCode", ""}}, false, true},
        {"B, only the type A fields", kOfficeB, full, false, true},
        {"type a in lower case", QVariantMap{{"type", "a"}}, QVariantMap{{"ActivationCode", "X1"}}, false, false},
        {"office not a dictionary", QVariant("A"), full, false, true},
        {"no office", QVariant(), QVariantMap{{"ActivationCode", "X1"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one store, so both keys are cleared first. Otherwise the "no office" row
        // would still see the "A" text stored by the row before it.
        forgetUserDefaults({"office", "userinfo"});
        if (c.office.isValid())
            defaults().setValue("office", c.office);
        if (c.userInfo.isValid())
            defaults().setValue("userinfo", c.userInfo);
        EXPECT_EQ(UserInfoInputWindowController::isTypeA(), c.isTypeA);
        EXPECT_EQ(UserInfoInputWindowController::isFirst(), c.isFirst);
    }
}

TEST_F(UserInfoInput, CompleteIdentityNeverLoadsTheWindow)
{
    defaults().setValue("office", kOfficeB);
    defaults().setValue("userinfo", QVariantMap{{"ActivationCode", "X1"}});
    // No onModal callback is registered here, because a stored code makes checkUserInfo return
    // without showing anything.
    UserInfoProbe window;
    window.checkUserInfo();
    EXPECT_FALSE(window.isWindowLoaded());
}

TEST_F(UserInfoInput, TypeAAlertsTheFirstEmptyFieldAndStays)
{
    defaults().setValue("office", kOfficeA);
    UserInfoProbe window;
    // One answer for each of the two OK clicks below.
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    onModal(&window, [&] {
        EXPECT_EQ(window.windowTitle(), L("STR_USER_A_TITLE"));
        EXPECT_EQ(window.heading()->text(), L("STR_USER_A_LBL"));
        EXPECT_EQ(window.userIdLabel()->text(), L("STR_USER_A_USER_ID"));
        EXPECT_TRUE(window.laterButton()->isVisible());
        EXPECT_TRUE(window.nameText()->isVisible());
        // All three fields are empty at this point, and only the missing ID is reported.
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        // ID and phone are filled and the name is skipped, so the second click has to get past the
        // ID check and stop at the name.
        QTest::keyClicks(window.userIdText(), "u1");
        QTest::keyClicks(window.telText(), "555");
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
        EXPECT_TRUE(window.isVisible());
        // Neither OK click closed the window, so the callback closes it to end the modal run.
        window.close();
    });
    window.checkUserInfo();
    const auto alerts = scriptedUi().alerts();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].message, L("STR_USER_A_ALERT_NO_ID"));
    EXPECT_EQ(alerts[1].message, L("STR_USER_A_ALERT_NAME"));
    EXPECT_TRUE(alerts[0].title.isEmpty());
    EXPECT_EQ(alerts[0].buttons, QStringList{L("STR_COMMON_OK_BTN")});
    EXPECT_FALSE(defaults().contains("userinfo"));
}

TEST_F(UserInfoInput, FormsFollowTheOfficeType)
{
    defaults().setValue("office", kOfficeB);
    UserInfoProbe single;
    // Kept outside the callback so that the second window's button can be compared with it.
    QRect singleLater;
    onModal(&single, [&] {
        EXPECT_EQ(single.windowTitle(), L("STR_USER_B_TITLE"));
        EXPECT_EQ(single.heading()->text(), L("STR_USER_B_LBL"));
        EXPECT_EQ(single.userIdLabel()->text(), L("STR_USER_B_ACTIVATIONCODE"));
        EXPECT_EQ(single.okButton()->text(), L("STR_USER_B_OK_BTN"));
        EXPECT_EQ(single.height(), 190);
        // QRect::bottom() is top + height - 1, hence the extra 1: with a height of 190 and a
        // bottom() of 177, the gap below the button is 12.
        EXPECT_EQ(single.height() - single.okButton()->geometry().bottom() - 1, 12);
        EXPECT_FALSE(single.laterButton()->isVisible());
        EXPECT_FALSE(single.nameText()->isVisible());
        EXPECT_FALSE(single.telText()->isVisible());
        singleLater = single.laterButton()->geometry();
        single.close();
    });
    single.checkUserInfo();

    // Closing the first form stored no user info, so checkUserInfo opens the window again for the
    // new type.
    defaults().setValue("office", kOfficeA);
    UserInfoProbe three;
    onModal(&three, [&] {
        EXPECT_EQ(three.okButton()->text(), L("STR_USER_A_OK_BTN"));
        EXPECT_EQ(three.laterButton()->text(), L("STR_USER_A_AFTER_BTN"));
        const QRect later = three.laterButton()->geometry();
        // The left edge moves 22 pixels out while the right edge stays, so the button is 22 pixels
        // wider in the type A form.
        EXPECT_EQ(later.left(), singleLater.left() - 22);
        EXPECT_EQ(later.right(), singleLater.right());
        EXPECT_GT(three.height(), 190);
        three.close();
    });
    three.checkUserInfo();
}

TEST_F(UserInfoInput, OtherOfficeStoresAnEmptyIdAndAsksAgain)
{
    defaults().setValue("office", kOfficeB);
    UserInfoProbe window;
    // Return in the text field submits the form. No alert is scripted, since this form accepts an
    // empty code, unlike type A.
    onModal(&window, [&] { QTest::keyClick(window.userIdText(), Qt::Key_Return); });
    window.checkUserInfo();
    EXPECT_FALSE(window.isVisible());
    // All four keys are written, even those this form hides. The code is still empty, so isFirst
    // stays true and the next check asks again.
    EXPECT_EQ(defaults().value("userinfo"),
              QVariant(QVariantMap{{"UserID", ""}, {"Name", ""}, {"Tel", ""}, {"ActivationCode", ""}}));
    EXPECT_TRUE(UserInfoInputWindowController::isFirst());
}

TEST_F(UserInfoInput, EditingKeepsTheOtherTypesFieldsAndThePassword)
{
    // Tel is a number on purpose, to show how a value that is not a text is treated. Password has
    // no field in either form and must survive the save.
    const QVariantMap stored{{"UserID", "u1"},     {"Name", "Ann"},      {"Tel", qint64(555)},
                             {"ActivationCode", "AC-1"}, {"Password", "c2VjcmV0"}};
    struct Case {
        const char* name;
        QVariantMap office;
        QString shownId;
        QVariantMap expected;
    };
    // Each form replaces only its own fields. The numeric Tel reads as empty, so the type B save
    // turns 555 into "" although that form never shows the phone.
    const Case cases[] = {
        {"type A", kOfficeA, "u1",
         {{"UserID", "u1"}, {"Name", "Bea"}, {"Tel", "777"}, {"ActivationCode", "AC-1"}, {"Password", "c2VjcmV0"}}},
        {"other type", kOfficeB, "AC-1",
         {{"UserID", "u1"}, {"Name", "Ann"}, {"Tel", ""}, {"ActivationCode", "AC-2"}, {"Password", "c2VjcmV0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().setValue("office", c.office);
        // Stored again for each case, because the previous case's save has changed it.
        defaults().setValue("userinfo", stored);
        UserInfoProbe window;
        onModal(&window, [&] {
            EXPECT_EQ(window.userIdText()->text(), c.shownId);
            if (c.office == kOfficeA) {
                EXPECT_EQ(window.nameText()->text(), "Ann");
                // A phone that is not a text is not shown.
                EXPECT_TRUE(window.telText()->text().isEmpty());
                window.nameText()->setText("Bea");
                // The phone field starts empty, so typing gives exactly "777"; the name field
                // already holds "Ann" and is replaced with setText instead.
                QTest::keyClicks(window.telText(), "777");
            } else {
                window.userIdText()->setText("AC-2");
            }
            QTest::mouseClick(window.okButton(), Qt::LeftButton);
        });
        // modifyUserInfo opens the window even for a complete identity, such as the type B case
        // with its code, where checkUserInfo would not.
        window.modifyUserInfo();
        EXPECT_EQ(defaults().value("userinfo"), QVariant(c.expected));
    }
}

TEST_F(UserInfoInput, LaterAndClosingStoreNothing)
{
    const QVariantMap stored{{"UserID", "u1"}, {"Name", "Ann"}, {"Tel", "555"}};
    for (const bool useLater : {true, false}) {
        SCOPED_TRACE(useLater ? "later" : "close");
        defaults().setValue("office", kOfficeA);
        defaults().setValue("userinfo", stored);
        UserInfoProbe window;
        onModal(&window, [&] {
            // An unsaved edit is needed here: without it, a wrongful save would write back the
            // same values and go unnoticed.
            window.nameText()->setText("Changed");
            if (useLater)
                QTest::mouseClick(window.laterButton(), Qt::LeftButton);
            else
                window.close();
        });
        window.modifyUserInfo();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(defaults().value("userinfo"), QVariant(stored));
    }
}
