/*
 * Drives the expand mode, a large picture with a strip of thumbnails, by key, mouse and wheel
 * events as well as direct calls. The strip's selection is the current photo; the wheel and the
 * next and previous calls move it. A press on the picture changes it from fitted to one pixel per
 * point until the release. The fixture records what the mode asks of its delegate and what it
 * posts, while the picture tests use the image view alone, fed by setImage or notifications. The
 * last test places the mode in a real photo pane and follows a keyword into the file.
 */
#include "autolayout/TKRAutolayoutThumbnailExpandModeView.h"

#include "AutolayoutPhotoFixtures.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutImageInfoKeywordTabView.h"
#include "autolayout/TKRAutolayoutImageInfoMainView.h"
#include "autolayout/TKRAutolayoutImageInfoViewController.h"
#include "autolayout/TKRAutolayoutThumbnailAllModeView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandImageView.h"
#include "autolayout/TKRAutolayoutThumbnailExpandThumbnailView.h"
#include "autolayout/TKRAutolayoutThumbnailViewController.h"
#include "foundation/IslFilter.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "palettes/PalettesKeys.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using ExpandMode = TKRAutolayoutThumbnailExpandModeView;
using Photo = TKRAutolayoutThumbnailItem;

// Observers and posts in these tests go through this one center, the same the views use; a
// separate one would leave both sides unheard.
platform::NotificationCenter& expandCenter()
{
    return platform::NotificationCenter::defaultCenter();
}

// Notes what the strip and the picture ask of the pane.
class ExpandPane : public TKRAutolayoutBaseThumbnailViewDelegate {
public:
    // One entry is kept for each request, so the outer size counts requests and the inner size the
    // photos asked for. The indexes are not recorded.
    void removeThumbnails(const QStringList& paths, const QList<qint64>&) override { removals.append(paths); }
    void changedThumbnailCount() override { ++countChanges; }
    void changeViewModeOfDoubleClick() override { ++doubleClicks; }
    QList<QStringList> removals;
    int countChanges = 0;
    int doubleClicks = 0;
};

