/*
 * Drives the photo information pane from outside, by posting the notifications it listens to, and
 * then reads its child views. A test normally activates a photo first, since previews and keyword
 * edits apply to the active file. Keyword edits are checked in three places: the rows shown, the
 * record in the file on disk, and the announcements collected by the fixture. Refused edits must
 * leave all three as they were.
 */
#include "autolayout/TKRAutolayoutImageInfoViewController.h"

#include "AutolayoutPhotoFixtures.h"

#include "autolayout/AutolayoutKeys.h"
#include "autolayout/TKRAutolayoutImageInfoInfoTabView.h"
#include "autolayout/TKRAutolayoutImageInfoKeywordTabView.h"
#include "autolayout/TKRAutolayoutImageInfoMainView.h"
#include "foundation/FoundationKeys.h"
#include "foundation/IslFilter.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/ui/MouseOverButton.h"
#include "foundation/ui/MouseOverTableView.h"
#include "foundation/ui/TKRConboBoxEx.h"
#include "foundation/ui/TKRCustomTabView.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

using InfoPane = TKRAutolayoutImageInfoViewController;

platform::NotificationCenter& infoCenter()
{
    return platform::NotificationCenter::defaultCenter();
}

// A JPEG holding the keywords whose APP13 segment lost its image-resource
// signature: its keywords cannot be read, and no write of them is taken.
QString unsignedApp13Jpeg(const QString& name)
{
    // The replacement has the same 9 bytes length as the text it overwrites, so segment lengths
    // and offsets in the JPEG stay valid and just the signature differs.
    const QString path = alphotos::writeJpeg(name, QSize(16, 12), Qt::green, {QStringLiteral("sea")});
    QByteArray bytes = testsupport::readFile(path);
    const qsizetype at = bytes.indexOf("Photoshop 3.0");
    EXPECT_GT(at, 0);
    bytes.replace(at, 9, "Photoshoq");
    EXPECT_TRUE(testsupport::writeFile(path, bytes));
    return path;
}

// Holds a visible pane and a log of keyword announcements. GoogleTest builds a new fixture for
// each test, so the announcement counts start at zero.
class AutolayoutImageInfo : public ::testing::Test {
protected:
    AutolayoutImageInfo()
    {
        // The callback captures this and appends to m_posts, so the observation must not outlive
        // the fixture.
        m_guard = platform::ObserverGuard(infoCenter(), infoCenter().addObserver(
                                                            autolayout::kAutoKeywordReplacedNotification, nullptr,
                                                            [this](const platform::Notification& n) {
                                                                m_posts.append(n.userInfo);
                                                            }));
        m_pane.resize(260, 600);
        m_pane.show();
    }

    // The photo pane's announcement of the photo, read from its file.
    void activate(const QString& path, qint64 rotation = 0, const QStringList& listKeywords = {})
    {
        // An empty path stands for no active photo: the notification is then posted without any
        // user info, which the pane has to accept as a request to clear itself.
        auto photo = path.isEmpty() ? nullptr : alphotos::photoOf(path);
        if (photo) {
            photo->setOriginalPath(path);
            photo->setRotate(rotation);
            infoCenter().post(autolayout::kAutoActiveThumbnailChanged, nullptr,
                              {{autolayout::kThumbnailItemKey, QVariant::fromValue(photo)},
                               {autolayout::kKeywordsKey, listKeywords}});
        } else {
            infoCenter().post(autolayout::kAutoActiveThumbnailChanged, nullptr);
        }
    }
    void preview(const QImage& image, const QString& path)
    {
        infoCenter().post(autolayout::kAutoPreviewImageCreated, nullptr,
                          {{autolayout::kImageKey, image}, {autolayout::kFilePathKey, path}});
        // Lets queued work run before the caller looks at the views.
        QCoreApplication::processEvents();
    }
    TKRAutolayoutImageInfoKeywordView& keywords() { return *m_pane.keywordView()->keywordView(); }
    QStringList shownRows()
    {
        // Reads through the table's model, so the rows are what the user would see, independent of
        // what the file holds.
        QStringList rows;
        const QAbstractItemModel* model = keywords().keywordList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }
    // Imitates typing into the combo box and pressing the add button, so the text passes through
    // the same checks as a user's entry.
    void add(const QString& text)
    {
        keywords().addFromComboBox()->setEditText(text);
        keywords().addKeywordFromList();
    }

    InfoPane m_pane;
    QList<QVariantMap> m_posts;
    // Declared last because members are destroyed in reverse order: the guard goes before m_posts,
    // which its callback writes to.
    platform::ObserverGuard m_guard;
};

} // namespace

