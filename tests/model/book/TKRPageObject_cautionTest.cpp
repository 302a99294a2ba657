/*
 * Checks which warnings a page puts on a photo box, where their icons stand in the view, and when
 * a photo that is too large brings up a message. calcCautionIconRect returns the icon rectangles
 * and fills a list of texts in the same order; the magnification comes either as an argument or
 * from the box itself. The last test runs through a fake shell, which records messages and answers
 * the check box, and through the shared configuration store, which remembers that answer.
 */
#include "model/book/TKRPageObject.h"

#include "BookFixtures.h"
#include "FakeBookShell.h"

#include "model/book/BookKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "foundation/TextFormat.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include <QImage>

using namespace bookfixtures;

namespace {

QString localizedText(const QString& key) { return platform::LocalizedStrings::localized(key); }

// The output warning with the maximum 500 and the minimum 50 set in.
QString withLimits(const QString& key)
{
    using Argument = foundation::TextFormat::Argument;
    const auto formatted = foundation::TextFormat::format(localizedText(key), {Argument::ofInteger(500), Argument::ofInteger(50)});
    EXPECT_TRUE(formatted && formatted->contains(QStringLiteral("500")) && formatted->contains(QStringLiteral("50")));
    // If formatting failed, the check above has already reported it; the empty fallback only
    // avoids reading an optional without a value.
    return formatted.value_or(QString());
}

class PageCaution : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // The page member is built before SetUp runs, so only limits read at the time of a
        // calculation can come from here.
        setSystemSetting(QStringLiteral("CAUTION_LIMIT_RATIO"),
                         QVariantMap{{QStringLiteral("MAX_LIMIT"), QStringLiteral("500")},
                                     {QStringLiteral("MIN_LIMIT"), QStringLiteral("50")}});
    }

    // A 100 x 75 mm box showing a 4000 x 3000 photo that fills it exactly.
    static std::unique_ptr<TKRBoxObject> filledBox(const QPointF& photoOffset = QPointF())
    {
        auto box = std::make_unique<TKRBoxObject>();
        // 100 x 75 mm and 4000 x 3000 pixels have the same 4:3 shape, so without an offset no gap
        // is left, and any offset opens one.
        box->setRect(QRectF(20000, 10000, 100000, 75000));
        box->setImagePath(QStringLiteral("/photos/p.jpg"), QStringLiteral("/photos/p.jpg"), QSizeF(4000, 3000), false,
                          true);
        box->setImageOffsetInBox(photoOffset);
        return box;
    }

    TKRPageObject page{0, {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}}},
                       nullptr};
};

} // namespace

