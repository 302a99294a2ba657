#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace book {

// Keeps an album's recovery cache up to date with the edits of its open
// pages, so that a crash loses no more than the last few seconds of work.
// Each time a page's step ends (its undo manager says so, on whatever thread
// edits it) the page is marked; on the main thread the marked pages are then
// written again: at once after a quiet spell, otherwise when interval() has
// passed since the album's last refresh, so that no page is written more than
// once in that time however fast the edits come.
//
// The write itself (a snapshot of the page taken on the main thread, encoded
// and written by the album's writer thread) is the album's. It is put off
// while a progress task's worker runs, since that worker may be changing the
// pages, and while blocked() answers true; a page the write cannot take yet
// stays marked for the next turn.
//
// The album makes one and lets it go before its pages: no write is asked for
// after stop() or destruction, which wait for a refresh under way.
class PageCacheRefresh {
public:
    // Main thread; false when the page cannot be written yet.
    using PageWriter = std::function<bool(const void* page)>;

    static constexpr int kDefaultInterval = 2000; // milliseconds
    // The interval, kDefaultInterval unless a test of the refresh shortened it
    // for its own run (it waits for the interval to pass, again and again).
    static int interval();
    static void setInterval(int ms);

    PageCacheRefresh(PageWriter write, std::function<bool()> blocked);
    ~PageCacheRefresh();
    PageCacheRefresh(const PageCacheRefresh&) = delete;
    PageCacheRefresh& operator=(const PageCacheRefresh&) = delete;

    // Any thread: the page's edit is complete.
    void pageEdited(const void* page);
    // No further write; marked pages are forgotten.
    void stop();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace book
