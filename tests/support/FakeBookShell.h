#pragma once

#include "model/book/BookShellServices.h"

#include <QList>
#include <QSet>

// The shell as the page sees it: page windows that are open, and a message
// window whose check box the test ticks or not.
struct FakeBookShell : BookShellServices {
    QSet<qint64> openPages;
    bool tickCheckBox = false;
    struct Message {
        QString text;
        QString checkBoxText;
    };
    QList<Message> messages;

    std::optional<QString> openPanel(int, const QString&) override { return std::nullopt; }
    std::optional<QString> savePanel(int, const QString&, const QStringList&) override { return std::nullopt; }
    std::optional<SaveChoice> savePanelOfPageMulti(const QStringList&) override { return std::nullopt; }
    std::optional<SaveChoice> savePanelOfSelectSaveType(int, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    bool runMessageWindow(const QString& messageText, const QString& checkBoxText) override
    {
        messages.append({messageText, checkBoxText});
        return tickCheckBox;
    }
    bool isOpendWindowControllersWithPage(qint64 pageIndex) const override { return openPages.contains(pageIndex); }
    void makeWindowControllersWithPage(const std::shared_ptr<TKRPageObject>&) override {}
    void closeWindowControllersWithPage(qint64) override {}
    void updateWindowControllers() override {}
};
