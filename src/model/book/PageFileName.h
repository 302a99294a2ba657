#pragma once

#include <QString>

namespace book {

// A page's output base name as a file name: the name comes from the book file,
// so a separator in it becomes "_" and a path built from it stays in its folder.
inline QString pageFileBaseName(QString ioFileName)
{
    ioFileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    ioFileName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return ioFileName;
}

} // namespace book
