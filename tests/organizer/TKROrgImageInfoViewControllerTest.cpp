/*
 * Tests the image info pane as a whole: the info values, the preview and the keyword editor follow
 * the active photo announced through the notification center. Info and keywords are in place as
 * soon as that post returns, whereas the preview is posted later, possibly from another thread, so
 * the tests serve events or wait for it. The pane has to drop previews that no longer belong to
 * the active photo. The first tests post the notifications by hand; the last one puts the real
 * thumbnail list beside the pane and follows a selection through to a keyword written into the
 * file.
 */
#include "organizer/TKROrgImageInfoViewController.h"

#include "FakeOrgModeView.h"
#include "OrgImageInfoFixtures.h"
#include "TestSupport.h"

#include "foundation/IslFilter.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/MouseOverTableView.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "foundation/ui/TKRCustomTabView.h"
#include "organizer/TKROrgImageInfoBasicInfoView.h"
#include "organizer/TKROrgImageInfoInfoTabView.h"
#include "organizer/TKROrgImageInfoKeywordTabView.h"
#include "organizer/TKROrgImageInfoKeywordView.h"
#include "organizer/TKROrgImageInfoMainView.h"
#include "organizer/TKROrgImageInfoTabView.h"
#include "organizer/TKROrgThumbnailViewController.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using ItemPtr = TKROrgThumbnailModeView::ItemPtr;

// The order matters to the callers: index 0 is the file name and index 1 the image size, and the
// empty state is compared with five marks.
QStringList imageInfoValues(const TKROrgImageInfoViewController& pane)
{
    const TKROrgImageInfoBasicInfoView* info = pane.infoView()->basicInfoView();
    return {info->fileNameValue()->text(), info->imageSizeValue()->text(), info->fileSizeValue()->text(),
            info->shotDateValue()->text(), info->fileProfileValue()->text()};
}

// The tab's content wraps the actual keyword editor in a view of its own, hence the two steps.
TKROrgImageInfoKeywordView& imageInfoKeywords(const TKROrgImageInfoViewController& pane)
{
    return *pane.keywordView()->keywordView();
}

TKROrgImageInfoMainView& imageInfoPreview(const TKROrgImageInfoViewController& pane)
{
    return *pane.imageView()->imageInfoView();
}

// Posts a preview the way the list does: from a thread of its own, with the
// file it was made of when one is given.
void postPreviewFromAThread(const QImage& image, const QString& path = {})
{
    // Image and path are captured by value, and the thread is joined before returning. The post is
    // then over, but the pane may still have to take up the image on its own thread, which is why
    // callers serve events or wait afterwards.
    std::thread poster([image, path] {
        QVariantMap info{{organizer::kOrgImageKey, image}};
        // Without a path the key is left out entirely instead of being sent with an empty value.
        if (!path.isEmpty())
            info.insert(organizer::kOrgFilePathKey, path);
        platform::NotificationCenter::defaultCenter().post(organizer::kOrgPreviewImageCreated, nullptr, info);
    });
    poster.join();
}

} // namespace

