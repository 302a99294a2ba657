#pragma once

// The layout-box templates the benchmarks generate: six boxes each, on the box
// areas "A0" … "A6" in turn, half of the boxes on the mount area "left", half
// on "right"; and their INI text.

#include "model/book/TKRBoxTemplate.h"

#include <QByteArray>
#include <QString>

namespace boxtemplatebench {

// A template of six boxes, as the installed ones have.
inline TKRBoxTemplate::Template sixBoxes(int n)
{
    TKRBoxTemplate::Template info;
    info["information"]["boxid"] = QStringLiteral("A%1").arg(n % 7);
    for (int box = 1; box <= 6; ++box)
        info[QStringLiteral("num%1").arg(box)] = {{"offset", box % 2 ? "left" : "right"},
                                                  {"x1", QString::number(box * 3.25)},
                                                  {"x2", QString::number(box * 3.25 + 40)},
                                                  {"y1", QString::number(box * 10)},
                                                  {"y2", QString::number(box * 10 + 30.5)},
                                                  {"rotate", "0.0"},
                                                  {"fit", "true"}};
    return info;
}

inline QByteArray iniText(const TKRBoxTemplate::Template& info)
{
    QByteArray text;
    for (auto section = info.cbegin(); section != info.cend(); ++section) {
        text += '[' + section.key().toUtf8() + "]\n";
        for (auto key = section->cbegin(); key != section->cend(); ++key)
            text += key.key().toUtf8() + " = " + key.value().toUtf8() + '\n';
    }
    return text;
}

} // namespace boxtemplatebench
