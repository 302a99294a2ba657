/*
 * Runs the change-book dialog: the widgets mirror a selection object that holds the lists and the
 * choice. The caller sets the book's codes first, then loadWindow reads the index and presets the
 * pop-ups once. After that each pop-up activation goes through levelChanged to the cascade, and
 * the pop-ups are redrawn from its lists. OK computes the results and sets m_retCode, and closing
 * passes through done, which answers that stored value instead of its argument.
 */
#include "catalogue/ui/ChangeBookSelectWindowController.h"

#include "catalogue/ui/CatalogueUiKeys.h"
#include "catalogue/ui/PickerPopUps.h"
#include "platform/LocalizedStrings.h"
#include "platform/UiServices.h"
#include "settings/TKRConfigurationData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>

using catalogue::PickerLevel;
using catalogue::PickerSender;

namespace {

using platform::localized;


} // namespace

ChangeBookSelectWindowController::ChangeBookSelectWindowController(QWidget* parent)
    : ChangeBookSelectWindowController(TKRConfigurationData::sharedInstance(), parent)
{
}

// m_pictureLock is declared before m_picture in the class, so the lock is built first and
// destroyed last. Keep that order, since m_picture is given the lock here.
ChangeBookSelectWindowController::ChangeBookSelectWindowController(TKRConfigurationData& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_picture(m_pictureLock, [this](const QImage& image) { showPicture(image); })
{
    setModal(true);
    // Filled before buildWidgets, which takes the label texts from this map.
    m_uiController = {{catalogue::kWindowTitle, localized(catalogue::kStrConvTitle)},
                      {catalogue::kBookTypeTitle, localized(catalogue::kStrConvBookType)},
                      {catalogue::kBookSizeTitle, localized(catalogue::kStrConvSize)},
                      {catalogue::kPageNumberTitle, localized(catalogue::kStrConvPageNum)},
                      {catalogue::kFinishingTitle, localized(catalogue::kStrConvFinish)},
                      {catalogue::kColorSpaceTitle, localized(catalogue::kStrConvColorSpace)},
                      {catalogue::kCancelTitle, localized(catalogue::kStrConvCancelBtn)},
                      {catalogue::kOKTitle, localized(catalogue::kStrConvOkBtn)}};
    setWindowTitle(m_uiController.value(catalogue::kWindowTitle).toString());
    buildWidgets();
    m_selection.cascade().setPictureRequest([this](const QString& code) { m_picture.startDownload(code); });
}

ChangeBookSelectWindowController::~ChangeBookSelectWindowController() = default;

void ChangeBookSelectWindowController::buildWidgets()
{
    const catalogue::PickerWidgets widgets = catalogue::buildPickerWidgets(*this, m_uiController, catalogue::kOKTitle);
    m_popUps = widgets.popUps;
    // Indexed by level, so the order must follow the PickerLevel values: book type, size, page,
    // finish, colour space.
    void (ChangeBookSelectWindowController::*const steps[])(const QObject*) = {
        &ChangeBookSelectWindowController::bookTypeChanged, &ChangeBookSelectWindowController::bookSizeChanged,
        &ChangeBookSelectWindowController::pageNumberChanged, &ChangeBookSelectWindowController::finishingChanged,
        &ChangeBookSelectWindowController::colorSpaceChanged};
    // activated fires only on a user's choice, not when updatePopUps sets an index, so a redraw
    // does not start another step. The pop-up passes itself as the sender, by which levelChanged
    // recognises it.
    for (int level = 0; level < catalogue::kPickerLevelCount; ++level)
        connect(m_popUps[level], &QComboBox::activated, this,
                [this, popUp = m_popUps[level], step = steps[level]] { (this->*step)(popUp); });
    m_imageView = widgets.imageView;
    m_saveFormatText = widgets.saveFormatText;
    m_saveFormatButton = widgets.saveFormatButton;
    m_cancelButton = widgets.cancelButton;
    m_okButton = widgets.okButton;
    connect(m_cancelButton, &QPushButton::clicked, this, &ChangeBookSelectWindowController::cancelButtonClicked);
    connect(m_okButton, &QPushButton::clicked, this, &ChangeBookSelectWindowController::okButtonClicked);
}

void ChangeBookSelectWindowController::loadWindow()
{
    // The start would reset the user's choice, so a show after an explicit loadWindow, or a second
    // show, must not run it again.
    if (m_loaded)
        return;
    m_loaded = true;
    awakeFromNib();
}

void ChangeBookSelectWindowController::showEvent(QShowEvent* event)
{
    loadWindow();
    QDialog::showEvent(event);
}

void ChangeBookSelectWindowController::awakeFromNib()
{
    m_retCode = 0;
    // The colour space comes third here, before page and finish. All five are strings, so a
    // swapped pair would still compile.
    m_selection.setBeforeCodes(m_beforeType, m_beforeSize, m_beforeColorSpace, m_beforePage, m_beforeFinsh);
    m_selection.initializeAndLoadBookIndex();
    // Asked only after the index is loaded, because canLeave looks at the number of book types the
    // load produced.
    if (!canLeave()) {
        m_cancelButton->setEnabled(false);
        // These flags leave out the close button, while the title bar stays.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    m_saveFormatButton->setCurrentIndex(getAlbumSaveMode());
    // The user cannot change the format here, so OK stores the position that was shown at the
    // start.
    m_saveFormatButton->setEnabled(false);
    updatePopUps();
}

// Example: under forced conversion a type list of size 1 holds just the placeholder, so the window
// can be left; with size 2 there is a target and it cannot.
bool ChangeBookSelectWindowController::canLeave() const
{
    // With nothing to choose OK can never pass, so the way out stays open even
    // when the book must be converted.
    return !m_ForcingConvert || !m_selection.hasTargets();
}

// A call from the level's own pop-up hands over its current index. Any other sender, null
// included, is treated as the pane and passes -1, so the cascade works from the selection it
// already holds. All pop-ups are redrawn afterwards, because one step can change the levels below
// it.
void ChangeBookSelectWindowController::levelChanged(PickerLevel level, const QObject* sender)
{
    const bool byPopUp = sender == m_popUps[level];
    m_selection.cascade().levelChanged(level, byPopUp ? PickerSender::PopUp : PickerSender::Pane,
                                       byPopUp ? m_popUps[level]->currentIndex() : -1);
    updatePopUps();
}

void ChangeBookSelectWindowController::bookTypeChanged(const QObject* sender)
{
    levelChanged(catalogue::kBookTypeLevel, sender);
}
void ChangeBookSelectWindowController::bookSizeChanged(const QObject* sender)
{
    levelChanged(catalogue::kSizeLevel, sender);
}
void ChangeBookSelectWindowController::pageNumberChanged(const QObject* sender)
{
    levelChanged(catalogue::kPageLevel, sender);
}
void ChangeBookSelectWindowController::finishingChanged(const QObject* sender)
{
    levelChanged(catalogue::kFinishLevel, sender);
}
void ChangeBookSelectWindowController::colorSpaceChanged(const QObject* sender)
{
    levelChanged(catalogue::kColorSpaceLevel, sender);
}

void ChangeBookSelectWindowController::updatePopUps() { catalogue::showPickerLists(m_selection.cascade(), m_popUps); }

void ChangeBookSelectWindowController::showPicture(const QImage& image)
{
    catalogue::showPickerPicture(*m_imageView, image);
}

void ChangeBookSelectWindowController::okButtonClicked()
{
    // An unchosen level ends OK here, before the question is asked, and the window stays open.
    if (!m_selection.cascade().checkChosen())
        return;
    platform::UiServices* ui = platform::UiServices::instance();
    // Without UI services the question cannot be asked, so nothing is changed and the window stays
    // open.
    if (!ui)
        return;
    platform::AlertRequest question;
    question.message = localized(catalogue::kStrConvWorning3);
    question.buttons = {localized(catalogue::kStrCommonYesBtn), localized(catalogue::kStrCommonNoBtn)};
    // The answer is the position in the buttons list: 0 is Yes, and anything else keeps the window
    // open with the choice intact.
    if (ui->alert(question).button != 0)
        return;
    // The results and m_retCode must be in place before done, which ends exec with m_retCode; the
    // caller reads the results after that.
    m_selection.settingInfo();
    m_retCode = 1;
    setAlbumSaveMode();
    done(1);
}

void ChangeBookSelectWindowController::cancelButtonClicked()
{
    m_retCode = 0;
    done(0);
}

int ChangeBookSelectWindowController::getAlbumSaveMode() const { return catalogue::storedSaveFormatPosition(m_store); }

void ChangeBookSelectWindowController::setAlbumSaveMode()
{
    catalogue::storeSaveFormatPosition(m_store, m_saveFormatButton->currentIndex());
}

// The argument is ignored, so a new way of closing must set m_retCode first. The picture work is
// ended before the dialog finishes.
void ChangeBookSelectWindowController::done(int)
{
    // Whatever closes the window, it answers what its buttons left.
    m_picture.windowClose();
    QDialog::done(int(m_retCode));
}

// Escape arrives here as well, so a forced conversion is held at this point and not just by the
// disabled Cancel button.
void ChangeBookSelectWindowController::reject()
{
    if (!canLeave())
        return;
    m_retCode = 0;
    done(0);
}

void ChangeBookSelectWindowController::closeEvent(QCloseEvent* event)
{
    // Covers a close request from the window system, which can come even when the title bar has no
    // close button.
    if (!canLeave()) {
        event->ignore();
        return;
    }
    m_retCode = 0;
    // For a visible dialog the base class calls reject, which leads on to done and so also ends
    // the picture work.
    QDialog::closeEvent(event);
}
