#include "project/ui/ProjectFlows.h"

#include "foundation/FoundationKeys.h"
#include "model/book/BookKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "project/ParkedImageCache.h"
#include "project/ui/ProjectFlowKeys.h"
#include "project/ui/ProjectFlowServices.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <array>

namespace {

// Holds the addresses of the keys, not copies, so building the table does not read strings that
// another source file may not have initialised yet. Reading, loading and removing a book's info
// all loop over this one table, which keeps the three in step.
const std::array<const QString*, 4> kDefinitionFilePaths = {&settings::kBookSpecFilePath, &settings::kOrderFormFilePath,
                                                             &settings::kXMLFormatFilePath, &settings::kUIFilePath};

} // namespace

ProjectFlows::ProjectFlows(AppDelegateState& state)
    : m_state(state)
{
    // An open that a crash cut short may have left the old book's cache parked.
    project::ParkedImageCache::removeLeftover();
}

// The sender goes out as a raw pointer that carries no ownership, so the caller's reference has to
// keep the book alive while the notification is delivered.
void ProjectFlows::postWithAlbum(const QString& name, const AlbumRef& album)
{
    platform::NotificationCenter::defaultCenter().post(name, album.get());
}

// Page positions count from 0, and the receiver gets the position wrapped in a one-element list,
// with no sender.
void ProjectFlows::postOpenFirstPage()
{
    platform::NotificationCenter::defaultCenter().post(
        book::kOpenPage, nullptr, {{platform::kNotificationObjectKey, QVariantList{qint64(0)}}});
}

void ProjectFlows::restoreToolAndAlignPalettes(const QVariantMap& windowInfo)
{
    const ProjectFlowServices services = ProjectFlowServices::current();
    // A window missing from the layout, or one without a visible entry, reads as 0 and stays as it
    // is. Nothing here hides a palette that is already showing.
    const auto visible = [&windowInfo](const QString& window) {
        return windowInfo.value(window).toMap().value(settings::kVisible).toInt() == 1;
    };
    if (visible(settings::kToolWindow))
        services.palettes.orderFrontToolPalette();
    if (visible(settings::kAlignWindow))
        services.palettes.orderFrontAlignPalette();
}

// ---- book info ----

QVariantMap ProjectFlows::currentBookInfo(bool withProofBookInfo)
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    QVariantMap info;
    // Absent entries are left out instead of being stored as empty values. loadBookInfo and
    // restoreBookDefaults read a missing key as "remove it", so the gap has to survive in the
    // dictionary.
    const auto take = [&](const QString& key) {
        const QVariant value = defaults.value(key);
        if (value.isValid())
            info.insert(key, value);
    };
    take(foundation::kBookAttributes);
    for (const QString* key : kDefinitionFilePaths)
        take(*key);
    if (withProofBookInfo)
        take(project::kProofBookInfo);
    return info;
}