TEST_F(AutolayoutImageInfo, ThePreviewHalfAndTwoEqualTabsFollowTheActivePhoto)
{
    // Inside a 260 x 600 pane with a border of 1, the preview covers y 1 to 300 and the tabs start
    // at 299, so the two halves overlap by one point.
    EXPECT_EQ(m_pane.imageView()->geometry(), QRect(1, 1, 258, 299));
    EXPECT_EQ(m_pane.tabView()->geometry(), QRect(1, 299, 258, 300));
    ASSERT_EQ(m_pane.tabView()->numberOfTabViewItems(), 2);
    EXPECT_EQ(m_pane.tabView()->tabViewItemAtIndex(0)->defaultWidth(),
              m_pane.tabView()->tabViewItemAtIndex(1)->defaultWidth());

    const QString photo = alphotos::writeJpeg("info/a.jpg", QSize(40, 30), Qt::red, {"sea"});
    // The two keyword sources differ on purpose: the table shows "sea" from the file, while the
    // combo box offers the two list keywords passed here.
    activate(photo, 90, {"land", "sea"});
    EXPECT_TRUE(m_pane.isReceiveCreatedImage());
    // isHidden reports the widget's own state, so the check does not depend on whether its parents
    // are visible.
    EXPECT_FALSE(m_pane.imageView()->indicator()->isHidden());
    EXPECT_EQ(m_pane.imageView()->rotation(), 90);
    EXPECT_EQ(m_pane.infoView()->basicInfoView()->fileNameValue()->text(), "a.jpg");
    EXPECT_EQ(shownRows(), QStringList{"sea"});
    EXPECT_EQ(keywords().addFromComboBox()->count(), 2);

    // The indicator set by the activation keeps running until a preview with the active photo's
    // path arrives; this one has another path and is dropped.
    preview(QImage(40, 30, QImage::Format_RGB32), alphotos::sandboxPath("info/other.jpg"));
    EXPECT_TRUE(m_pane.imageView()->previewImage().isNull()) << "a preview of another photo";
    preview(QImage(40, 30, QImage::Format_RGB32), photo);
    EXPECT_FALSE(m_pane.imageView()->previewImage().isNull());
    EXPECT_TRUE(m_pane.imageView()->indicator()->isHidden());

    activate(QString());
    EXPECT_TRUE(m_pane.imageView()->previewImage().isNull());
    EXPECT_EQ(m_pane.infoView()->basicInfoView()->fileNameValue()->text(), PhotoBasicInfoView::emptyMark());
    EXPECT_FALSE(keywords().addKeywordButton()->isEnabled());
    // The path matches the photo shown earlier, but no photo is active any more, so the path alone
    // must not bring the picture back.
    preview(QImage(40, 30, QImage::Format_RGB32), photo);
    EXPECT_TRUE(m_pane.imageView()->previewImage().isNull()) << "a late preview is ignored";
}