TEST(TKROrgImageInfoViewController, WithoutAnActivePhotoThePaneIsEmptyAndLatePreviewsAreIgnored)
{
    TKROrgImageInfoViewController pane;
    pane.resize(260, 400);
    const QStringList marks(5, TKROrgImageInfoBasicInfoView::emptyMark());
    // Used twice, for a pane that has had no photo yet and for one that has lost its photo, so
    // both states must look the same.
    const auto expectEmpty = [&] {
        EXPECT_EQ(imageInfoValues(pane), marks);
        EXPECT_TRUE(imageInfoPreview(pane).previewImage().isNull());
        // The pane is not shown in this test, so isVisible() would be false in any case.
        // isHidden() tells whether the indicator itself was hidden.
        EXPECT_TRUE(imageInfoPreview(pane).indicator()->isHidden());
        EXPECT_FALSE(imageInfoKeywords(pane).addFromComboBox()->isEnabled());
        EXPECT_FALSE(imageInfoKeywords(pane).addKeywordButton()->isEnabled());
        EXPECT_FALSE(imageInfoKeywords(pane).keywordList()->isEnabled());
        EXPECT_TRUE(imageInfoKeywords(pane).addFromComboBox()->currentText().isEmpty());
        EXPECT_TRUE(imageInfoKeywords(pane).addFromComboBox()->lineEdit()->placeholderText().isEmpty());
    };
    expectEmpty();

    // Three tabs of one width, from the wider label of the last two.
    TKRCustomTabView* tabs = pane.tabView();
    ASSERT_EQ(tabs->numberOfTabViewItems(), 3);
    const double width = std::max(tabs->tabViewItemAtIndex(1)->sizeOfDrawLabelString().width(),
                                  tabs->tabViewItemAtIndex(2)->sizeOfDrawLabelString().width())
        + 20;
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_DOUBLE_EQ(tabs->tabViewItemAtIndex(tab)->defaultWidth(), width);

    // A photo, then none: what it showed goes, and its preview arriving late is not shown.
    auto item = std::make_shared<TKROrgThumbnailItem>();
    item->setImageFilePath(orgimageinfo::photoFile("shown.jpg", "JPEG", {"sea"}));
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(organizer::kOrgActiveThumbnailChanged, nullptr,
                {{organizer::kOrgThumbnailItemKey, QVariant::fromValue(ItemPtr(item))},
                 {organizer::kOrgKeywordsKey, QStringList{"sea"}}});
    // From the activation until its preview arrives the pane expects an image and shows the
    // indicator.
    EXPECT_TRUE(pane.isReceiveCreatedImage());
    EXPECT_FALSE(imageInfoPreview(pane).indicator()->isHidden());
    // A post without an item means that no photo is active any more.
    center.post(organizer::kOrgActiveThumbnailChanged, nullptr);
    // This preview carries no path. The next test shows that such a preview is accepted while a
    // photo is active, so what rejects it here is the lack of an active photo.
    postPreviewFromAThread(QImage(40, 30, QImage::Format_RGB32));
    // Lets a queued delivery run before the checks; otherwise they would pass simply because the
    // image had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane.isReceiveCreatedImage());
    expectEmpty();
}

TEST(TKROrgImageInfoViewController, APhotoPlacedFromAPageIsShownAndEditedInTheUsersFile)
{
    TKROrgImageInfoViewController pane;
    const QString original = orgimageinfo::photoFile("original.jpg", "JPEG", {"sea"});
    auto item = std::make_shared<TKROrgThumbnailItem>();
    // The item has two files: the cached copy as its image and the user's photo as its original.
    // With the layout flag set, the pane must take the name and the path for keyword edits from
    // the original, so that an edit does not end up in the cache.
    item->setImageFilePath(orgimageinfo::photoFile("cache.jpg", "JPEG"));
    item->setOriginalPath(original);
    item->setLayoutFlag(true);
    item->setPropertyIPTCKeywords(QStringList{"sea"});
    item->setRotate(90);
    platform::NotificationCenter::defaultCenter().post(
        organizer::kOrgActiveThumbnailChanged, nullptr,
        {{organizer::kOrgThumbnailItemKey, QVariant::fromValue(ItemPtr(item))}});
    EXPECT_EQ(imageInfoValues(pane).first(), "original.jpg");
    EXPECT_EQ(imageInfoKeywords(pane).filePath(), original);
    EXPECT_EQ(imageInfoPreview(pane).rotation(), 90);

    postPreviewFromAThread(QImage(40, 30, QImage::Format_RGB32));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !imageInfoPreview(pane).previewImage().isNull(); }));
    EXPECT_TRUE(imageInfoPreview(pane).indicator()->isHidden());
}

TEST(TKROrgImageInfoViewController, APreviewOfThePhotoLeftIsNotShownForTheNextOne)
{
    TKROrgImageInfoViewController pane;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Returns the path as the item reports it, because the previews below are matched to the
    // active photo by that path.
    const auto activate = [&center](const QString& name) {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setImageFilePath(orgimageinfo::photoFile(name, "JPEG"));
        center.post(organizer::kOrgActiveThumbnailChanged, nullptr,
                    {{organizer::kOrgThumbnailItemKey, QVariant::fromValue(ItemPtr(item))}});
        return item->filePath();
    };
    const QString left = activate("left.jpg");
    const QString next = activate("next.jpg");

    // The pane is waiting for a preview at this point, so the path alone tells that this one
    // belongs to the photo before.
    postPreviewFromAThread(QImage(40, 30, QImage::Format_RGB32), left);
    QCoreApplication::processEvents();
    EXPECT_TRUE(imageInfoPreview(pane).previewImage().isNull());

    // Having refused the wrong picture, the pane must still be waiting for the right one.
    postPreviewFromAThread(QImage(30, 20, QImage::Format_RGB32), next);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !imageInfoPreview(pane).previewImage().isNull(); }));
}

