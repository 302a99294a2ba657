/*
 * Builds a modal, read-only form that shows an open book's path and product. The constructor
 * creates the rows and then has them filled from the stored book attributes, whose texts go
 * through the text table of TKRSystemValues. The attributes are read once, at construction, so a
 * later change to them does not reach an open panel. Only the page row can be replaced afterwards,
 * by the autolayout's page text.
 */
#include "app/windows/TKRProjectPropertyPanelController.h"

#include "catalogue/TKRAutoLayoutBookSpecUtilty.h"
#include "foundation/FoundationKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"
#include "settings/TKRSystemValues.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using platform::localized;

QString fromCharset(const QString& text) { return TKRSystemValues::sharedInstance().stringFromCharset(text); }

} // namespace

// CustomizeWindowHint drops the default window decorations, so only the title and the close button
// named here are requested.
TKRProjectPropertyPanelController::TKRProjectPropertyPanelController(const QString& albumPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_projectPath(albumPath)
{
    setModal(true);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes the member pointers by reference, so each call sets one label and field pair;
    // windowDidLoad relies on all six pairs being set.
    auto addRow = [this, form](QLabel*& label, QLineEdit*& field) {
        label = new QLabel(this);
        field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setFrame(false);
        field->setFocusPolicy(Qt::NoFocus);
        field->setMinimumWidth(320);
        QPalette palette = field->palette();
        // Painting the field's base in the window colour makes it look like plain text while it
        // stays a line edit.
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        field->setPalette(palette);
        form->addRow(label, field);
    };
    addRow(m_filePathLabel, m_filePathText);
    addRow(m_bookTypeLabel, m_bookTypeText);
    addRow(m_bookSizeLabel, m_bookSizeText);
    addRow(m_pageLabel, m_pageText);
    addRow(m_finishingLabel, m_finishingText);
    addRow(m_colorSpaceLabel, m_colorSpaceText);
    m_okButton = new QPushButton(this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { clickOk(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(14);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint: the user cannot resize it, and it follows the layout when
    // the contents change size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Must come last, as it writes into the widgets created above without checking them.
    windowDidLoad();
}

void TKRProjectPropertyPanelController::windowDidLoad()
{
    setWindowTitle(localized("STR_PROPERTY_TITLE"));
    m_okButton->setText(localized("STR_CREATE_OK_BTN"));
    m_filePathLabel->setText(localized("STR_PROPERTY_FILE_NAME"));
    m_bookTypeLabel->setText(localized("STR_CREATE_BOOKTYPE"));
    m_bookSizeLabel->setText(localized("STR_CREATE_SIZE"));
    m_pageLabel->setText(localized("STR_CREATE_PEGE_NUM"));
    m_finishingLabel->setText(localized("STR_CREATE_FINISH"));
    m_colorSpaceLabel->setText(localized("STR_CREATE_COLORSPACE"));

    const QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    // A value missing, or stored as something other than a text, shows empty.
    auto value = [&attributes](const QString& key) {
        const QVariant stored = attributes.value(key);
        return stored.typeId() == QMetaType::QString ? fromCharset(stored.toString()) : QString();
    };
    m_filePathText->setText(m_projectPath);
    m_bookTypeText->setText(value(settings::kBookTypeValue));
    m_bookSizeText->setText(value(settings::kSizeValue));
    m_pageText->setText(m_autoLayoutFlg ? fromCharset(m_autoLayoutPageNum) : value(settings::kPageValue));
    m_finishingText->setText(value(settings::kFinishValue));
    m_colorSpaceText->setText(value(settings::kColorSpaceValue));
}

// The constructor has already filled the page field by the time this can be called, so the field
// is written again here. When the lookup finds nothing, the raw text falls back to an empty
// string.
void TKRProjectPropertyPanelController::setAutoLayoutPageNum(const QString& pageCode)
{
    m_autoLayoutFlg = true;
    m_autoLayoutPageNum = TKRAutoLayoutBookSpecUtilty().getBookPageRaw(pageCode).value_or(QString());
    m_pageText->setText(fromCharset(m_autoLayoutPageNum));
}

void TKRProjectPropertyPanelController::clickOk() { done(1); }
