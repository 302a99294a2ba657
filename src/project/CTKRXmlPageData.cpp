/*
 * Resets the page record and feeds a page document, from bytes or a file, through a delegate bound
 * to that record.
 */
#include "project/CTKRXmlPageData.h"

#include "project/TKRXmlPageDataParserDelegate.h"

void CTKRXmlPageData::Clear()
{
    objects.clear();
    guideLines.clear();
    sloppyBorders.clear();
    masks.clear();
    organizers.clear();
    groups.clear();
    fillAreaColors.clear();
    board.originalPath.clear();
    board.filePath.clear();
}

bool CTKRXmlPageData::ReadXMLFile(QByteArray bytes)
{
    // Nothing is cleared here, so a reused record needs Clear() first or the new entries join the
    // old page's.
    TKRXmlPageDataParserDelegate delegate(*this);
    // A malformed document stops the parse; what was complete before stays.
    return project::ParseXml(std::string_view(bytes.constData(), size_t(bytes.size())), delegate);
}

bool CTKRXmlPageData::ReadXMLFile(const QString& path)
{
    TKRXmlPageDataParserDelegate delegate(*this);
    return project::ParseXmlFile(path, delegate);
}
