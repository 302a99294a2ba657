#pragma once

#include "catalogue/ui/ProductPickerCascade.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// What the change-book window chooses, without its widgets: the index and the
// open book's conversion targets read at the start, the pickers preset to the
// book's product, and the three results of a choice (the new product, the page
// documents of its book definition and the conversion rules that apply to it). The
// window mirrors it; a change the autolayout asks for uses it alone:
//
//   catalogue::ChangeBookSelection selection;
//   selection.setBeforeCodes(type, size, colorSpace, page, finish);
//   selection.initializeAndLoadBookIndex();
//   if (selection.selectPageNumber(pageCode)) selection.settingInfo();
namespace catalogue {

class ChangeBookSelection {
public:
    ChangeBookSelection();

    // The product of the book before the change.
    void setBeforeCodes(const QString& type, const QString& size, const QString& colorSpace, const QString& page,
                        const QString& finish);

    // The start: reads the index and the book's conversion targets, presets the
    // pickers to the book's product and fixes its colour space.
    void initializeAndLoadBookIndex();
    // The page-count entry with that code is selected and the levels below it
    // rebuilt; false when the code is empty or not offered.
    bool selectPageNumber(const QString& pageCode);
    // Computes the three results from the chosen codes.
    void settingInfo();

    ProductPickerCascade& cascade() { return m_cascade; }
    const ProductPickerCascade& cascade() const { return m_cascade; }
    // Some target can be chosen: the book-type list holds more than its placeholder.
    bool hasTargets() const { return m_cascade.list(kBookTypeLevel).content.size() > 1; }

    const QVariantMap& bookIndexDict() const { return m_bookIndexDict; }
    const QVariantMap& bookSpecDict() const { return m_bookSpecDict; }
    const QVariantList& convertsArray() const { return m_convertsArray; }
    // The entries found at the start ("BookType", "Size", "Page", "Finish").
    const QVariantMap& beforeChangeBookDic() const { return m_beforeChangeBookDic; }

    QVariantMap userDefaultDict() const { return m_userDefaultDict; }
    QVariantList documentArray() const { return m_documentArray; }
    std::optional<QVariantList> convRuleArray() const { return m_convRuleArray; }

    // The results as functions of the chosen product:
    // "BookAttributes" and the definition files the index names for it.
    static QVariantMap newProduct(const ProductPickerCascade& cascade, const QVariantMap& bookIndexDict);
    // The documents ({"Document_File", "Document_Name"}) of the first page-set of
    // the product's book definition that admits it; empty when it cannot be
    // read, leaves the definition folder, has another root or no such set.
    static QVariantList pageDocuments(const QVariantMap& userDefaultDict);
    // The rules of the first conversion-table entry that admits the product;
    // none when no entry does.
    static std::optional<QVariantList> conversionRules(const QVariantList& convertsArray, const ProductCodes& product);

private:
    // Selects the entry with that code (from position 1) when there is one and
    // runs the level's step; the entry found, or the placeholder.
    QVariantMap walkLevel(PickerLevel level, const QString& code);

    ProductPickerCascade m_cascade{PickerMember::ChangeBook};
    QVariantMap m_bookIndexDict;
    QVariantMap m_bookSpecDict;
    QVariantList m_convertsArray;
    QVariantMap m_beforeChangeBookDic;
    QString m_beforeType;
    QString m_beforeSize;
    QString m_beforeColorSpace;
    QString m_beforePage;
    QString m_beforeFinsh;
    QVariantMap m_userDefaultDict;
    QVariantList m_documentArray;
    std::optional<QVariantList> m_convRuleArray;
};

} // namespace catalogue
