/*
 * Builds the panes of two page tools, background colour and zoom, on a shared row of position
 * fields that are shown but locked. The colour pane keeps the tool's colour in its colour button;
 * the colour window changes it, and a second button applies it to the album's pages after a
 * question. The zoom pane holds a mode and posts a notification for each of its three buttons.
 * Reports and resets lock the shared fields again and enable the tool's own controls.
 */
#include "editors/PageToolMenuViews.h"

#include "canvas/CanvasKeys.h"
#include "canvas/CanvasShellServices.h"
#include "canvas/TKRDocumentView.h"
#include "editors/ColorSelectButton.h"
#include "editors/EditorsKeys.h"
#include "foundation/ui/MenuTextField.h"
#include "foundation/ui/MouseOverButton.h"
#include "model/book/BookTaskServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "platform/UiServices.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace editors {

namespace {

QString pageToolLocalized(const char* key) { return platform::LocalizedStrings::localized(QLatin1String(key)); }

} // namespace

// ---- the shared row ----

PageToolMenuView::PageToolMenuView(int objectType, QWidget* parent)
    : RectMenuPane(objectType, EntryPaths::Shared, parent)
{
    for (MenuTextField* field : rectFields()) {
        field->setReadOnly(true);
        setWindowBackground(field, true);
    }
    // Inside a constructor this virtual call runs this class's version, even when a derived pane
    // is being built.
    setCreateObjectMenuEditable(false);
}

MouseOverButton* PageToolMenuView::makePageToolButton(QWidget* parent, const QString& image,
                                                      const QString& mouseOver, const QString& disabled,
                                                      const char* toolTipKey)
{
    auto* button = new MouseOverButton(parent);
    button->setNormalImage(uiImage(image));
    button->setImage(uiImage(image));
    button->setMouseOverImage(uiImage(mouseOver));
    // An empty name means the button gets no disabled picture; the all-pages button is made that
    // way.
    if (!disabled.isEmpty())
        button->setDisabledImage(uiImage(disabled));
    button->setToolTip(pageToolLocalized(toolTipKey));
    return button;
}

void PageToolMenuView::resetLocate()
{
    clearFields();
    setCreateObjectMenuEditable(false);
    // Reaches the derived pane's override, so the tool's own controls open while the shared fields
    // stay locked.
    setAppendixMenuEditable(true);
}

void PageToolMenuView::setCreateObjectMenuEditable(bool editable) { setRectEditable(editable); }

// ---- background colour ----

BGColorMenuView::BGColorMenuView(QWidget* parent) : PageToolMenuView(kBgColorType, parent)
{
    m_color = new ColorSelectButton(this);
    // Black is the colour until a report or the user brings another.
    m_color->setSelectColorRGB(ColorRGB::blackColorRGB());
    m_color->setToolTip(pageToolLocalized("STR_MENU_E_COLOR"));
    m_allPages = makePageToolButton(this, QStringLiteral("bg_all_mac"), QStringLiteral("bg_all_mac_on"), QString(),
                                    "STR_MENU_E_TARGET_ALL_PAGES");
    connect(m_color, &QAbstractButton::clicked, this, [this] { showColorWindow(); });
    connect(m_allPages, &QAbstractButton::clicked, this, [this] { clickAllBackColor(); });

    auto& center = platform::NotificationCenter::defaultCenter();
    // The tool palette asks for the dialog right after choosing the tool.
    m_openObserver = platform::ObserverGuard(
        center, center.addObserver(canvas::kOpenColorWindow, nullptr, [this](const platform::Notification&) {
            showColorWindow();
        }));

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    layout->addSpacing(12);
    layout->addWidget(m_color);
    layout->addWidget(m_allPages);
    layout->addStretch(1);
}

BGColorMenuView::~BGColorMenuView() = default;

// Does not look at the report's type, unlike the line's pane; all it takes from the report is the
// colour.
void BGColorMenuView::setDataInfo(const QVariantMap& info)
{
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
    const QVariant colour = info.value(objects::kAppMenuColorRGB);
    // A report without a colour gives an invalid QVariant, which cannot be converted, so the
    // button keeps the colour it has.
    if (colour.canConvert<ColorRGB>())
        m_color->setSelectColorRGB(colour.value<ColorRGB>());
}

// The result holds no position or size, although the pane shows those fields.
QVariantMap BGColorMenuView::getDataInfo() const
{
    return {{objects::kAppMenuObjType, kBgColorType},
            {objects::kAppMenuColorRGB, QVariant::fromValue(m_color->selectColorRGB())}};
}

