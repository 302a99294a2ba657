#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace pdfchecks {

// qpdf's verdict; empty when the file passes. The one warning it may give is
// about the order format's own stream framing ("stream" and a lone carriage
// return), which the order system's readers expect byte for byte.
inline std::string qpdfProblems(const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!qpdf.waitForFinished(60000))
        return "qpdf did not finish";
    const QString out = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    QStringList problems;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("WARNING")) || line.contains(QLatin1String("rror"))) {
            if (!line.endsWith(QLatin1String("stream keyword followed by carriage return only")))
                problems << line;
        }
    }
    // 0: clean; 3: warnings only.
    if ((qpdf.exitCode() != 0 && qpdf.exitCode() != 3) || !problems.isEmpty())
        return out.toStdString();
    return {};
}

// One page of the file (from 1) as pdftoppm draws it at the resolution,
// through a picture file at prefix; null when it cannot be drawn.
inline QImage renderedPage(const QString& path, int page, const QString& prefix, int dpi = 72)
{
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                       QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".ppm"));
}

} // namespace pdfchecks
