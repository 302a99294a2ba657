/*
 * Lets the user pick a product by type, size, page count, finish and colour space, and records the
 * choice for the new book. A choice in a pop-up goes through levelChanged() to m_cascade, which
 * holds the lists and selections; updatePopUps() then shows its state. Products handed in through
 * selectBook() or pirolexSelectBook() take the same path, with the pane as sender. The constructor
 * only builds the widgets: awakeFromNib() must run to fill the type list. OK leads through
 * createBook() to windowClose(), Cancel goes there directly.
 */
#include "catalogue/ui/NewDocumentView.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"
#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/PickerPopUps.h"
#include "foundation/FoundationKeys.h"
#include "foundation/TKRUtils_folders.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationCenter.h"
#include "platform/UiServices.h"
#include "platform/UserDefaults.h"
#include "settings/AppDelegateState.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRConfigurationData.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using catalogue::PickerLevel;
using catalogue::PickerSender;

namespace {

using platform::localized;

using AlbumSettingKey = TKRConfigurationData::AlbumSettingKey;

} // namespace

NewDocumentView::NewDocumentView(catalogue::PickerMember member, TKRConfigurationData& store, QWidget* parent)
    : QWidget(parent)
    , m_cascade(member)
    , m_store(store)
    , m_picture(catalogue::ProductPicture::pickerPanesLock(), [this](const QImage& image) { showPicture(image); })
{
    m_retCode = 0;
    // The index has to be read before the next line gives it to the cascade; whether reading
    // succeeded is kept in m_indexRead.
    m_indexRead = readBookIndexFile();
    m_cascade.setBookIndexDict(m_bookIndexDict);
    m_cascade.setPictureRequest([this](const QString& code) { startDownload(code); });

    m_uiController = {{catalogue::kWindowTitle, localized(catalogue::kStrCreateTitle)},
                      {catalogue::kBookTypeTitle, localized(catalogue::kStrCreateBookType)},
                      {catalogue::kBookSizeTitle, localized(catalogue::kStrCreateSize)},
                      {catalogue::kFinishingTitle, localized(catalogue::kStrCreateFinish)},
                      {catalogue::kColorSpaceTitle, localized(catalogue::kStrCreateColorSpace)},
                      {catalogue::kCancelTitle, localized(catalogue::kStrCreateCancelBtn)},
                      {catalogue::kOkTitle, localized(catalogue::kStrCreateOkBtn)}};
    // The page count is the user's choice only for a book made for the page windows.
    if (member == catalogue::PickerMember::FavoriteEditor
        || AppDelegateState::sharedInstance().newOpenProjectModeType() == 0)
        m_uiController.insert(catalogue::kPageNumberTitle, localized(catalogue::kStrCreatePageNum));
    buildWidgets();
}

NewDocumentView::~NewDocumentView() = default;

bool NewDocumentView::readBookIndexFile()
{
    return catalogue::readBookIndex(TKRUtils::bookIndexXmlFilePath(), catalogue::BookIndexUser::Pickers,
                                    m_bookIndexDict);
}

void NewDocumentView::buildWidgets()
{
    const catalogue::PickerWidgets widgets = catalogue::buildPickerWidgets(*this, m_uiController, catalogue::kOkTitle);
    m_titles = widgets.titles;
    m_popUps = widgets.popUps;
    // Indexed by level in the loop below, so the order must match the PickerLevel values. Each
    // step receives its own pop-up as sender, by which levelChanged() recognises a choice of the
    // user.
    void (NewDocumentView::*const steps[])(const QObject*) = {
        &NewDocumentView::bookTypeChanged, &NewDocumentView::bookSizeChanged, &NewDocumentView::pageNumberChanged,
        &NewDocumentView::finishingChanged, &NewDocumentView::colorSpaceChanged};
    for (int level = 0; level < catalogue::kPickerLevelCount; ++level) {
        // Only a choice of the user runs the step; the pane sets the pop-ups quietly.
        connect(m_popUps[level], &QComboBox::activated, this,
                [this, popUp = m_popUps[level], step = steps[level]] { (this->*step)(popUp); });
    }
    m_bookTypeButton = m_popUps[catalogue::kBookTypeLevel];
    m_bookSizeButton = m_popUps[catalogue::kSizeLevel];
    m_pageNumberButton = m_popUps[catalogue::kPageLevel];
    m_finishingButton = m_popUps[catalogue::kFinishLevel];
    m_colorSpaceButton = m_popUps[catalogue::kColorSpaceLevel];
    // The missing title, decided in the constructor, is the sign that the page count is not
    // offered. The widgets are hidden rather than removed, so m_popUps can still be indexed by
    // level.
    if (!m_uiController.contains(catalogue::kPageNumberTitle)) {
        m_titles[catalogue::kPageLevel]->hide();
        m_pageNumberButton->hide();
    }
    m_imageView = widgets.imageView;
    m_saveFormatText = widgets.saveFormatText;
    m_saveFormatButton = widgets.saveFormatButton;
    m_cancelButton = widgets.cancelButton;
    m_okButton = widgets.okButton;
    connect(m_cancelButton, &QPushButton::clicked, this, &NewDocumentView::cancelButtonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &NewDocumentView::okButtonClicked);
}