namespace {

// Puts the real list controller, fitted with five fake mode views, and the pane into one window.
// The two are not connected by hand: what the pane shows has to reach it through notifications.
class TKROrgImageInfoBesideTheListTest : public ::testing::Test {
protected:
    TKROrgImageInfoBesideTheListTest()
    {
        TKROrgThumbnailViewController::ModeViews views;
        for (size_t k = 0; k < views.size(); ++k) {
            auto view = std::make_unique<FakeOrgModeView>();
            // The plain pointer is kept for looking into the fake view; ownership moves to the
            // controller with the array.
            m_views[k] = view.get();
            views[k] = std::move(view);
        }
        auto* layout = new QHBoxLayout(&m_window);
        m_list = new TKROrgThumbnailViewController(std::move(views));
        m_pane = new TKROrgImageInfoViewController;
        layout->addWidget(m_list, 1);
        layout->addWidget(m_pane);
        m_window.resize(900, 500);
    }
    // The list is deleted before the window's destructor runs and leaves its parent as it goes, so
    // the window does not delete it a second time. The pane remains a child of the window and is
    // deleted with it.
    ~TKROrgImageInfoBesideTheListTest() override { delete m_list; }

    QWidget m_window;
    std::array<FakeOrgModeView*, 5> m_views{};
    TKROrgThumbnailViewController* m_list = nullptr;
    TKROrgImageInfoViewController* m_pane = nullptr;
};

TEST_F(TKROrgImageInfoBesideTheListTest, SelectingAPhotoShowsItAndAKeywordAddedGoesIntoItsFile)
{
    const QString photo = orgimageinfo::photoFile("beach.jpg", "JPEG", {"sea", "sand"});
    const QString other = orgimageinfo::photoFile("hill.jpg", "JPEG", {"grass"});
    m_list->pathQueue().addImages({photo, other});
    m_list->pathQueue().operateThumbnailItem();
    // Adding the files runs in the background; both conditions are needed before a selection can
    // be made.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return m_list->isCanOperateThumbnail() && m_views[0]->items.size() == 2; }));
    QCoreApplication::processEvents();
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));

    ItemPtr beach;
    // Looked up by path, so the test does not depend on the order in which the list arranged the
    // photos.
    for (const ItemPtr& item : m_views[0]->items) {
        if (item->filePath() == photo)
            beach = item;
    }
    ASSERT_TRUE(beach);
    m_list->selectedThumbnails({beach});

    const QStringList values = imageInfoValues(*m_pane);
    EXPECT_EQ(values[0], "beach.jpg");
    // Checks for the two numbers alone and leaves the wording and the separator open.
    EXPECT_TRUE(values[1].contains("24") && values[1].contains("16")) << values[1].toStdString();
    TKROrgImageInfoKeywordView& keywords = imageInfoKeywords(*m_pane);
    EXPECT_EQ(keywords.keywordsArray(), QStringList({"sea", "sand"}));
    // The drop-down offers "sea", "sand" and "grass", the last from the other photo, while the
    // rows above hold just the two keywords of the selected one.
    EXPECT_EQ(keywords.addFromComboBox()->count(), 3) << "every keyword of the list";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !imageInfoPreview(*m_pane).previewImage().isNull(); }));
    EXPECT_EQ(imageInfoPreview(*m_pane).previewImage().size(), QSize(24, 16));

    QList<QVariantMap> replaced;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto record = [&](const platform::Notification& n) { replaced.append(n.userInfo); };
    // Declared after the list it fills, so it is destroyed first and the callback cannot outlive
    // its target.
    platform::ObserverGuard guard(center,
                                  center.addObserver(organizer::kOrgKeywordReplacedNotification, nullptr, record));
    // The keyword tab has to be in front before its field can take the focus and the typed keys.
    m_pane->tabView()->selectTabViewItemAtIndex(TKROrgImageInfoViewController::kKeywordsTab);
    keywords.addFromComboBox()->setFocus();
    QTest::keyClicks(keywords.addFromComboBox()->lineEdit(), "dunes");
    QTest::mouseClick(keywords.addKeywordButton(), Qt::LeftButton);

    EXPECT_EQ(IslFilter::IPTCRecord(photo), QStringList({"sea", "sand", "dunes"}));
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].value(organizer::kOrgFilePathKey).toString(), photo);
    EXPECT_EQ(replaced[0].value(organizer::kOrgKeywordsKey).toStringList(), QStringList({"sea", "sand", "dunes"}));
    // The keywords of both photos were on offer, but the edit may reach just the selected file.
    EXPECT_EQ(IslFilter::IPTCRecord(other), QStringList{"grass"});
}

} // namespace
