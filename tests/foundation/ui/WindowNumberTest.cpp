#include "foundation/ui/WindowNumber.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowNumber, OnePositiveNumberPerTopLevelWindow)
{
    QWidget first;
    auto* inner = new QWidget(new QWidget(&first));
    QWidget second;
    const qint64 number = foundation::windowNumber(inner);
    EXPECT_GT(number, 0);
    EXPECT_EQ(foundation::windowNumber(&first), number);
    EXPECT_EQ(foundation::windowNumber(inner), number);
    EXPECT_NE(foundation::windowNumber(&second), number);
    EXPECT_GT(foundation::windowNumber(&second), 0);
    EXPECT_EQ(foundation::windowNumber(nullptr), -1);
}
