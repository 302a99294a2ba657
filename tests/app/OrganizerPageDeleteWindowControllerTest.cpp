/*
 * Drives the organizer's page deletion chooser through its window and grid, with synthetic mouse
 * clicks instead of direct calls to its click logic. Each test opens a window over a five page
 * book, ticks or unticks pages, and checks the OK button, the enabled boxes, the guidance text and
 * the resulting page positions. Two numberings run side by side: areas and boxes are indexed among
 * the shown candidates, while results name positions in the book. Modal runs queue their clicks
 * before exec(), whose return value is the answer: 1 for OK, 0 for Cancel or the close box.
 */
#include "app/windows/OrganizerPageDeleteThumbnailView.h"
#include "app/windows/OrganizerPageDeleteWindowController.h"

#include "BookFixtures.h"
#include "ScriptedUiServices.h"
#include "ModalAnswer.h"

#include "app/windows/PageChooserRules.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/TKROrgThumbnailViewController.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A book of five pages "Page 0" ... "Page 4"; page 1 has two organizer
// photos, page 3 one.
class OrganizerChooserTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        book = bookfixtures::albumWithPages(5);
        ASSERT_TRUE(book);
        // One list per page, matched by position. Pages 0, 2 and 4 keep empty lists and so stand
        // for pages without organizer photos.
        orgData = QList<TKRAlbumObject::OrganizerDataList>(5);
        orgData[1] = {record("a"), record("b")};
        orgData[3] = {record("c")};
    }

    // Writes a small real JPEG into the temporary folder, so that the record's path leads to a
    // file that can be read. The name must differ between records, or a later one would overwrite
    // the earlier file.
    std::shared_ptr<TKROrganizerData> record(const QString& name)
    {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name + QStringLiteral(".jpg"));
        EXPECT_TRUE(image.save(path, "JPEG"));
        auto data = std::make_shared<TKROrganizerData>();
        data->setOriginalPath(path);
        return data;
    }

    void open(OrganizerPageDeleteWindowController& window, qint64 needed, const QList<qint64>& candidates,
              bool forcing = false)
    {
        // The window gets its data before loadWindow(), and the state of the Cancel button is
        // updated once the window is loaded. Events are processed at the end so that the pending
        // show and layout work is done before a test reads geometry or clicks.
        window.setNeedSelectPages(needed);
        window.setCanDeletePageArray(candidates);
        window.setPageArray(book->getPageArray());
        window.setSortedOrgData(orgData);
        window.setForcingConvert(forcing);
        window.loadWindow();
        window.updateCancelBtnState();
        window.show();
        QCoreApplication::processEvents();
    }

    // A click on the page area's empty band, beside its box.
    static void clickArea(OrganizerPageDeleteThumbnailView& grid, qint64 area)
    {
        // The area is an index among the shown candidates, not a page number: with candidates 0, 1
        // and 3, area 2 is page 3.
        const QRectF page = grid.pageAreaArray().at(area)->pageArea();
        // Five above the bottom edge lies below the box, which starts 24 above that edge and is 14
        // high. The click therefore reaches the grid's own mouse handling and not the check box.
        const QPointF at(page.center().x(), page.bottom() - 5);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&grid, &event);
        }
    }

    static QList<bool> enabledBoxes(const OrganizerPageDeleteWindowController& window)
    {
        QList<bool> enabled;
        for (const QCheckBox* box : window.thumbnailView()->checkBoxArray())
            enabled.append(box->isEnabled());
        return enabled;
    }

    QTemporaryDir dir;
    std::shared_ptr<TKRAlbumObject> book;
    QList<TKRAlbumObject::OrganizerDataList> orgData;
};

