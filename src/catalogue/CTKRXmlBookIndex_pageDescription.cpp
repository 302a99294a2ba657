/*
 * Finds one page of a book file by its id and turns its XML element into a map of texts and lists.
 * GetSpecPageInfo reads the file with its includes, walks the "datafile" elements under each
 * "files" and hands the first match to pageInfo, which gathers the areas through rect,
 * descriptionText and mountArea. It uses no member, so ReadXMLFile need not have run.
 */
#include "catalogue/CTKRXmlBookIndex.h"

#include "catalogue/DefinitionText.h"
#include "foundation/GeometryText.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

using Element = settings::DefinitionXmlElement;

// Numbers of a book file are single precision; an unreadable or endless one is 0.
double number(const Element& element, const char* name)
{
    // The value passes through float before it is widened, so a text such as 0.1 arrives as about
    // 0.1000000015, not as the double nearest to 0.1.
    const float value = foundation::floatValue(element.attribute(QLatin1String(name)));
    return std::isfinite(value) ? double(value) : 0.0;
}

QString rect(const Element& e, const char* x, const char* y, const char* width, const char* height)
{
    return foundation::stringFromRect(QRectF(number(e, x), number(e, y), number(e, width), number(e, height)));
}

QString descriptionText(const Element& element, const char* name)
{
    const QString value = element.attribute(QLatin1String(name));
    // A null text becomes an empty one that is not null, so a missing attribute still puts a real
    // string into the map.
    return value.isNull() ? QStringLiteral("") : value;
}

QVariantMap mountArea(const Element& mount)
{
    return {{book::kOffset, descriptionText(mount, "offset")},
            {book::kBoxMountAreaBox, rect(mount, "x", "y", "width", "height")},
            {book::kBoxMountAreaMax, rect(mount, "max-x", "max-y", "max-width", "max-height")}};
}

// Finish area, white base and adsorb leave their key out when the element is absent, while the
// fill and box lists are stored even when empty.
QVariantMap pageInfo(const Element& dataFile)
{
    QVariantMap info;
    if (const Element* finishArea = dataFile.firstChild(QStringLiteral("finish-area")))
        info.insert(book::kFinishArea, rect(*finishArea, "x", "y", "width", "height"));
    if (const Element* whiteBase = dataFile.firstChild(QStringLiteral("whitebase"))) {
        info.insert(book::kWhiteBase,
                    QVariantMap{{book::kSize, foundation::stringFromSize(QSizeF(number(*whiteBase, "width"),
                                                                                number(*whiteBase, "height")))},
                                {book::kDPI, descriptionText(*whiteBase, "dpi")}});
    }
    if (const Element* adsorb = dataFile.firstChild(QStringLiteral("adsorb"))) {
        info.insert(book::kAdsorb, QVariantMap{{book::kLeft, descriptionText(*adsorb, "left")},
                                               {book::kRight, descriptionText(*adsorb, "right")},
                                               {book::kTop, descriptionText(*adsorb, "top")},
                                               {book::kBottom, descriptionText(*adsorb, "bottom")}});
    }
    QStringList fillAreas;
    for (const Element* fillArea : dataFile.childrenNamed(QStringLiteral("fill-area")))
        fillAreas.append(rect(*fillArea, "x", "y", "width", "height"));
    info.insert(book::kFillArea, fillAreas);
    QVariantList boxAreas;
    for (const Element* boxArea : dataFile.childrenNamed(QStringLiteral("box-area"))) {
        QVariantList mounts;
        for (const Element* mount : boxArea->childrenNamed(QStringLiteral("box-mount-area")))
            mounts.append(mountArea(*mount));
        boxAreas.append(QVariantMap{{book::kBoxArea, descriptionText(*boxArea, "boxid")}, {book::kBoxMountArea, mounts}});
    }
    info.insert(book::kBoxArea, boxAreas);
    return info;
}

// Included parts of a spec are read from the definition folder only; a spec
// kept elsewhere may include only what lies beside it.
QString includeFolder(const QString& specPath)
{
    const QString root = QDir::cleanPath(TKRUtils::xmlRootFolderPath());
    const QString spec = QDir::cleanPath(QFileInfo(specPath).absoluteFilePath());
    // The added slash keeps a sibling folder out: with the root "/defs", "/defs/a.xml" gives
    // "/defs", while "/defs2/a.xml" gives its own folder, "/defs2". The paths are compared as
    // text.
    return spec.startsWith(root + QLatin1Char('/')) ? root : QFileInfo(spec).absolutePath();
}

} // namespace

QVariantMap CTKRXmlBookIndex::GetSpecPageInfo(const QString& specPath, const QString& pageFileId) const
{
    const catalogue::DefinitionText document = catalogue::readDefinitionText(specPath, includeFolder(specPath));
    if (!document.root)
        return {};
    for (const Element* files : document.root->childrenNamed(QStringLiteral("files"))) {
        for (const Element* dataFile : files->childrenNamed(QStringLiteral("datafile"))) {
            const QString id = dataFile->attribute(QStringLiteral("id"));
            // Qt holds a null string equal to an empty one, so without the null check an empty
            // pageFileId would match a datafile that has no id.
            if (!id.isNull() && id == pageFileId)
                return pageInfo(*dataFile);
        }
    }
    return {};
}