// Top-left quarter red, the rest blue.
QImage cornerPicture(int width, int height)
{
    // The red part is a quarter of each side: 1000 x 750 in a 4000 x 3000 picture, enough to cover
    // an 800 x 600 view at one pixel per point.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height / 4; ++y)
        for (int x = 0; x < width / 4; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

class AutolayoutExpandMode : public ::testing::Test {
protected:
    AutolayoutExpandMode()
    {
        // Fills m_view, which the lines below need, among them the observer registered for the
        // strip.
        m_mode = ExpandMode::makeModeView(&m_view);
        m_view->setDelegate(&m_pane);
        m_view->setActiveModeView(true);
        m_guards.emplace_back(expandCenter(), expandCenter().addObserver(
                                                  autolayout::kAutoImageInfoStrokeRect, nullptr,
                                                  [this](const platform::Notification& n) {
                                                      m_strokes.append(n.userInfo.value(autolayout::kDrawRectKey).toRectF());
                                                  }));
        // Registered for the strip's posts. Space pressed on the picture is expected here too, so
        // that key must lead to the same post.
        m_guards.emplace_back(expandCenter(), expandCenter().addObserver(palettes::kSimplePreview, m_view->strip(),
                                                                         [this](const platform::Notification& n) {
                                                                             m_previews.append(n.userInfo);
                                                                         }));
    }
    // The view lets go of the delegate while both still exist, as members are destroyed only after
    // this body.
    ~AutolayoutExpandMode() override { m_view->setDelegate(nullptr); }

    TKRAutolayoutThumbnailExpandImageView& picture() { return *m_view->imageView(); }
    TKRAutolayoutThumbnailExpandThumbnailView& strip() { return *m_view->strip(); }

    // count photos "/photos/eNN.jpg" without files, laid out.
    QStringList fill(int count)
    {
        auto list = std::make_shared<Photo::ItemList>();
        QStringList paths;
        for (int k = 0; k < count; ++k) {
            auto photo = std::make_shared<Photo>();
            // The number is padded to two digits, so k = 3 gives e03.jpg.
            photo->setFilePath(QStringLiteral("/photos/e%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
            photo->setOriginalPath(photo->filePath());
            paths.append(photo->filePath());
            list->append(photo);
        }
        // The order matters: the list is set, the shown photos are built from it, and then their
        // frames are computed.
        strip().setThumbArray(list);
        m_view->makeThumbnailViewArray();
        m_view->calcThumbnailViewFrame();
        return paths;
    }
    void show(const QSize& size)
    {
        m_view->resize(size);
        m_view->show();
        // Computed after the resize so that the frames follow the new size.
        m_view->calcThumbnailViewFrame();
    }
    // The selection serves as the current photo; the list is empty when there is none.
    QStringList current() const { return m_view->selectedFilePathArray(); }
    void wheel(const QPoint& angle)
    {
        // The pixel delta is left null, so the view has only the angle to go by; 120 is one notch
        // of a common wheel. sendEvent delivers at once, so a caller can check the result on its
        // next line.
        QWheelEvent event(QPointF(10, 10), picture().mapToGlobal(QPointF(10, 10)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&picture(), &event);
    }

    ExpandPane m_pane;
    ExpandMode* m_view = nullptr;
    std::unique_ptr<TKRAutolayoutThumbnailModeView> m_mode;
    QList<QRectF> m_strokes;
    QList<QVariantMap> m_previews;
    // Declared last and so destroyed first: the callbacks append to the lists above and must be
    // gone before them.
    std::vector<platform::ObserverGuard> m_guards;
};

} // namespace

// Neither the size rate nor the request for the info line may reach the strip, though both are set
// through the same mode interface as for the other views.
TEST_F(AutolayoutExpandMode, StripCellsStayFiftyPointsAndShowNoNames)
{
    fill(3);
    for (const double rate : {0.5, 1.0, 2.5}) {
        SCOPED_TRACE(rate);
        m_mode->setThumbnailSizeRateWrap(rate);
        m_mode->setInfoViewShowed(true);
        m_view->calcThumbnailViewFrame();
        EXPECT_EQ(strip().widthOfThumbnail(), 50);
        EXPECT_EQ(strip().heightOfThumbnail(), 50);
        EXPECT_FALSE(strip().isInfoView());
        // The third cell starts at 2 x 50 = 100; 4 points are left free on each side, which gives
        // 104 and a width of 50 - 8 = 42.
        EXPECT_EQ(strip().viewArray().at(2)->thumbnailDisps().backRect, QRectF(104, 4, 42, 42));
    }
    // A photo without thumbnail is fitted as a square into the cell less 30r.
    const QRectF image = strip().viewArray().at(0)->thumbnailDisps().thumbRect;
    // 30 x 0.3125 = 9.375, so the square is 32.625 wide, centred in the first 50-point cell.
    EXPECT_NEAR(image.width(), 42 - 30 * 0.3125, 1e-9);
    EXPECT_EQ(image.center(), QPointF(25, 25));
}

TEST_F(AutolayoutExpandMode, NextAndPreviousStopAtTheEnds)
{
    const QStringList paths = fill(3);
    m_view->selectNextThumbnail();
    EXPECT_TRUE(current().isEmpty()) << "without a current photo";
    struct Row {
        qint64 from;
        int step;
        qint64 to;
    };
    // The first and third rows step past an end and must stay on the same photo; the others move
    // by one.
    for (const Row& row : {Row{0, -1, 0}, Row{0, 1, 1}, Row{2, 1, 2}, Row{2, -1, 1}}) {
        SCOPED_TRACE(row.from * 10 + row.step);
        m_view->selectThumbnailOfIndex({row.from});
        row.step > 0 ? m_view->selectNextThumbnail() : m_view->selectPreviousThumbnail();
        EXPECT_EQ(current(), QStringList{paths.at(row.to)});
    }
}

TEST_F(AutolayoutExpandMode, SpacePreviewsAndDeleteRemovesOnlyWhileFitted)
{
    show(QSize(400, 300));
    const QStringList paths = fill(4);
    // Keyboard focus takes effect only in an active window, and the key presses below depend on
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view));

    // One photo: the whole list from it; several: just those from the first.
    m_view->selectThumbnailOfIndex({2});
    picture().setFocus();
    QTest::keyClick(&picture(), Qt::Key_Space);
    // Selecting two photos changes what Space previews, and this selection is also what Delete
    // acts on further down.
    m_view->selectThumbnailOfIndex({1, 3});
    strip().setFocus();
    QTest::keyClick(&strip(), Qt::Key_Space);
    ASSERT_EQ(m_previews.size(), 2);
    EXPECT_EQ(m_previews[0].value(palettes::kPreviewFilePaths).toStringList(), paths);
    EXPECT_EQ(m_previews[0].value(palettes::kPreviewStartIndex).toLongLong(), 2);
    EXPECT_EQ(m_previews[1].value(palettes::kPreviewFilePaths).toStringList().size(), 2);
    EXPECT_EQ(m_previews[1].value(palettes::kPreviewStartIndex).toLongLong(), 0);

    // Pressed: one pixel per point, the strip gone, Delete takes nothing.
    picture().setImage(QImage(2000, 1500, QImage::Format_RGB32));
    // Held down until the release below, so the checks between see the pressed state. The picture
    // was set by hand because the listed paths have no files.
    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(picture().isFit());
    EXPECT_TRUE(m_view->thumbScrollView()->isHidden());
    QTest::keyClick(&strip(), Qt::Key_Delete);
    EXPECT_TRUE(m_pane.removals.isEmpty());
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(m_view->thumbScrollView()->isHidden());
    // Qt takes the focus from a widget that is hidden, so the strip is given it again before
    // Delete.
    strip().setFocus();
    QTest::keyClick(&strip(), Qt::Key_Delete);
    ASSERT_EQ(m_pane.removals.size(), 1);
    // Photos 1 and 3 are still selected: the press and release did not change the selection.
    EXPECT_EQ(m_pane.removals[0].size(), 2);

    // A double click on the picture leaves the expand mode.
    QTest::mouseDClick(&picture(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(m_pane.doubleClicks, 1);
}

TEST_F(AutolayoutExpandMode, TheWheelStepsAtThreeNotchesOnlyWhileFitted)
{
    show(QSize(400, 300));
    const QStringList paths = fill(6);
    m_view->selectThumbnailOfIndex({0});
    // Two notches only add up; the third reaches the threshold and makes a single step.
    wheel({0, -120});
    wheel({0, -120});
    EXPECT_EQ(current(), QStringList{paths[0]});
    wheel({0, -120});
    EXPECT_EQ(current(), QStringList{paths[1]}) << "one notch counts 1";
    // Nine times -40 is -360, again three notches and one step. This holds only if the earlier
    // step left nothing over in the sum.
    for (int k = 0; k < 9; ++k)
        wheel({0, -40});
    EXPECT_EQ(current(), QStringList{paths[2]}) << "small deltas add up";
    wheel({0, 360});
    EXPECT_EQ(current(), QStringList{paths[1]});

    picture().setImage(QImage(40, 30, QImage::Format_RGB32));
    QTest::mousePress(&picture(), Qt::LeftButton, {}, QPoint(100, 100));
    // Ten notches would be enough for a step if the wheel were heard during a press.
    wheel({0, -1200});
    EXPECT_EQ(current(), QStringList{paths[1]}) << "ignored while pressed";
    QTest::mouseRelease(&picture(), Qt::LeftButton, {}, QPoint(100, 100));
}

// The picture alone, so that its bounds stay 800 x 600 while pressed.
TEST(AutolayoutExpandPicture, FitsLargePhotosAndShowsThePressedSpotAtOnePixelPerPoint)
{
    TKRAutolayoutThumbnailExpandImageView picture;
    picture.resize(800, 600);
    picture.show();
    QList<QRectF> strokes;
    platform::ObserverGuard guard(expandCenter(), expandCenter().addObserver(
                                                      autolayout::kAutoImageInfoStrokeRect, &picture,
                                                      [&](const platform::Notification& n) {
                                                          strokes.append(n.userInfo.value(autolayout::kDrawRectKey).toRectF());
                                                      }));
    struct Row {
        int rotation;
        QSizeF fitted;
        QRectF centrePart;
    };
    // Fitting leaves 20 points free on each side, so the height is 600 - 40 = 560. Turned by 90,
    // the photo counts as 3000 x 4000 and becomes 420 wide. The centre part starts at (4000 - 800)
    // / 2 = 1600 and (3000 - 600) / 2 = 1200, or at 1100 and 1700 when turned.
    const Row rows[] = {
        {0, QSizeF(560.0 * 4 / 3, 560), QRectF(1600, 1200, 800, 600)},
        {90, QSizeF(420, 560), QRectF(1100, 1700, 800, 600)},
    };
    picture.setImage(cornerPicture(4000, 3000));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rotation);
        // Cleared before the rotation is set, so the count of two below also shows that turning
        // posts no rectangle.
        strokes.clear();
        picture.setRotation(row.rotation);
        const QRectF fitted = picture.ciImageRect(true);
        EXPECT_NEAR(fitted.width(), row.fitted.width(), 1e-9) << "width and height exchanged";
        EXPECT_NEAR(fitted.height(), row.fitted.height(), 1e-9);
        EXPECT_NEAR(fitted.center().x(), 400, 1e-9);
        if (row.rotation == 0) {
            // Rounded down at the corner and up in size: x is 400 - 373.33 = 26.67, giving 26, and
            // the width 746.67 gives 747.
            EXPECT_EQ(QRect(int(std::floor(fitted.x())), int(std::floor(fitted.y())), int(std::ceil(fitted.width())),
                            int(std::ceil(fitted.height()))),
                      QRect(26, 20, 747, 560));
        }
        QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(400, 300));
        // The press posts the visible part of the photo, the release an empty rectangle that takes
        // it back.
        ASSERT_EQ(strokes.size(), 2);
        EXPECT_EQ(strokes[0], row.centrePart) << "in the turned photo's pixels";
        EXPECT_TRUE(strokes[1].isNull());
    }

    picture.setRotation(0);
    strokes.clear();
    EXPECT_EQ(picture.cursor().shape(), Qt::BitmapCursor) << "the magnifier over the fitted photo";
    // (QTest takes the point (0, 0) for the middle.)
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(picture.cursor().shape(), Qt::ClosedHandCursor);
    ASSERT_EQ(strokes.size(), 1);
    // The point (1, 1) lies outside the fitted photo, which starts near (26, 20). The shown part
    // is held at the photo's corner and does not run past its edge.
    EXPECT_EQ(strokes[0], QRectF(0, 0, 800, 600));
    QImage shown(picture.size(), QImage::Format_RGB32);
    picture.render(&shown);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red)) << "pixel (0, 0) at the view's corner";
    EXPECT_EQ(shown.pixelColor(799, 599), QColor(Qt::red)) << "the photo's red quarter fills the view";
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(1, 1));
}