TEST_F(OrganizerChooserTest, OnlyCandidatesAreShownWithTheirOrganizerPhotos)
{
    QStringList posted;
    platform::ObserverGuard observer(platform::NotificationCenter::defaultCenter(),
                                     platform::NotificationCenter::defaultCenter().addObserver(
                                         organizer::kOrgPageThumbnailChanged, nullptr,
                                         [&](const platform::Notification& note) { posted.append(note.name); }));
    // The organizer data is shorter than the pages: page 4 has none.
    orgData.removeLast();
    // Candidate 9 lies beyond the five pages and must be dropped, while page 4 must still appear,
    // with no photos, although its organizer list is gone.
    OrganizerPageDeleteWindowController window;
    open(window, 1, {1, 2, 4, 9});
    OrganizerPageDeleteThumbnailView& grid = *window.thumbnailView();
    QStringList names;
    QList<qint64> photos;
    for (const auto& page : grid.pageAreaArray()) {
        names.append(page->pageName());
        photos.append(page->thumbItems().size());
    }
    EXPECT_EQ(names, (QStringList{"Page 1", "Page 2", "Page 4"}));
    EXPECT_EQ(photos, (QList<qint64>{2, 0, 0}));
    // One box per page, in its band.
    ASSERT_EQ(grid.checkBoxArray().size(), 3);
    const QRectF second = grid.pageAreaArray().at(1)->pageArea();
    // The box sits 20 in from the left and 24 up from the bottom of its area, other insets than
    // the function's defaults.
    EXPECT_EQ(grid.checkBoxArray().at(1)->geometry(), app::pageCheckBoxRect(second, 20, 24));
    EXPECT_TRUE(grid.checkBoxArray().at(1)->isVisible());
    EXPECT_TRUE(posted.isEmpty()) << "the organizer's photo list hears nothing of the chooser";
    EXPECT_EQ(window.guidanceLabel()->text(), app::pageDeleteGuidanceText({1, false, true}, 1));
}

TEST_F(OrganizerChooserTest, TicksCountDownToTheNeededPagesAndGiveTheirPositionsInBoxOrder)
{
    OrganizerPageDeleteWindowController window;
    open(window, 2, {0, 1, 3});
    OrganizerPageDeleteThumbnailView& grid = *window.thumbnailView();
    EXPECT_FALSE(window.okButton()->isEnabled());
    // Area 2 is page 3. It is ticked before page 0, yet the result below is {0, 3}, so the order
    // of clicking leaves no trace.
    clickArea(grid, 2);
    EXPECT_FALSE(window.okButton()->isEnabled());
    clickArea(grid, 0);
    EXPECT_TRUE(window.okButton()->isEnabled());
    EXPECT_EQ(enabledBoxes(window), (QList<bool>{true, false, true}));
    EXPECT_EQ(window.guidanceLabel()->text(), app::pageDeleteGuidanceText({0, true, false}, 2));
    // A third page cannot be ticked now.
    clickArea(grid, 1);
    EXPECT_EQ(window.calcCheckPages(), 2);
    EXPECT_EQ(window.checkPageArray(), (QList<qint64>{0, 3}));
    // Untick one: the others come back, OK goes.
    grid.checkBoxArray().at(2)->click();
    EXPECT_FALSE(window.okButton()->isEnabled());
    EXPECT_EQ(enabledBoxes(window), (QList<bool>{true, true, true}));

    // exec() blocks until the window ends, so the clicks are queued first and run inside its event
    // loop. Page 0 is still ticked from before; adding area 1 makes the two needed pages.
    QTimer::singleShot(0, &window, [&] {
        clickArea(grid, 1);
        window.okButton()->click();
    });
    EXPECT_EQ(window.exec(), 1);
    EXPECT_EQ(window.checkPageArray(), (QList<qint64>{0, 1}));
}

TEST_F(OrganizerChooserTest, CancelAndTheCloseBoxEndAtOnceUnlessForced)
{
    // No question is asked: the scripted alerts would fail the test.
    for (const bool useCloseBox : {false, true}) {
        SCOPED_TRACE(useCloseBox ? "close box" : "Cancel");
        OrganizerPageDeleteWindowController window;
        open(window, 1, {0, 1});
        QTimer::singleShot(0, &window, [&] {
            if (useCloseBox)
                window.close();
            else
                window.cancelButton()->click();
        });
        EXPECT_EQ(window.exec(), 0);
    }

    OrganizerPageDeleteWindowController forced;
    open(forced, 1, {0, 1}, true);
    EXPECT_FALSE(forced.cancelButton()->isEnabled());
    EXPECT_FALSE(forced.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QTimer::singleShot(0, &forced, [&] {
        // Both ways out, closing and rejecting, must leave the forced window open. The click and
        // OK that follow are what end exec().
        forced.close();
        forced.reject();
        EXPECT_TRUE(forced.isVisible());
        clickArea(*forced.thumbnailView(), 1);
        forced.okButton()->click();
    });
    EXPECT_EQ(forced.exec(), 1);
    EXPECT_EQ(forced.checkPageArray(), QList<qint64>{1});
}

} // namespace
