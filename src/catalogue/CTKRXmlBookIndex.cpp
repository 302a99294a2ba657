/*
 * Reads the book index into members and answers questions about a chosen product from that kept
 * model. ReadXMLFile has to run first: before it the model is empty, so GetBookSpecFilePath gives
 * an empty string and setUserDefault finds no path to store, though it still writes the book
 * attributes. The lists behind the getters are taken from the same model, so they agree with the
 * definition-file queries.
 */
#include "catalogue/CTKRXmlBookIndex.h"

#include "catalogue/BookIndexModel.h"
#include "catalogue/CatalogueKeys.h"
#include "foundation/FoundationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

namespace {

QString fromUtf8Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// ProductCodes is filled by position, so the order must stay type, size, page, finish, colour
// space; the compiler cannot tell five strings apart.
catalogue::ProductCodes productCodes(const CBookInfo& product)
{
    return {fromUtf8Text(product.bookType), fromUtf8Text(product.size), fromUtf8Text(product.page), fromUtf8Text(product.finish),
            fromUtf8Text(product.colorSpace)};
}

} // namespace

bool CTKRXmlBookIndex::ReadXMLFile(const QString& path, const std::string& bookTypeCode, const std::string& sizeCode)
{
    catalogue::CurrentProduct current;
    current.typeCode = fromUtf8Text(bookTypeCode);
    current.sizeCode = fromUtf8Text(sizeCode);
    // The members below are copied whether or not the read succeeded, so a reader used twice does
    // not keep the flags or lists of its first file.
    const bool read = catalogue::readBookIndex(path, catalogue::BookIndexUser::PlainReader, m_bookIndexDict, &current);
    m_bHidden = current.hidden;
    m_bMessage = current.message;
    m_bConvert = current.convert;
    m_strOpenMessage = current.openMessage;
    m_bookTypeArray = m_bookIndexDict.value(catalogue::kBookTypeList).toList();
    m_sizeArray = m_bookIndexDict.value(catalogue::kSizeList).toList();
    m_pageArray = m_bookIndexDict.value(catalogue::kPageList).toList();
    m_finishArray = m_bookIndexDict.value(catalogue::kFinishList).toList();
    m_colorSpaceArray = m_bookIndexDict.value(catalogue::kColorSpaceList).toList();
    return read;
}

QString CTKRXmlBookIndex::GetBookSpecFilePath(const CBookInfo& product) const
{
    // The path comes back as the index spells it, not joined to the definition folder;
    // ReadConvRuleInfo does that through xmlRootFilePath.
    return catalogue::chosenFilePath(m_bookIndexDict.value(catalogue::kBookSpecList).toList(), productCodes(product))
        .value_or(QString());
}

void CTKRXmlBookIndex::setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue& size,
                                      const TTKRXMLValue& page, const TTKRXMLValue& finish,
                                      const TTKRColorSpace& colorSpace)
{
    const catalogue::ProductCodes product{fromUtf8Text(bookType.code), fromUtf8Text(size.code), fromUtf8Text(page.code), fromUtf8Text(finish.code),
                                          fromUtf8Text(colorSpace.code)};
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const std::pair<QString, QString> files[] = {{catalogue::kBookSpecList, settings::kBookSpecFilePath},
                                                 {catalogue::kOrderFormList, settings::kOrderFormFilePath},
                                                 {catalogue::kXMLFormatList, settings::kXMLFormatFilePath},
                                                 {catalogue::kUIList, settings::kUIFilePath}};
    for (const auto& [list, key] : files) {
        // A product no entry admits keeps the previous book's path.
        if (const auto path = catalogue::chosenFilePath(m_bookIndexDict.value(list).toList(), product))
            defaults.setValue(key, *path);
    }

    // Built from nothing, not merged with the stored dictionary, so a choice whose code is now
    // empty does not carry over the pair of keys from an earlier book.
    QVariantMap attributes;
    const auto chosen = [&](const TTKRXMLValue& value, const QString& valueKey, const QString& codeKey) {
        if (value.code.empty())
            return;
        attributes.insert(valueKey, fromUtf8Text(value.raw));
        attributes.insert(codeKey, fromUtf8Text(value.code));
    };
    chosen(bookType, settings::kBookTypeValue, settings::kBookTypeKey);
    chosen(size, settings::kSizeValue, settings::kSizeKey);
    chosen(page, settings::kPageValue, settings::kPageKey);
    chosen(finish, settings::kFinishValue, settings::kFinishKey);
    // The colour space has a third entry, its file, which the helper above, made for pairs, does
    // not write.
    if (!colorSpace.code.empty()) {
        attributes.insert(settings::kColorSpaceValue, fromUtf8Text(colorSpace.raw));
        attributes.insert(foundation::kColorSpaceKey, fromUtf8Text(colorSpace.code));
        attributes.insert(foundation::kColorSpaceFile, fromUtf8Text(colorSpace.file));
    }
    defaults.setValue(foundation::kBookAttributes, attributes);
    defaults.synchronize();
}
