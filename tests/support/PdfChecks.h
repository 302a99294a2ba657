#pragma once

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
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
    // How it ended goes with what it said: a run cut short says nothing of why.
    if (qpdf.exitStatus() != QProcess::NormalExit)
        return out.toStdString() + "(qpdf ended abnormally: " + qpdf.errorString().toStdString() + ")";
    if (qpdf.exitCode() != 0 || warned)
        return out.toStdString() + "(qpdf's exit code " + std::to_string(qpdf.exitCode()) + ")";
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

// One page as qpdf reads it back from the file.
struct ReadPage {
    QRectF mediaBox;             // in points
    QString label;               // the page label's prefix, as text
    QMap<QString, QRectF> drawn; // each XObject the content draws: the rectangle its "cm" maps it to, in points
};

// What qpdf reads from the file: its pages and the information dictionary's
// strings; no pages when qpdf cannot read it. Strings that are no text come
// back as qpdf spells bytes ("b:" and hex), so they differ from any text.
struct ReadDocument {
    QList<ReadPage> pages;
    QMap<QString, QString> information;
    QMap<QString, QString> forms; // the content of each form XObject the pages can draw, by name
};

inline ReadDocument readBack(const QString& path)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-stream-data=inline"), path});
    if (!qpdf.waitForFinished(60000))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
    const QJsonObject objects = root.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const auto object = [&objects](const QJsonValue& reference) {
        return objects.value(QStringLiteral("obj:") + reference.toString()).toObject();
    };
    const auto text = [](const QJsonValue& value) {
        const QString string = value.toString();
        return string.startsWith(QLatin1String("u:")) ? string.mid(2) : string;
    };
    const auto number = [](const QJsonArray& array, int i) { return array.at(i).toDouble(); };
    ReadDocument document;
    const QJsonObject info = object(objects.value(QStringLiteral("trailer")).toObject().value(QStringLiteral("value"))
                                        .toObject().value(QStringLiteral("/Info")))
                                 .value(QStringLiteral("value"))
                                 .toObject();
    for (auto it = info.begin(); it != info.end(); ++it)
        document.information.insert(it.key().mid(1), text(it.value()));
    // "a b c d e f cm /Name Do" with an unrotated matrix, as the writer draws.
    static const QRegularExpression placement(
        QStringLiteral("(-?[\\d.]+) 0 0 (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) cm /(\\w+) Do"));
    const auto streamText = [&object](const QJsonValue& reference) {
        return QString::fromLatin1(QByteArray::fromBase64(
            object(reference).value(QStringLiteral("stream")).toObject().value(QStringLiteral("data")).toString().toLatin1()));
    };
    for (const QJsonValue& pageValue : root.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject page = pageValue.toObject();
        const QJsonObject pageDictionary = object(page.value(QStringLiteral("object"))).value(QStringLiteral("value")).toObject();
        // The writer names every XObject in the resources of the page tree.
        const QJsonObject xobjects = object(pageDictionary.value(QStringLiteral("/Parent")))
                                         .value(QStringLiteral("value")).toObject()
                                         .value(QStringLiteral("/Resources")).toObject()
                                         .value(QStringLiteral("/XObject")).toObject();
        for (auto it = xobjects.begin(); it != xobjects.end(); ++it) {
            const QJsonObject dictionary =
                object(it.value()).value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
            if (dictionary.value(QStringLiteral("/Subtype")).toString() == QLatin1String("/Form"))
                document.forms.insert(it.key().mid(1), streamText(it.value()));
        }
        ReadPage read;
        const QJsonArray box = pageDictionary.value(QStringLiteral("/MediaBox")).toArray();
        if (box.size() == 4)
            read.mediaBox = QRectF(QPointF(number(box, 0), number(box, 1)), QPointF(number(box, 2), number(box, 3)));
        read.label = text(page.value(QStringLiteral("label")).toObject().value(QStringLiteral("/P")));
        for (const QJsonValue& contents : page.value(QStringLiteral("contents")).toArray()) {
            auto matches = placement.globalMatch(streamText(contents));
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                read.drawn.insert(m.captured(5), QRectF(m.captured(3).toDouble(), m.captured(4).toDouble(),
                                                        m.captured(1).toDouble(), m.captured(2).toDouble()));
            }
        }
        document.pages << read;
    }
    return document;
}

} // namespace pdfchecks
