/*
 * Free functions that lay out a picker screen on a widget, copy a cascade's state into its pop-ups
 * and translate between save-format positions and stored modes. No state is kept here between
 * calls: the caller holds the pointers buildPickerWidgets returns and passes them back for each
 * refresh. Data flows one way, from the cascade to the pop-ups; no signal is connected here, so
 * the caller has to carry the user's choices back to the cascade.
 */
#include "catalogue/ui/PickerPopUps.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "platform/LocalizedStrings.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace catalogue {

namespace {

// The size the product picture is fitted into.
constexpr QSize kPictureSize(240, 180);

} // namespace

// All widgets become children of owner, which deletes them; the returned pointers own nothing. The
// owner must not have a layout yet, because Qt refuses a second one.
PickerWidgets buildPickerWidgets(QWidget& owner, const QVariantMap& uiController, const QString& okTitleKey)
{
    PickerWidgets widgets;
    auto* grid = new QGridLayout(&owner);
    const QString* const titleKeys[] = {&kBookTypeTitle, &kBookSizeTitle, &kPageNumberTitle, &kFinishingTitle,
                                        &kColorSpaceTitle};
    // The index serves as level, grid row and array position at once, so titleKeys has to stay in
    // PickerLevel order.
    for (int level = 0; level < kPickerLevelCount; ++level) {
        auto* title = new QLabel(uiController.value(*titleKeys[level]).toString(), &owner);
        auto* popUp = new QComboBox(&owner);
        popUp->setMinimumContentsLength(18);
        // The width follows the 18 characters set above and not the items, so refilling a list
        // does not shift the layout.
        popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        title->setBuddy(popUp);
        grid->addWidget(title, level, 0, Qt::AlignRight);
        grid->addWidget(popUp, level, 1);
        widgets.titles[level] = title;
        widgets.popUps[level] = popUp;
    }

    widgets.imageView = new QLabel(&owner);
    widgets.imageView->setFixedSize(kPictureSize);
    widgets.imageView->setAlignment(Qt::AlignCenter);
    grid->addWidget(widgets.imageView, 0, 2, kPickerLevelCount, 1);

    widgets.saveFormatText = new QLabel(platform::LocalizedStrings::localized(kStrSaveFormat), &owner);
    widgets.saveFormatButton = new QComboBox(&owner);
    for (const QString& item : kStrSaveFormatItems)
        widgets.saveFormatButton->addItem(platform::LocalizedStrings::localized(item));
    widgets.saveFormatText->setBuddy(widgets.saveFormatButton);
    grid->addWidget(widgets.saveFormatText, kPickerLevelCount, 0, Qt::AlignRight);
    grid->addWidget(widgets.saveFormatButton, kPickerLevelCount, 1);

    widgets.cancelButton = new QPushButton(uiController.value(kCancelTitle).toString(), &owner);
    widgets.okButton = new QPushButton(uiController.value(okTitleKey).toString(), &owner);
    widgets.okButton->setDefault(true);
    // The row has no parent until addLayout hands it to the grid.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(widgets.cancelButton);
    buttons->addWidget(widgets.okButton);
    grid->addLayout(buttons, kPickerLevelCount + 1, 0, 1, 3);
    return widgets;
}

void showPickerPicture(QLabel& imageView, const QImage& image)
{
    if (image.isNull()) {
        imageView.setPixmap(QPixmap());
        return;
    }
    // A 400x400 image becomes 180x180 in the 240x180 view, centred by the label's alignment.
    imageView.setPixmap(
        QPixmap::fromImage(image).scaled(imageView.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void showPickerLists(const ProductPickerCascade& cascade, const std::array<QComboBox*, kPickerLevelCount>& popUps)
{
    for (int level = 0; level < kPickerLevelCount; ++level) {
        QComboBox* popUp = popUps[level];
        const PickerList& list = cascade.list(PickerLevel(level));
        QStringList names;
        for (const QVariant& entry : list.content)
            names.append(ProductPickerCascade::displayName(PickerLevel(level), entry.toMap()));
        QStringList shown;
        for (int i = 0; i < popUp->count(); ++i)
            shown.append(popUp->itemText(i));
        // Only names are compared. Lists with equal names but different codes need no refill,
        // since codes are read from the cascade by position.
        if (names != shown) {
            popUp->clear();
            popUp->addItems(names);
        }
        // An empty list has no position 0 to show, so the pop-up gets -1, no current item.
        popUp->setCurrentIndex(list.selectionIndex < popUp->count() ? list.selectionIndex : -1);
        popUp->setEnabled(cascade.isEnabled(PickerLevel(level)));
    }
}

int storedSaveFormatPosition(const TKRConfigurationData& store)
{
    const int mode = store.configurationIntData(TKRConfigurationData::kAlbumSetting,
                                                TKRConfigurationData::AlbumSettingKey::DefaultSaveMode);
    // A stored 7 shows as position 0, and storing that position again writes 1.
    return mode >= 2 && mode <= 4 ? mode - 1 : 0;
}

void storeSaveFormatPosition(TKRConfigurationData& store, int position)
{
    // A pop-up without a current item passes -1, which is stored as 1 too.
    store.setConfigurationIntData(position >= 1 && position <= 3 ? position + 1 : 1,
                                  TKRConfigurationData::kAlbumSetting,
                                  TKRConfigurationData::AlbumSettingKey::DefaultSaveMode);
}

} // namespace catalogue
