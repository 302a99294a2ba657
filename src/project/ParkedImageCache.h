#pragma once

#include <QString>

namespace project {

// The image cache of the open book, set aside while another project opens:
// the opening fills a fresh cache folder, and only its outcome decides which
// of the two folders stays. The parked folder lies beside the cache folder in
// the user root, so parking is a rename on one volume however many photos the
// cache holds. It never outlives the open: what this object parked and still
// holds when it goes is deleted. Holders may nest (the open flow and the
// engine's opening both park): the inner one finds no cache to park, and
// leaves the outer one's folder alone.
class ParkedImageCache {
public:
    ParkedImageCache() = default;
    ~ParkedImageCache();
    ParkedImageCache(const ParkedImageCache&) = delete;
    ParkedImageCache& operator=(const ParkedImageCache&) = delete;

    // The hidden folder ".oldCache" beside "cache".
    static QString folderPath();
    // Deletes a parked folder an earlier run left behind; called at start.
    static void removeLeftover();

    // Moves the cache folder aside when there is one; false when it could not
    // be moved (the cache folder then stays where it is).
    bool park();
    // The open failed: whatever it left in the cache folder goes and the
    // parked folder, if any, takes its place.
    void restore();
    // The open succeeded: the folder this object parked goes.
    void discard();

private:
    bool m_parked = false;
};

} // namespace project
