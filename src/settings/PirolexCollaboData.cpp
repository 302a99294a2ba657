/*
 * Turns a photo-selection JSON file into entries of the run-wide collaboration dictionary and
 * keeps the file's path and the on/off switch. The path is stored first with setPirolexFilePath,
 * and makePirolexFileData then takes it from the shared state, has readPirolexFile build a
 * separate map, and merges that map into the dictionary only when the whole file was usable.
 * Photos pass two filters on the way: the listed file must be usable on disk, and "ImageFiles"
 * must hold an entry with its path.
 */
#include "settings/PirolexCollaboData.h"

#include "foundation/TKRFileManager.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TextValues.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRPirolexCollaboItem.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace settings {

namespace {

// A code of the selection file: a JSON number, or a number written as text
// (leading digits count); anything else reads 0. Never a cast of a value that
// does not fit.
qint64 pirolexCodeValue(const QJsonValue& value)
{
    if (value.isDouble())
        return foundation::integerValue(QVariant(value.toDouble()));
    if (value.isString())
        return foundation::integerValue(value.toString());
    return 0;
}

QString pirolexProductText(const QJsonObject& product, const char* key)
{
    const QJsonValue value = product.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString(QLatin1String(""));
}

// Only the first element of the "ProductCode" array counts. For [{"Size": "A4"}, {"Size": "B5"}]
// the size is "A4" and the other three texts are empty. A missing, empty or wrongly typed array
// still gives all four keys, so a bad product code never makes the file unusable.
QVariantMap pirolexProductPreset(const QJsonValue& productCode)
{
    QJsonObject first;
    if (productCode.isArray() && !productCode.toArray().isEmpty())
        first = productCode.toArray().first().toObject();
    return {{kBookTypeKey, pirolexProductText(first, "Booktype")},
            {kSizeKey, pirolexProductText(first, "Size")},
            {kPageKey, pirolexProductText(first, "Page")},
            {kFinishKey, pirolexProductText(first, "Finish")}};
}

// The path of a listed photo the collaboration takes (an alias resolved); none
// for a missing, relative, hidden or unaccepted file.
std::optional<QString> pirolexUsablePhoto(const QJsonValue& listed)
{
    if (!listed.isString())
        return std::nullopt;
    const QString path = listed.toString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    // Resolving comes before the remaining checks, so the leading dot, the image type and the
    // colour model are judged on the alias's target. An alias named ".x" that leads to "/p/a.jpg"
    // passes the dot test.
    const QString photo = TKRFileManager::resolveAliasPath(path);
    if (photo.isEmpty() || QFileInfo(photo).fileName().startsWith(QLatin1Char('.')))
        return std::nullopt;
    if (!PirolexCollaboData::isValidFile(photo))
        return std::nullopt;
    return photo;
}

} // namespace

PirolexCollaboData::PirolexCollaboData()
    : PirolexCollaboData(AppDelegateState::sharedInstance(), platform::UserDefaults::standard())
{
}

PirolexCollaboData::PirolexCollaboData(AppDelegateState& state, platform::UserDefaults& userDefaults)
    : m_state(state)
    , m_userDefaults(userDefaults)
{
}

bool PirolexCollaboData::isValidFile(const QString& path)
{
    // The type test comes first, so the colour model is asked only of files already accepted as
    // images.
    return TKRUtils::isImageFileWithUti(path) && TKRUtils::isRgbColorModel(path);
}

