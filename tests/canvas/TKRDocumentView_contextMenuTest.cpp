#include "canvas/TKRDocumentView.h"

#include "CanvasFixtures.h"

#include "FakeAppDelegate.h"

#include "foundation/ColorRGB.h"
#include "foundation/TKRUtils_units.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/UserDefaults.h"

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

class ContextMenuCommands : public CanvasTest {
protected:
    // The unit goes through the stored settings, from where it reaches the page when a canvas is
    // made. It has to be set before canvas() is called, and an existing view has to be dropped
    // first.
    void setRulerUnit(int unit)
    {
        platform::UserDefaults::standard().setValue(QStringLiteral("DocumentWindowSetting"),
                                                    QVariantMap{{QStringLiteral("DocumentWindowRulerUnit"), unit}});
    }
    // Describes a guide line as the menu item does: by its direction and by its index in the
    // page's list of horizontal lines.
    static QVariantMap horizontalLine(qint64 index)
    {
        return {{QStringLiteral("GuideLineIsH"), true}, {QStringLiteral("GuideLineIndex"), index}};
    }
};

} // namespace

// The fixture's page is 254 dpi: one pixel is 100 micrometres.
TEST_F(ContextMenuCommands, GuideLinePositionReadsInTheUnitItNames)
{
    const QPointF origin(2000, 5000);
    // Positions count from the origin's y of 5000. The finish area is 800 pixels high, which is
    // 80000 micrometres, so 50 % is 40000 and the line lands at 45000. A unit in the answer wins
    // over the ruler's: "10 mm" gives 15000 although the ruler shows inches.
    struct Case {
        const char* name;
        int rulerUnit;
        std::optional<QString> answer;
        double position; // micrometres afterwards
    } cases[] = {
        {"half the finish height in percent", foundation::Percent, QStringLiteral("50"), 5000 + 40000},
        {"millimetres typed while the ruler shows inches", foundation::Inch, QStringLiteral("10 mm"), 5000 + 10000},
        {"a plain value in the settings' unit", foundation::Millimetre, QStringLiteral("3"), 5000 + 3000},
        {"cancel", foundation::Millimetre, std::nullopt, 12000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRulerUnit(c.rulerUnit);
        view.reset();
        page->setFinishAreaRect(QRectF(0, 0, 1000, 800));
        page->setOriginPoint(origin);
        // Set anew in each round. The line at index 1 is the one to move, and the other one has to
        // stay at 30000.
        page->setGuideLineH({30000, 12000});
        canvas();
        ASSERT_EQ(page->getUnitType(), c.rulerUnit);
        ScriptedEnterWindow dialog(c.answer);
        canvas().handleMenuLocation(horizontalLine(1));
        // The dialog opens in the cancel case too, so an unmoved line there comes from the answer
        // and not from a handler that did nothing.
        ASSERT_TRUE(dialog.offered.has_value());
        EXPECT_NEAR(page->guideLineHAt(1), c.position, 0.5);
        EXPECT_EQ(page->guideLineHAt(0), 30000);
    }
}

TEST_F(ContextMenuCommands, GuideLinePercentOfAZeroFinishSideIsZero)
{
    setRulerUnit(foundation::Percent);
    // The finish area has no height, so there is nothing to take a percentage of. The dialog has
    // to offer 0 in percent instead of the result of a division by zero.
    page->setFinishAreaRect(QRectF());
    page->setGuideLineH({30000});
    canvas();
    ScriptedEnterWindow dialog(std::nullopt);
    canvas().handleMenuLocation(horizontalLine(0));
    EXPECT_EQ(dialog.offered, TKRUtils::stringWithValue(0, foundation::Percent));
    EXPECT_EQ(page->guideLineHAt(0), 30000);
}

TEST_F(ContextMenuCommands, GuideLineItemsWithoutTheirLineDoNothing)
{
    page->setGuideLineH({30000});
    canvas();
    ScriptedEnterWindow dialog(QStringLiteral("1"));
    // An item without any keys, one without an index, and one whose index 3 is beyond the single
    // line. The dialog has an answer ready, so a handler that opened it by mistake would be
    // noticed by the offered text.
    for (const QVariantMap& item : {QVariantMap(), QVariantMap{{QStringLiteral("GuideLineIsH"), true}}, horizontalLine(3)}) {
        canvas().handleMenuLocation(item);
        canvas().handleMenuDeleteGuideLine(item);
    }
    EXPECT_FALSE(dialog.offered.has_value());
    EXPECT_EQ(page->getGuideLineH(), QList<double>{30000});
    canvas().handleMenuDeleteGuideLine(horizontalLine(0));
    EXPECT_TRUE(page->getGuideLineH().isEmpty());
}

TEST_F(ContextMenuCommands, GroupsTurnAndDissolveAsOneUnit)
{
    const auto a = shape(QRectF(10000, 10000, 15000, 15000));
    const auto b = shape(QRectF(40000, 10000, 15000, 15000));
    const auto locked = shape(QRectF(70000, 10000, 15000, 15000));
    place(a, b, locked);
    page->addGroupWithObjectArray({a, b});
    ASSERT_EQ(page->groupObjects().size(), 1);
    // Shape b is not picked by index below; it is reached through its group. The members' centres
    // are at x 17500 and 47500, so a quarter turn about the middle takes b out of its row.
    const QRectF groupFrameB = b->getRect();
    locked->setLocked(true);
    canvas();
    page->resetSelectedObjects();
    page->selectObject(0, false);
    page->selectObject(2, true);
    canvas().handleMenuRight90Rotate();
    // The other member turned about the group's centre, so it moved.
    EXPECT_NE(b->getRect().center(), groupFrameB.center());
    EXPECT_EQ(locked->getDegree(), 0);

    page->resetSelectedObjects();
    page->selectObject(0, false);
    page->selectObject(1, true);
    canvas().handleRemoveGroup();
    EXPECT_TRUE(page->groupObjects().isEmpty());
    // Dissolving the group is a single step, and one undo restores it.
    undo().undo();
    EXPECT_EQ(page->groupObjects().size(), 1);
}

TEST_F(ContextMenuCommands, EffectWindowCancelRestoresAndOkIsOneStep)
{
    const auto box = photoBox();
    place(box);
    const QString mask = boxtest::writePng(QStringLiteral("context-mask.png"), 40, 30);
    box->setStencil(mask);
    ASSERT_TRUE(box->isAppliedStencil());
    undo().removeAllActions();
    // A copy by value: the preview and the handler change the box's effect, and the comparison
    // needs its state from before.
    const ImageEffect before = *box->imageEffect();
    page->selectObject(0, false);
    canvas();
    // 129 is the answer that cancels and 128 the one that accepts. The cancelled round comes first
    // and has to leave the box as it was, so the second round starts from the same state.
    for (const int answer : {129, 128}) {
        SCOPED_TRACE(answer);
        // Plays the effect window while handleOpenEffect() waits for it. It gets one entry for the
        // selected box, with the path of its mask, and the tab index that the handler was called
        // with. The effect comes by reference, so a change made to it is visible to the handler.
        editors.effectWindow = [&](ImageEffect& effect, const QVariantList& entries, int tabIndex, bool switchOn) {
            EXPECT_EQ(entries.size(), 1);
            EXPECT_EQ(entries.value(0).toMap().value(QStringLiteral("stencilFilePath")).toString(), mask);
            EXPECT_EQ(tabIndex, 2);
            EXPECT_TRUE(switchOn);
            // The live preview takes the mask away and shows the tone.
            box->cancelStencil();
            effect.setIsEnableTone(1);
            box->setImageEffectParts(effect);
            return answer;
        };
        canvas().handleOpenEffect(2);
        // The mask has to be back after either answer, since the preview took it away and neither
        // answer asks for its removal.
        EXPECT_TRUE(box->isAppliedStencil());
        EXPECT_EQ(box->stencilImagePath(), mask);
        if (answer == 129) {
            EXPECT_TRUE(*box->imageEffect() == before);
            EXPECT_FALSE(undo().canUndo());
        } else {
            EXPECT_EQ(box->imageEffect()->isEnableTone(), 1);
            ASSERT_TRUE(undo().canUndo());
            // One undo takes back the tone and keeps the mask, and nothing is left below it: the
            // preview must not have left a step of its own.
            undo().undo();
            EXPECT_TRUE(*box->imageEffect() == before);
            EXPECT_TRUE(box->isAppliedStencil());
            EXPECT_FALSE(undo().canUndo());
        }
    }
}

TEST_F(ContextMenuCommands, EffectWindowStaysShutForALockedObject)
{
    const auto box = photoBox();
    place(box);
    page->selectObject(0, false);
    // Locked after the selection, so the handler finds a selected object and still must not open
    // the window.
    box->setLocked(true);
    canvas().openImageEffectWindow();
    EXPECT_EQ(editors.effectWindowRuns, 0);
}

TEST_F(ContextMenuCommands, SavedEffectSettingIsBroughtIntoRange)
{
    const auto box = photoBox();
    place(box);
    canvas();
    // Without a selection the setting must not touch the box, even though it is the single object
    // on the page.
    canvas().handleSetSavedEffect({{QStringLiteral("name"), QStringLiteral("dark")}, {QStringLiteral("toneColorGamma"), 0.0}}, 2);
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 0) << "nothing was selected";
    page->selectObject(0, false);
    canvas().handleSetSavedEffect({{QStringLiteral("name"), QStringLiteral("dark")}, {QStringLiteral("toneColorGamma"), 0.0}}, 2);
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 1);
    // The saved gamma of 0.0 lies below the allowed range and is raised to 0.1.
    EXPECT_NEAR(box->imageEffect()->toneColorGamma(), 0.1, 1e-6);
    canvas().handleCancelEffectType(2);
    EXPECT_EQ(box->imageEffect()->isEnableTone(), 0);
}

