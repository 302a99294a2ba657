/*
 * Asks a question with two buttons and returns the answer as the result of exec(). A button stores
 * its code and closes the window; closing leads through QDialog to done, which passes on the
 * stored code instead of Qt's own.
 */
#include "app/windows/TKROpenSplitPageProjectWindow.h"

#include "app/windows/ChoiceWindowLayout.h"
#include "platform/LocalizedStrings.h"

#include <QPushButton>

TKROpenSplitPageProjectWindow::TKROpenSplitPageProjectWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(platform::localized("STR_OPEN_PAGE_SPLIT_TITLE"));
    const app::ChoiceWindowParts parts = app::layOutChoiceWindow(
        *this, "STR_OPEN_PAGE_SPLIT_MESSAGE",
        {{"STR_OPEN_PAGE_SPLIT_OPEN_SOME_PAGES", [this] { clickOpenPartPageButton(); }},
         {"STR_OPEN_PAGE_SPLIT_OPEN_ALL_PAGES", [this] { clickOpenAllPageButton(); }}});
    m_messageLabel = parts.message;
    // The positions follow the order of the button list above.
    m_openPartPage = parts.buttons.at(0);
    m_openAllPage = parts.buttons.at(1);
    m_openAllPage->setDefault(true);
    m_retCode = 0;
}

void TKROpenSplitPageProjectWindow::clickedWith(qint64 code)
{
    // Stored first, because close() runs done before it returns.
    m_retCode = code;
    close();
}

void TKROpenSplitPageProjectWindow::clickOpenAllPageButton() { clickedWith(1); }
void TKROpenSplitPageProjectWindow::clickOpenPartPageButton() { clickedWith(2); }

void TKROpenSplitPageProjectWindow::done(int) { QDialog::done(int(m_retCode)); }
