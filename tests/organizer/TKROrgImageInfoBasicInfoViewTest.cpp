/*
 * Checks the texts a photo's basic info panel shows after setImageInfo() is given a path, file
 * attributes, image properties and a shooting date. A missing fact is replaced by the empty mark
 * in its own field, but the date also depends on the file attributes being there. Pixel and file
 * sizes are compared by their digits, which keeps the tests independent of units and wording.
 */
#include "organizer/TKROrgImageInfoBasicInfoView.h"

#include "foundation/FoundationKeys.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Filled by position in basicInfoShown(), so the order of the fields must match the order of the
// labels there.
struct BasicInfoTexts {
    QString name, size, bytes, date, profile;
};

BasicInfoTexts basicInfoShown(const TKROrgImageInfoBasicInfoView& view)
{
    return {view.fileNameValue()->text(), view.imageSizeValue()->text(), view.fileSizeValue()->text(),
            view.shotDateValue()->text(), view.fileProfileValue()->text()};
}

// The two whole numbers of a size text, in the order shown.
QList<int> basicInfoNumbers(const QString& text)
{
    QList<int> numbers;
    QString digits;
    // The added space closes a number that ends the text. "3000 x 4000" gives 3000 and 4000, but a
    // grouping mark would split a number: "5,120" would give 5 and 120.
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isDigit()) {
            digits += c;
        } else if (!digits.isEmpty()) {
            numbers.append(digits.toInt());
            digits.clear();
        }
    }
    return numbers;
}

} // namespace

TEST(TKROrgImageInfoBasicInfoView, WithoutAPhotoEveryValueShowsTheEmptyMark)
{
    using namespace foundation;
    TKROrgImageInfoBasicInfoView view;
    const QString mark = TKROrgImageInfoBasicInfoView::emptyMark();
    EXPECT_EQ(mark, QStringLiteral("----------"));
    // The first pass sees a new view. It then shows a photo and takes it away again, so the second
    // pass checks that no text of that photo is left.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "new" : "photo left");
        const BasicInfoTexts shown = basicInfoShown(view);
        for (const QString& value : {shown.name, shown.size, shown.bytes, shown.date, shown.profile})
            EXPECT_EQ(value, mark);
        view.setImageInfo("/photos/a.jpg", {{kFileSizeKey, 4096}},
                          {{kImagePixelWidthKey, 4}, {kImagePixelHeightKey, 3}},
                          "2024/05/06 07:08:09");
        EXPECT_EQ(view.fileNameValue()->text(), "a.jpg");
        view.setImageInfo({}, {}, {}, {});
    }
}

TEST(TKROrgImageInfoBasicInfoView, SizesAreTurnedByTheOrientationAndCountedInWholeKilobytes)
{
    using namespace foundation;
    struct Row {
        const char* name;
        QVariantMap properties;
        QList<int> pixels;
    };
    // Orientation 6 sits in the nested TIFF dictionary here, with no orientation at the top level,
    // and must still swap width and height.
    const QVariantMap tiffSix{{kImageOrientationKey, 6}};
    const auto sized = [](int width, int height, const QString& key, const QVariant& value) {
        QVariantMap properties{{kImagePixelWidthKey, width}, {kImagePixelHeightKey, height}};
        if (!key.isEmpty())
            properties.insert(key, value);
        return properties;
    };
    // Orientation 8 is a quarter turn, so 4000 by 3000 shows as 3000 by 4000; 4 keeps the sides as
    // they are.
    const std::vector<Row> rows = {
        {"orientation 8", sized(4000, 3000, kImageOrientationKey, 8), {3000, 4000}},
        {"orientation 4", sized(4000, 3000, kImageOrientationKey, 4), {4000, 3000}},
        {"from the TIFF entries", sized(640, 480, kImageTiffDictionaryKey, tiffSix), {480, 640}},
        {"no orientation", sized(640, 480, QString(), {}), {640, 480}},
    };
    TKROrgImageInfoBasicInfoView view;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.setImageInfo("/photos/a.jpg", {{kFileSizeKey, 10}}, row.properties, {});
        const QString shown = view.imageSizeValue()->text();
        EXPECT_EQ(basicInfoNumbers(shown), row.pixels) << shown.toStdString();
    }

    // Kilobytes are cut down to whole ones: 1023 / 1024 gives 0, and 5242881 bytes give 5120. The
    // last row also shows that large files are still counted in kilobytes.
    for (const auto& [bytes, kilobytes] :
         {std::pair{2048, 2}, std::pair{1023, 0}, std::pair{5 * 1024 * 1024 + 1, 5120}}) {
        SCOPED_TRACE(bytes);
        view.setImageInfo("/photos/a.jpg", {{kFileSizeKey, qint64(bytes)}}, {}, {});
        EXPECT_EQ(basicInfoNumbers(view.fileSizeValue()->text()), QList<int>{kilobytes});
    }
}

TEST(TKROrgImageInfoBasicInfoView, MissingFactsFallBackToTheEmptyMarkOneByOne)
{
    using namespace foundation;
    TKROrgImageInfoBasicInfoView view;
    const QString mark = TKROrgImageInfoBasicInfoView::emptyMark();
    // The properties are not empty but hold just a colour model, so size and profile each have to
    // notice their own missing key.
    view.setImageInfo("/photos/damaged.jpg", {{kFileSizeKey, 3000}}, {{kImageColorModelKey, "RGB"}},
                      "2024/05/06 07:08:09");
    EXPECT_EQ(view.fileNameValue()->text(), "damaged.jpg");
    EXPECT_EQ(view.imageSizeValue()->text(), mark) << "properties without a size";
    EXPECT_EQ(view.fileProfileValue()->text(), mark) << "properties without a profile";
    EXPECT_EQ(view.shotDateValue()->text(), "2024/05/06 07:08:09");

    // The reverse case: a date is passed in but there are no file attributes, so the date shows
    // the mark while the profile, which comes from the properties, still appears.
    view.setImageInfo("/photos/gone.jpg", {}, {{kImageProfileNameKey, "Display P3"}}, "2024/05/06 07:08:09");
    EXPECT_EQ(view.fileSizeValue()->text(), mark);
    EXPECT_EQ(view.shotDateValue()->text(), mark) << "no file attributes: no date either";
    EXPECT_EQ(view.fileProfileValue()->text(), "Display P3");
}