TEST_F(ContextMenuCommands, DescriptionFlagDissolvesTheGroupFirst)
{
    const auto a = photoBox(QRectF(10000, 10000, 20000, 20000));
    const auto b = photoBox(QRectF(40000, 10000, 20000, 20000));
    const auto free = photoBox(QRectF(70000, 10000, 20000, 20000));
    place(a, b, free);
    page->addGroupWithObjectArray({a, b});
    ASSERT_EQ(page->groupObjects().size(), 1);
    canvas();
    page->resetSelectedObjects();
    // One member is selected, but both get the flag: the whole group is affected, and it is
    // dissolved on the way.
    page->selectObject(0, false);
    canvas().handleMenuDescription(false);
    EXPECT_TRUE(page->groupObjects().isEmpty());
    EXPECT_TRUE(a->isDescription());
    EXPECT_TRUE(b->isDescription());

    page->resetSelectedObjects();
    page->selectObject(2, false);
    canvas().handleMenuFixedBox(false);
    EXPECT_TRUE(free->isFixed());
    // The shortcut gets the same false as the menu item above, yet it releases the box that the
    // item has just fixed.
    canvas().shortCutFixedBox(false);
    EXPECT_FALSE(free->isFixed());
}

TEST_F(ContextMenuCommands, PhotoResetKeepsAFixedFrameAndClosesAFreeBoxRoundItsPhoto)
{
    const QRectF fixedFrame(10000, 10000, 40000, 30000);
    const auto fixed = photoBox(fixedFrame, QSize(400, 300), true);
    const auto bordered = photoBox(QRectF(80000, 10000, 40000, 40000));
    bordered->setSloppyBorder(QString(), boxtest::writePng(QStringLiteral("context-border.png"), 40, 30),
                              ColorRGB::whiteColorRGB(), false);
    ASSERT_TRUE(bordered->isAppliedSloppyBorder());
    place(fixed, bordered);
    // Photo frame and centre are read before the reset, because the reset changes the box they are
    // derived from.
    const QRectF photo = bordered->getImageRect(false);
    const QPointF centre = bordered->getRect().center();
    page->selectObject(0, false);
    page->selectObject(1, true);
    canvas().handleMenuImageReset();
    EXPECT_EQ(fixed->getRect(), fixedFrame);
    // The free box leaves room round the photo for its border: 15 % more in width and 20 % more in
    // height, about an unchanged centre. A photo of 40000 by 30000 would get a box of 46000 by
    // 36000.
    EXPECT_NEAR(bordered->getRect().width(), photo.width() * 1.15, 1);
    EXPECT_NEAR(bordered->getRect().height(), photo.height() * 1.2, 1);
    EXPECT_NEAR(bordered->getRect().center().x(), centre.x(), 1);
    EXPECT_NEAR(bordered->getRect().center().y(), centre.y(), 1);
    EXPECT_TRUE(undo().canUndo());
}

