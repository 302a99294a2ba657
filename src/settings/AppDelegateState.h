#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class TKRSystemSettings;

namespace platform {
class UserDefaults;
}

// The application's run-wide state: which window carries the book, the switches
// the new-book, open and save flows leave for each other, the collaboration file,
// and the three window layout dictionaries. One process-wide object that every
// layer reads directly; the application delegate acts on it. Safe to use from
// any thread (the project tasks' workers read and set some of it).
class AppDelegateState {
public:
    // Display modes.
    enum DisplayMode { DocumentMode = 0, OrganizerMode = 1, AutolayoutMode = 2 };

    static AppDelegateState& sharedInstance();

    // A state over the given settings and user defaults (by default the shared
    // settings and the standard defaults), with every value at its start.
    AppDelegateState(const TKRSystemSettings& systemSettings, platform::UserDefaults& userDefaults);
    AppDelegateState();
    AppDelegateState(const AppDelegateState&) = delete;
    AppDelegateState& operator=(const AppDelegateState&) = delete;

    int displayMode() const { return m_displayMode.load(); }
    void setDisplayMode(int mode) { m_displayMode.store(mode); }

    bool isDisplayMargin() const { return m_isDisplayMargin.load(); }
    void setIsDisplayMargin(bool on) { m_isDisplayMargin.store(on); }
    bool isDisplayDescription() const { return m_isDisplayDescription.load(); }
    void setIsDisplayDescription(bool on) { m_isDisplayDescription.store(on); }

    // The system settings' test mode until something sets it for this run.
    bool isTestMode() const;
    void setIsTestMode(bool on) { m_isTestMode.store(on ? 1 : 0); }

    // A collaboration file is in use.
    bool isPirolexCollabo() const { return m_isPirolex.load(); }
    void setIsPirolexCollabo(bool on) { m_isPirolex.store(on); }
    QString pirolexFilePath() const { return locked(m_pirolexFilePath); }
    void setPirolexFilePath(const QString& path) { setLocked(m_pirolexFilePath, path); }
    QVariantMap pirolexInfoDict() const { return locked(m_pirolexInfoDict); }
    void setPirolexInfoDict(const QVariantMap& info) { setLocked(m_pirolexInfoDict, info); }

    bool isFirstDisplayThreeType() const { return m_isFirstDisplayThreeType.load(); }
    void setIsFirstDisplayThreeType(bool on) { m_isFirstDisplayThreeType.store(on); }
    bool isMoveAutolayoutFromTemplate() const { return m_moveAutolayoutFromTemplate.load(); }
    void setIsMoveAutolayoutFromTemplate(bool on) { m_moveAutolayoutFromTemplate.store(on); }
    bool isMoveOrganizerFromTemplate() const { return m_moveOrganizerFromTemplate.load(); }
    void setIsMoveOrganizerFromTemplate(bool on) { m_moveOrganizerFromTemplate.store(on); }

    // A folder of panel group 1, 2 or 3 was chosen in this run.
    bool isReferenceSavePath1() const { return m_isReferenceSavePath1.load(); }
    void setIsReferenceSavePath1(bool on) { m_isReferenceSavePath1.store(on); }
    bool isReferenceSavePath2() const { return m_isReferenceSavePath2.load(); }
    void setIsReferenceSavePath2(bool on) { m_isReferenceSavePath2.store(on); }
    bool isReferenceSavePath3() const { return m_isReferenceSavePath3.load(); }
    void setIsReferenceSavePath3(bool on) { m_isReferenceSavePath3.store(on); }

    // The open project is stored in page-split form.
    bool isOpenPageSplitFormatProject() const { return m_isOpenPageSplitFormatProject.load(); }
    void setOpenPageSplitFormatProject(bool on) { m_isOpenPageSplitFormatProject.store(on); }
    bool isSaveAs() const { return m_isSaveAs.load(); }
    void setIsSaveAs(bool on) { m_isSaveAs.store(on); }
    // 1 while a new-book flow targets the autolayout window, else 0.
    qint64 newOpenProjectModeType() const { return m_newOpenProjectModeType.load(); }
    void setNewOpenProjectModeType(qint64 type) { m_newOpenProjectModeType.store(type); }

