/*
 * Runs the dialog task that replaces the texts of several pages by boxes, and the service call
 * that recolours the fill areas of pages. Both take shared pages, so each test moves the fixture's
 * page into a shared pointer before the call. Each page is then judged by its own objects and its
 * own undo history.
 */
#include "model/book/ui/RasterizeTextPIController.h"

#include "TextTestObjects.h"
#include "PageFixtures.h"

#include "model/book/ui/QtBookTaskServices.h"
#include "platform/LocalizedStrings.h"

#include <QPushButton>

using namespace pagefixtures;

namespace {

class Probe : public RasterizeTextPIController {
public:
    // isHidden() tells whether the button itself was hidden. Once the dialog is closed,
    // isVisible() is false for its buttons in any case and would prove nothing.
    bool buttonsHidden() const { return m_okButton->isHidden() && m_cancelButton->isHidden() && m_otherButton->isHidden(); }
};

class RasterizeTask : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        useBookColorSpace(QStringLiteral("sRGB"), QStringLiteral("wide-rgb.icc"));
    }

    std::shared_ptr<TKRTextObject> label(const QString& content, double y)
    {
        auto t = makeTextObject(content);
        // The callers' tops lie 30000 apart and a label is 10000 high, so the labels do not
        // overlap.
        t->setRect(QRectF(20000, y, 40000, 10000));
        return t;
    }
};

} // namespace

TEST_F(RasterizeTask, EveryTextButDescriptionsBecomesAPictureInOneStepPerPage)
{
    const auto below = shape();
    const auto first = label("One", 20000);
    const auto second = label("Two", 50000);
    const auto note = label("Note", 80000);
    note->setIsDescription(true);
    place(below, first, second, note);
    std::shared_ptr<TKRPageObject> shared(std::move(page));
    auto empty = std::make_shared<TKRPageObject>(1, pageInfo(), nullptr);

    Probe task;
    task.setPageArray({shared, empty});
    bool hidden = false;
    // The signal arrives before exec() returns. If it never came, hidden would stay false and the
    // check below would fail.
    QObject::connect(&task, &QDialog::finished, [&] { hidden = task.buttonsHidden(); });
    EXPECT_EQ(task.exec(), 0);
    EXPECT_TRUE(hidden) << "the task cannot be cancelled";
    EXPECT_EQ(task.windowTitle(), platform::LocalizedStrings::localized("STR_PRG_TITLE_RASTERIZING"));
    EXPECT_DOUBLE_EQ(task.valuePI(), foundation::ProgressTask::piMaxValue());
    EXPECT_EQ(task.threadStateFlag(), foundation::ProgressTask::kThreadEnded);

    const auto& objects = shared->getObjectArray();
    // The shape, two boxes for One and Two, and the note make 4 objects, with the boxes at 1 and
    // 2.
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects.at(0), below);
    EXPECT_EQ(shared->boxObjectCount(), 2);
    EXPECT_EQ(objects.at(3), note) << "the two boxes lie directly below the remaining text";
    EXPECT_TRUE(empty->getObjectArray().isEmpty());

    shared->undoManager().undo();
    EXPECT_EQ(shared->boxObjectCount(), 0);
    // The third text is the note, which the task left as it was.
    EXPECT_EQ(shared->textObjectCount(), 3);
    EXPECT_FALSE(shared->undoManager().canUndo());
    page = nullptr;
}

TEST_F(RasterizeTask, TheBackgroundCommandColoursEveryFillAreaOneStepEach)
{
    std::shared_ptr<TKRPageObject> first(std::move(page));
    auto second = std::make_shared<TKRPageObject>(1, pageInfo(), nullptr);
    const ColorRGB red(255, 0, 0);

    book::QtBookTaskServices().changeBackgroundColorOfAllPages({first, second}, red);
    for (const auto& p : {first, second}) {
        EXPECT_EQ(p->getBackColorArray(), (QList<ColorRGB>{red, red}));
        // One undo takes back only area 1, the one coloured last.
        p->undoManager().undo();
        EXPECT_EQ(p->getBackColorArray().value(1), ColorRGB::whiteColorRGB());
        EXPECT_EQ(p->getBackColorArray().value(0), red) << "each area is a step of its own";
    }
}