namespace {

// Keeps the calls instead of starting a program, so the test can check how often it was asked and
// with which files.
struct RecordingProgramOpener : testsupport::FakeAppDelegate {
    void openFilesAtProgram(const QString& application, const QStringList& files, bool skipCache) override
    {
        opened.append({application, files, skipCache});
    }
    struct Call {
        QString application;
        QStringList files;
        bool skipCache;
    };
    QList<Call> opened;
};

} // namespace

TEST_F(ContextMenuCommands, OpenInApplicationHandsOverTheSelectedPhotos)
{
    RecordingProgramOpener opener;
    AppDelegateServices::Scoped openerGuard(&opener);
    const auto photo = photoBox();
    // A box without a photo is selected as well. It must add nothing to the list of files, not
    // even an empty path.
    const auto empty = std::make_shared<TKRBoxObject>(false);
    empty->setRect(QRectF(90000, 10000, 20000, 20000));
    place(photo, empty);
    page->selectObject(0, false);
    page->selectObject(1, true);
    const QString program = QStringLiteral("/usr/share/applications/viewer.desktop");
    canvas().handleMenuOpenApplications({{QStringLiteral("url"), program}});
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].application, program);
    EXPECT_EQ(opener.opened[0].files, QStringList{photo->imagePath()});
    EXPECT_FALSE(opener.opened[0].skipCache);
}

