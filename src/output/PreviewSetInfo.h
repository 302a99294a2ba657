#pragma once

#include "catalogue/BookIndexModel.h"
#include "catalogue/ProductConversions.h"

#include <QList>
#include <QString>

#include <optional>

// The pairs of book areas that the book preview's overlap mode lays over each
// other, as the book spec's "preview-set" elements name them for the products
// they apply to.
namespace output {

// One "document" of a "preview": a preview area of the first page made from
// the data file.
struct PreviewDocument {
    QString file;   // the data file's id
    QString areaId; // the id of one of its preview areas
    QString name;   // display name, a text-table reference when it begins with "#"
};

// The documents of one "preview" in document order: the front, then the back.
using PreviewPair = QList<PreviewDocument>;

struct PreviewSet {
    // "booktype", "size", "page", "finish"; a set without one of them never
    // matches a product.
    catalogue::ConversionScope scope;
    QList<PreviewPair> previews;
};

// Every preview set of the book spec at specPath, in document order; nullopt
// when the file cannot be read or its root is not "bookspec". No checksum is
// tested here.
std::optional<QList<PreviewSet>> readPreviewSets(const QString& specPath);

// The pairs of the first set whose four lists each hold "ALL" or the product's
// code; nullopt when none does, or when that set names no pair.
std::optional<QList<PreviewPair>> matchingPreviews(const QList<PreviewSet>& sets,
                                                   const catalogue::ProductCodes& product);

// The pairs for the open book: its stored product codes ("BookAttributes")
// against the stored book spec ("BookSpecFilePath" within the definition
// folder). nullopt when that path is empty or leads out of the folder, or as
// above.
std::optional<QList<PreviewPair>> readPreviewSetInfo();

} // namespace output
