/*
 * Keeps the remembered layout of the floating windows and palettes, moving it between persistent
 * storage and m_state. readStoredWindowInfo() loads both records, checkWindowInfoSetting()
 * completes the window record or replaces a missing one with a computed initial layout, and the
 * two save methods merge the current floating windows back in. The window record goes to the user
 * defaults, the palette record to a property list file. Loading has to come before checking: with
 * nothing in m_state, a saved layout counts as absent and the initial one is written over it.
 */
#include "app/windows/TKRAppllicationDelegate.h"

#include "app/services/AppPaletteServices.h"
#include "app/services/AppPropertyWindowServices.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/ui/WindowMetrics.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemSettings.h"
#include "settings/WindowLayout.h"

#include <QFileInfo>

namespace {

const QString kFloatingWindowKeys[]
    = {settings::kDockingWindow, settings::kToolWindow, settings::kAlignWindow};

void copyFloatingWindows(QVariantMap& record, const QVariantMap& floating)
{
    // A key absent from the source keeps its value in the record, so a window that is not reported
    // retains its last known layout.
    for (const QString& key : kFloatingWindowKeys)
        if (floating.contains(key))
            record.insert(key, floating.value(key));
}

bool storeWindowsInfo(const QVariantMap& record)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kWindowsInfo, record);
    return defaults.synchronize();
}

} // namespace

void TKRAppllicationDelegate::readStoredWindowInfo()
{
    m_state.setWindowsInfoDictionary(
        settings::usableWindowsInfo(platform::UserDefaults::standard().value(settings::kWindowsInfo)));

    std::optional<QVariantMap> paletteRecord;
    const QString palettePath = TKRUtils::paletteInfoPlistPath();
    if (QFileInfo::exists(palettePath)) {
        const std::optional<QVariant> read = platform::PropertyList::readFile(palettePath);
        // A missing file, a failed read or a root that is not a map leaves paletteRecord empty.
        // The empty value is still handed to m_state below, so an earlier palette record does not
        // linger there.
        if (read && read->typeId() == QMetaType::QVariantMap)
            paletteRecord = read->toMap();
    }
    m_state.setPaletteInfoDictionary(paletteRecord);
}

QRectF TKRAppllicationDelegate::currentLayoutArea() const
{
    const AppPropertyWindowServices* propertyWindow = AppPropertyWindowServices::instance();
    return settings::layoutArea(foundation::WindowMetrics::mainScreenVisibleFrame(),
                                propertyWindow ? propertyWindow->frame() : std::nullopt);
}

QVariantMap TKRAppllicationDelegate::makeInitialWindowInfo(const QVariantMap& systemSettings) const
{
    return settings::makeInitialWindowInfo(systemSettings, currentLayoutArea(), foundation::WindowMetrics::scrollerWidth());
}

bool TKRAppllicationDelegate::checkWindowInfoSetting()
{
    // The initial layout is computed once and cached in m_state; later calls reuse it even if the
    // screen or property window has changed since.
    std::optional<QVariantMap> initial = m_state.windowsInfoInitDictionary();
    if (!initial) {
        initial = makeInitialWindowInfo(TKRSystemSettings::sharedInstance().systemSettingTKRDic());
        m_state.setWindowsInfoInitDictionary(initial);
    }

    const std::optional<QVariantMap> stored = m_state.windowsInfoDictionary();
    if (stored) {
        qint64 windowCount = 0;
        const std::optional<QVariantMap> folderTab = settings::getFolderPaneTabDic(initial);
        // A stored layout without a folder pane gets one in a docking window of its own, provided
        // the initial layout has a folder tab to copy. With a windowCount of 2, the new window
        // gets number 3 and is filed under "win3".
        if (!settings::checkFolderPaneExists(stored, &windowCount) && folderTab) {
            const qint64 number = windowCount + 1;
            QVariantMap window = settings::getDockingWindowDictionary(
                {}, settings::getDockingWindowRectWithFolderPane(initial), number, {});
            window.insert(QStringLiteral("tab1"), *folderTab);
            m_state.updateWindowsInfoDictionary([&](QVariantMap& record) {
                QVariantMap docking = record.value(settings::kDockingWindow).toMap();
                docking.insert(QStringLiteral("win") + QString::number(number), window);
                record.insert(settings::kDockingWindow, docking);
            });
        }
        const bool folderReference = m_state.isFolderReference();
        m_state.updateWindowsInfoDictionary(
            [&](QVariantMap& record) { record.insert(settings::kIsDisplayFolderReference, folderReference); });
    } else {
        m_state.setWindowsInfoDictionary(*initial);
    }
    return storeWindowsInfo(m_state.windowsInfoDictionary().value_or(QVariantMap()));
}

void TKRAppllicationDelegate::saveWindowInfoPlist()
{
    // Without a docking manager the stored record stays as it is, instead of being rewritten with
    // no windows to report.
    if (!dockingManager())
        return;
    // The organizer hides the floating windows while it is open; it kept their layout.
    const QVariantMap floating = m_orgWindowController ? m_orgWindowController->windowInfoDic() : floatingWindowInfo();
    const bool paletteFix = m_state.isPaletteFixed();
    const bool folderReference = m_state.isFolderReference();

    // Starting from the existing record preserves the entries that are not overwritten below.
    QVariantMap record = m_state.windowsInfoDictionary().value_or(QVariantMap());
    copyFloatingWindows(record, floating);
    record.insert(settings::kPaletteFix, paletteFix);
    record.insert(settings::kLayoutVersion, settings::kWindowsInfoVersion);
    record.insert(settings::kIsDisplayFolderReference, folderReference);
    m_state.setWindowsInfoDictionary(record);
    storeWindowsInfo(record);
}

bool TKRAppllicationDelegate::savePaletteInfoPlist()
{
    QVariantMap record = m_state.paletteInfoDictionary().value_or(QVariantMap());
    copyFloatingWindows(record, floatingWindowInfo());
    record.insert(settings::kLayoutVersion, settings::kWindowsInfoVersion);
    m_state.setPaletteInfoDictionary(record);
    return platform::PropertyList::writeFile(TKRUtils::paletteInfoPlistPath(), record);
}

QRectF TKRAppllicationDelegate::freeDisplaySpaceFrame() const
{
    // Without a docking manager no palette takes up space, so the result depends on the layout
    // area alone.
    const AppPaletteServices* palettes = dockingManager();
    return settings::freeDisplaySpaceFrame(currentLayoutArea(),
                                           palettes ? palettes->getWndPosArray() : QList<QRectF>());
}
