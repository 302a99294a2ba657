#pragma once

#include "model/objects/TKRTextObject.h"

#include <gtest/gtest.h>

#include <memory>

// A text in DejaVu Sans with its sizes as the page gives a new text: the
// editing size, 14 points and the 800-dpi size (14 points unless given).
inline std::shared_ptr<TKRTextObject> makeTextObject(const QString& text, double editSize = 14, qint64 align = 0,
                                                     double p800 = 800.0 * 14 / 72)
{
    auto t = std::make_shared<TKRTextObject>();
    EXPECT_TRUE(t->changeTextFont(QStringLiteral("DejaVuSans")));
    t->setFontPointSizeFor1stEdit(editSize, 14, p800);
    t->setText(text);
    if (align != 0)
        t->changeTextAlignment(align, false);
    return t;
}
