/*
 * Supplies mode views that hold a plain item list and a log, so tests can see what a
 * TKROrgThumbnailViewController asks of its views and in what order. Adding, inserting or removing
 * changes the list, writes the log and then tells the delegate, which may call back into the view.
 * makeFakeOrgList builds a controller over five such views and gives the test raw pointers to
 * them. After starting work on the list, a test calls settleOrgList before reading the views,
 * since requests arrive through queued calls.
 */
#pragma once

#include "organizer/OrgContextMenuGrid.h"
#include "organizer/TKROrgThumbnailModeView.h"
#include "organizer/TKROrgThumbnailViewController.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

// A mode view without a widget that keeps its item list and records every
// request, as "call:file name", in the order it was served. Like a grid it
// tells its delegate when its list grew or shrank.
struct FakeOrgModeView : TKROrgThumbnailModeView {
    QWidget* modeWidget() override
    {
        // Created on the first request, so a test that never asks for the widget does not create
        // one. The view keeps ownership.
        if (!widget)
            widget = std::make_unique<QWidget>();
        return widget.get();
    }
    // Resets a view between steps of a test: nothing is logged and the delegate is not told.
    // Settings such as activePath and sizeRate stay.
    void clear()
    {
        items.clear();
        calls.clear();
    }
    void setDelegate(TKROrgThumbnailViewController* delegate) override { m_delegate = delegate; }
    TKROrgThumbnailViewController* delegate() const override { return m_delegate; }
    void setActiveModeView(bool active) override { isActive = active; }

    ItemList thumbnailArray() const override { return items; }
    // Unlike adding or removing, replacing the whole list is neither logged nor reported to the
    // delegate.
    void setThumbArray(const ItemList& list) override { items = list; }
    void setActiveIndexFromFilePath(const QString& path) override { activePath = path; }
    bool hasThumbnail() const override { return !items.isEmpty(); }
    QStringList allFilePathArray() const override
    {
        QStringList paths;
        for (const ItemPtr& item : items) {
            // A path shared by several items is listed once, at its first position. The selected
            // paths below are not reduced in this way, so two selected items with one path count
            // as two.
            if (!paths.contains(item->filePath()))
                paths.append(item->filePath());
        }
        return paths;
    }
    QStringList selectedFilePathArray() const override
    {
        QStringList paths;
        for (const ItemPtr& item : items) {
            if (item->isSelected())
                paths.append(item->filePath());
        }
        return paths;
    }
    int selectedFilePathCnt() const override { return int(selectedFilePathArray().size()); }
    ItemList selectedThumbnail() const override
    {
        ItemList selected;
        for (const ItemPtr& item : items) {
            if (item->isSelected())
                selected.append(item);
        }
        return selected;
    }
    bool isSelectedThumbnail() const override { return selectedFilePathCnt() > 0; }
    void selectThumbnail(const QStringList& paths) override
    {
        // Replaces the selection rather than extending it: items whose path is not listed are
        // deselected, and an empty list clears everything.
        for (const ItemPtr& item : items)
            item->setSelect(paths.contains(item->filePath()));
    }
    void rotateThumbnail(const QStringList& paths, int degrees) override
    {
        for (const ItemPtr& item : items) {
            // The degrees add to the present rotation and are not wrapped here, so 270 turned by
            // 90 is passed on as 360.
            if (paths.contains(item->filePath()))
                item->setRotate(item->rotate() + degrees);
        }
    }

