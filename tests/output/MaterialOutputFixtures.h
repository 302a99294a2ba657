/*
 * Provides the shared base for tests of the windows that save page material: a real page with box
 * areas and a photo box, an emptied material folder, and a template cache that records instead of
 * storing. A derived test names its root and favourites folders through two overrides, SetUp
 * prepares the page and the folders from them, and TearDown removes the root again. Windows get
 * the page through pageRef, which does not own it.
 */
#pragma once

#include "output/MaterialCategoryWindow.h"

#include "ScriptedNames.h"
#include "PageFixtures.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"

#include "canvas/CanvasDialogs.h"
#include "foundation/ui/NSTextInputSelectTextField.h"
#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "palettes/PalettesTemplateCacheServices.h"

#include <QComboBox>
#include <QDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace materialoutput {

using ScriptedNames = enterwindow::ScriptedNames;

// Stands in for the template cache. Reads give an empty list and deletions are ignored, so what a
// test sees in added and infos comes from additions alone. Both lists grow together, so an index
// means the same entry in each.
struct RecordingCache : PalettesTemplateCacheServices {
    book::BoxTemplateEntries readBoxTemplateArray() const override { return {}; }
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& info) override
    {
        added << path;
        infos << info;
    }
    void deleteBoxTemplateArray(const QStringList&) override {}
    QStringList added;
    QList<TKRBoxTemplate::Template> infos;
};

// Area "A": two mount areas side by side (page pixels); area "B": one mount
// area in the lower part that holds no box.
inline QVariantMap pageInfoWithBoxAreas()
{
    QVariantMap info = pagefixtures::pageInfo();
    const QVariantMap areaA{{book::kBoxArea, "A"},
                            {book::kBoxAreaName, "Upper"},
                            {book::kBoxMountArea,
                             QVariantList{bookfixtures::mountArea("Left", {100, 100, 1000, 800}, {50, 50, 1100, 900}),
                                          bookfixtures::mountArea("Right", {1300, 100, 1000, 800},
                                                                  {1150, 50, 1200, 900})}}};
    const QVariantMap areaB{{book::kBoxArea, "B"},
                            {book::kBoxAreaName, "Lower"},
                            {book::kBoxMountArea,
                             QVariantList{bookfixtures::mountArea("Left", {100, 1000, 2000, 700},
                                                                  {50, 1000, 2400, 750})}}};
    // The same key names the list of areas on the page and the identifier inside an area.
    // Inserting replaces a list that the base page information may already hold.
    info.insert(book::kBoxArea, QVariantList{areaA, areaB});
    return info;
}

// A real page with box areas and one photo box, and an empty material root
// with its favourites folder.
class MaterialOutputTest : public pagefixtures::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page = std::make_unique<TKRPageObject>(0, pageInfoWithBoxAreas(), nullptr);
        // A photo box in area A's left mount area (page pixels 200, 200, 300 x 200).
        place(pagefixtures::photoBox(QRectF(20000, 20000, 30000, 20000)));
        // The folder functions are virtual and are called here rather than in a constructor, where
        // the derived overrides would not be reached yet.
        root = rootFolderPath();
        // Clears what an interrupted run may have left, since tests count the rows of the category
        // list.
        QDir(root).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(favoriteFolderPath()));
    }
    void TearDown() override
    {
        QDir(root).removeRecursively();
        PageTest::TearDown();
    }

    virtual QString rootFolderPath() const = 0;
    virtual QString favoriteFolderPath() const = 0;

    // Shares no ownership: the pointer is built on an empty owner, so dropping the last copy
    // deletes nothing. The fixture's page must therefore outlive the windows that receive it, and
    // a weak pointer made from it is expired at once.
    std::shared_ptr<TKRPageObject> pageRef() { return std::shared_ptr<TKRPageObject>(std::shared_ptr<void>(), page.get()); }
    // Needs root from SetUp. A failed ASSERT leaves this function only, and the calling test goes
    // on.
    void makeCategories(const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(QDir(root).mkdir(name));
    }
    // The category titles in the order shown, so a test can compare the whole list at once.
    static QStringList rows(const output::MaterialCategoryWindow& window)
    {
        QStringList titles;
        for (int i = 0; i < window.categoryListPopUp()->count(); ++i)
            titles << window.categoryListPopUp()->itemText(i);
        return titles;
    }

    QString root;
    RecordingCache cache;
    // Declared after cache, so it is destroyed first and does not outlast the object it points to.
    PalettesTemplateCacheServices::Scoped cacheGuard{&cache};
};

} // namespace materialoutput
