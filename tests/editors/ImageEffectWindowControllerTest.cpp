/*
 * Runs the image effect window through its whole life: opening on one or several objects' effects,
 * editing, previewing, saving named settings, and ending with OK or Cancel. The fixture opens one
 * window at a time on a copy of the last object's effect, while a recorder collects the preview
 * notification that changes post. Tests compare three places that must agree: the window's effect,
 * its controls and the last preview. Saved lists are read back from the settings file and not from
 * the window alone. The last-used values outlive a window, so the fixture resets them before each
 * test.
 */
#include "editors/ImageEffectWindowController.h"

#include "PaneTestSupport.h"
#include "ScriptedUiServices.h"
#include "canvas/CanvasKeys.h"
#include "editors/ColorSelectButton.h"
#include "editors/ImageEffectTransformers.h"
#include "editors/ListTableView.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/NumberStepper.h"
#include "model/objects/ImageEffectSettings.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/PropertyList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using W = ImageEffectWindowController;

QString effectText(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

// Every "ImageEffectNotification", in order.
class EffectPreviews {
public:
    EffectPreviews()
    {
        // The callback captures `this`, so the recorder must stay at one address for as long as it
        // observes.
        auto& center = platform::NotificationCenter::defaultCenter();
        m_guard = platform::ObserverGuard(center, center.addObserver(canvas::kImageEffectNotification, nullptr,
                                                                     [this](const platform::Notification& n) {
                                                                         posts.push_back(n);
                                                                     }));
    }
    // at() throws for an index with no post, so a missing preview fails the test instead of
    // reading past the end. A post without the effect key would give a default ImageEffect,
    // because QVariant's value() falls back to one.
    ImageEffect effect(size_t i) const
    {
        return posts.at(i).userInfo.value(objects::kInsideImageEffect).value<ImageEffect>();
    }
    // With no posts, size() - 1 wraps round to the largest size_t and at() throws, so a test needs
    // at least one preview before it calls this.
    ImageEffect last() const { return effect(posts.size() - 1); }
    QVariantList list(size_t i) const { return posts.at(i).userInfo.value(platform::kNotificationObjectKey).toList(); }

    std::vector<platform::Notification> posts;

private:
    // Declared after `posts` and therefore destroyed first, while the vector the callback writes
    // to still exists.
    platform::ObserverGuard m_guard;
};

// An effect that may have every effect, as a photo box's.
ImageEffect photoBoxEffect()
{
    // These setters only grant permission. Whether an effect is on is a separate flag, which a
    // test sets itself.
    ImageEffect e;
    e.setCanSetDropShadow(true);
    e.setCanSetKeyLine(true);
    e.setCanSetTone(true);
    e.setCanSetOverlay(true);
    e.setCanSetInvisible(true);
    return e;
}

// fromValue() stores a copy, so later changes to the argument don't reach the entry.
QVariantMap entryOf(const ImageEffect& e) { return {{objects::kInsideImageEffect, QVariant::fromValue(e)}}; }

class ImageEffectWindowTest : public ::testing::Test {
protected:
    ImageEffectWindowTest()
    {
        // The last-used values are the run's: put back the table defaults.
        ImageEffect defaults;
        // setSaveEffect records only effects that are on, so every flag is switched on first; with
        // the flags off, values left by an earlier test would survive.
        for (int type = 0; type < W::kTabCount; ++type)
            objects::setImageEffectFlag(defaults, type, 1);
        W::setSaveEffect(defaults);
    }

    // A shown window editing a copy of the last object's effect.
    W& open(const QList<ImageEffect>& objects, int tab = 0)
    {
        QVariantList entries;
        for (const ImageEffect& e : objects)
            entries.append(entryOf(e));
        // Assigning the new window destroys the previous one, so a reference returned by an
        // earlier call must not be used after this.
        m_window = std::make_unique<W>();
        // The window gets its own ImageEffect, separate from the copies in the entries, so editing
        // it leaves the objects' entries alone. With an empty list it gets a default effect.
        m_window->setEffect(std::make_shared<ImageEffect>(objects.isEmpty() ? ImageEffect() : objects.last()));
        m_window->setEffectArray(entries);
        m_window->setSelectTabIndex(tab);
        m_window->show();
        return *m_window;
    }
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // keyClicks() with an empty string sends no key, so clearing a field takes a Backspace on
        // the selected text.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Return commits the entry. Tests that need an entry still pending call type() alone.
    static void enter(QLineEdit* field, const QString& text)
    {
        type(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static QVariantMap settingsFile()
    {
        // Read from disk at every call, so the tests see what was really written. A file that
        // can't be read, or whose root is not a dictionary, gives an empty map.
        return platform::PropertyList::readFile(TKRUtils::imageEffectPlistPath()).value_or(QVariant()).toMap();
    }
    static QVariantList settingsList(int type)
    {
        // The index is the same as the tab's: 0 for the drop shadow, 1 for the key line, 2 for the
        // tone. A missing key and an empty list look alike here.
        return settingsFile().value(objects::imageEffectSettingsKeys()[size_t(type)]).toList();
    }

    EffectPreviews m_previews;
    std::unique_ptr<W> m_window;
};

TEST(ImageEffectTransformers, AnglesTurnAndGammaIsLogarithmic)
{
    // The shown angle is -stored - 90, folded back into one turn: 0 gives -90, and 180 gives -270,
    // which becomes 90.
    const std::vector<std::pair<float, float>> angles = {{-45, -45}, {0, -90}, {90, 180}, {180, 90}, {-90, 0}};
    for (const auto& [stored, shown] : angles) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(AngleTransformer::transformedValue(stored), shown);
    }
    // The way back doesn't fold: -180 - 90 = -270. Validation does that afterwards, and -270 + 360
    // = 90 is the stored value that shows as 180.
    EXPECT_EQ(AngleTransformer::reverseTransformedValue(180), -270);
    QVariant back = double(AngleTransformer::reverseTransformedValue(180));
    ImageEffect().validateValue(back, QStringLiteral("dropShadowAngles"));
    EXPECT_EQ(back.toDouble(), 90);

    // The shown value is the base-10 logarithm, held between -1 and 1: 1000 would give 3 and stops
    // at 1, and 0, which has no logarithm, gives -1.
    EXPECT_EQ(GammaTransformer::transformedValue(1), 0);
    EXPECT_NEAR(GammaTransformer::transformedValue(0.5f), -0.30103f, 1e-5);
    EXPECT_EQ(GammaTransformer::transformedValue(10), 1);
    EXPECT_EQ(GammaTransformer::transformedValue(1000), 1);
    EXPECT_EQ(GammaTransformer::transformedValue(0), -1);
    EXPECT_NEAR(GammaTransformer::reverseTransformedValue(-1), 0.1f, 1e-6);
}

TEST_F(ImageEffectWindowTest, OneObjectShowsOnOrOffAndOffEffectsStartFromTheLastUsedValues)
{
    ImageEffect object = photoBoxEffect();
    object.setIsEnableDropShadow(1);
    // The key line is off, so its own width of 20 and its colour are replaced when the window
    // opens. The shadow is on and keeps its values.
    object.setKeyLineWidth(20);
    object.setKeyLineColor(9, 9, 9);
    W& first = open({object});
    for (int tab = 0; tab < W::kTabCount; ++tab) {
        SCOPED_TRACE(tab);
        EXPECT_FALSE(first.enableCheckBox(tab)->isTristate());
        EXPECT_EQ(first.enableCheckBox(tab)->checkState(), tab == 0 ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(first.effect()->keyLineWidth(), 6) << "nothing recorded: the defaults";
    EXPECT_EQ(first.effect()->keylineColor(), RGBColor{});
    EXPECT_EQ(first.parameterField(QStringLiteral("keyLineWidth"))->text(), QStringLiteral("6"));

    // Only effects that are on are recorded.
    ImageEffect used = photoBoxEffect();
    used.setIsEnableKeyLine(1);
    used.setKeyLineWidth(3);
    used.setKeyLineColor(255, 0, 0);
    // The shadow of `used` is off, so this 70 is not recorded, unlike the key line's width and
    // colour.
    used.setDropShadowSize(70);
    W::setSaveEffect(used);
    W& second = open({object});
    EXPECT_EQ(second.effect()->keyLineWidth(), 3);
    EXPECT_EQ(second.effect()->keylineColor(), (RGBColor{255, 0, 0}));
    EXPECT_EQ(second.colorButton(1)->selectColorRGB().selectColorRed(), 255);
    EXPECT_EQ(second.effect()->dropShadowSize(), 100) << "the object's own shadow is on";
    // Only the parameters are taken over; the key line itself stays off until the user changes
    // something.
    EXPECT_EQ(second.effect()->isEnableKeyLine(), 0);

    // With two objects nothing is taken over.
    W& two = open({object, object});
    EXPECT_EQ(two.effect()->keyLineWidth(), 20);
}

TEST_F(ImageEffectWindowTest, DifferentShadowsAreMixedUntilTouched)
{
    ImageEffect small = photoBoxEffect();
    small.setIsEnableDropShadow(1);
    small.setDropShadowSize(80);
    ImageEffect large = small;
    large.setDropShadowSize(120);
    W& window = open({small, large});
    EXPECT_EQ(window.enableCheckBox(0)->checkState(), Qt::PartiallyChecked);
    // -1 is the mixed state. It must survive OK, because it tells that the objects' own shadows
    // are to stay as they are.
    EXPECT_EQ(window.effect()->isEnableDropShadow(), -1);
    window.clickOkButton();
    EXPECT_EQ(window.result(), W::kOkCode);
    EXPECT_EQ(window.effect()->isEnableDropShadow(), -1) << "each box keeps its own shadow";

    W& moved = open({small, large});
    // Touching one parameter ends the mixed state: the flag goes from -1 to 1, and the preview
    // carries one shadow of size 90 for both objects.
    moved.parameterSlider(QStringLiteral("dropShadowSize"))->setValue(90);
    ASSERT_EQ(m_previews.posts.size(), 1u);
    EXPECT_EQ(m_previews.last().isEnableDropShadow(), 1);
    EXPECT_EQ(m_previews.last().dropShadowSize(), 90);
    EXPECT_EQ(moved.enableCheckBox(0)->checkState(), Qt::Checked);

    // Both off: equal whatever their parameters.
    ImageEffect offSmall = small;
    // Sizes 80 and 120 still differ, but two shadows that are off compare as equal, so the box is
    // plainly unchecked and not partial.
    offSmall.setIsEnableDropShadow(0);
    ImageEffect offLarge = large;
    offLarge.setIsEnableDropShadow(0);
    W& off = open({offSmall, offLarge});
    EXPECT_EQ(off.enableCheckBox(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(off.effect()->isEnableDropShadow(), 0);

    // A click on a mixed box turns it on; later clicks toggle on and off.
    W& clicked = open({small, large}, 2);
    QCheckBox* box = clicked.enableCheckBox(0);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // Tristate has to go off with the first click, since a tristate box would step through the
    // partial state on later clicks.
    EXPECT_FALSE(box->isTristate());
    EXPECT_EQ(clicked.effect()->isEnableDropShadow(), 1);
    EXPECT_EQ(clicked.currentTab(), 0) << "its tab shows";
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
}

TEST_F(ImageEffectWindowTest, TabsShowForEffectsSomeObjectAllows)
{
    ImageEffect text; // a text may have none
    W& both = open({text, photoBoxEffect()});
    for (int tab = 0; tab < W::kTabCount; ++tab)
        EXPECT_TRUE(both.tabButton(tab)->isVisibleTo(&both)) << tab;

    // With all effects allowed, this window gives the full row of button positions to compare
    // with. It is loaded but not shown.
    W reference;
    reference.setEffectArray({entryOf(photoBoxEffect()), entryOf(photoBoxEffect())});
    reference.loadWindow();
    // Only tabs 0, 1 and 4 are allowed here, so button 4 moves up to the place that button 2 has
    // in the full row.
    ImageEffect shape;
    shape.setCanSetDropShadow(true);
    shape.setCanSetKeyLine(true);
    shape.setCanSetInvisible(true);
    W& shapes = open({shape, shape});
    EXPECT_FALSE(shapes.tabButton(2)->isVisibleTo(&shapes));
    EXPECT_FALSE(shapes.enableCheckBox(3)->isVisibleTo(&shapes));
    EXPECT_EQ(shapes.tabButton(4)->pos(), reference.tabButton(2)->pos()) << "right of the key-line button";
    // Each box right beside its own button.
    EXPECT_EQ(shapes.enableCheckBox(4)->pos(),
              QPoint(shapes.tabButton(4)->geometry().right() + 3, shapes.tabButton(4)->y()));
    EXPECT_EQ(shapes.tabButton(1)->pos(), reference.tabButton(1)->pos());

    // No title is cut, in the selected look's bold either.
    QFont bold = reference.tabButton(0)->font();
    // Bold 10-point text is the widest look a title takes, so the widths are measured with it and
    // not with the button's present font.
    bold.setPointSizeF(10);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int tab = 0; tab < W::kTabCount; ++tab) {
        const QPushButton* button = reference.tabButton(tab);
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()));
        if (tab > 0) {
            EXPECT_GT(button->x(), reference.enableCheckBox(tab - 1)->geometry().right());
        }
    }
}

TEST_F(ImageEffectWindowTest, SepiaKeepsAPairPerStateAndResetKeepsTheFlag)
{
    W& window = open({photoBoxEffect()}, 2);
    enter(window.parameterField(QStringLiteral("toneColorTone")), QStringLiteral("10"));
    enter(window.parameterField(QStringLiteral("toneColorColor")), QStringLiteral("20"));
    // The window keeps one tone/colour pair for sepia on and one for sepia off. Switching on puts
    // 10/20 aside and shows -160/80; switching off brings 10/20 back.
    window.sepiaCheckBox()->click();
    EXPECT_TRUE(window.effect()->toneColorUnify());
    EXPECT_EQ(window.effect()->toneColorTone(), -160);
    EXPECT_EQ(window.effect()->toneColorColor(), 80);
    EXPECT_EQ(window.parameterField(QStringLiteral("toneColorTone"))->text(), QStringLiteral("-160"));
    window.sepiaCheckBox()->click();
    EXPECT_EQ(window.effect()->toneColorTone(), 10);
    EXPECT_EQ(window.effect()->toneColorColor(), 20);
    EXPECT_EQ(m_previews.last().isEnableTone(), 1);

    // Gamma: the slider works on the logarithm.
    enter(window.parameterField(QStringLiteral("toneColorGamma")), QStringLiteral("10"));
    EXPECT_EQ(window.parameterSlider(QStringLiteral("toneColorGamma"))->value(),
              window.parameterSlider(QStringLiteral("toneColorGamma"))->maximum());
    window.parameterSlider(QStringLiteral("toneColorGamma"))->setValue(0);
    EXPECT_NEAR(window.effect()->toneColorGamma(), 1, 1e-6);

    window.clickTabButton(1);
    window.parameterSlider(QStringLiteral("keyLineWidth"))->setValue(40);
    window.effect()->setKeyLineColor(1, 2, 3);
    // setCheckState() emits no clicked signal, unlike a real click, so the flag and the box are
    // each set to off here.
    window.effect()->setIsEnableKeyLine(0);
    window.enableCheckBox(1)->setCheckState(Qt::Unchecked);
    // Counted after all the setup, so the one extra post below can only be Reset's.
    const size_t before = m_previews.posts.size();
    window.resetButton()->click();
    EXPECT_EQ(window.effect()->keyLineWidth(), 6);
    EXPECT_EQ(window.effect()->keylineColor(), RGBColor{});
    EXPECT_EQ(window.colorButton(1)->selectColorRGB().selectColorBlue(), 0);
    EXPECT_EQ(window.effect()->isEnableKeyLine(), 0) << "Reset keeps the flag";
    EXPECT_EQ(m_previews.posts.size(), before + 1);
}

TEST_F(ImageEffectWindowTest, EveryChangePreviewsTheSameListAndEffectAndOkOrCancelEnd)
{
    ImageEffect object = photoBoxEffect();
    object.setIsEnableDropShadow(1);
    W& window = open({object, object});
    const QVariantList entries = window.effectArray();
    window.parameterSlider(QStringLiteral("dropShadowRange"))->setValue(30);
    window.parameterStepper(QStringLiteral("dropShadowAlpha"))->stepUp();
    // The selected text is replaced by a single key press, so this counts as one change and one
    // post.
    type(window.parameterField(QStringLiteral("dropShadowSpread")), QStringLiteral("7"));
    ASSERT_EQ(m_previews.posts.size(), 3u) << "one post per change";
    for (size_t i = 0; i < m_previews.posts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_previews.posts[i].sender, &window);
        EXPECT_EQ(m_previews.list(i), entries);
    }
    EXPECT_EQ(m_previews.last(), *window.effect());
    EXPECT_EQ(m_previews.last().dropShadowRange(), 30);
    EXPECT_EQ(m_previews.last().dropShadowAlpha(), 51);
    EXPECT_EQ(m_previews.last().dropShadowSpread(), 7);
    EXPECT_EQ(window.effectArray(), entries) << "the objects' entries are never changed";
    EXPECT_EQ(window.parameterSlider(QStringLiteral("dropShadowSpread"))->value(), 7) << "controls in step";

    // The shown angle is the stored one turned; a typed one goes back.
    enter(window.parameterField(QStringLiteral("dropShadowAngles")), QStringLiteral("180"));
    EXPECT_EQ(window.effect()->dropShadowAngles(), 90);
    EXPECT_EQ(window.parameterSlider(QStringLiteral("dropShadowAngles"))->value(), 180);
    enter(window.parameterField(QStringLiteral("dropShadowSize")), QStringLiteral("500"));
    EXPECT_EQ(window.effect()->dropShadowSize(), 150);
    EXPECT_EQ(window.parameterField(QStringLiteral("dropShadowSize"))->text(), QStringLiteral("150"));

    // A pending entry that is no number holds the window where it is.
    type(window.parameterField(QStringLiteral("dropShadowRange")), QStringLiteral("abc"));
    window.clickTabButton(3);
    EXPECT_EQ(window.currentTab(), 0);
    window.clickOkButton();
    EXPECT_TRUE(window.isVisible());
    window.resetButton()->click();
    EXPECT_EQ(window.effect()->dropShadowSize(), 150);
    window.clickCancelButton();
    EXPECT_EQ(window.result(), W::kCancelCode);

    W& ok = open({object});
    ok.parameterSlider(QStringLiteral("dropShadowRange"))->setValue(44);
    // Escape on the window itself ends it as Cancel does.
    QTest::keyClick(&ok, Qt::Key_Escape);
    EXPECT_EQ(ok.result(), W::kCancelCode);
    W& last = open({object});
    last.parameterSlider(QStringLiteral("dropShadowRange"))->setValue(45);
    last.okButton()->click();
    EXPECT_EQ(last.result(), W::kOkCode);
    EXPECT_EQ(last.effect()->dropShadowRange(), 45);
    EXPECT_EQ(*last.effect(), m_previews.last());
}

TEST_F(ImageEffectWindowTest, ColoursComeFromTheColourDialog)
{
    W& window = open({photoBoxEffect()}, 3);
    {
        // The script plays two picks and then accepts with 1. Its scope covers just the click that
        // opens the dialog.
        panetest::ScopedDialogScript script({ColorRGB(10, 20, 30), ColorRGB(200, 100, 0)}, 1);
        window.colorButton(3)->click();
    }
    EXPECT_EQ(window.effect()->overlayColor(), (RGBColor{200, 100, 0}));
    EXPECT_EQ(window.effect()->isEnableOverlay(), 1);
    ASSERT_GE(m_previews.posts.size(), 3u) << "each pick and the close";
    // The first preview already carries the first pick, so colours are previewed while the dialog
    // is open and not only at its end.
    EXPECT_EQ(m_previews.effect(0).overlayColor(), (RGBColor{10, 20, 30}));
    {
        // The pick of (1, 2, 3) is ended with 0, so effect and button both return to the colour
        // accepted in the round before.
        panetest::ScopedDialogScript script({ColorRGB(1, 2, 3)}, 0);
        window.colorButton(3)->click();
    }
    EXPECT_EQ(window.effect()->overlayColor(), (RGBColor{200, 100, 0})) << "Cancel restores it";
    EXPECT_EQ(window.colorButton(3)->selectColorRGB().selectColorRed(), 200);
}

TEST_F(ImageEffectWindowTest, SavedSettingsAreWrittenAtEveryChangeOfTheList)
{
    W& window = open({photoBoxEffect()}, 1);
    const QString untitled = effectText("STR_EFFECT_SAVE_NAME_UNTITLED");
    // The fraction is cut off, not rounded: 6.7 is stored as the integer 6.
    enter(window.parameterField(QStringLiteral("keyLineWidth")), QStringLiteral("6.7"));
    for (int i = 0; i < 3; ++i)
        window.saveButton()->click();
    EXPECT_EQ(window.saveListNames(), (QStringList{untitled, untitled + "1", untitled + "2"}));
    QVariantList stored = settingsList(1);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].toMap().value("keyLineWidth"), QVariant(qint64(6)));
    EXPECT_EQ(stored[2].toMap().value("name").toString(), untitled + "2");

    // A rename is refused when the name is already in the list, the row's own name included.
    EXPECT_FALSE(window.renameSaveListRow(0, untitled + "1"));
    EXPECT_FALSE(window.renameSaveListRow(0, untitled)) << "its own name counts too";
    EXPECT_TRUE(window.renameSaveListRow(0, QStringLiteral("thin")));
    // The target counts positions before the row is taken out, so 3 means behind the last of three
    // rows.
    window.moveSaveListRows({0}, 3);
    EXPECT_EQ(window.saveListNames(), (QStringList{untitled + "1", untitled + "2", "thin"}));
    EXPECT_EQ(settingsList(1).last().toMap().value("name").toString(), QStringLiteral("thin"));

    // The scripted answer must be set before deleteButton() asks: 1 keeps the entry, 0 deletes it.
    scriptedUi().expectAlert(1);
    window.deleteButton(0);
    EXPECT_EQ(window.saveListNames().size(), 3) << "the second answer keeps it";
    // Row 0 is deleted three times as the rest move up, so "thin", moved to the end above, is the
    // last one named in an alert.
    for (int i = 0; i < 3; ++i) {
        scriptedUi().expectAlert(0);
        window.deleteButton(0);
    }
    EXPECT_TRUE(scriptedUi().alerts().last().message.contains(QStringLiteral("thin")));
    // The key must stay in the file with an empty list. settingsList() can't tell that from a
    // missing key, hence the separate check.
    EXPECT_TRUE(settingsFile().contains(objects::imageEffectSettingsKeys()[1]));
    EXPECT_TRUE(settingsList(1).isEmpty());

    // The tone entry and its sepia slot.
    window.clickTabButton(2);
    window.sepiaCheckBox()->click();
    window.effect()->channelmixer()->setChannelmixerRedG(12);
    window.saveButton()->click();
    const QVariantMap tone = settingsList(2).value(0).toMap();
    EXPECT_EQ(tone.value("toneName").toString(), QStringLiteral("ToneNameColor"));
    EXPECT_EQ(tone.value("channelmixerRedG").toDouble(), 12);
    EXPECT_EQ(tone.value("toneColorUnify"), QVariant(true));
    for (const QString& key : Channelmixer::coefficientNames())
        EXPECT_TRUE(tone.contains(key)) << key.toStdString();
    // Sepia off shows 0 again. Choosing the saved entry then brings back both its sepia flag and
    // its pair.
    window.sepiaCheckBox()->click();
    EXPECT_EQ(window.effect()->toneColorTone(), 0);
    window.selectSaveListRow(0);
    EXPECT_TRUE(window.effect()->toneColorUnify());
    EXPECT_EQ(window.effect()->toneColorTone(), -160);
    // The pair for sepia off is still 0/0, so applying a sepia entry must write to the sepia slot
    // alone.
    window.sepiaCheckBox()->click();
    EXPECT_EQ(window.effect()->toneColorTone(), 0);
    EXPECT_EQ(window.effect()->toneColorColor(), 0);
    window.sepiaCheckBox()->click();
    EXPECT_EQ(window.effect()->toneColorTone(), -160) << "the entry's pair went into the sepia slot";
    const size_t before = m_previews.posts.size();
    window.clickOkButton();
    EXPECT_EQ(m_previews.posts.size(), before);
    EXPECT_EQ(settingsList(2).size(), 1) << "OK writes nothing";
}

