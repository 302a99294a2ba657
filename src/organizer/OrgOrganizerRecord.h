#pragma once

#include <memory>

class TKROrganizerData;
class TKROrgThumbnailItem;

namespace organizer {

// The record the book keeps for a photo item: a photo made from stored page
// data keeps the user's file and its copy, any other photo its own file; the
// rotation and the EXIF flag, and in a collaboration the Pirolex keywords.
std::shared_ptr<TKROrganizerData> organizerRecordOfItem(const TKROrgThumbnailItem& item, bool collaboration);

} // namespace organizer