// The all-pages button is not touched, so it stays usable when the colour button is locked.
void BGColorMenuView::setAppendixMenuEditable(bool editable) { m_color->setEnabled(editable); }

void BGColorMenuView::showColorWindow()
{
    // No preview, reset or choice of an object: every change and the OK'd
    // colour are only the tool's colour.
    runColorSequence(m_color, {canvas::kToolBackColor, QString(), canvas::kToolBackColor});
}

// Asks first and looks up the album and the task service afterwards, so the pages come from the
// album that is current once the question is answered. A missing service, album or page ends it
// with nothing changed and no message.
void BGColorMenuView::clickAllBackColor()
{
    platform::UiServices* ui = platform::UiServices::instance();
    if (!ui)
        return;
    platform::AlertRequest request;
    request.title = pageToolLocalized("STR_COMMON_CONFIRMATION");
    request.message = pageToolLocalized("STR_CONFIRMATION_MSG_DRAW_BG_ALL_PAGES");
    request.buttons = {pageToolLocalized("STR_COMMON_OK_BTN"), pageToolLocalized("STR_COMMON_CANCEL_BTN")};
    request.style = platform::AlertStyle::Informational;
    // Button 1 is the cancel button, from the order of the list above.
    if (ui->alert(request).button == 1)
        return;
    const CanvasShellServices* shell = CanvasShellServices::instance();
    // The album can be non-null only if the shell is, which is why the loop below uses the shell
    // without another test.
    const std::shared_ptr<TKRAlbumObject> album = shell ? shell->currentAlbum() : nullptr;
    BookTaskServices* tasks = BookTaskServices::instance();
    if (!album || !tasks)
        return;
    const TKRAlbumObject::PageList pages = album->getPageArray();
    if (pages.isEmpty())
        return;
    // The pages go to the service in one call rather than one by one, with the colour the button
    // holds now.
    tasks->changeBackgroundColorOfAllPages(pages, m_color->selectColorRGB());
    for (const auto& page : pages) {
        // A page without a document view gives null and is skipped, as there is nothing to
        // repaint.
        if (TKRDocumentView* view = shell->documentViewWithPage(page->getPageNum()))
            view->update();
    }
}

// ---- zoom ----

LupeMenuView::LupeMenuView(QWidget* parent) : PageToolMenuView(kLupeType, parent)
{
    // Derives the three picture names from one base: "Btn_kaku_17" also needs "Btn_kaku_17_hov"
    // and "Btn_kaku_17_dis".
    const auto make = [this](const QString& base, const char* toolTipKey) {
        return makePageToolButton(this, base, base + QStringLiteral("_hov"), base + QStringLiteral("_dis"),
                                  toolTipKey);
    };
    m_expand = make(QStringLiteral("Btn_kaku_17"), "STR_MENU_E_ZOOM_IN");
    m_reduction = make(QStringLiteral("Btn_kaku_18"), "STR_MENU_E_ZOOM_OUT");
    m_fit = make(QStringLiteral("Btn_kaku_19"), "STR_MENU_E_FIT_WINDOW");
    // The lambda captures the pane and not the mode, so it posts the mode held at the time of the
    // click.
    connect(m_expand, &QAbstractButton::clicked, this,
            [this] { postFrom(canvas::kExtensionMenuLupeExpand, m_expand, m_lupeMode); });
    connect(m_reduction, &QAbstractButton::clicked, this,
            [this] { postFrom(canvas::kExtensionMenuLupeReduction, m_reduction, m_lupeMode); });
    // Carries a fixed -1.0 where the other two buttons carry the mode.
    connect(m_fit, &QAbstractButton::clicked, this,
            [this] { postFrom(canvas::kChangeScaleDocumentWindow, m_fit, -1.0); });

    auto* layout = new QHBoxLayout(this);
    addRectFields(layout);
    layout->addSpacing(12);
    for (QWidget* w : {m_expand, m_reduction, m_fit})
        layout->addWidget(w);
    layout->addStretch(1);
}

// Nothing in the report is read; its arrival only puts the locks back in place.
void LupeMenuView::setDataInfo(const QVariantMap&)
{
    setCreateObjectMenuEditable(false);
    setAppendixMenuEditable(true);
}

// The mode is the one setting this tool has to hand on, so no position or size goes with it.
QVariantMap LupeMenuView::getDataInfo() const
{
    return {{objects::kAppMenuObjType, kLupeType}, {kAppMenuLupeMode, m_lupeMode}};
}

} // namespace editors
