/*
 * Shows five facts of a photo as labels, each above its value, and turns raw attributes into
 * display text. The constructor builds the rows with the empty mark in each value, and
 * setImageInfo rewrites all five values on each call, so nothing of the previous photo stays. The
 * helpers choose between a formatted text and the empty mark, and take both labels and number
 * formats from the string table under the view's key prefix.
 */
#include "foundation/ui/PhotoBasicInfoView.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextFormat.h"
#include "foundation/TextValues.h"
#include "platform/LocalizedStrings.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include <utility>
#include <vector>

namespace {

// The format of a string-table key filled with whole numbers; the empty mark
// when the table's text does not take them.
QString photoInfoNumbersText(const QString& key, std::vector<foundation::TextFormat::Argument> numbers)
{
    // format() may yield no value, and the empty mark then stands in for it.
    return foundation::TextFormat::format(platform::localized(key), numbers)
        .value_or(PhotoBasicInfoView::emptyMark());
}

QString photoInfoPixelSizeText(const QString& keyPrefix, const QVariantMap& imageInfo)
{
    // Both sides are needed; with only one known the whole size counts as unknown.
    if (!imageInfo.contains(foundation::kImagePixelWidthKey) || !imageInfo.contains(foundation::kImagePixelHeightKey))
        return PhotoBasicInfoView::emptyMark();
    qint64 width = foundation::integerValue(imageInfo.value(foundation::kImagePixelWidthKey));
    qint64 height = foundation::integerValue(imageInfo.value(foundation::kImagePixelHeightKey));
    int orientation = 0;
    if (imageInfo.contains(foundation::kImageOrientationKey)) {
        orientation = foundation::intValue(imageInfo.value(foundation::kImageOrientationKey));
    } else {
        // The TIFF dictionary is consulted only when the image properties have no orientation of
        // their own. Without either the value stays 0 and nothing is swapped.
        const QVariantMap tiff = imageInfo.value(foundation::kImageTiffDictionaryKey).toMap();
        if (tiff.contains(foundation::kImageOrientationKey))
            orientation = foundation::intValue(tiff.value(foundation::kImageOrientationKey));
    }
    // Orientations 5 to 8 include a quarter turn, so a stored 4000 x 3000 with orientation 6 is
    // shown as 3000 x 4000.
    if (orientation > 4)
        std::swap(width, height);
    return photoInfoNumbersText(keyPrefix + QLatin1String("IMAGE_DIMENSIONS_DETAIL"),
                              {foundation::TextFormat::Argument::ofInteger(width),
                               foundation::TextFormat::Argument::ofInteger(height)});
}

QString photoInfoFileSizeText(const QString& keyPrefix, const QVariantMap& fileInfo)
{
    // Empty attributes mean an unknown size, not a size of 0.
    if (fileInfo.isEmpty())
        return PhotoBasicInfoView::emptyMark();
    // A negative size counts as 0. The division below drops the remainder, so 2047 bytes give 1
    // and 1023 bytes give 0.
    const qint64 bytes = qMax<qint64>(0, foundation::integerValue(fileInfo.value(foundation::kFileSizeKey)));
    return photoInfoNumbersText(keyPrefix + QLatin1String("FILE_SIZE_DETAIL"),
                              {foundation::TextFormat::Argument::ofInteger(bytes / 1024)});
}

QString photoInfoOrMark(const QString& text)
{
    return text.isEmpty() ? PhotoBasicInfoView::emptyMark() : text;
}

} // namespace

PhotoBasicInfoView::PhotoBasicInfoView(const QString& keyPrefix, QWidget* parent)
    : QWidget(parent)
    , m_keyPrefix(keyPrefix)
{
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Each fact takes three grid rows: label, value and a 6 pixel gap. The first uses rows 0 to 2,
    // the second starts at 3, and after five facts row is 15.
    int row = 0;
    // Each label above its value: the pane is narrow.
    const auto addRow = [&](const char* key, QLabel*& label, QLabel*& value) {
        // label and value are references to the member pointers, so this assignment fills in the
        // members named in the calls below.
        label = new QLabel(platform::localized(m_keyPrefix + QLatin1String(key)), this);
        value = new QLabel(emptyMark(), this);
        label->setPalette(textPalette);
        value->setPalette(textPalette);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, row + 1, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->setRowMinimumHeight(row + 2, 6);
        row += 3;
    };
    addRow("FILE_NAME", m_fileNameLabel, m_fileNameValue);
    addRow("IMAGE_DIMENSIONS", m_ImageSizeLabel, m_ImageSizeValue);
    addRow("FILE_SIZE", m_fileSizeLabel, m_fileSizeValue);
    addRow("SHOTDATE", m_shotDateLabel, m_shotDateValue);
    addRow("PROFILE", m_fileProfileLabel, m_fileProfileValue);
    // The unused row after the last gap takes all spare height, which keeps the facts together at
    // the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
}

QString PhotoBasicInfoView::emptyMark()
{
    return platform::localized("----------");
}

void PhotoBasicInfoView::setImageInfo(const QString& path, const QVariantMap& fileInfo,
                                                const QVariantMap& imageInfo, const QString& shotDateString)
{
    // An empty path gives an empty name, which photoInfoOrMark turns into the mark.
    m_fileNameValue->setText(photoInfoOrMark(path.isEmpty() ? QString() : QFileInfo(path).fileName()));
    m_ImageSizeValue->setText(photoInfoPixelSizeText(m_keyPrefix, imageInfo));
    m_fileSizeValue->setText(photoInfoFileSizeText(m_keyPrefix, fileInfo));
    // Without file attributes the date text is ignored, even if one was passed.
    m_shotDateValue->setText(fileInfo.isEmpty() ? emptyMark() : photoInfoOrMark(shotDateString));
    m_fileProfileValue->setText(photoInfoOrMark(imageInfo.value(foundation::kImageProfileNameKey).toString()));
}
