#pragma once

#include "model/book/TKRBoxTemplate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <mutex>

namespace book {

// One layout-box template the palettes list: where its file is and what it holds.
struct BoxTemplateEntry {
    QString filePath;
    QString fileName;   // the last component of filePath
    TKRBoxTemplate::Template boxInfo;
};

using BoxTemplateEntries = QList<BoxTemplateEntry>;

// The list of every layout-box template of the user's template folders. The
// application keeps one for the whole run; the main thread changes it while the
// layout-box palette reads it on its worker, so every access takes the lock and
// readers work on a snapshot.
//
// Its cache file "boxData.xml" keeps only the box geometry of each template
// (offset, edges, rotation), grouped by folder:
//
//   <box-data>
//       <folder path="/…/Template/Two">
//           <file-name name="a.txt" dispName="a">
//              <boxid>A</boxid>
//               <item offset="left" x1="0.00000" y1="10.00000" x2="50.00000" y2="90.00000" rotate="0.0"/>
class BoxTemplateList {
public:
    BoxTemplateList() = default;
    BoxTemplateList(const BoxTemplateList&) = delete;
    BoxTemplateList& operator=(const BoxTemplateList&) = delete;

    // Appends an entry; an entry with the same path stays.
    void addBoxTemplateArray(const QString& path, const TKRBoxTemplate::Template& boxInfo);
    // Removes every entry whose path is one of paths.
    void deleteBoxTemplateArray(const QStringList& paths);
    // A copy of the list, safe to keep and read on any thread.
    BoxTemplateEntries readBoxTemplateArray() const;
    // Replaces the list as a whole (a rebuild's result).
    void replaceBoxTemplateArray(BoxTemplateEntries entries);
    void clear() { replaceBoxTemplateArray({}); }

    // Writes the cache file atomically; a failure is only logged ("saveBoxData
    // writeToFile error!! ") and answers false.
    bool writeBoxTemplateDataXML(const QString& path) const;
    // Appends the cache file's entries. A file that cannot be read, is no
    // well-formed XML, is larger than any real cache or has another root leaves
    // the list as it was and answers false, without a message.
    bool readBoxTemplateDataXML(const QString& path);

    // The cache file's text for entries (in any order).
    static QByteArray boxTemplateDataXML(const BoxTemplateEntries& entries);
    // The entries of a cache file's text; nullopt when it is not one.
    static std::optional<BoxTemplateEntries> parseBoxTemplateDataXML(const QByteArray& bytes);

    // A cache file above this size is refused unread.
    static constexpr qint64 kMaxCacheFileSize = 128LL * 1024 * 1024;

private:
    mutable std::mutex m_mutex;
    BoxTemplateEntries m_boxTemplateArray;
};

} // namespace book
