#pragma once

#include "catalogue/ui/ProductPickerCascade.h"

#include <array>

class QComboBox;
class QImage;
class QLabel;
class QPushButton;
class QWidget;
class TKRConfigurationData;

namespace catalogue {

// The controls of a picker screen, laid out on their owner: five labelled
// pop-ups, the product picture beside them, the save format below them, then
// Cancel and OK (the default button).
struct PickerWidgets {
    std::array<QLabel*, kPickerLevelCount> titles{};
    std::array<QComboBox*, kPickerLevelCount> popUps{};
    QLabel* imageView = nullptr;
    QLabel* saveFormatText = nullptr;
    QComboBox* saveFormatButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* okButton = nullptr;
};
// The labels are the texts of uiController under the level title keys, the
// Cancel key and okTitleKey.
PickerWidgets buildPickerWidgets(QWidget& owner, const QVariantMap& uiController, const QString& okTitleKey);
// The picture fitted into the picture view; a null image empties it.
void showPickerPicture(QLabel& imageView, const QImage& image);

// The five pop-ups show the cascade's lists (by display name), positions and
// enabled states; a pop-up whose items did not change is not refilled.
void showPickerLists(const ProductPickerCascade& cascade, const std::array<QComboBox*, kPickerLevelCount>& popUps);

// The save-format pop-up's position for the stored "DefaultSaveMode": modes 2,
// 3 and 4 at positions 1, 2 and 3, every other value at 0.
int storedSaveFormatPosition(const TKRConfigurationData& store);
// Stores the mode of a save-format position ("DefaultSaveMode" 2, 3, 4 for
// positions 1, 2, 3, else 1).
void storeSaveFormatPosition(TKRConfigurationData& store, int position);

} // namespace catalogue