TEST(AutolayoutExpandPicture, ASmallPhotoLooksTheSameFittedAndPressed)
{
    TKRAutolayoutThumbnailExpandImageView picture;
    picture.resize(500, 400);
    picture.show();
    picture.setImage(cornerPicture(100, 80));
    const QRectF fitted = picture.ciImageRect(true);
    // Width allows 460 / 100 = 4.6, height 360 / 80 = 4.5; the smaller factor wins and gives 450 x
    // 360, with 25 points left at each side.
    EXPECT_EQ(fitted, QRectF(25, 20, 450, 360)) << "enlarged to fit with 20 points free";
    // Both renderings use the same size and format, so comparing the two images compares their
    // pixels.
    QImage before(picture.size(), QImage::Format_RGB32);
    picture.render(&before);
    QTest::mousePress(&picture, Qt::LeftButton, {}, QPoint(250, 200));
    EXPECT_FALSE(picture.isFit());
    QImage pressed(picture.size(), QImage::Format_RGB32);
    picture.render(&pressed);
    EXPECT_EQ(pressed, before);
    QTest::mouseRelease(&picture, Qt::LeftButton, {}, QPoint(250, 200));
}

TEST(AutolayoutExpandPicture, ANewPhotoShowsEmptyUntilItsPreviewAndLatePreviewsAreDropped)
{
    TKRAutolayoutThumbnailExpandImageView picture;
    picture.resize(300, 200);
    // Posts a finished preview for a path, then runs the event loop so that anything the view
    // queued is done before the checks.
    const auto preview = [](const QString& path) {
        expandCenter().post(autolayout::kAutoPreviewImageCreated, nullptr,
                            {{autolayout::kImageKey, QImage(30, 20, QImage::Format_RGB32)},
                             {autolayout::kFilePathKey, path}});
        QCoreApplication::processEvents();
    };
    picture.setImage(QImage(30, 20, QImage::Format_RGB32));
    auto photo = std::make_shared<Photo>();
    photo->setFilePath(QStringLiteral("/photos/a.jpg"));
    // The view must take over the turn from the photo's record as soon as the photo becomes
    // current, before a preview arrives.
    photo->setRotate(90);
    expandCenter().post(autolayout::kAutoActiveThumbnailChanged, nullptr,
                        {{autolayout::kThumbnailItemKey, QVariant::fromValue(photo)}});
    EXPECT_TRUE(picture.image().isNull()) << "the last photo's picture goes at once";
    EXPECT_FALSE(picture.indicator()->isHidden());
    EXPECT_EQ(picture.rotation(), 90);
    // The path in the post is compared with the current photo's, so a preview finished late for
    // another photo cannot replace it.
    preview(QStringLiteral("/photos/b.jpg"));
    EXPECT_TRUE(picture.image().isNull()) << "a preview of another photo";
    preview(QStringLiteral("/photos/a.jpg"));
    EXPECT_FALSE(picture.image().isNull());
    EXPECT_TRUE(picture.indicator()->isHidden());

    // Without a photo item there is no current photo, so no preview is awaited and the indicator
    // stays hidden.
    expandCenter().post(autolayout::kAutoActiveThumbnailChanged, nullptr);
    EXPECT_TRUE(picture.indicator()->isHidden());
    preview(QString());
    EXPECT_TRUE(picture.image().isNull()) << "a late preview after the photo was cleared";
}