    void addThumbnailItem(const ItemPtr& item) override
    {
        // The list and the log are updated before the delegate hears of it, so a delegate that
        // reads the view sees the new state.
        items.append(item);
        record(QStringLiteral("add"), item->filePath());
        countChanged();
    }
    void insertThumbnailItem(const ItemPtr& item, int index) override
    {
        // Out of range positions are moved to the nearest end: with three items, -1 inserts at 0
        // and 9 inserts at 3.
        items.insert(std::clamp<qsizetype>(index, 0, items.size()), item);
        record(QStringLiteral("insert"), item->filePath());
        countChanged();
    }
    void reloadThumbnail(const QString& path) override { record(QStringLiteral("reload"), path); }
    void removeAllThumbnailItems() override
    {
        items.clear();
        record(QStringLiteral("removeAll"), QString());
        countChanged();
    }
    void removeThumbnailItemFromFilePath(const QString& path) override
    {
        // Removes every item with this path. The call is logged and the delegate told even when
        // nothing matched.
        items.removeIf([&](const ItemPtr& item) { return item->filePath() == path; });
        record(QStringLiteral("remove"), path);
        countChanged();
    }
    void applyFilter() override { record(QStringLiteral("applyFilter"), QString()); }
    void doneReadImage(const ItemPtr& item) override { record(QStringLiteral("done"), item->filePath()); }
    void refreshThumbnailItem(const ItemPtr&) override {}
    void calcThumbnailViewFrame() override {}
    void setInfoViewShowed(bool shown) override { infoShown = shown; }
    void setScrollPointOfActiveThumbnail() override {}
    void display() override {}
    void setThumbnailSizeRateWrap(double rate) override { sizeRate = rate; }
    organizer::OrgContextMenuGrid* contextMenuGrid() override { return menuGrid; }
    void sortThumbnailArray(int sortType, bool ascending) override
    {
        TKROrgThumbnailItem::sortItems(items, sortType, ascending);
    }

    QStringList callsOf(const QString& call) const
    {
        QStringList names;
        for (const QString& entry : calls) {
            // Compares the whole part before the first colon, so "remove" does not pick up
            // "removeAll" entries. The rest is taken up to the end, so a file name that contains a
            // colon stays complete. A call logged without a path adds an empty name and still
            // counts.
            if (entry.section(QLatin1Char(':'), 0, 0) == call)
                names.append(entry.section(QLatin1Char(':'), 1));
        }
        return names;
    }
    QStringList itemNames() const
    {
        QStringList names;
        for (const ItemPtr& item : items)
            names.append(QFileInfo(item->filePath()).fileName());
        return names;
    }

    void countChanged()
    {
        // Until a delegate is set, changes to the list go unreported.
        if (m_delegate)
            m_delegate->changedThumbnailCount();
    }
    void record(const QString& call, const QString& path)
    {
        // Only the file name is kept, so equally named files from different folders look the same
        // in the log.
        calls.append(call + QLatin1Char(':') + QFileInfo(path).fileName());
    }

    ItemList items;
    QStringList calls;
    QString activePath;
    bool isActive = false;
    bool infoShown = false;
    double sizeRate = 0;
    organizer::OrgContextMenuGrid* menuGrid = nullptr;
    TKROrgThumbnailViewController* m_delegate = nullptr;
    std::unique_ptr<QWidget> widget;
};

// A photo list over fake mode views; views receives them by tab.
inline std::unique_ptr<TKROrgThumbnailViewController> makeFakeOrgList(std::array<FakeOrgModeView*, 5>& views)
{
    TKROrgThumbnailViewController::ModeViews owned;
    for (size_t k = 0; k < owned.size(); ++k) {
        auto view = std::make_unique<FakeOrgModeView>();
        // The pointer is taken before ownership moves into the controller's array, so views may be
        // used only as long as the controller lives.
        views[k] = view.get();
        owned[k] = std::move(view);
    }
    return std::make_unique<TKROrgThumbnailViewController>(std::move(owned));
}

// Lets the worker the list started finish and serves its requests, then the
// mode switch they may ask for and the worker that starts, until nothing of it
// is left running or queued.
inline void settleOrgList(TKROrgThumbnailViewController& list)
{
    // Serving queued calls can start another worker, so one pass is not enough. The loop ends
    // after a pass that served nothing and left the list ready. The calls are served first in the
    // condition, so the readiness check sees their effect.
    do {
        // On a timeout of ten seconds the assertion records a fatal failure and returns from this
        // helper only; the calling test goes on unless it checks for that.
        ASSERT_TRUE(testsupport::waitUntil([&] { return list.isCanOperateThumbnail(); }, 10000));
    } while (testsupport::serveQueuedCalls() > 0 || !list.isCanOperateThumbnail());
}
