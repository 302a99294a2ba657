#include "app/windows/TKRAlertWindow.h"

#include "platform/LocalizedStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QString text(const char* key) { return platform::LocalizedStrings::localized(QString::fromLatin1(key)); }

void expectPreset(const TKRAlertWindow& window, const QString& guidance, bool checkBox)
{
    EXPECT_EQ(window.titleLabel()->text(), text("STR_FILE_WARNING_SAME_DIR_TITLE"));
    EXPECT_EQ(window.okButton()->text(), text("STR_FILE_WARNING_SAME_DIR_OK"));
    EXPECT_EQ(window.cancelButton()->text(), text("STR_FILE_WARNING_SAME_DIR_CANCEL"));
    EXPECT_EQ(window.guidanceLabel()->text(), guidance);
    EXPECT_EQ(window.checkbox()->isVisibleTo(&window), checkBox);
    if (checkBox) {
        EXPECT_EQ(window.checkbox()->text(), text("STR_FILE_SAVE_NO_DISPLAY_CHECK"));
    }
    EXPECT_TRUE(window.windowTitle().isEmpty());
}

} // namespace

TEST(TKRAlertWindow, PresetsSetTitleButtonsAndGuidance)
{
    const char* plain[] = {
        "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_DIVIDE_SAVE", "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_DIVIDE_SAVE",
        "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_LINK_SAVE",   "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_LINK_SAVE",
        "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_ONE_SAVE",    "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_ONE_SAVE",
    };
    for (int type = 0; type < 6; ++type) {
        for (bool checkBox : {false, true}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " check box " << checkBox);
            TKRAlertWindow window;
            window.setPresetControll(type, checkBox);
            expectPreset(window, text(plain[type]), checkBox);
        }
    }

    const char* withFolder[] = {
        "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_CREATE",
        "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_CREATE",
        "STR_FILE_WARNING_SAME_DIR_FOR_BOOK_CREATE_LINK",
        "STR_FILE_WARNING_SAME_DIR_FOR_PAGE_CREATE_LINK",
    };
    // A folder holding format characters is set in as text.
    const QString folder = QStringLiteral("/home/u/100%@ %d books");
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << type << " with path");
        const QString format = text(withFolder[type]);
        ASSERT_TRUE(format.contains(QStringLiteral("%@")));
        TKRAlertWindow window;
        window.setPresetControll(type, folder + QStringLiteral("/My Book.vd2"), type % 2 == 1);
        expectPreset(window, QString(format).replace(QStringLiteral("%@"), folder), type % 2 == 1);
    }
}

TEST(TKRAlertWindow, ATypeOutsideTheTableSetsOnlyTheCheckBoxTitle)
{
    for (bool withPath : {false, true}) {
        SCOPED_TRACE(withPath);
        TKRAlertWindow window;
        window.setGuidanceString(QStringLiteral("kept"));
        if (withPath)
            window.setPresetControll(7, QStringLiteral("/a/b.vd2"), true);
        else
            window.setPresetControll(7, true);
        EXPECT_TRUE(window.titleLabel()->text().isEmpty());
        EXPECT_EQ(window.okButton()->text(), text("STR_COMMON_OK_BTN"));
        EXPECT_EQ(window.cancelButton()->text(), text("STR_COMMON_CANCEL_BTN"));
        EXPECT_EQ(window.guidanceLabel()->text(), QStringLiteral("kept"));
        EXPECT_TRUE(window.checkbox()->isVisibleTo(&window));
        EXPECT_EQ(window.checkbox()->text(), text("STR_FILE_SAVE_NO_DISPLAY_CHECK"));
    }
    TKRAlertWindow none;
    none.setPresetControll(-1, false);
    EXPECT_FALSE(none.checkbox()->isVisibleTo(&none));
}

TEST(TKRAlertWindow, OkAnswersOneCancelZeroAndTheCheckBoxIsKept)
{
    struct Case {
        const char* name;
        bool ok;
        bool tick;
        int result;
    };
    const Case cases[] = {{"OK ticked", true, true, 1}, {"OK", true, false, 1}, {"Cancel ticked", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKRAlertWindow window;
        window.setPresetControll(0, true);
        window.setCheckboxButton(false);
        QTimer::singleShot(0, &window, [&] {
            if (c.tick)
                window.checkbox()->click();
            (c.ok ? window.okButton() : window.cancelButton())->click();
        });
        EXPECT_EQ(window.exec(), c.result);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.checkboxButton(), c.tick);
    }
    TKRAlertWindow preset;
    preset.setCheckboxButton(true);
    EXPECT_TRUE(preset.checkboxButton());
}
