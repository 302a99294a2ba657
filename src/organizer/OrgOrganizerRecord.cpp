/*
 * Turns a photo item into a newly allocated record on each call, so changing one record leaves the
 * item and earlier records untouched.
 */
#include "organizer/OrgOrganizerRecord.h"

#include "model/book/TKROrganizerData.h"
#include "organizer/TKROrgThumbnailItem.h"

namespace organizer {

std::shared_ptr<TKROrganizerData> organizerRecordOfItem(const TKROrgThumbnailItem& item, bool collaboration)
{
    auto record = std::make_shared<TKROrganizerData>();
    if (item.isLaytout()) {
        record->setOriginalPath(item.originalPath());
        record->setCachePath(item.filePath());
    } else {
        // The cache path stays unset here, as the item's file is itself the original.
        record->setOriginalPath(item.filePath());
    }
    record->setRotation(item.rotate());
    record->setUsedExifRotation(item.isUseExifOrientaion());
    if (collaboration)
        record->setPirolexKeywords(item.pirolexKeywords());
    return record;
}

} // namespace organizer
