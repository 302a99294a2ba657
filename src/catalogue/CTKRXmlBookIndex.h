#pragma once

#include "project/ProjectBookIndexServices.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The plain reader of the book index that the project code and the page-template
// palette use: it reads the index with every item kept, notes what the index says
// of the product its caller deals with, and answers the definition-file queries
// of a chosen product. Made fresh for each use, on any one thread.
//
//   CTKRXmlBookIndex index;
//   if (!index.ReadXMLFile(TKRUtils::bookIndexXmlFilePath(), typeCode, sizeCode)) fail;
//   const QString spec = index.GetBookSpecFilePath(product);
class CTKRXmlBookIndex : public ProjectBookIndexReader {
public:
    CTKRXmlBookIndex() = default;
    ~CTKRXmlBookIndex() override = default;

    // False (the design's 0) only when the file cannot be read as UTF-8 text; a
    // text that is no index leaves the lists empty.
    bool ReadXMLFile(const QString& path, const std::string& bookTypeCode = {},
                     const std::string& sizeCode = {}) override;
    bool isHidden() const override { return m_bHidden; }
    bool isMessage() const override { return m_bMessage; }
    QString openMessage() const override { return m_strOpenMessage; }
    bool isConvert() const override { return m_bConvert; }

    QVariantList bookTypes() const override { return m_bookTypeArray; }
    QVariantList sizeGroups() const override { return m_sizeArray; }
    QVariantList pageGroups() const override { return m_pageArray; }
    QVariantList finishGroups() const override { return m_finishArray; }
    QVariantList colorSpaceGroups() const override { return m_colorSpaceArray; }
    // The whole model (catalogue/CatalogueKeys.h), definition-file lists included.
    const QVariantMap& bookIndexDict() const { return m_bookIndexDict; }

    QString GetBookSpecFilePath(const CBookInfo& product) const override;
    // Reads the product's book spec; both the "converts" and the "conv" it takes
    // rules from must admit the current book of the user defaults (an absent
    // scope admits every code).
    std::optional<QVariantList> ReadConvRuleInfo(const CBookInfo& product) const override;
    // Follows XInclude references of the book file within the definition folder (or
    // the book file's own folder when it lies elsewhere).
    QVariantMap GetSpecPageInfo(const QString& specPath, const QString& pageFileId) const override;
    // A list without an entry for the product leaves its path key as it was;
    // an empty code leaves its pair of keys out of "BookAttributes".
    void setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue& size, const TTKRXMLValue& page,
                        const TTKRXMLValue& finish, const TTKRColorSpace& colorSpace) override;

private:
    bool m_bHidden = false;
    bool m_bMessage = false;
    bool m_bConvert = false;
    QString m_strOpenMessage;
    QVariantMap m_bookIndexDict;
    QVariantList m_bookTypeArray;
    QVariantList m_sizeArray;
    QVariantList m_pageArray;
    QVariantList m_finishArray;
    QVariantList m_colorSpaceArray;
};