TEST_F(ContextMenuCommands, PhotoToIllustrationAndBackKeepsPlacementDropsMaskAndBorder)
{
    const QRectF frame(20000, 20000, 40000, 30000);
    const auto box = photoBox(frame);
    place(box);
    box->setStencil(boxtest::writePng(QStringLiteral("context-illust-mask.png"), 40, 30));
    switchDropShadowOn(*box);
    ASSERT_TRUE(box->isAppliedStencil());
    page->selectObject(0, false);
    canvas().handleMenuIllust(false);
    ASSERT_EQ(page->objectCount(), 1);
    // Read from the page again, as the conversion may have put another object in the place of the
    // box that the test still holds.
    const auto illust = std::dynamic_pointer_cast<TKRBoxObject>(page->getObjectArray().at(0));
    ASSERT_TRUE(illust);
    EXPECT_EQ(illust->objectType(), TKRBaseObject::IllustType);
    EXPECT_FALSE(illust->isAppliedStencil());
    EXPECT_FALSE(illust->isAppliedSloppyBorder());

    // The object at index 0 is selected afresh, because the way back works on the selection and
    // the first conversion may have changed what is selected.
    page->resetSelectedObjects();
    page->selectObject(0, false);
    canvas().handleMenuIllust(true);
    const auto back = std::dynamic_pointer_cast<TKRBoxObject>(page->getObjectArray().at(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectType(), TKRBaseObject::BoxType);
    EXPECT_EQ(back->getRect(), frame);
    // The drop shadow survives both conversions along with the frame, whereas the mask was already
    // gone after the first one.
    EXPECT_EQ(back->imageEffect()->isEnableDropShadow(), 1);
}

TEST_F(ContextMenuCommands, PagePanesCancelEmptyFixedBoxesAndApplyGuideLineSets)
{
    const auto filled = photoBox(QRectF(10000, 10000, 20000, 20000), QSize(400, 300), true);
    const auto empty = std::make_shared<TKRBoxObject>(true);
    empty->setRect(QRectF(50000, 10000, 20000, 20000));
    place(filled, empty);
    canvas();
    // Both boxes are fixed, but just the one without a photo is removed.
    canvas().handleCancelBox({});
    EXPECT_EQ(page->objectCount(), 1);
    // An entry under "Y-guideline" holds y values and therefore becomes a horizontal line. The
    // page had none before, so the count is one.
    canvas().handleApplyGuideLine(
        {QString(), nullptr, {{QStringLiteral("Y-guideline"), QVariantMap{{QStringLiteral("y1"), 100}}}}});
    EXPECT_EQ(page->guideLineHCount(), 1);
}