void NewDocumentView::awakeFromNib()
{
    m_retCode = 0;
    // Clears what an earlier run left chosen, so the pane can be woken again and start afresh.
    for (int level = 0; level < catalogue::kPickerLevelCount; ++level)
        m_cascade.forget(PickerLevel(level));
    m_cascade.setBookTypeSelectIndex(-1);
    // Asks first whether a value is stored at all; without one, the default colour space is
    // position 0.
    const bool stored = m_store.configurationData(TKRConfigurationData::kAlbumSetting,
                                                  AlbumSettingKey::DefaultColorSpace).isValid();
    m_cascade.setDefaultColorSpace(
        stored ? m_store.configurationIntData(TKRConfigurationData::kAlbumSetting, AlbumSettingKey::DefaultColorSpace)
               : 0);
    catalogue::PickerList& types = m_cascade.list(catalogue::kBookTypeLevel);
    types.content = m_bookIndexDict.value(catalogue::kBookTypeList).toList();
    // Position 0 is the placeholder entry; an index without types gets -1, as there is nothing to
    // point at.
    types.selectionIndex = types.content.isEmpty() ? -1 : 0;
    // The pane itself is the sender, so the cascade is told that no pop-up was used. The type list
    // must be filled and its selection set before this call.
    bookTypeChanged(this);
    m_saveFormatButton->setCurrentIndex(getAlbumSaveMode());
    m_cascade.setSaveFormatEnabled(false);
    updatePopUps();
}

void NewDocumentView::levelChanged(PickerLevel level, const QObject* sender)
{
    // Only the level's own pop-up counts as a choice of the user, and its current row is passed
    // along. Any other sender is reported as the pane with -1; the callers here set the list's
    // selectionIndex beforehand instead.
    const bool byPopUp = sender == m_popUps[level];
    m_cascade.levelChanged(level, byPopUp ? PickerSender::PopUp : PickerSender::Pane,
                           byPopUp ? m_popUps[level]->currentIndex() : -1);
    updatePopUps();
}

void NewDocumentView::bookTypeChanged(const QObject* sender) { levelChanged(catalogue::kBookTypeLevel, sender); }
void NewDocumentView::bookSizeChanged(const QObject* sender) { levelChanged(catalogue::kSizeLevel, sender); }
void NewDocumentView::pageNumberChanged(const QObject* sender) { levelChanged(catalogue::kPageLevel, sender); }
void NewDocumentView::finishingChanged(const QObject* sender) { levelChanged(catalogue::kFinishLevel, sender); }
void NewDocumentView::colorSpaceChanged(const QObject* sender) { levelChanged(catalogue::kColorSpaceLevel, sender); }

void NewDocumentView::updatePopUps()
{
    catalogue::showPickerLists(m_cascade, m_popUps);
    m_saveFormatButton->setEnabled(m_cascade.isSaveFormatEnabled());
}

int NewDocumentView::getAlbumSaveMode() const { return catalogue::storedSaveFormatPosition(m_store); }

void NewDocumentView::setAlbumSaveMode()
{
    // Both settings are stored as positions in their pop-ups, not as codes. The colour space
    // position is read back in awakeFromNib() and presetLowerLevels(), so reordering that list
    // would change the meaning of stored values.
    catalogue::storeSaveFormatPosition(m_store, m_saveFormatButton->currentIndex());
    m_store.setConfigurationIntData(m_colorSpaceButton->currentIndex(), TKRConfigurationData::kAlbumSetting,
                                    AlbumSettingKey::DefaultColorSpace);
}

void NewDocumentView::startDownload(const QString& bookTypeCode) { m_picture.startDownload(bookTypeCode); }

void NewDocumentView::showPicture(const QImage& image) { catalogue::showPickerPicture(*m_imageView, image); }

