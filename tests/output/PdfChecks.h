#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace pdfchecks {

// qpdf's verdict; empty when the file passes without a warning.
inline std::string qpdfProblems(const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!qpdf.waitForFinished(60000))
        return "qpdf did not finish";
    const QString out = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    // 0: clean; 2: errors; 3: warnings only, which fail as well. A clean
    // run's closing line speaks of errors too, so the lines are not searched
    // for that word.
    const bool warned = out.startsWith(QLatin1String("WARNING")) || out.contains(QLatin1String("\nWARNING"));
    if (qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0 || warned)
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