// In a real photo pane, with the image information pane beside it.
TEST(AutolayoutExpandModeInThePane, TheExpandViewShowsThePhotoFittedAndAKeywordAddedBesideReachesTheFile)
{
    QStringList photos;
    for (int k = 0; k < 3; ++k)
        photos.append(alphotos::writeJpeg(QStringLiteral("expand/p%1.jpg").arg(k), QSize(240, 160),
                                          QColor(40 + 60 * k, 120, 200), {QStringLiteral("sea")}));
    TKRAutolayoutThumbnailExpandModeView* expand = nullptr;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* info = new TKRAutolayoutImageInfoViewController;
    auto* pane = new TKRAutolayoutThumbnailViewController(TKRAutolayoutThumbnailExpandModeView::makeModeView(&expand));
    // From here on the pane reads the file again only when told by the program itself.
    pane->fileObserver().setDelegate(nullptr); // the test is not timed by the kernel's reports
    layout->addWidget(info);
    layout->addWidget(pane, 1);
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Waits until the pane accepts operations and its read queue is empty. Events are processed at
    // each try, since work waiting in the event loop would otherwise never finish.
    const auto settle = [&] {
        return testsupport::waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return pane->isCanOperateThumbnail() && pane->pathQueue().readImageItemArray().isEmpty();
            },
            20000);
    };

    pane->addThumbnails(photos);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(pane->viewModeButton(3)->isEnabled());
    pane->selectedThumbnailModeView()->selectThumbnailOfIndex({1});
    // The selection was made by code on the mode, so the pane is told of it separately before the
    // view changes.
    pane->selectedThumbnails(pane->selectedThumbnailModeView()->selectedThumbnail());
    pane->changeExpandView();
    ASSERT_EQ(pane->shownTab(), TKRAutolayoutThumbnailViewController::kExpandMode);
    // The large picture and the information pane's preview are both awaited, as either may be
    // ready first.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QCoreApplication::processEvents();
        return !expand->imageView()->image().isNull() && !info->imageView()->previewImage().isNull();
    }));
    EXPECT_EQ(expand->strip()->viewArray().size(), 3);
    EXPECT_EQ(expand->strip()->viewArray().at(0)->thumbnailDisps().backRect.size(), QSizeF(42, 42));
    EXPECT_EQ(expand->selectedFilePathArray(), QStringList{photos[1]});
    EXPECT_TRUE(expand->imageView()->isFit());
    EXPECT_EQ(expand->imageView()->image().size(), QSize(240, 160));

    TKRAutolayoutImageInfoKeywordView& keywords = *info->keywordView()->keywordView();
    // Must hold before a keyword is added, or it would be written to another photo.
    ASSERT_EQ(keywords.filePath(), photos[1]);
    keywords.addFromComboBox()->setEditText(QStringLiteral("harbour"));
    QTest::mouseClick(keywords.addKeywordButton(), Qt::LeftButton);
    // Read from the file right after the click: the old keyword stays and the new one follows it.
    EXPECT_EQ(IslFilter::IPTCRecord(photos[1]), QStringList({"sea", "harbour"}));
    ASSERT_TRUE(settle());
    // Fetched only after the pane has settled, so the search runs over the list as it stands after
    // the change.
    const auto listed = expand->strip()->thumbArray();
    const auto photo = std::find_if(listed->begin(), listed->end(),
                                    [&](const auto& item) { return item->filePath() == photos[1]; });
    // Stops the test here if the photo is not found, because the iterator is dereferenced next.
    ASSERT_NE(photo, listed->end());
    EXPECT_EQ(pane->allModeView()->keywordString(**photo), "sea,harbour") << "the photo's keyword line";
    // Deleted while the window and the information pane still exist. A Qt child leaves its parent
    // when destroyed, so the window does not delete it again.
    delete pane;
}