namespace {

// A code of a product handed in from elsewhere; a missing or non-text value is
// an empty code.
QString productCode(const QVariantMap& product, const QString& key)
{
    const QVariant value = product.value(key);
    // The type is tested instead of converting: a number 12 gives an empty code, not "12".
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("");
}

// The position of the book type with that code, from the placeholder on; -1 for none.
int typePosition(const catalogue::PickerList& types, const QString& code)
{
    // Compares codes over the whole list and returns the first match, so of two types with the
    // same code the earlier one is taken.
    for (int i = 0; i < types.content.size(); ++i) {
        if (types.content.at(i).toMap().value(catalogue::kBookTypeCode).toString() == code)
            return i;
    }
    return -1;
}

} // namespace

void NewDocumentView::selectBook(const std::optional<QVariantMap>& entry)
{
    // Drops a product set by an earlier pirolexSelectBook() before anything else is worked out.
    m_cascade.setPirolexSelectBook(std::nullopt);
    // Sets the state the pane shows when no entry is given. A type already chosen is applied
    // again, with its remembered position put back when it lies beyond the placeholder. Otherwise
    // the lists from type to finish go to position 0 and the levels below the type are disabled.
    if (m_cascade.isSelected(catalogue::kBookTypeLevel)) {
        if (m_cascade.bookTypeSelectIndex() > 0)
            m_cascade.list(catalogue::kBookTypeLevel).selectionIndex = int(m_cascade.bookTypeSelectIndex());
        m_cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
    } else {
        for (PickerLevel level : {catalogue::kBookTypeLevel, catalogue::kSizeLevel, catalogue::kPageLevel,
                                  catalogue::kFinishLevel})
            m_cascade.list(level).selectionIndex = 0;
        for (PickerLevel level : {catalogue::kSizeLevel, catalogue::kPageLevel, catalogue::kFinishLevel,
                                  catalogue::kColorSpaceLevel})
            m_cascade.setEnabled(level, false);
        m_cascade.setSaveFormatEnabled(false);
    }
    if (entry) {
        // The former choice is forgotten before the entry's type is looked up, so that an unknown
        // type cannot leave the old product counting as chosen. The colour space is not part of
        // this.
        for (PickerLevel level : {catalogue::kBookTypeLevel, catalogue::kSizeLevel, catalogue::kPageLevel,
                                  catalogue::kFinishLevel})
            m_cascade.forget(level);
        const int position = typePosition(m_cascade.list(catalogue::kBookTypeLevel),
                                          productCode(*entry, settings::kBookTypeKey));
        if (position < 0) {
            // The pop-ups keep what they show; nothing counts as chosen until the user chooses.
            if (platform::UiServices* ui = platform::UiServices::instance()) {
                platform::AlertRequest alert;
                alert.title = localized(catalogue::kStrCommonWarningTitle);
                alert.message = localized(catalogue::kStrNoSelectionItem);
                alert.buttons = {localized(catalogue::kStrCommonOkBtn)};
                ui->alert(alert);
            }
        } else {
            m_cascade.list(catalogue::kBookTypeLevel).selectionIndex = position;
            // The type has to be applied before the lower levels are preset, as their codes are
            // looked up in the cascade afterwards.
            m_cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
            if (m_cascade.isSelected(catalogue::kBookTypeLevel))
                presetLowerLevels(*entry);
        }
    }
    updatePopUps();
}

void NewDocumentView::pirolexSelectBook(const std::optional<QVariantMap>& product)
{
    if (!product)
        return;
    // Handed to the cascade before the first levelChanged(), so it is already there when the
    // levels are worked out.
    m_cascade.setPirolexSelectBook(product);
    const int position = typePosition(m_cascade.list(catalogue::kBookTypeLevel),
                                      productCode(*product, settings::kBookTypeKey));
    // An unknown type gives -1, which becomes the placeholder at 0. Unlike in selectBook(), no
    // alert is shown.
    m_cascade.list(catalogue::kBookTypeLevel).selectionIndex = std::max(position, 0);
    m_cascade.levelChanged(catalogue::kBookTypeLevel, PickerSender::Pane);
    if (m_cascade.isSelected(catalogue::kBookTypeLevel)) {
        // The checks that follow go from the top level down, and the first level left unselected
        // decides what is reset. A product with a known size but an unknown page count, for
        // example, puts page and finish back to 0 and disables only the finish, so the user can go
        // on from the page count.
        presetLowerLevels(*product);
        // What the product names but the index does not offer starts from the placeholders.
        if (!m_cascade.isSelected(catalogue::kSizeLevel)) {
            for (PickerLevel level : {catalogue::kSizeLevel, catalogue::kPageLevel, catalogue::kFinishLevel})
                m_cascade.list(level).selectionIndex = 0;
            m_cascade.setEnabled(catalogue::kPageLevel, false);
            m_cascade.setEnabled(catalogue::kFinishLevel, false);
            m_cascade.list(catalogue::kColorSpaceLevel).selectionIndex = 0;
        } else if (!m_cascade.isSelected(catalogue::kPageLevel)) {
            m_cascade.list(catalogue::kPageLevel).selectionIndex = 0;
            m_cascade.list(catalogue::kFinishLevel).selectionIndex = 0;
            m_cascade.setEnabled(catalogue::kFinishLevel, false);
        } else if (!m_cascade.isSelected(catalogue::kFinishLevel)) {
            m_cascade.list(catalogue::kFinishLevel).selectionIndex = 0;
        }
    }
    updatePopUps();
}

