#pragma once

#include "MaterialPaletteFixtures.h"
#include "PalettesFixtures.h"

#include "model/book/BookPaletteServices.h"
#include "model/book/TKRPageObject.h"

#include <QCoreApplication>

namespace setfixtures {

// 5 mm at 300 dpi, in pixels: the ruler origin of the pages below.
inline const QByteArray kOriginPixels = QByteArray::number(5 / 25.4 * 300, 'f', 7);

// A data file at 300 dpi whose ruler origin lies 5 mm from the left and top
// edges, with a finish area of 2800 x 2200 pixels and the box area named in
// its autolayout mount area and in its box areas (with a place for boxes).
inline QByteArray setPage(const QByteArray& id, const QByteArray& boxArea, int width = 3000, int height = 2400)
{
    return "<datafile id=\"" + id + "\"><name>" + id + "</name><whitebase width=\"" + QByteArray::number(width)
           + "\" height=\"" + QByteArray::number(height) + "\" dpi=\"300\" origin-x=\"" + kOriginPixels
           + "\" origin-y=\"" + kOriginPixels + "\"/><finish-area x=\"100\" y=\"100\" width=\"2800\" height=\"2200\"/>"
           + "<al-box-mount-area boxid=\"" + boxArea
           + "\" x=\"200\" y=\"200\" width=\"2600\" height=\"2000\" max-x=\"100\" max-y=\"100\" max-width=\"2800\" "
             "max-height=\"2200\"/><box-area boxid=\""
           + boxArea
           + "\" name=\"Photo\"><box-mount-area offset=\"1\" x=\"200\" y=\"200\" width=\"2600\" height=\"2000\" "
             "max-x=\"100\" max-y=\"100\" max-width=\"2800\" max-height=\"2200\"/></box-area></datafile>";
}

// The largest page of the book as the palette manager would report it.
class FakePageSizes : public BookPaletteServices {
public:
    QSizeF maxPageSize() const override { return size; }
    QSizeF size;
};

// A book test with the palettes' view of the application: the book, its
// active page, and the largest page size.
class SetPaletteTest : public bookfixtures::BookTest {
protected:
    // The palette pane of the type over the folder, in a tab, its page active.
    struct Pane : materialfixtures::PaneHolder {
        Pane(int type, const QString& folder, int width = 400)
            : PaneHolder(type, folder, width)
        {
            pane->addedTabView();
            materialfixtures::waitForGrid(grid());
        }
        ~Pane() { pane->removedTabView(); }
        // Posts the page window's activation as a page window does, and waits for the listing.
        void activate(int page) const
        {
            platform::NotificationCenter::defaultCenter().post(
                QStringLiteral("ActiveDocumentWindow"), nullptr, {{platform::kNotificationObjectKey, page}});
            EXPECT_TRUE(materialfixtures::waitForGrid(grid()));
        }
        void showCategory(int index) const
        {
            pane->selectCategory(index);
            EXPECT_TRUE(materialfixtures::waitForGrid(grid()));
        }
        // The shown items' paths relative to the root, sorted.
        QStringList shown(const QString& root) const
        {
            QStringList paths;
            for (const auto& item : grid()->viewArray())
                paths.append(item->filePath().mid(root.size() + 1));
            paths.sort();
            return paths;
        }
    };

    palettefixtures::FakeShell shell;
    PalettesShellServices::Scoped shellSlot{&shell};
    FakePageSizes pageSizes;
    BookPaletteServices::Scoped pageSizesSlot{&pageSizes};
};

} // namespace setfixtures
