/*
 * Checks that null, a plain window and its child are not page windows, and that a new shell
 * reports none.
 */
#include "app/PageWindowShell.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(PageWindowShell, OnlyPageWindowsCount)
{
    QWidget plain;
    QWidget child(&plain);
    EXPECT_FALSE(app::PageWindowShell::isPageWindow(nullptr));
    EXPECT_FALSE(app::PageWindowShell::isPageWindow(&plain));
    EXPECT_FALSE(app::PageWindowShell::isPageWindow(&child));
    app::PageWindowShell shell;
    EXPECT_FALSE(shell.isMainWindowPageWindow());
}
