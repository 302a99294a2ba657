#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The book index: the service's catalogue of products for the user's office,
// read into one model (a QVariantMap under the names of CatalogueKeys.h) that
// the pickers, the change-book window, the plain reader and the autolayout each
// build for themselves. They differ only in a few switches, chosen here by who
// reads:
//
//   QVariantMap model;
//   if (!catalogue::readBookIndex(path, catalogue::BookIndexUser::Pickers, model))
//       return false; // the user has been told
//
// Every list keeps the index's order. Sets and file entries carry their scope
// lists (the attribute split at every ",", nothing trimmed; an absent attribute
// is an empty list, which admits no code).
namespace catalogue {

enum class BookIndexUser {
    Pickers,          // the new-book window: checksum first, hidden items left out, a "not selected" type first
    ChangeBookWindow, // hidden items left out
    PlainReader,      // notes the current product's flags and opening message
    Autolayout,       // everything as it stands
};

// The product the plain reader's caller deals with, and what the index says of it.
struct CurrentProduct {
    QString typeCode; // compared exactly
    QString sizeCode;
    bool message = false; // the type's "message" is there and not "false"
    bool convert = false; // the type's "convert" is there and not "false"
    bool hidden = false;  // the type's or the size's "visible" is "false"
    QString openMessage;  // the last "bookopen-message" of the type, through the text table
};

// Reads the index at path into model (emptied first). What a failure does
// depends on the user:
//   Pickers: a missing file or a failing checksum alerts "STR_LANG_ERR_XML_FAILED",
//     unreadable text or no document "STR_LANG_ERR_XML_READ_FAILED"; false then.
//   the others: false only when the text cannot be read; the model is empty then.
// A document whose root is not "bookindex" reads as an empty model (true).
// current is filled only for the plain reader.
bool readBookIndex(const QString& path, BookIndexUser user, QVariantMap& model, CurrentProduct* current = nullptr);

// ---- Scope lists ----

// The list an attribute holds: split at every ",", an absent one empty.
QStringList scopeList(const QString& attribute);
// The list holds the code or "ALL".
bool scopeAdmits(const QStringList& list, const QString& code);
// The list holds the code or "ALL", or the code itself is "ALL".
bool scopeMatches(const QStringList& list, const QString& code);

// The five codes of a chosen product.
struct ProductCodes {
    QString bookType;
    QString size;
    QString page;
    QString finish;
    QString colorSpace;
};

// How an empty page-count or finish code is met: only by "ALL" (the index's
// rule), or also by an empty element of the list (the new-book window's, whose
// product may have been made without those choices).
enum class EmptyCodeMatch { OnlyAll, EmptyElement };

// The "FilePath" of the first entry of a definition-file list ("BookSpec",
// "OrderForm", "XMLFormat", "UI") that admits the product: type, size and
// colour space when their list holds the code or "ALL", page and finish when
// theirs holds "ALL" or the code is not empty and held (or, with EmptyElement,
// the code is held even when empty). nullopt when none does.
std::optional<QString> chosenFilePath(const QVariantList& fileEntries, const ProductCodes& product,
                                      EmptyCodeMatch emptyCodes = EmptyCodeMatch::OnlyAll);
// The four definition files of the product from the index model, under the
// user-defaults keys "BookSpecFilePath", "OrderFormFilePath", "XMLFormatFilePath"
// and "UIFilePath"; a key is left out when no entry of its list admits the product.
QVariantMap chosenFilePaths(const QVariantMap& bookIndexDict, const ProductCodes& product,
                            EmptyCodeMatch emptyCodes = EmptyCodeMatch::OnlyAll);

} // namespace catalogue
