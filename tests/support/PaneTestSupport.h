/*
 * Feeds an AppMenuWindow the reports a canvas would send and catches the notifications that come
 * back, all through the default notification center. PaneFixture owns the window and a Recorder; a
 * test calls reportShape() or reportValues(), edits a field with enter() or leave(), then reads
 * the recorder. ScopedDialogScript swaps the factory for colour dialogs, so a pane that opens one
 * gets scripted picks instead of waiting for a user. The ruler unit lives in the user defaults,
 * outside the fixture, and is therefore set and reset around each test.
 */
#pragma once

// What the pane tests share: a property window fed with reports, the ruler
// unit, a recording observer and a scripted colour dialog.

#include "DefinitionLists.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "editors/AppMenuWindow.h"
#include "editors/ColorSelectDialogs.h"
#include "editors/ColorSelectWindowController.h"
#include "foundation/ColorRGB.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/Color.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace panetest {

class FakeShell : public CanvasShellServices {
public:
    void decideToolButtonsEnabled() override {}
    void decideAlignButtonsEnabled() override {}
    bool isDocumentOpen() const override { return true; }
};

inline void setRulerUnit(int unit)
{
    // The dictionary is read, changed and written back whole, so the other document window
    // settings survive.
    auto& defaults = platform::UserDefaults::standard();
    QVariantMap setting = defaults.dictionary(foundation::kDocumentWindowSetting);
    setting.insert(foundation::kDocumentWindowRulerUnit, unit);
    defaults.setValue(foundation::kDocumentWindowSetting, setting);
}

// Every notification the panes send, in order.
class Recorder {
public:
    // Only the names listed here are recorded; a test for another notification has to add it. The
    // callbacks capture this, so a recorder must stay where it was built.
    Recorder()
    {
        for (const QString& name :
             {canvas::kChangeObjectRectNotification, canvas::kChangeObjectAngleNotification,
              canvas::kExtensionMenuLineSize, canvas::kExtensionMenuSelectTempShapeColor,
              canvas::kExtensionMenuSelectResetShapeColor, canvas::kExtensionMenuSelectShapeColor,
              canvas::kExtensionMenuEffect, canvas::kExtensionMenuMagni, canvas::kChangeObjectMagniNotification,
              canvas::kChangeObjectRectInBoxNotification, canvas::kChangeObjectAngleInBoxNotification,
              canvas::kChangeObjectMagniInBoxNotification, canvas::kExtensionMenuFontFamily,
              canvas::kExtensionMenuFontSize, canvas::kExtensionMenuVertical, canvas::kExtensionMenuBold,
              canvas::kExtensionMenuItalic, canvas::kExtensionMenuUnderline, canvas::kExtensionMenuKerning,
              canvas::kExtensionMenuAlign, canvas::kExtensionMenuSelectTempTextColor,
              canvas::kExtensionMenuSelectResetTextColor, canvas::kExtensionMenuSelectTextColor,
              canvas::kToolBackColor, canvas::kExtensionMenuLupeExpand, canvas::kExtensionMenuLupeReduction,
              canvas::kChangeScaleDocumentWindow}) {
            m_guards.emplace_back(m_center, m_center.addObserver(name, nullptr, [this](const platform::Notification& n) {
                                      m_posts.push_back(n);
                                  }));
        }
    }
    const std::vector<platform::Notification>& posts() const { return m_posts; }
    QStringList names() const
    {
        QStringList list;
        for (const auto& n : m_posts)
            list << n.name;
        return list;
    }
    // An index past the last post throws, while a post without an object gives an invalid
    // QVariant, which payload() turns into an empty map.
    QVariant object(size_t i) const { return m_posts.at(i).userInfo.value(platform::kNotificationObjectKey); }
    QVariantMap payload(size_t i) const { return object(i).toMap(); }
    // Forgets the posts but goes on observing, so a test can drop what its preparation caused.
    void clear() { m_posts.clear(); }

private:
    platform::NotificationCenter& m_center = platform::NotificationCenter::defaultCenter();
    std::vector<platform::ObserverGuard> m_guards;
    std::vector<platform::Notification> m_posts;
};