std::optional<QVariantMap> PirolexCollaboData::readPirolexFile(const QString& path)
{
    const std::optional<QJsonValue> json = TKRUtils::readJsonFile(path);
    if (!json || !json->isObject())
        return std::nullopt;
    const QJsonObject file = json->toObject();

    QVariantMap entries;
    entries.insert(kPirolexProduct, pirolexProductPreset(file.value(QLatin1String("ProductCode"))));
    // The key must be present, but its value may have any type, even null; toVariant carries it
    // over unconverted.
    if (!file.contains(QLatin1String("AppVersion")))
        return std::nullopt;
    entries.insert(kPirolexVersion, file.value(QLatin1String("AppVersion")).toVariant());

    // Types are checked before any photo is looked at, so that a wrong file is
    // refused whatever its photos.
    QJsonArray folders;
    // A file without "Folder" stays usable and gives no order and no photos. A JSON null is not
    // undefined, so "Folder": null is refused as a wrong type.
    if (const QJsonValue folder = file.value(QLatin1String("Folder")); !folder.isUndefined()) {
        if (!folder.isObject())
            return std::nullopt;
        const QJsonValue list = folder.toObject().value(QLatin1String("FolderList"));
        if (!list.isUndefined() && !list.isArray())
            return std::nullopt;
        folders = list.toArray();
    }
    const QJsonValue imageFilesValue = file.value(QLatin1String("ImageFiles"));
    if (!imageFilesValue.isUndefined() && !imageFilesValue.isArray())
        return std::nullopt;
    const QJsonArray imageFiles = imageFilesValue.toArray();
    for (const QJsonValue& entry : imageFiles)
        if (!entry.isObject())
            return std::nullopt;

    QStringList order;
    QVariantList photos;
    for (const QJsonValue& folderValue : folders) {
        if (!folderValue.isObject())
            return std::nullopt;
        const QJsonObject folder = folderValue.toObject();
        const QJsonValue name = folder.value(QLatin1String("Name"));
        const QJsonValue photoList = folder.value(QLatin1String("PhotoList"));
        if (!name.isString() || !photoList.isArray())
            return std::nullopt;
        // The name goes in before its photos are examined, so a folder whose photos are all
        // skipped keeps its place in the order.
        order.append(name.toString());
        for (const QJsonValue& listed : photoList.toArray()) {
            const std::optional<QString> photo = pirolexUsablePhoto(listed);
            if (!photo)
                continue;
            // A missing "ImageFiles" refuses the file only once a usable photo needs it; with
            // empty folders, or only skipped photos, the file is still accepted.
            if (imageFilesValue.isUndefined())
                return std::nullopt;
            // The match is an exact text comparison with the resolved path, not the listed one. A
            // photo without a matching entry is left out, and two entries with the same "Path"
            // give two items, since the search does not stop at the first.
            for (const QJsonValue& entryValue : imageFiles) {
                const QJsonObject entry = entryValue.toObject();
                const QJsonValue entryPath = entry.value(QLatin1String("Path"));
                if (!entryPath.isString() || entryPath.toString() != *photo)
                    continue;
                TKRPirolexCollaboItem item;
                item.setCategory(name.toString());
                item.setFilePath(*photo);
                item.setLable(pirolexCodeValue(entry.value(QLatin1String("Label"))));
                item.setRate(pirolexCodeValue(entry.value(QLatin1String("Rate"))));
                item.setAngle(pirolexCodeValue(entry.value(QLatin1String("Angle"))));
                item.setKeywords();
                photos.append(QVariant::fromValue(item));
            }
        }
    }
    if (!order.isEmpty())
        entries.insert(kPirolexOrder, order);
    if (!photos.isEmpty())
        entries.insert(kPirolexFileArray, photos);
    return entries;
}

bool PirolexCollaboData::makePirolexFileData()
{
    // Held from reading the path to storing the dictionary, because the store is a copy, change
    // and write back; two overlapping calls on this object could otherwise lose one result.
    std::lock_guard lock(m_readMutex);
    const QString path = m_state.pirolexFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setPirolexFlag(false);
        return false;
    }
    // Unlike a missing file, an unusable one leaves the switch as it is.
    const std::optional<QVariantMap> entries = readPirolexFile(path);
    if (!entries)
        return false;
    // The four keys are removed first because readPirolexFile omits an empty order or photo list;
    // inserting alone would keep those of the previous file. Other keys of the dictionary survive.
    QVariantMap info = m_state.pirolexInfoDict();
    for (const QString& key : {kPirolexProduct, kPirolexVersion, kPirolexOrder, kPirolexFileArray})
        info.remove(key);
    info.insert(*entries);
    m_state.setPirolexInfoDict(info);
    return true;
}

void PirolexCollaboData::setPirolexFilePath(const QString& path)
{
    m_state.setPirolexFilePath(path);
    if (path.isEmpty())
        m_userDefaults.remove(kPirolexFilePath);
    else
        m_userDefaults.setValue(kPirolexFilePath, path);
    m_userDefaults.synchronize();
}

void PirolexCollaboData::setPirolexFlag(bool on)
{
    // The state changes before the post, so an observer that reads the state instead of the
    // notification's value also finds the new one.
    m_state.setIsPirolexCollabo(on);
    platform::NotificationCenter::defaultCenter().post(kPirolexFlagNotification, this,
                                                       {{platform::kNotificationObjectKey, on}});
}

} // namespace settings
