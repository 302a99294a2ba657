/*
 * Settles which language record and office the program works with at start-up, and lets the office
 * be changed later. The start stores the language record, loads its text table, then refreshes the
 * stored office, takes the only one, or asks in the window. Both entry points fill the record and
 * list members and, before running the window, set the two mode flags, since the pop-up's content,
 * its index arithmetic and the OK button depend on them. The choice goes to the user defaults, and
 * the ruler unit is derived from what is stored there, so storing must come first.
 */
#include "server/LanguageSelectWindowController.h"

#include "foundation/FoundationKeys.h"
#include "foundation/TextValues.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "server/ServerKeys.h"
#include "server/StoredRecords.h"
#include "settings/DefinitionXml.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"
#include "settings/TKRSystemSettings.h"
#include "settings/TKRSystemValues.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

using Cat = TKRConfigurationData;

using platform::localized;

// The list entry whose "id" equals id without regard to case; -1 when none does.
int officeIndexOfId(const QVariantList& offices, const QString& id)
{
    // QString treats null and empty as equal in a comparison, so without the two null tests "no
    // office stored" would match a listed office whose id is empty.
    if (id.isNull())
        return -1;
    for (int i = 0; i < offices.size(); ++i) {
        const QString listed = server::textValue(offices.at(i).toMap(), server::officeKey(Cat::OfficeKey::id));
        if (!listed.isNull() && listed.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Null when no office is stored, which officeIndexOfId turns into -1.
QString storedOfficeId()
{
    const auto office = server::storedDictionary(foundation::kOffice);
    return office ? server::textValue(*office, server::officeKey(Cat::OfficeKey::id)) : QString();
}

} // namespace

LanguageSelectWindowController::LanguageSelectWindowController(QWidget* parent)
    : LanguageSelectWindowController(TKRConfigurationData::sharedInstance(), TKRSystemValues::sharedInstance(),
                                     parent)
{
}

LanguageSelectWindowController::LanguageSelectWindowController(TKRConfigurationData& store,
                                                               TKRSystemValues& systemValues, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_systemValues(systemValues)
{
    setModal(true);
    setFixedSize(380, 164);
    m_officeLabel = new QLabel(this);
    m_officeLabel->setGeometry(20, 18, 340, 20);
    m_officePopUp = new QComboBox(this);
    m_officePopUp->setGeometry(20, 42, 340, 28);
    m_officeLabel->setBuddy(m_officePopUp);
    m_alertLabel = new QLabel(this);
    m_alertLabel->setGeometry(20, 76, 340, 34);
    m_alertLabel->setWordWrap(true);
    QPalette alertColours = m_alertLabel->palette();
    alertColours.setColor(QPalette::WindowText, Qt::red);
    m_alertLabel->setPalette(alertColours);
    m_okButton = new QPushButton(this);
    m_okButton->setGeometry(250, 118, 110, 32);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { clickOk(); });
}

// The steps build on each other: the text table is needed to show the office names, and the office
// is needed for the unit. A false return does not undo what was stored before the failing step.
bool LanguageSelectWindowController::checkLanguageSelect()
{
    const auto language = m_store.languageInfoDic();
    if (!language)
        return false;
    m_languageInfoDic = *language;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(settings::kLanguage, m_languageInfoDic);
    defaults.synchronize();

    // The record comes from a downloaded file: its text table must lie in the
    // definition folder, never elsewhere.
    const QString root = QDir::cleanPath(TKRUtils::xmlRootFolderPath());
    const QString charsetPath =
        QDir::cleanPath(root + QLatin1Char('/') + server::textValue(m_languageInfoDic, server::kLanguageCharset));
    // cleanPath has already folded any "..", so with root "/d/xml" the entry "../t.xml" has become
    // "/d/t.xml" and fails. The slash in the test also keeps out a sibling such as
    // "/d/xml2/t.xml", and an empty entry, which leaves just the root.
    if (!charsetPath.startsWith(root + QLatin1Char('/'))) {
        settings::DefinitionXml::alertFailure(settings::kLangErrXmlFailed, charsetPath);
        return false;
    }
    if (!m_systemValues.setCharsetDic(charsetPath))
        return false;

    const auto offices = m_store.officeInfoList();
    if (!offices)
        return false;
    m_officeInfoList = *offices;

    // A known office is refreshed from the list, so that attributes a definition
    // update changed take effect; an office the list no longer has is chosen anew.
    const int known = officeIndexOfId(m_officeInfoList, storedOfficeId());
    if (known >= 0) {
        defaults.setValue(foundation::kOffice, m_officeInfoList.at(known));
        defaults.synchronize();
        const QVariant unit =
            defaults.dictionary(foundation::kDocumentWindowSetting).value(foundation::kDocumentWindowRulerUnit);
        // Only a unit still marked as not chosen is derived from the office; one the user picked
        // stays. The refreshed office must already be stored, because setDefaultUnitType reads it
        // from the defaults.
        if (unit.isValid() && foundation::intValue(unit) == server::kRulerUnitNotChosen)
            setDefaultUnitType();
        return true;
    }

    // With one office the window is skipped and selectedOfficeIndex answers 0. An empty list skips
    // it too, and writePlistFile then refuses index 0.
    if (m_officeInfoList.size() > 1) {
        m_forModify = false;
        m_canModify = true;
        if (!runModal())
            return false;
    }
    if (!writePlistFile())
        return false;
    setDefaultUnitType();
    return true;
}

// The window is shown even with a single office or an open book, but then only to look at: the
// pop-up is disabled and the result is false.
bool LanguageSelectWindowController::modifyLanguageSelect(bool isBookOpen)
{
    const auto language = m_store.languageInfoDic();
    const auto offices = m_store.officeInfoList();
    if (!language || !offices)
        return false;
    m_languageInfoDic = *language;
    m_officeInfoList = *offices;

    m_forModify = true;
    m_canModify = !isBookOpen;
    const bool ok = runModal();
    // writePlistFile stands last so that nothing is stored unless all other conditions hold.
    if (!ok || m_officeInfoList.size() <= 1 || isBookOpen || !writePlistFile())
        return false;
    // Unlike the refresh at start-up, a change of office replaces the ruler unit even if the user
    // had chosen one.
    setDefaultUnitType();
    return true;
}

void LanguageSelectWindowController::setDefaultUnitType()
{
    const auto office = server::storedDictionary(foundation::kOffice);
    const int unit = settings::unitFromOffice(office ? server::textValue(*office, server::officeKey(Cat::OfficeKey::unit)) : QString());
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // The whole dictionary is read, one entry replaced and the whole written back, so the other
    // window settings survive.
    QVariantMap setting = defaults.dictionary(foundation::kDocumentWindowSetting);
    setting.insert(foundation::kDocumentWindowRulerUnit, qint64(unit));
    defaults.setValue(foundation::kDocumentWindowSetting, setting);
    defaults.synchronize();
}

bool LanguageSelectWindowController::writePlistFile()
{
    const int index = selectedOfficeIndex();
    if (index < 0 || index >= m_officeInfoList.size())
        return false;
    const QVariant office = m_officeInfoList.at(index);
    if (office.typeId() != QMetaType::QVariantMap)
        return false;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(foundation::kOffice, office);
    defaults.synchronize();
    // A record the defaults cannot hold is not stored; the start must not go on
    // as if it were.
    return defaults.value(foundation::kOffice) == office;
}

void LanguageSelectWindowController::clickOk()
{
    // When nothing may be changed, OK counts as closing the window, so runModal reports false.
    if (!m_canModify) {
        reject();
        return;
    }
    // A change of office has no placeholder to guard against. At start-up the placeholder gives
    // -1, and the alert leaves the window open for another try.
    if (m_forModify || selectedOfficeIndex() >= 0) {
        accept();
        return;
    }
    if (platform::UiServices* ui = platform::UiServices::instance()) {
        platform::AlertRequest request;
        request.message = localized("STR_LANG_NOTSELECTED_OFFICE");
        request.buttons = {localized("STR_COMMON_OK_BTN")};
        ui->alert(request);
    }
}

// Filling the pop-up and reading its index both rely on this answer, so the mode flag and the list
// must not change between the two.
bool LanguageSelectWindowController::hasPlaceholder() const
{
    return !m_forModify && m_officeInfoList.size() > 1;
}

int LanguageSelectWindowController::selectedOfficeIndex() const
{
    // Without the window (a start with one office) that office is the choice.
    if (!m_windowLoaded)
        return 0;
    const int popUpIndex = m_officePopUp->currentIndex();
    if (popUpIndex < 0)
        return -1;
    // With the placeholder, item 0 becomes -1 and item 2 becomes office 1; without it, item 2 is
    // office 2.
    return popUpIndex - (hasPlaceholder() ? 1 : 0);
}

void LanguageSelectWindowController::windowDidLoad()
{
    setWindowTitle(localized("STR_LANG_TITLE"));
    m_officeLabel->setText(localized("STR_LANG_OFFICE"));
    m_alertLabel->clear();
    m_okButton->setText(localized("STR_LANG_BTN"));

    // Cleared first, since a second run would otherwise append the offices again.
    m_officePopUp->clear();
    if (hasPlaceholder())
        m_officePopUp->addItem(localized("STR_LANG_OFFICE"));
    for (const QVariant& office : std::as_const(m_officeInfoList))
        m_officePopUp->addItem(
            m_systemValues.stringFromCharset(server::textValue(office.toMap(), server::officeKey(Cat::OfficeKey::name))));
    if (m_forModify) {
        const int stored = officeIndexOfId(m_officeInfoList, storedOfficeId());
        // If the stored office is no longer listed, the pop-up stays on its first item.
        if (stored >= 0)
            m_officePopUp->setCurrentIndex(stored);
    } else {
        m_officePopUp->setCurrentIndex(0);
    }

    const bool severalOffices = m_officeInfoList.size() > 1;
    if (!m_canModify && severalOffices)
        m_alertLabel->setText(localized("STR_LANG_ERR_OPEN"));
    m_officePopUp->setEnabled(severalOffices && m_canModify);
}

bool LanguageSelectWindowController::runModal()
{
    windowDidLoad();
    // Set before exec because clickOk would otherwise see index 0 as chosen. It stays set after
    // hiding, as writePlistFile still reads the pop-up then.
    m_windowLoaded = true;
    const int code = exec();
    hide();
    return code == QDialog::Accepted;
}
