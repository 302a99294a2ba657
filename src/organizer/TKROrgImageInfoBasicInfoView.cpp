/*
 * Shows five facts of a photo as labels with selectable values. The constructor builds the rows
 * with the empty mark as value, and setImageInfo replaces all five values on each call, so nothing
 * of the previous photo stays. The helpers turn the file and image maps into text and fall back to
 * the same mark when the facts they need are missing.
 */
#include "organizer/TKROrgImageInfoBasicInfoView.h"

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
QString orgInfoNumbersText(const char* key, std::vector<foundation::TextFormat::Argument> numbers)
{
    return foundation::TextFormat::format(platform::localized(key), numbers)
        .value_or(TKROrgImageInfoBasicInfoView::emptyMark());
}

QString orgInfoPixelSizeText(const QVariantMap& imageInfo)
{
    // Both sides are needed; one alone gives the mark.
    if (!imageInfo.contains(foundation::kImagePixelWidthKey) || !imageInfo.contains(foundation::kImagePixelHeightKey))
        return TKROrgImageInfoBasicInfoView::emptyMark();
    qint64 width = foundation::integerValue(imageInfo.value(foundation::kImagePixelWidthKey));
    qint64 height = foundation::integerValue(imageInfo.value(foundation::kImagePixelHeightKey));
    int orientation = 0;
    // An orientation at the top level wins, whatever its value; the TIFF dictionary is asked only
    // when there is none. Without either it stays 0 and the sides are not swapped.
    if (imageInfo.contains(foundation::kImageOrientationKey)) {
        orientation = foundation::intValue(imageInfo.value(foundation::kImageOrientationKey));
    } else {
        const QVariantMap tiff = imageInfo.value(foundation::kImageTiffDictionaryKey).toMap();
        if (tiff.contains(foundation::kImageOrientationKey))
            orientation = foundation::intValue(tiff.value(foundation::kImageOrientationKey));
    }
    // Orientations 5 to 8 turn the picture by a quarter, so the stored sides are exchanged: 4000
    // by 3000 with orientation 6 is shown as 3000 by 4000.
    if (orientation > 4)
        std::swap(width, height);
    return orgInfoNumbersText("STR_ORG_INFO_IMAGE_DIMENSIONS_DETAIL",
                              {foundation::TextFormat::Argument::ofInteger(width),
                               foundation::TextFormat::Argument::ofInteger(height)});
}

QString orgInfoFileSizeText(const QVariantMap& fileInfo)
{
    if (fileInfo.isEmpty())
        return TKROrgImageInfoBasicInfoView::emptyMark();
    // A negative size counts as 0. The division drops the remainder: 1023 bytes give 0 and 2047
    // give 1.
    const qint64 bytes = qMax<qint64>(0, foundation::integerValue(fileInfo.value(foundation::kFileSizeKey)));
    return orgInfoNumbersText("STR_ORG_INFO_FILE_SIZE_DETAIL",
                              {foundation::TextFormat::Argument::ofInteger(bytes / 1024)});
}

QString orgInfoOrMark(const QString& text)
{
    return text.isEmpty() ? TKROrgImageInfoBasicInfoView::emptyMark() : text;
}

} // namespace

TKROrgImageInfoBasicInfoView::TKROrgImageInfoBasicInfoView(QWidget* parent)
    : QWidget(parent)
{
    QPalette textPalette = palette();
    textPalette.setColor(QPalette::WindowText, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each label above its value: the pane is narrow.
    const auto addRow = [&](const char* key, QLabel*& label, QLabel*& value) {
        // The pointers are taken by reference, so this assigns the members named in the calls
        // below.
        label = new QLabel(platform::localized(key), this);
        value = new QLabel(emptyMark(), this);
        label->setPalette(textPalette);
        value->setPalette(textPalette);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, row + 1, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->setRowMinimumHeight(row + 2, 6);
        // Each fact takes three grid rows: label, value and a gap at least 6 high. The second fact
        // therefore starts at row 3.
        row += 3;
    };
    addRow("STR_ORG_INFO_FILE_NAME", m_fileNameLabel, m_fileNameValue);
    addRow("STR_ORG_INFO_IMAGE_DIMENSIONS", m_ImageSizeLabel, m_ImageSizeValue);
    addRow("STR_ORG_INFO_FILE_SIZE", m_fileSizeLabel, m_fileSizeValue);
    addRow("STR_ORG_INFO_SHOTDATE", m_shotDateLabel, m_shotDateValue);
    addRow("STR_ORG_INFO_PROFILE", m_fileProfileLabel, m_fileProfileValue);
    // After five facts row is 15, an unused row that takes the spare height and keeps the facts
    // together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(0, 1);
}

QString TKROrgImageInfoBasicInfoView::emptyMark()
{
    // The dashes are themselves the key looked up, so the string table may supply another text.
    // Code that needs the mark calls this function instead of repeating them.
    return platform::localized("----------");
}

// An empty path with empty maps resets every row to the mark, which is how the pane shows that no
// photo is active.
void TKROrgImageInfoBasicInfoView::setImageInfo(const QString& path, const QVariantMap& fileInfo,
                                                const QVariantMap& imageInfo, const QString& shotDateString)
{
    m_fileNameValue->setText(orgInfoOrMark(path.isEmpty() ? QString() : QFileInfo(path).fileName()));
    m_ImageSizeValue->setText(orgInfoPixelSizeText(imageInfo));
    m_fileSizeValue->setText(orgInfoFileSizeText(fileInfo));
    // The shot date depends on the file facts: with an empty fileInfo the mark appears even if a
    // date was passed.
    m_shotDateValue->setText(fileInfo.isEmpty() ? emptyMark() : orgInfoOrMark(shotDateString));
    m_fileProfileValue->setText(orgInfoOrMark(imageInfo.value(foundation::kImageProfileNameKey).toString()));
}
