/*
 * Checks what makes a page count as changed or in need of a caution: its edit flags, photo files
 * newer than the last linkage, user content, and badly fitting photos. The fixture counts
 * notifications for the proof book flag, which tells a real change from a repeated setting. The
 * linkage test stamps real files with fixed times and reads the outcome from that same flag, so it
 * clears the flag before each case.
 */
#include "model/book/TKRPageObject.h"

#include "PageFixtures.h"

#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

using namespace pagefixtures;

namespace {

const QDateTime kLinkage(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());

// The file must be open before its time can be set. A failed assertion leaves only this helper;
// the calling test carries on, already marked as failed.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

class PageEditFlags : public PageTest {
protected:
    int proofFlagPosts()
    {
        return m_proofPosts;
    }

private:
    int m_proofPosts = 0;
    // Declared after the counter on purpose: members are built in order and destroyed in reverse,
    // so the counter the callback increments exists for as long as the guard does.
    platform::ObserverGuard m_guard{platform::NotificationCenter::defaultCenter(),
                                    platform::NotificationCenter::defaultCenter().addObserver(
                                        objects::kChangeProofEditFlagNotification, nullptr,
                                        [this](const platform::Notification&) { ++m_proofPosts; })};
};

} // namespace

TEST_F(PageEditFlags, ProofBookFlagPostsOnlyWhenItChanges)
{
    page->setProofBookEditFlag(false);
    EXPECT_EQ(proofFlagPosts(), 0);
    // The call without an argument already sets the flag, so the second call changes nothing and
    // the count stays at 1.
    page->setProofBookEditFlag();
    page->setProofBookEditFlag(true);
    EXPECT_TRUE(page->isProofBookEditFlag());
    EXPECT_EQ(proofFlagPosts(), 1);
    page->cancelProofBookEditFlag();
    EXPECT_FALSE(page->isProofBookEditFlag());
    EXPECT_EQ(proofFlagPosts(), 2);

    page->setEditFlag();
    EXPECT_TRUE(page->isEdited());
    page->cancelEditedFlag();
    EXPECT_FALSE(page->isEdited());
}

TEST_F(PageEditFlags, PhotoFilesNewerThanTheLinkageMarkThePage)
{
    const auto photo = photoBox();
    const auto bordered = photoBox(QRectF(90000, 20000, 40000, 30000));
    const QString border = boxtest::writePng(QStringLiteral("border.png"), 40, 30);
    bordered->setSloppyBorder(QString(), border, ColorRGB::whiteColorRGB(), false);
    const auto stencilled = photoBox(QRectF(150000, 20000, 40000, 30000));
    const QString stencil = boxtest::writePng(QStringLiteral("stencil.png"), 40, 30);
    stencilled->setStencil(stencil);
    // If either effect were not applied, its file would play no part in the check and the cases
    // below would test nothing.
    ASSERT_TRUE(bordered->isAppliedSloppyBorder());
    ASSERT_TRUE(stencilled->isAppliedStencil());
    place(photo, bordered, stencilled);
    const QString photoPath = photo->imagePath();

    struct Case {
        const char* name;
        QString linkage;
        QString newerFile; // the one file one second after the linkage
        bool marked;
    };
    // Gives "20260304050607", the form the page can parse; the dashed date in the last case cannot
    // be parsed and so never marks the page.
    const QString linkage = kLinkage.toString(QStringLiteral("yyyyMMddHHmmss"));
    const Case cases[] = {
        {"every file as old as the linkage", linkage, QString(), false},
        {"a newer photo", linkage, photoPath, true},
        {"a newer sloppy border", linkage, border, true},
        {"a newer stencil", linkage, stencil, true},
        {"no linkage time", QString(), photoPath, false},
        {"a linkage time that does not parse", QStringLiteral("2026-03-04"), photoPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are stamped in each round, because the round before may have left one of
        // them at 05:06:08.
        for (const QString& path : {photoPath, border, stencil})
            setModified(path, path == c.newerFile ? kLinkage.addSecs(1) : kLinkage);
        page->cancelProofBookEditFlag();
        page->setLastLinkageTime(c.linkage);
        page->checkUpdatingthumbnails();
        EXPECT_EQ(page->isProofBookEditFlag(), c.marked);
    }
}

TEST_F(PageEditFlags, UserChangedMeansObjectsBoardOrColouredFills)
{
    EXPECT_FALSE(page->isUserChanged());
    // A description and fills that are all white do not count as the user's work, even together.
    const auto description = shape();
    description->setIsDescription(true);
    place(description);
    page->setBackColorArray({ColorRGB::whiteColorRGB(), ColorRGB::whiteColorRGB()});
    EXPECT_FALSE(page->isUserChanged());

    // One channel one step below 255 is enough to count as coloured. The fills are then emptied so
    // that the board is tested alone.
    page->setBackColorArray({ColorRGB::whiteColorRGB(), ColorRGB(255, 255, 254)});
    EXPECT_TRUE(page->isUserChanged());
    page->setBackColorArray({});

    page->setBoardFirst(boxtest::writePng(QStringLiteral("board.png"), 4, 4), QString(), false, true);
    EXPECT_TRUE(page->isUserChanged());
    page->setBoardFirst(QString(), QString(), false, true);
    EXPECT_FALSE(page->isUserChanged());

    place(shape());
    EXPECT_TRUE(page->isUserChanged());
}

TEST_F(PageEditFlags, CautionCollectsEveryMessageOfEveryCautionedPhoto)
{
    setSystemSetting(QStringLiteral("CAUTION_LIMIT_RATIO"),
                     QVariantMap{{QStringLiteral("MAX_LIMIT"), QStringLiteral("500")},
                                 {QStringLiteral("MIN_LIMIT"), QStringLiteral("50")}});
    QStringList messages;
    EXPECT_FALSE(page->isCautionObject(&messages));
    EXPECT_TRUE(messages.isEmpty());

    // 40 x 30 pixels over 40 mm at 254 dpi: far past the maximum; moved
    // inside its box, the photo also leaves a gap.
    const auto enlarged = photoBox(QRectF(20000, 20000, 40000, 30000), QSize(40, 30));
    enlarged->setImageOffsetInBox(QPointF(500, 0));
    // Descriptions and photos that cannot be read are passed over.
    const auto description = photoBox(QRectF(80000, 20000, 40000, 30000), QSize(40, 30));
    // It has the same size and pixels as the enlarged photo, so it would add a message of its own
    // if descriptions were not skipped.
    description->setIsDescription(true);
    const auto unreadable = std::make_shared<TKRBoxObject>();
    unreadable->setRect(QRectF(140000, 20000, 40000, 30000));
    unreadable->setImagePath(boxtest::sandboxPath(QStringLiteral("missing.png")));
    place(enlarged, description, unreadable, shape());

    EXPECT_TRUE(page->isCautionObject(nullptr));
    // The old entry must vanish: the list is replaced, not appended to. The box is 400 page pixels
    // wide for a photo of 40, so 1000% against the limit of 500, and the gap message follows.
    messages = QStringList{QStringLiteral("replaced")};
    EXPECT_TRUE(page->isCautionObject(&messages));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).contains(QStringLiteral("500")));
    EXPECT_EQ(messages.at(1), platform::LocalizedStrings::localized(book::kStrCautionPdfGapBoxToImage));
}