    // Set while a book is made for the autolayout, or while its window exists.
    bool isNewAutolayout() const { return m_newAutolayout.load() || m_autolayoutWindowExists.load(); }
    void setIsNewAutolayout(bool on) { m_newAutolayout.store(on); }
    void setAutolayoutWindowExists(bool exists) { m_autolayoutWindowExists.store(exists); }
    // Set around opening the autolayout on the open book from the menu.
    bool editAutolayout() const { return m_editAutolayout.load(); }
    void setEditAutolayout(bool on) { m_editAutolayout.store(on); }

    // The window layout record, the palette record the user registered and the
    // initial layout, each absent until made. Readers get a copy; an update
    // edits the one dictionary in place and does nothing when it is absent.
    std::optional<QVariantMap> windowsInfoDictionary() const { return locked(m_windowsInfoDic); }
    void setWindowsInfoDictionary(std::optional<QVariantMap> record) { setLocked(m_windowsInfoDic, std::move(record)); }
    bool updateWindowsInfoDictionary(const std::function<void(QVariantMap&)>& edit);
    std::optional<QVariantMap> paletteInfoDictionary() const { return locked(m_paletteInfoDic); }
    void setPaletteInfoDictionary(std::optional<QVariantMap> record) { setLocked(m_paletteInfoDic, std::move(record)); }
    std::optional<QVariantMap> windowsInfoInitDictionary() const { return locked(m_windowsInfoInitDic); }
    void setWindowsInfoInitDictionary(std::optional<QVariantMap> record)
    {
        setLocked(m_windowsInfoInitDic, std::move(record));
    }

    // Whether pages open as tabs of one page window; a missing switch answers
    // YES and is stored so.
    bool documentWindowIsTab();
    // Whether palettes are fixed in place; without a layout record NO, a record
    // without the key answers and stores NO.
    bool isPaletteFixed();
    // Whether folder palettes are shown: the layout record's choice; a record
    // without one stores and answers the system settings' default.
    bool isFolderReference();

private:
    template <class T> T locked(const T& field) const
    {
        std::lock_guard lock(m_mutex);
        return field;
    }
    template <class T> void setLocked(T& field, T value)
    {
        std::lock_guard lock(m_mutex);
        field = std::move(value);
    }

    const TKRSystemSettings& m_systemSettings;
    platform::UserDefaults& m_userDefaults;

    std::atomic<int> m_displayMode{DocumentMode};
    std::atomic<bool> m_isDisplayMargin{false};
    std::atomic<bool> m_isDisplayDescription{true};
    std::atomic<int> m_isTestMode{-1}; // -1: as the system settings say
    std::atomic<bool> m_isPirolex{false};
    std::atomic<bool> m_isFirstDisplayThreeType{false};
    std::atomic<bool> m_moveAutolayoutFromTemplate{false};
    std::atomic<bool> m_moveOrganizerFromTemplate{false};
    std::atomic<bool> m_isReferenceSavePath1{false};
    std::atomic<bool> m_isReferenceSavePath2{false};
    std::atomic<bool> m_isReferenceSavePath3{false};
    std::atomic<bool> m_isOpenPageSplitFormatProject{false};
    std::atomic<bool> m_isSaveAs{false};
    std::atomic<qint64> m_newOpenProjectModeType{0};
    std::atomic<bool> m_newAutolayout{false};
    std::atomic<bool> m_autolayoutWindowExists{false};
    std::atomic<bool> m_editAutolayout{false};

    mutable std::mutex m_mutex;
    QString m_pirolexFilePath;
    QVariantMap m_pirolexInfoDict;
    std::optional<QVariantMap> m_windowsInfoDic;
    std::optional<QVariantMap> m_paletteInfoDic;
    std::optional<QVariantMap> m_windowsInfoInitDic;
};
