/*
 * Loads the book index and the conversion targets once, in the constructor, and answers page
 * lookups from the list kept in m_convPageArray.
 */
#include "catalogue/TKRAutoLayoutBookSpecUtilty.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"
#include "catalogue/ConversionTargets.h"
#include "foundation/TKRUtils_folders.h"

TKRAutoLayoutBookSpecUtilty::TKRAutoLayoutBookSpecUtilty()
{
    // Without an index the conversion targets are not built, so getBookPageRaw has nothing to
    // search and returns nullopt.
    if (!catalogue::readBookIndex(TKRUtils::bookIndexXmlFilePath(), catalogue::BookIndexUser::Autolayout,
                                  m_bookIndexDict))
        return;
    m_bookSpecDict
        = catalogue::buildConversionTargets(m_bookIndexDict, catalogue::ConversionTargetsUser::Autolayout).bookSpecDict;
    m_convPageArray = m_bookSpecDict.value(catalogue::kPageList).toList();
}

std::optional<QString> TKRAutoLayoutBookSpecUtilty::getBookPageRaw(const QString& pageCode) const
{
    // The page items sit one level down, in the kPageSet list of each entry, hence the two loops.
    for (const QVariant& entry : m_convPageArray) {
        for (const QVariant& value : entry.toMap().value(catalogue::kPageSet).toList()) {
            const QVariantMap item = value.toMap();
            if (item.value(catalogue::kPageCode).toString() == pageCode)
                return item.value(catalogue::kPageRaw).toString();
        }
    }
    return std::nullopt;
}
