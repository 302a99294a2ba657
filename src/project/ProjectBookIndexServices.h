#pragma once

#include "platform/ServiceSlot.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <string>

// What the project files need of the book index: the catalogue's reader of the
// service's product list, as the project code calls it when it opens a project
// or reads pages and page templates. The catalogue implements both classes and
// installs the service at start-up; with none installed no index can be read.
//
//   auto* books = ProjectBookIndexServices::instance();
//   std::unique_ptr<ProjectBookIndexReader> index = books ? books->newBookIndexReader() : nullptr;
//   if (!index || !index->ReadXMLFile(TKRUtils::bookIndexXmlFilePath(), typeCode, sizeCode)) fail;

// The five codes of a product, in this order.
struct CBookInfo {
    std::string bookType;
    std::string size;
    std::string page;
    std::string finish;
    std::string colorSpace;
};

// One attribute of a product as the index lists it: its code as the index
// writes it (possibly "ALL") and its raw text.
struct TTKRXMLValue {
    std::string code;
    std::string raw;
};

// The colour space of a product: code, ICC profile file named by the index, raw text.
struct TTKRColorSpace {
    std::string code;
    std::string file;
    std::string raw;
};

// One reading of the book index. Made fresh for each use and used on one
// thread (a project task's worker, the page-template palette's thumbnail
// thread or the main thread); nothing is shared between readers.
class ProjectBookIndexReader {
public:
    virtual ~ProjectBookIndexReader() = default;

    // Reads the index at path. Given the book type and size codes of a project
    // (compared exactly), the reading also notes whether that type or size is
    // hidden, whether the type has an opening message and what it says, and
    // whether it is marked for conversion. False when the file cannot be read as
    // text; a file that is no index reads as empty lists.
    virtual bool ReadXMLFile(const QString& path, const std::string& bookTypeCode = {},
                             const std::string& sizeCode = {}) = 0;
    // The book type's entry or the size's entry has visible="false".
    virtual bool isHidden() const = 0;
    // The book type's entry asks for an opening message.
    virtual bool isMessage() const = 0;
    // That message, through the text table; meaningful with isMessage.
    virtual QString openMessage() const = 0;
    // The book type's entry marks its books for conversion to another product.
    virtual bool isConvert() const = 0;

    // The five lists, in the index's order, hidden entries included; entries
    // are maps under the names of project/ProjectKeys.h. Book types:
    // "BookType_Code", "BookType_Raw". Size groups: "BookType_Code" (list),
    // "BookSize_Set" (entries "BookSize_Code", "BookSize_Raw"). Page groups:
    // "BookType_Code", "BookSize_Code" (lists), "Page_Set" ("Page_Code",
    // "Page_Raw"). Finish groups: the three code lists and "Finishing_Set"
    // ("Finishing_Code", "Finishing_Raw"). Colour-space groups: the four code
    // lists and "ColorSpace_Set" ("ColorSpace_Code", "ColorSpace_File",
    // "ColorSpace_Raw"). A missing list is empty.
    virtual QVariantList bookTypes() const = 0;
    virtual QVariantList sizeGroups() const = 0;
    virtual QVariantList pageGroups() const = 0;
    virtual QVariantList finishGroups() const = 0;
    virtual QVariantList colorSpaceGroups() const = 0;

    // The book spec of the product, relative to the definition folder; empty
    // when no entry admits it.
    virtual QString GetBookSpecFilePath(const CBookInfo& product) const = 0;
    // The page description of the data file pageFileId in the book spec at
    // specPath (a full path); empty when the book file or the page is not found, and
    // an empty answer counts as "not found". Needs no reading of the index.
    virtual QVariantMap GetSpecPageInfo(const QString& specPath, const QString& pageFileId) const = 0;
    // The conversion rules the product's book spec allows towards the current
    // book ("ConvRule_From", "ConvRule_To", "ConvRule_NoConvert" each); nullopt
    // when the book file cannot be read or has none for the current book, an empty
    // list when the matching entry has no rules.
    virtual std::optional<QVariantList> ReadConvRuleInfo(const CBookInfo& product) const = 0;
    // Makes the product the current book: replaces "BookAttributes" and the four
    // definition-file paths in the user defaults and writes them at once.
    virtual void setUserDefault(const TTKRXMLValue& bookType, const TTKRXMLValue& size, const TTKRXMLValue& page,
                                const TTKRXMLValue& finish, const TTKRColorSpace& colorSpace) = 0;
};

// Makes book index readers; installed by the catalogue.
class ProjectBookIndexServices : public platform::ServiceSlot<ProjectBookIndexServices> {
public:
    virtual ~ProjectBookIndexServices() = default;

    virtual std::unique_ptr<ProjectBookIndexReader> newBookIndexReader() const = 0;
};