TEST_F(PageCaution, MagnificationAndGapEachGiveTheirIconAndText)
{
    // A fixed zoom leaves fit mode, and the view does not start at zero, so a forgotten scale or
    // offset would misplace the expected corners.
    page.setScaleRatio(2);
    page.calcScaleRatio(QRectF(10, 20, 300, 200), false);
    const QSizeF icon = TKRPageObject::cautionIcon().size();
    ASSERT_FALSE(icon.isEmpty());
    const QRectF view = page.getViewRectFromLayerRect(filledBox()->getRealRect());
    const QRectF topLeft(view.topLeft(), icon);
    // Icons keep their own size whatever the zoom; the right one is moved in by its width to end
    // flush with the box.
    const QRectF topRight(QPointF(view.right() - icon.width(), view.top()), icon);

    struct Case {
        const char* name;
        double magnification;
        QPointF photoOffset;
        bool isToolTip;
        QList<QRectF> icons;
        QStringList messages;
    };
    // The limits themselves are allowed: 50 and 500 give nothing, 40 and 501 do. A gap is
    // tolerated at 0.005 micrometres and reported at 0.02, in either direction on either axis.
    // isToolTip chooses between the tool tip texts and the output texts; it does not change the
    // icons.
    const Case cases[] = {
        {"40 %: below the minimum", 40, {}, true, {topLeft}, {localizedText(book::kStrCautionMin)}},
        {"50 %: at the minimum", 50, {}, true, {}, {}},
        {"500 %: at the maximum", 500, {}, true, {}, {}},
        {"501 %: above the maximum", 501, {}, true, {topLeft}, {localizedText(book::kStrCautionMax)}},
        {"gap of 0.005 um", 100, {0.005, 0}, true, {}, {}},
        {"gap of 0.02 um", 100, {0.02, 0}, true, {topRight}, {localizedText(book::kStrCautionGapBoxToImage)}},
        {"gap of 0.02 um at the top", 100, {0, 0.02}, true, {topRight}, {localizedText(book::kStrCautionGapBoxToImage)}},
        {"600 % with a gap: magnification first", 600, {-0.02, 0}, true, {topLeft, topRight},
         {localizedText(book::kStrCautionMax), localizedText(book::kStrCautionGapBoxToImage)}},
        {"output warnings carry the limits", 600, {0, -0.02}, false, {topLeft, topRight},
         {withLimits(book::kStrCautionPdfInvalidImageRatio), localizedText(book::kStrCautionPdfGapBoxToImage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = filledBox(c.photoOffset);
        // The leftover entry shows that the list is replaced, not appended to, even when there is
        // no warning.
        QStringList messages{QStringLiteral("replaced")};
        EXPECT_EQ(page.calcCautionIconRect(*box, c.magnification, c.isToolTip, &messages), c.icons);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(page.calcCautionIconRect(*box, c.magnification, c.isToolTip, nullptr), c.icons);
    }
}

TEST_F(PageCaution, TheBoxsOwnMagnificationDecides)
{
    // 4000 pixels at 300 dpi are 338.67 mm: a box of 40 % of that, and of 50 %.
    for (const auto& [scale, icons] : {std::pair{0.4, 1}, std::pair{0.5, 0}}) {
        SCOPED_TRACE(scale);
        TKRBoxObject box;
        // 338666.67 x 0.4 is 135466.67 micrometres, or 1600 pixels at 300 dpi; 1600 of 4000 is 40
        // %, below the minimum of 50. At 0.5 it is 2000 pixels, exactly the minimum, so there is
        // no icon.
        box.setRect(QRectF(0, 0, 338666.67 * scale, 254000 * scale));
        box.setImagePath(QStringLiteral("/photos/p.jpg"), QStringLiteral("/photos/p.jpg"), QSizeF(4000, 3000), false,
                         true);
        QStringList messages;
        EXPECT_EQ(page.calcCautionIconRect(box, true, &messages).size(), icons);
        EXPECT_EQ(messages.size(), icons);
    }
}

TEST_F(PageCaution, IllustrationsKnowOnlyTheMagnification)
{
    auto illust = filledBox(QPointF(0.02, 0));
    QStringList messages;
    // The same offset of 0.02 gives a photo box a gap warning; here it is ignored.
    EXPECT_TRUE(page.calcCautionIconRectIllust(*illust, 100, true, &messages).isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(page.calcCautionIconRectIllust(*illust, 30, false, &messages).size(), 1);
    EXPECT_EQ(messages, QStringList{withLimits(book::kStrCautionPdf)});
    EXPECT_EQ(page.calcCautionIconRectIllust(*illust, 30, true, &messages).size(), 1);
    EXPECT_EQ(messages, QStringList{localizedText(book::kStrCautionMin)});
}

TEST_F(PageCaution, OnlyDescriptionObjectsHaveADescriptionIcon)
{
    TKRShapeObject shape;
    shape.setRect(QRectF(5000, 6000, 1000, 1000));
    EXPECT_EQ(page.calcDescriptionIconRect(shape), QRectF());
    shape.setIsDescription(true);
    EXPECT_EQ(page.calcDescriptionIconRect(shape),
              QRectF(page.getViewPointFromLayerPoint(QPointF(5000, 6000)), TKRPageObject::descriptionIcon().size()));
}

TEST_F(PageCaution, TickingTheCheckBoxSilencesLaterGiantPhotoWarnings)
{
    const QString giant = testsupport::sandboxDir() + QStringLiteral("/giant.png");
    const QString small = testsupport::sandboxDir() + QStringLiteral("/small.png");
    // 1200 x 600 exceeds only the width limit of 1000, so one side is enough; 1000 x 800 equals
    // both limits and passes.
    QImage(1200, 600, QImage::Format_RGB32).save(giant);
    QImage(1000, 800, QImage::Format_RGB32).save(small);
    TKRPageObject limited(0, {{book::kWhiteBase, QVariantMap{{book::kSize, "{3000, 2000}"}, {book::kDPI, "300"}}},
                              {book::kMaxImageSize, "{1000, 800}"}},
                          nullptr);
    TKRConfigurationData& store = TKRConfigurationData::sharedInstance();
    const auto key = TKRConfigurationData::DocumentWindowSettingKey::ShowGiantImageWarning;
    store.setConfigurationBoolData(true, TKRConfigurationData::kDocumentWindowSetting, key);
    FakeBookShell shell;
    // Declared after shell, so it is destroyed before the object it points to.
    BookShellServices::Scoped installed(&shell);

    limited.checkImageSize(small);                 // within both limits
    page.checkImageSize(giant);                    // the product sets no limit
    limited.checkImageSize(testsupport::sandboxDir() + QStringLiteral("/missing.png"));
    EXPECT_TRUE(shell.messages.isEmpty());

    limited.checkImageSize(giant);
    ASSERT_EQ(shell.messages.size(), 1);
    EXPECT_EQ(shell.messages.at(0).text, localizedText(book::kStrGiantImageMessage));
    EXPECT_EQ(shell.messages.at(0).checkBoxText, localizedText(book::kStrGiantImageNoDisplay));
    EXPECT_TRUE(store.configurationBoolData(TKRConfigurationData::kDocumentWindowSetting, key));

    shell.tickCheckBox = true;
    // The message still appears this time; ticking only switches off the ones after it.
    limited.checkImageSize(giant);
    EXPECT_EQ(shell.messages.size(), 2);
    EXPECT_FALSE(store.configurationBoolData(TKRConfigurationData::kDocumentWindowSetting, key));
    limited.checkImageSize(giant);
    EXPECT_EQ(shell.messages.size(), 2);
}