TEST_F(ImageEffectWindowTest, ReturnEndsATypedEntryWithoutAPreviewAndLeavesAnUntouchedFieldAlone)
{
    W& window = open({photoBoxEffect()}, 1);
    window.saveButton()->click();
    window.selectSaveListRow(0);
    ASSERT_EQ(window.selectedSaveListRow(), 0);
    QLineEdit* width = window.parameterField(QStringLiteral("keyLineWidth"));

    width->setFocus();
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(window.selectedSaveListRow(), 0) << "nothing was typed: the chosen entry stays";

    type(width, QStringLiteral("9"));
    // Counted after the typing, which has its own previews, so a further post could only come from
    // Return.
    const size_t typed = m_previews.posts.size();
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(m_previews.posts.size(), typed) << "the entry is committed, not previewed again";
    EXPECT_EQ(window.effect()->keyLineWidth(), 9);
    // Once a value has been changed by hand, the effect no longer matches the saved entry, so no
    // row stays chosen.
    EXPECT_EQ(window.selectedSaveListRow(), -1);
}

TEST_F(ImageEffectWindowTest, RenamesEndWithTheEditEscapeAbandonsThemAndATabSwitchFinishesThem)
{
    W& window = open({photoBoxEffect()});
    const QString untitled = effectText("STR_EFFECT_SAVE_NAME_UNTITLED");
    window.saveButton()->click();
    window.saveButton()->click();
    // Looked up anew at each use, because the list makes an editor for each edit. It is null when
    // the focus is not in a line edit.
    const auto editor = [&] { return qobject_cast<QLineEdit*>(window.focusWidget()); };
    ASSERT_NE(editor(), nullptr) << "the new name opens for editing";
    // The whole name is selected, so typing "far" replaces it without clearing the field first.
    EXPECT_EQ(editor()->selectedText(), untitled + "1");
    QTest::keyClicks(editor(), QStringLiteral("far"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the list commits a name after the key
    EXPECT_EQ(window.saveListNames(), (QStringList{untitled, "far"}));
    EXPECT_EQ(settingsList(0).value(1).toMap().value("name").toString(), QStringLiteral("far"));

    const QModelIndex first = window.listTableView()->model()->index(0, 0);
    window.listTableView()->edit(first);
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("zzz"));
    // Taken just before Escape: giving up the rename chooses the row again, and applying its entry
    // accounts for the one extra post.
    const size_t before = m_previews.posts.size();
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(window.saveListNames(), (QStringList{untitled, "far"}));
    EXPECT_EQ(window.selectedSaveListRow(), 0) << "the row is chosen again";
    EXPECT_EQ(m_previews.posts.size(), before + 1) << "and its entry applied again";
    // Escape in the name editor ends only the edit; it must not reach the window, where it would
    // mean Cancel.
    EXPECT_TRUE(window.isVisible());

    window.listTableView()->edit(first);
    ASSERT_NE(editor(), nullptr);
    editor()->selectAll();
    QTest::keyClicks(editor(), QStringLiteral("moved"));
    // The open rename has to be written to the shadow's list before the key line's list takes its
    // place, or "moved" would be lost or land in the wrong list.
    window.clickTabButton(1);
    EXPECT_EQ(settingsList(0).value(0).toMap().value("name").toString(), QStringLiteral("moved"));
    EXPECT_TRUE(window.saveListNames().isEmpty()) << "the key line's list shows";
    window.clickTabButton(0);
    EXPECT_EQ(window.saveListNames(), (QStringList{"moved", "far"}));
}

TEST_F(ImageEffectWindowTest, DamagedSettingsFilesGiveEmptyListsAndClampedEntries)
{
    // The root is an array where a dictionary is expected. It reads as no settings at all, and the
    // next save replaces it.
    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::imageEffectPlistPath(), QVariantList{1, 2}));
    W& bad = open({photoBoxEffect()});
    EXPECT_TRUE(bad.saveListEntries().isEmpty());
    bad.saveButton()->click();
    EXPECT_EQ(settingsList(0).size(), 1) << "the first save writes a dictionary";

    // Each kind of damage has its own outcome. The range of 1e30 is held at 1000, and the angle
    // 725 is two full turns plus 5, so 5. The entry without a name and the bare 3 are dropped,
    // which leaves "far" alone. Gamma 0 is raised to 0.1, and a string in place of a list gives an
    // empty list.
    const QVariantMap root{
        {"EffectNameDropShadow",
         QVariantList{QVariantMap{{"name", "far"}, {"dropShadowRange", 1e30}, {"dropShadowAngles", 725.0}},
                      QVariantMap{{"dropShadowSize", 70.0}}, 3}},
        {"EffectNameTone", QVariantList{QVariantMap{{"name", "flat"}, {"toneColorGamma", 0.0}}}},
        {"EffectNameKeyLine", QString("no list")}};
    ASSERT_TRUE(platform::PropertyList::writeFile(TKRUtils::imageEffectPlistPath(), root));
    W& window = open({photoBoxEffect()});
    EXPECT_EQ(window.saveListNames(), QStringList{"far"});
    window.selectSaveListRow(0);
    EXPECT_EQ(window.effect()->dropShadowRange(), 1000);
    EXPECT_EQ(window.effect()->dropShadowAngles(), 5);
    // Choosing an entry also switches its effect on.
    EXPECT_EQ(window.effect()->isEnableDropShadow(), 1);
    EXPECT_EQ(m_previews.last().dropShadowRange(), 1000);
    window.clickTabButton(1);
    EXPECT_TRUE(window.saveListEntries().isEmpty());
    window.clickTabButton(2);
    window.selectSaveListRow(0);
    // The limit is a float, so the exact comparison needs 0.1f widened to double; a plain 0.1
    // would differ.
    EXPECT_EQ(window.effect()->toneColorGamma(), double(0.1f));
}

