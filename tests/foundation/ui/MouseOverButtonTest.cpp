/*
 * Synthetic enter and leave events and changes of the enabled state drive the button, and the
 * picture it currently holds is compared with the ones handed in. The pressed and checked states
 * are judged by rendering the widget instead, as they affect what is painted. The last case holds
 * the mouse button down until the context menu opens and counts clicks to show that a long press
 * replaces the click.
 */
#include "foundation/ui/MouseOverButton.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMenu>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

QPixmap solidPixmap(const QColor& colour)
{
    QPixmap p(8, 8);
    p.fill(colour);
    return p;
}

void enter(QWidget& w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w.mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(&w, &event);
}

void leave(QWidget& w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &event);
}

QRgb centreOf(QWidget& w)
{
    // grab() paints the widget off screen, so this shows what a user would see and needs no
    // visible window.
    return w.grab().toImage().pixel(w.width() / 2, w.height() / 2);
}

// One colour per role lets a single pixel name the picture shown. Tests keep one Images object for
// their whole run, so the cache keys stay comparable.
struct Images {
    QPixmap normal = solidPixmap(Qt::red);
    QPixmap over = solidPixmap(Qt::green);
    QPixmap disabled = solidPixmap(Qt::gray);
    QPixmap alternate = solidPixmap(Qt::blue);
};

} // namespace

TEST(MouseOverButton, PicturesFollowTheMouseAndTheEnabledState)
{
    const Images im;
    MouseOverButton b;
    b.setNormalImage(im.normal);
    b.setMouseOverImage(im.over);
    b.setImage(im.normal);
    EXPECT_TRUE(b.disabledImage().isNull());

    enter(b);
    // Copies of a QPixmap share its cache key, so equality means this very picture and not merely
    // one that looks the same.
    EXPECT_EQ(b.image().cacheKey(), im.over.cacheKey());
    leave(b);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey());

    // Without a disabled image, disabling and enabling keep the picture.
    b.setEnabled(false);
    enter(b);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey()) << "a disabled button ignores the mouse";
    b.setEnabled(true);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey());

    b.setDisabledImage(im.disabled);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey()) << "setting an image does not show it";
    b.setEnabled(false);
    EXPECT_EQ(b.image().cacheKey(), im.disabled.cacheKey());
    enter(b);
    EXPECT_EQ(b.image().cacheKey(), im.disabled.cacheKey());
    // The enter event sent while disabled must leave no trace: enabling brings back the normal
    // picture, not the mouse-over one.
    b.setEnabled(true);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey());

    // A button without a mouse-over image keeps its picture under the mouse.
    b.setMouseOverImage(QPixmap());
    enter(b);
    EXPECT_EQ(b.image().cacheKey(), im.normal.cacheKey());
}

TEST(MouseOverButton, PressedAndCheckedShowTheAlternateImage)
{
    const Images im;
    MouseOverButton b;
    // The widget gets the size of the 8 by 8 pictures, so the probed pixel (4, 4) lies inside
    // them.
    b.resize(8, 8);
    b.setImage(im.normal);
    b.setAlternateImage(im.alternate);
    EXPECT_EQ(centreOf(b), QColor(Qt::red).rgb());
    b.setDown(true);
    EXPECT_EQ(centreOf(b), QColor(Qt::blue).rgb());
    // The button is released before it is checked, so that the blue picture below can come from
    // the checked state alone.
    b.setDown(false);
    b.setCheckable(true);
    b.setChecked(true);
    EXPECT_EQ(centreOf(b), QColor(Qt::blue).rgb());
    b.setChecked(false);
    EXPECT_EQ(centreOf(b), QColor(Qt::red).rgb());
}

TEST(MouseOverButton, LongPressOpensTheContextMenuInsteadOfClicking)
{
    MouseOverButton b;
    b.resize(20, 20);
    b.show();
    int clicks = 0;
    QObject::connect(&b, &QAbstractButton::clicked, [&] { ++clicks; });

    // Without a menu it is a plain button.
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    auto* menu = new QMenu;
    menu->addAction(QStringLiteral("Item"));
    b.setContextMenu(menu);
    EXPECT_EQ(menu->parent(), &b);

    QTest::mousePress(&b, Qt::LeftButton);
    EXPECT_TRUE(b.isDown());
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "a short press clicks";
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(b.isDown());

    QElapsedTimer held;
    // Started before the press, so the measured time covers the whole hold and cannot come out
    // shorter than the delay.
    held.start();
    QTest::mousePress(&b, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return menu->isVisible(); }));
    EXPECT_GE(held.elapsed(), MouseOverButton::kLongPressMilliseconds);
    // The release arrives after the menu has opened; it must still lift the button, but the count
    // stays at 2.
    QTest::mouseRelease(&b, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "a long press clicks nothing";
    EXPECT_FALSE(b.isDown());
    menu->close();
}