// A colour dialog that picks the given colours one after the other and ends
// with the given result.
struct ScriptedDialog : ColorSelectWindowController {
    ScriptedDialog(std::vector<ColorRGB> picks, int result) : m_picks(std::move(picks)), m_result(result) {}
    int exec() override
    {
        // No event loop is entered: the window is loaded, each pick goes through the handler in
        // turn, and the call returns at once. Channels are scaled from 0-255 to 0-1, so 51 becomes
        // 0.2.
        loadWindow();
        for (const ColorRGB& c : m_picks)
            handleFullColorSelect(platform::Color::sRGB(c.selectColorRed() / 255.0, c.selectColorGreen() / 255.0,
                                                        c.selectColorBlue() / 255.0));
        // Keeps result() in step with the value returned, for callers that ask the dialog
        // afterwards.
        setResult(m_result);
        return m_result;
    }
    std::vector<ColorRGB> m_picks;
    int m_result;
};

class ScopedDialogScript {
public:
    // The factory holds its own copies of the picks and the result, so every dialog opened during
    // the scope replays the same script from the start. Nested scopes must end in reverse order,
    // since each puts back the factory it found.
    ScopedDialogScript(std::vector<ColorRGB> picks, int result)
    {
        m_previous = editors::setColorSelectWindowFactory(
            [picks, result](QWidget*) { return std::make_unique<ScriptedDialog>(picks, result); });
    }
    ~ScopedDialogScript() { editors::setColorSelectWindowFactory(m_previous); }

private:
    editors::ColorSelectWindowFactory m_previous;
};

// A property window on a 200 x 100 mm page at 254 dpi (10 pixels a millimetre).
class PaneFixture : public ::testing::Test {
protected:
    static constexpr double kDpi = 254;

    // This body runs after the members are built, so m_window already exists when the unit changes
    // to millimetres.
    PaneFixture() { setRulerUnit(foundation::Millimetre); }
    ~PaneFixture() override { setRulerUnit(0); }

    void post(const QString& name, const QVariant& object = {})
    {
        QVariantMap info;
        // Without a valid object the key is left out altogether, not sent with an empty value.
        if (object.isValid())
            info.insert(platform::kNotificationObjectKey, object);
        platform::NotificationCenter::defaultCenter().post(name, nullptr, info);
    }
    // A report on the fixture's page, with the given values over the defaults.
    void reportValues(QVariantMap values)
    {
        // The page size is in pixels: at 254 dpi, 2000 pixels are 200 mm. Values passed in replace
        // defaults of the same key, so a test names only what matters to it.
        QVariantMap r{{objects::kAppMenuAngle, 0.0},
                      {objects::kAppMenuColorRGB, QVariant::fromValue(ColorRGB::blackColorRGB())},
                      {canvas::kAppMenuDpi, kDpi},
                      {canvas::kAppMenuWbSize, QSizeF(2000, 1000)}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            r.insert(it.key(), it.value());
        post(canvas::kDocWndSelectObject, r);
    }
    // A shape's report in millimetres (turned into micrometres as the canvas sends it).
    void reportShape(int type, QRectF mm, QVariantMap extra = {})
    {
        // Written into extra last, so the type and rectangle arguments win over the same keys in
        // extra. A width of 20 mm is sent as 20000.
        extra.insert(objects::kAppMenuObjType, type);
        extra.insert(canvas::kAppMenuRectangle,
                     QRectF(mm.x() * 1000, mm.y() * 1000, mm.width() * 1000, mm.height() * 1000));
        reportValues(extra);
    }
    // Types into the field and presses Return.
    static void enter(QLineEdit* field, const QString& text)
    {
        // setText() alone does not finish an edit; the Return key makes the field emit
        // returnPressed and editingFinished, provided its input is acceptable.
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Types into the field and leaves it another way (Tab, a click elsewhere).
    static void leave(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // Emitted directly, so returnPressed stays silent, focus does not move and no validator is
        // consulted.
        Q_EMIT field->editingFinished();
    }

    // The order matters: the shell is installed before the window is built, and the recorder comes
    // last, so posts made while the window is being built are not recorded.
    testsupport::DefinitionLists m_definitionLists;
    FakeShell m_shell;
    CanvasShellServices::Scoped m_shellGuard{&m_shell};
    AppMenuWindow m_window;
    Recorder m_recorder;
};

} // namespace panetest