TEST_F(ImageEffectWindowTest, ChannelMixerPanelEditsRowsAndCancelRestores)
{
    W& window = open({photoBoxEffect()}, 2);
    // A copy of the value and not the pointer, because the panel edits the window's own mixer and
    // the comparison after Cancel needs the old numbers.
    const Channelmixer before = *window.effect()->channelmixer();
    // channelmixerPanel() doesn't return until the panel is closed, so the steps are queued first
    // and run from the panel's event loop. They must end with a click on OK or Cancel, or the call
    // would wait for ever. The result is 1 for OK and 0 for Cancel.
    const auto inPanel = [&](std::function<void()> steps) {
        QTimer::singleShot(0, &window, steps);
        return window.channelmixerPanel();
    };

    const int cancelled = inPanel([&] {
        EXPECT_EQ(window.channelmixerPopUp()->count(), 3);
        EXPECT_EQ(window.channelmixerPopUp()->currentText(), effectText("STR_MIXSER_CMB_RED"));
        // 250 is held at the upper limit of 200, and an emptied field counts as 0.
        enter(window.channelmixerField(1), QStringLiteral("250"));
        EXPECT_EQ(window.channelmixerField(1)->text(), QStringLiteral("200"));
        EXPECT_EQ(window.effect()->channelmixer()->channelmixerRedG(), 200);
        enter(window.channelmixerField(0), QString());
        EXPECT_EQ(window.effect()->channelmixer()->channelmixerRedR(), 0);
        // Monochrome replaces the three colour rows with a single Gray row, so there is nothing to
        // choose and the pop-up is disabled.
        window.channelmixerMonoCheckBox()->click();
        EXPECT_EQ(window.channelmixerPopUp()->count(), 1);
        EXPECT_EQ(window.channelmixerPopUp()->currentText(), effectText("STR_MIXSER_CMB_GRAY"));
        EXPECT_FALSE(window.channelmixerPopUp()->isEnabled());
        EXPECT_EQ(window.channelmixerValue(0), 33);
        window.channelmixerSlider(2)->setValue(-50);
        window.channelmixerCancelButton()->click();
    });
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(*window.effect()->channelmixer(), before) << "all twelve and the switch";
    // The slider had put Gray's blue share at -50. Cancel posts once more, so the last preview
    // carries the restored 33.
    EXPECT_EQ(m_previews.last().channelmixer()->channelmixerGrayB(), 33);
    EXPECT_EQ(window.effect()->isEnableTone(), 1) << "the changes switched it on";

    // The row chosen is remembered; monochrome off comes back to it.
    const int accepted = inPanel([&] {
        window.channelmixerPopUp()->setCurrentIndex(2);
        // setCurrentIndex() doesn't emit activated(), which Qt sends only for a user's choice, so
        // the signal is sent by hand.
        Q_EMIT window.channelmixerPopUp()->activated(2);
        window.channelmixerSlider(0)->setValue(40);
        // On and off again must land on Blue, the row chosen before, and not on the first. The
        // third click leaves monochrome on for OK.
        window.channelmixerMonoCheckBox()->click();
        window.channelmixerMonoCheckBox()->click();
        EXPECT_EQ(window.channelmixerPopUp()->currentText(), effectText("STR_MIXSER_CMB_BLUE"));
        EXPECT_TRUE(window.channelmixerPopUp()->isEnabled());
        window.channelmixerMonoCheckBox()->click();
        window.channelmixerOkButton()->click();
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(window.effect()->channelmixer()->channelmixerBlueR(), 40);
    EXPECT_TRUE(window.effect()->channelmixer()->channelmixerMonochrome());
    // In monochrome the window shows row 3, Gray, and hides the colour rows, but their numbers are
    // kept up to date: Blue's red share reads 40.
    EXPECT_TRUE(window.mixerDisplayNumber(3, 0)->isVisibleTo(&window));
    EXPECT_FALSE(window.mixerDisplayNumber(0, 0)->isVisibleTo(&window));
    EXPECT_EQ(window.mixerDisplayNumber(2, 0)->text(), QStringLiteral("40"));

    // Opened again on a monochrome mixer: Gray only, disabled; OK on Gray
    // remembered the first row.
    inPanel([&] {
        EXPECT_EQ(window.channelmixerPopUp()->count(), 1);
        EXPECT_FALSE(window.channelmixerPopUp()->isEnabled());
        window.channelmixerMonoCheckBox()->click();
        EXPECT_EQ(window.channelmixerPopUp()->currentText(), effectText("STR_MIXSER_CMB_RED"));
        EXPECT_EQ(window.channelmixerValue(0), 100);
        window.channelmixerOkButton()->click();
    });
    EXPECT_FALSE(window.effect()->channelmixer()->channelmixerMonochrome());
    EXPECT_TRUE(window.mixerDisplayNumber(0, 0)->isVisibleTo(&window));
}

} // namespace
