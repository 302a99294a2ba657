#pragma once

#include "foundation/ColorRGB.h"

#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>
#include <optional>

class TKRSystemSettings;

// The one store of the user's settings: typed values by category and key
// number over the user defaults, one dictionary per category, stored under the
// category's name. Other code reads the same dictionaries by key name, so the
// names and value types are a stored format. The store also keeps the language
// record and the office list read once from the service's definition files.
class TKRConfigurationData {
public:
    enum Category {
        kOffice = 0,
        kUserInfo = 1,
        kDocumentWindowSetting = 2,
        kBox = 3,
        kAlbumSetting = 4,
        kFontCombobox = 5,
        kBookAttributes = 6,
        kOrganizerInfo = 7,
        kThumbnailsInfo = 8,
        kProofBookInfo = 9,
        kAutolayoutInfo = 10,
    };

    // The keys of each category under the numbers callers address them by
    // (the enumerator is the stored key's name):
    //   store.configurationIntData(kAlbumSetting, AlbumSettingKey::DefaultSaveMode)
    struct OfficeKey {
        enum Key { bookindex = 0, id = 1, name = 2, type = 3, unit = 4, connectServer = 5 };
    };
    // ActivationCode is the identity of offices not of type "A".
    struct UserInfoKey {
        enum Key { ActivationCode = 0, Name = 1, Tel = 2, UserID = 3, Password = 4 };
    };
    struct DocumentWindowSettingKey {
        enum Key {
            DocumentWindowAbsorbGuide = 0,
            AutoFittingOfImageSize = 1,
            GuideLineColorR = 2,
            GuideLineColorG = 3,
            GuideLineColorB = 4,
            NumberOfOpenedWindow = 5,
            ShowAreaOfTrimming = 6,
            ShowGiantImageWarning = 7,
            DocumentWindowRulerUnit = 8,
            DocumentWindowVisibleGuide = 9,
            DocumentWindowVisibleRuler = 10,
            DocumentWindowInterLock = 11,
            DocumentWindowVisibleSmartGuide = 12,
            DocumentWindowVisibleSmartPointer = 13,
            SmartGuideColorR = 14,
            SmartGuideColorG = 15,
            SmartGuideColorB = 16,
            DrawDescription = 17,
            ReferenceFolder = 18,
        };
    };
    struct BoxKey {
        enum Key {
            IncludeSquare = 0,
            InterlockWithImages = 1,
            InterlockWithAspect = 2,
            Relocation = 3,
            FixBox = 4,
            SelectBoxType = 5,
        };
    };
    struct AlbumSettingKey {
        enum Key { DefaultSaveMode = 0, DefaultColorSpace = 1, ShowMsg64bit = 2, ShowOpenProgramFile = 3 };
    };
    struct FontComboboxKey {
        enum Key { Invalid = 0, ErrorFontName = 1 };
    };
    struct BookAttributesKey {
        enum Key {
            BookTypeKey = 0,
            BookTypeValue = 1,
            SizeKey = 2,
            SizeValue = 3,
            PageKey = 4,
            PageValue = 5,
            FinishKey = 6,
            FinishValue = 7,
            ColorSpaceFile = 8,
            ColorSpaceKey = 9,
            ColorSpaceValue = 10,
        };
    };
    // The organizer's and the autolayout's window share their keys but the last.
    struct WindowInfoKey {
        enum Key {
            view = 0,
            verticalDivider = 1,
            horizontalDivider = 2,
            x = 3,
            y = 4,
            width = 5,
            height = 6,
            thumbnailRate = 7,
            dirPath = 8,
        };
    };
    struct OrganizerInfoKey : WindowInfoKey {
        enum { autolayoutHorizontalDivider = 9 };
    };
    struct ThumbnailsInfoKey {
        enum Key { FileExtension = 0 };
    };
    struct ProofBookInfoKey {
        enum Key { BookQueueID = 0, LinkOption = 1, AutoLinkage = 2 };
    };
    struct AutolayoutInfoKey : WindowInfoKey {
        enum { option = 9 };
    };

    // The single store; creating it reads the language and office files.
    static TKRConfigurationData& sharedInstance();

    // A store over the standard user defaults whose defaults come from the given
    // system settings; it reads no definition file until told to.
    explicit TKRConfigurationData(const TKRSystemSettings& systemSettings);
    TKRConfigurationData(const TKRConfigurationData&) = delete;
    TKRConfigurationData& operator=(const TKRConfigurationData&) = delete;

    // Reads the language record and the office list (done once, at creation of
    // the shared store); a failure is reported to the user and leaves that part absent.
    void readDefinitionFiles(const QString& languageXmlPath, const QString& officeXmlPath);

    // Writing a key: an undefined key, or an invalid value, stores nothing. Every
    // write is synchronized at once.
    void setConfigurationData(const QVariant& object, int category, int key);
    void setConfigurationBoolData(bool value, int category, int key);
    void setConfigurationIntData(qint64 value, int category, int key);
    void setConfigurationFloatData(double value, int category, int key);
    // A window's frame under the keys "x", "y", "width" and "height" of a
    // category with window keys (WindowInfoKey).
    void setConfigurationWindowFrame(const QRectF& frame, int category);

    // Reading a key: missing values read as invalid, NO, 0 and 0.0.
    QVariant configurationData(int category, int key) const;
    bool configurationBoolData(int category, int key) const;
    // The stored integer as a 32-bit number.
    int configurationIntData(int category, int key) const;
    // The stored real through single precision, widened again.
    double configurationFloatData(int category, int key) const;

    void deleteConfigurationData(int category, int key);
    // The category's whole dictionary; nullopt when none was ever stored.
    std::optional<QVariantMap> configurationCategoryDictionary(int category) const;
    void setConfigurationData(const QVariantMap& dictionary, int categoryType);

    // The dictionary name of a category and the name of a key in it; a null text
    // for a key the category does not define.
    static QString categoryString(int category);
    static QString keyString(int key, int witCategoryType);
    // Whether the photo grids show file names with their extension, read from
    // the user defaults directly: a grid has no use for the definition files
    // the store would read first.
    static bool isThumbnailFileExtension();

    // The guide-line colour (GuideLineColorR/G/B) and the smart-guide colour
    // (SmartGuideColorR/G/B), read and written component by component as integers.
    ColorRGB guideLineColorRGB() const;
    void setGuideLineColorRGB(const ColorRGB& color);
    ColorRGB smartGuideColorRGB() const;
    void setSmartGuideColorRGB(const ColorRGB& color);

    // Entries of the system settings: the text (nullopt when the section or key
    // is missing), and the same read as a flag or an integer (NO or 0 when missing).
    std::optional<QString> defaultConfigurationData(const QString& section, const QString& key) const;
    bool defaultConfigurationBoolData(const QString& section, const QString& key) const;
    int defaultConfigurationIntData(const QString& section, const QString& key) const;
    // The section to use for a base name: the base with "%@" replaced by the
    // stored language's upper-case id when that section exists, else the base
    // without its last three characters when that one exists, else nullopt.
    std::optional<QString> defaultCategoryName(const QString& baseName) const;

    // The key text of the stored proof-server password.
    QString passwordKeyString() const;

    std::optional<QVariantMap> languageInfoDic() const;
    std::optional<QVariantList> officeInfoList() const;

private:
    void readLanguageFile(const QString& path);
    void readOfficeFile(const QString& path);

    const TKRSystemSettings& m_systemSettings;
    // Serialises the read-modify-write of category dictionaries.
    mutable std::mutex m_writeLock;
    std::optional<QVariantMap> m_languageInfo;
    std::optional<QVariantList> m_officeList;
};
