#pragma once

#include <QString>

// Archive keys of thumbnail items: the base's thumbnail size, and what the
// organizer's and the autolayout's photo records both keep beyond the base (a
// placed photo's flag and original file, its IPTC and its collaboration
// keywords).
namespace foundation::itemarchive {

inline const QString kReadImageSizeValKey = QStringLiteral("_readImageSizeVal");
inline const QString kIsLayoutKey = QStringLiteral("_isLayout");
inline const QString kOriginalPathKey = QStringLiteral("_originalPath");
inline const QString kKeywordsKey = QStringLiteral("_keywords");
inline const QString kPrxKeywordsKey = QStringLiteral("_prxKeywords");

} // namespace foundation::itemarchive
