#pragma once

#include "platform/ServiceSlot.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// What lower folders ask of the application delegate, in plain types. The
// delegate implements it and installs it at start-up; until then (and in tests
// that install nothing) no book is open and no collaboration runs.
class AppDelegateServices : public platform::ServiceSlot<AppDelegateServices> {
public:
    virtual ~AppDelegateServices() = default;

    // The open book's file id; nullopt when no book is open.
    virtual std::optional<QString> openBookFileId() const = 0;
    // The file ids of the open book's pages in book order; nullopt when no book is open.
    virtual std::optional<QStringList> openBookPageFileIds() const = 0;
    // The collaboration data's application version while a collaboration with
    // read data runs; empty otherwise.
    virtual QString collaborationApplicationVersion() const = 0;
    // The autolayout thumbnail cache's small thumbnail for an image path (made
    // first when the cached item has none); a null image when the autolayout
    // window is not the current display or the cache holds no item for it.
    virtual QImage autolayoutSmallThumbnail(const QString& path) const = 0;
};