void NewDocumentView::presetLowerLevels(const QVariantMap& product)
{
    const std::pair<PickerLevel, const QString*> levels[] = {{catalogue::kSizeLevel, &settings::kSizeKey},
                                                             {catalogue::kPageLevel, &settings::kPageKey},
                                                             {catalogue::kFinishLevel, &settings::kFinishKey}};
    // The order is size, page, finish, and levelChanged() runs inside the loop, so a level's code
    // is looked up only after the choice above it has been applied.
    for (const auto& [level, key] : levels) {
        // A position of 0 counts as no match here and leaves the list's own selection as it is.
        // levelChanged() runs in both cases.
        if (const int position = m_cascade.positionOfCode(level, productCode(product, *key)))
            m_cascade.list(level).selectionIndex = position;
        m_cascade.levelChanged(level, PickerSender::Pane);
    }
    const QVariant stored
        = m_store.configurationData(TKRConfigurationData::kAlbumSetting, AlbumSettingKey::DefaultColorSpace);
    // Without a stored position, the colour space stays as the cascade left it after the finish.
    if (stored.isValid()) {
        const int position
            = m_store.configurationIntData(TKRConfigurationData::kAlbumSetting, AlbumSettingKey::DefaultColorSpace);
        m_cascade.setDefaultColorSpace(position);
        catalogue::PickerList& colorSpaces = m_cascade.list(catalogue::kColorSpaceLevel);
        colorSpaces.selectionIndex = position;
        m_cascade.levelChanged(catalogue::kColorSpaceLevel, PickerSender::Pane);
    }
}

void NewDocumentView::okButtonClicked()
{
    // Set before createBook(), because windowClose() at its end passes the code to the dialog.
    m_retCode = 1;
    // Stored before the choice is checked, so save format and colour space are kept even when
    // createBook() stops at an incomplete choice.
    setAlbumSaveMode();
    createBook();
}

void NewDocumentView::cancelButtonClicked()
{
    // Must be set here: an OK that stopped at an incomplete choice has left the code at 1 with the
    // window still open.
    m_retCode = 0;
    windowClose();
}

void NewDocumentView::createBook()
{
    // With an incomplete choice nothing is written to the defaults and the window stays open for
    // the user to go on.
    if (!m_cascade.checkChosen())
        return;

    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // A product made without a page count or finish is met by an empty element too.
    const QVariantMap paths = catalogue::chosenFilePaths(m_bookIndexDict, m_cascade.productCodes(),
                                                         catalogue::EmptyCodeMatch::EmptyElement);
    // The paths go into the defaults one by one under their own keys, while the attributes below
    // are stored as a single map.
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        defaults.setValue(it.key(), it.value());
    const QVariantMap attributes = m_cascade.bookAttributes();
    defaults.setValue(foundation::kBookAttributes, attributes);
    // The new book is linked to no proof book.
    using ProofKey = TKRConfigurationData::ProofBookInfoKey;
    m_store.setConfigurationIntData(-1, TKRConfigurationData::kProofBookInfo, ProofKey::BookQueueID);
    m_store.setConfigurationBoolData(false, TKRConfigurationData::kProofBookInfo, ProofKey::AutoLinkage);
    // The defaults are complete and synchronised before the window closes, since the code waiting
    // for the dialog or for the close notification may read them.
    defaults.synchronize();
    windowClose();
}

void NewDocumentView::windowClose()
{
    // The picture object is told first, before the dialog ends and observers hear of the closing.
    m_picture.windowClose();
    // The pane may sit in a window that is no dialog, or in one already hidden; done() is then
    // left out. In a visible dialog the return code, 1 for OK and 0 for Cancel, becomes its
    // result.
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isVisible())
        dialog->done(int(m_retCode));
    // Posted in either case and after done(), so observers find the dialog already finished.
    platform::NotificationCenter::defaultCenter().post(catalogue::kCloseWindowNotification, this);
}