// Whatever the dictionary lacks is deleted from its destination, so that no setting of the
// previous book shows through. The attributes and the proof-book entries go through the settings
// store, the definition-file paths straight to the user defaults.
void ProjectFlows::loadBookInfo(const QVariantMap& bookInfo)
{
    using Store = TKRConfigurationData;
    using Key = Store::BookAttributesKey;
    Store& store = Store::sharedInstance();

    const QVariantMap attributes = bookInfo.value(foundation::kBookAttributes).toMap();
    struct Pair {
        const QString& keyName;
        int key;
        const QString& valueName;
        int value;
    };
    const Pair pairs[] = {
        {settings::kBookTypeKey, Key::BookTypeKey, settings::kBookTypeValue, Key::BookTypeValue},
        {settings::kSizeKey, Key::SizeKey, settings::kSizeValue, Key::SizeValue},
        {settings::kPageKey, Key::PageKey, settings::kPageValue, Key::PageValue},
        {settings::kFinishKey, Key::FinishKey, settings::kFinishValue, Key::FinishValue},
    };
    // The key entry decides for both halves: with a size key present, the size key and size value
    // are both written, and without it both are deleted, even if the dictionary holds a stray size
    // value.
    for (const Pair& pair : pairs) {
        if (attributes.contains(pair.keyName)) {
            store.setConfigurationData(attributes.value(pair.keyName), Store::kBookAttributes, pair.key);
            store.setConfigurationData(attributes.value(pair.valueName), Store::kBookAttributes, pair.value);
        } else {
            store.deleteConfigurationData(Store::kBookAttributes, pair.key);
            store.deleteConfigurationData(Store::kBookAttributes, pair.value);
        }
    }
    const std::pair<const QString*, int> colorSpace[] = {{&foundation::kColorSpaceKey, Key::ColorSpaceKey},
                                                         {&settings::kColorSpaceValue, Key::ColorSpaceValue},
                                                         {&foundation::kColorSpaceFile, Key::ColorSpaceFile}};
    // The three colour space entries stand or fall together on the colour space key, in the same
    // way as the pairs above.
    const bool hasColorSpace = attributes.contains(foundation::kColorSpaceKey);
    for (const auto& [name, key] : colorSpace) {
        if (hasColorSpace)
            store.setConfigurationData(attributes.value(*name), Store::kBookAttributes, key);
        else
            store.deleteConfigurationData(Store::kBookAttributes, key);
    }

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The save mode comes from the open album, not from the dictionary. With no album open, the
    // stored mode is left alone.
    if (const AlbumRef album = ProjectFlowServices::current().book.getAlbumObject())
        defaults.setValue(settings::kCurrentSaveMode, album->saveMode());
    for (const QString* key : kDefinitionFilePaths) {
        if (bookInfo.contains(*key))
            defaults.setValue(*key, bookInfo.value(*key));
        else
            defaults.remove(*key);
    }

    using Proof = Store::ProofBookInfoKey;
    const QVariantMap proof = bookInfo.value(project::kProofBookInfo).toMap();
    const std::pair<const char*, int> proofKeys[] = {
        {"AutoLinkage", Proof::AutoLinkage}, {"BookQueueID", Proof::BookQueueID}, {"LinkOption", Proof::LinkOption}};
    // Unlike the attributes, these entries are judged one by one. A dictionary without proof-book
    // info gives an empty map, so all three are deleted and no queue link is left for bookQueueId
    // to find.
    for (const auto& [name, key] : proofKeys) {
        const QVariant value = proof.value(QLatin1String(name));
        if (value.isValid())
            store.setConfigurationData(value, Store::kProofBookInfo, key);
        else
            store.deleteConfigurationData(Store::kProofBookInfo, key);
    }
    defaults.synchronize();
}

// The proof-book info is not among the keys removed here.
void ProjectFlows::removeBookDefaults()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.remove(settings::kCurrentSaveMode);
    defaults.remove(foundation::kBookAttributes);
    for (const QString* key : kDefinitionFilePaths)
        defaults.remove(*key);
    defaults.synchronize();
}

void ProjectFlows::storeCurrentSaveMode(const TKRAlbumObject& album)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kCurrentSaveMode, album.saveMode());
    defaults.synchronize();
}

qint64 ProjectFlows::bookQueueId()
{
    // No entry means no queue.
    using Store = TKRConfigurationData;
    // Callers test for 0 or more, so a stored -1, as openNewProductAlbum writes it, means the same
    // as a missing entry.
    const QVariant id =
        Store::sharedInstance().configurationData(Store::kProofBookInfo, Store::ProofBookInfoKey::BookQueueID);
    return id.isValid() ? id.toLongLong() : -1;
}

// The album must not be null, as it is dereferenced at once. The save mode is stored before the
// notification goes out, so an observer that reads the defaults already finds the new book's mode.
void ProjectFlows::announceNewAlbum(const AlbumRef& album)
{
    storeCurrentSaveMode(*album);
    postWithAlbum(project::kCreateNewAlbum, album);
    const ProjectFlowServices services = ProjectFlowServices::current();
    services.palettes.changeSelectMode();
    services.book.decideToolButtonsEnabled();
    services.book.decideAlignButtonsEnabled();
}
