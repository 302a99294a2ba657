#include "foundation/ui/TKRUtils_menus.h"

#include "FakeDesktop.h"

#include <QAction>
#include <QMenu>
#include <QUrl>

#include <gtest/gtest.h>

using fakedesktop::FakeDesktop;
using fakedesktop::writeTreeFile;

TEST_F(FakeDesktop, OpenWithMenuListsTheDefaultFirstThenTheOthersByName)
{
    const QString photo = root() + QStringLiteral("/photo.png");
    writeTreeFile(photo, "x");
    QObject target;
    QAction* chosen = nullptr;
    const std::unique_ptr<QMenu> menu
        = TKRUtils::otherApplicationList(photo, &target, [&](QAction* item) { chosen = item; });
    QStringList titles;
    for (QAction* item : menu->actions())
        titles << (item->isSeparator() ? QStringLiteral("--") : item->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Zeta"), QStringLiteral("--"), QStringLiteral("Anvil Editor"),
                                   QStringLiteral("Beta Tool"), QStringLiteral("Photo Viewer")}));

    QAction* viewer = menu->actions().last();
    const QString viewerEntry = root() + QStringLiteral("/data/applications/viewer.desktop");
    EXPECT_EQ(viewer->toolTip(), viewerEntry);
    EXPECT_EQ(viewer->data().toMap().value(QStringLiteral("url")).toUrl(), QUrl::fromLocalFile(viewerEntry));
    viewer->trigger();
    EXPECT_EQ(chosen, viewer);

    // A type no application opens gives an empty menu, without even a separator.
    writeTreeFile(root() + QStringLiteral("/blob.zzq"), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_TRUE(TKRUtils::otherApplicationList(root() + QStringLiteral("/blob.zzq"), &target, {})
                    ->actions()
                    .isEmpty());
}