TEST_F(AutolayoutImageInfo, PixelSizesFollowTheOrientationAndFileSizesAreWholeKilobytes)
{
    TKRAutolayoutImageInfoBasicInfoView& info = *m_pane.infoView()->basicInfoView();
    // One case: the raw properties and byte count given to the view, and the two texts expected
    // from them.
    struct Row {
        const char* name;
        QVariantMap properties;
        qint64 bytes;
        QString pixels;
        QString size;
    };
    // Builds a 4000 x 3000 photo whose orientation sits either at the top level or inside the TIFF
    // dictionary, as both places have to be honoured.
    const auto sized = [](int orientation, bool inTiff) {
        QVariantMap properties{{foundation::kImagePixelWidthKey, 4000}, {foundation::kImagePixelHeightKey, 3000}};
        if (inTiff)
            properties.insert(foundation::kImageTiffDictionaryKey,
                              QVariantMap{{foundation::kImageOrientationKey, orientation}});
        else
            properties.insert(foundation::kImageOrientationKey, orientation);
        return properties;
    };
    // Orientation 6 is a quarter turn and swaps the sides, while 4 keeps them. Kilobytes are cut
    // off, not rounded: 1023 bytes give 0 and 1536 bytes (1.5 KB) give 1, unlike the grid's
    // tooltip, which rounds.
    const Row rows[] = {
        {"orientation 6", sized(6, false), 1023, "3000 × 4000 pixels", "0 KB"},
        {"orientation 6 in the TIFF entries", sized(6, true), 1536, "3000 × 4000 pixels", "1 KB"},
        {"orientation 4", sized(4, false), 2048, "4000 × 3000 pixels", "2 KB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        info.setImageInfo("/p/x.jpg", {{foundation::kFileSizeKey, row.bytes}}, row.properties, "2024/01/02");
        EXPECT_EQ(info.imageSizeValue()->text(), row.pixels);
        EXPECT_EQ(info.fileSizeValue()->text(), row.size);
        EXPECT_EQ(info.fileProfileValue()->text(), PhotoBasicInfoView::emptyMark());
    }
}

TEST_F(AutolayoutImageInfo, AtAQuarterTurnTheMarkOfTheWholePhotoIsThePicture)
{
    TKRAutolayoutImageInfoMainView& preview = *m_pane.imageView();
    preview.setPreviewImage(QImage(400, 300, QImage::Format_RGB32));
    preview.setRotation(90);
    // The rectangle is given in turned coordinates: a 400 x 300 picture at 90 degrees stands 300
    // wide and 400 high, so this marks the whole photo.
    infoCenter().post(autolayout::kAutoImageInfoStrokeRect, nullptr,
                      {{autolayout::kDrawRectKey, QRectF(0, 0, 300, 400)}});
    // The picture is fitted into the view less a margin of 10 on each side, and the mark must use
    // the same area to coincide with it.
    const QRectF area = QRectF(preview.rect()).adjusted(10, 10, -10, -10);
    EXPECT_EQ(preview.strokeRect(), TKRUtils::CalcFittingRect(area, QRectF(0, 0, 300, 400)));
    infoCenter().post(autolayout::kAutoImageInfoStrokeRect, nullptr, {{autolayout::kDrawRectKey, QRectF()}});
    EXPECT_TRUE(preview.strokeRect().isNull()) << "fitted again: no mark";
}

TEST_F(AutolayoutImageInfo, KeywordEditsAreWrittenIntoTheFileAndAnnounced)
{
    const QString path = alphotos::writeJpeg("info/edit.jpg", QSize(16, 12), Qt::blue, {"Sea"});
    activate(path);
    ASSERT_TRUE(keywords().addKeywordButton()->isEnabled());

    // Comparing the raw bytes proves that the file was not rewritten at all, which comparing
    // keywords could not show.
    const QByteArray before = testsupport::readFile(path);
    add("Sea");
    EXPECT_EQ(testsupport::readFile(path), before) << "an exact duplicate writes nothing";
    EXPECT_TRUE(m_posts.isEmpty());

    add("sea");
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"Sea", "sea"})) << "letter case tells keywords apart";
    // Asserted rather than expected, because the next lines index the first entry.
    ASSERT_EQ(m_posts.size(), 1);
    EXPECT_EQ(m_posts[0].value(autolayout::kFilePathKey).toString(), path);
    EXPECT_EQ(m_posts[0].value(autolayout::kKeywordsKey).toStringList(), QStringList({"Sea", "sea"}));

    // Row 1 holds "sea". The new text is refused when it is empty, when it duplicates row 0, and
    // when it equals the present value; the row then keeps its old text.
    for (const char* refused : {"", "Sea", "sea"}) {
        SCOPED_TRACE(refused);
        keywords().editingDidEnd(1, QString::fromUtf8(refused));
        EXPECT_EQ(shownRows(), QStringList({"Sea", "sea"}));
    }
    EXPECT_EQ(m_posts.size(), 1);
    keywords().editingDidEnd(1, "sky");
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList({"Sea", "sky"}));

    // After the first deletion "sky" moves up to row 0, so the same index removes both keywords.
    keywords().deleteKeyword(0);
    keywords().deleteKeyword(0);
    EXPECT_EQ(IslFilter::IPTCRecord(path), QStringList()) << "the only keyword deleted: an empty list written";
    EXPECT_TRUE(shownRows().isEmpty());
    // One addition, one rename and two deletions: a successful write posts once, and the refused
    // edits above add nothing.
    EXPECT_EQ(m_posts.size(), 4);
    EXPECT_TRUE(m_posts.last().value(autolayout::kKeywordsKey).toStringList().isEmpty());
}

TEST_F(AutolayoutImageInfo, OnlyJpegAndTiffCanBeEditedAndARefusedWriteChangesNothing)
{
    activate(alphotos::writePng("still.png", QSize(16, 12), Qt::red));
    EXPECT_FALSE(keywords().addKeywordButton()->isEnabled());
    EXPECT_FALSE(keywords().addFromComboBox()->isEnabled());
    EXPECT_FALSE(keywords().keywordList()->isEnabled());

    // A write the file refuses: the list keeps what the file holds (what it
    // showed, when the file's keywords cannot be read) and nothing is announced.
    const QString readable = alphotos::writeJpeg("info/keep.jpg", QSize(16, 12), Qt::red, {"sea"});
    // The content is still a proper JPEG with readable keywords, so the refusal comes from the
    // extension alone. The file is written as .jpg first and renamed afterwards.
    const QString refused = alphotos::sandboxPath("info/keep.jpe");
    ASSERT_TRUE(QFile::rename(readable, refused));
    struct Row {
        const char* name;
        QString path;
        QStringList shown;
    };
    const Row rows[] = {
        {"an unsigned resource segment", unsignedApp13Jpeg("info/unsigned.jpg"), {"sea"}},
        {"an extension not written", refused, {"sea"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Hands the list and path to the view directly, without an activation, so the shown "sea"
        // is known even where the file's own keywords cannot be read.
        keywords().setKeywords({"sea"}, row.path);
        // Editing is still enabled for these files, so the refusal happens at the write and not at
        // a disabled control.
        ASSERT_TRUE(keywords().addKeywordButton()->isEnabled());
        const QByteArray before = testsupport::readFile(row.path);
        add("sand");
        // Since "sand" was not kept, row 0 is still "sea"; this deletion must be undone in the
        // list as well when the write fails.
        keywords().deleteKeyword(0);
        EXPECT_EQ(testsupport::readFile(row.path), before);
        EXPECT_EQ(shownRows(), row.shown);
        EXPECT_TRUE(m_posts.isEmpty());
    }
}
