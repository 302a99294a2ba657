#include "model/book/TKRPageObject.h"

#include "model/book/BookKeys.h"
#include "platform/NotificationCenter.h"

void TKRPageObject::makeToolTipOfFolderTab()
{
    platform::NotificationCenter::defaultCenter().post(book::kMakeToolTipOfFolder);
}
