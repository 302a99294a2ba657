/*
 * Builds a book's pages from its per-page documents, ties them to the recovery cache and takes
 * everything down in a fixed order. The constructor sets up the photo watcher, cache writer and
 * refresher; initWithNewAlbum then stores the book dictionary and starts the build, and
 * createAlbum makes the pages from the document list. Requests for cache files travel as
 * notifications, so they need the observer that createAlbum registers. Teardown stops the
 * callbacks into the album before clearing the data they use.
 */
#include "model/book/TKRAlbumObject.h"

#include "foundation/TKRQueue.h"
#include "foundation/TextValues.h"
#include "model/book/BookKeys.h"
#include "model/book/PageCacheRefresh.h"
#include "model/book/PageCacheWriter.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBaseObject.h"
#include "platform/LocalizedStrings.h"
#include "platform/NotificationKeys.h"
#include "platform/UserDefaults.h"
#include "settings/SettingsKeys.h"

#include <algorithm>

// Static because albums consult it while they are being built, and atomic because that may happen
// on a worker thread.
std::atomic<bool> TKRAlbumObject::s_isRecoveringPageCash{false};
std::atomic<int> TKRAlbumObject::s_pageCashHolds{0};

namespace {

// Room the thumbnail cache starts with.
constexpr qsizetype kThumbCacheReserve = 10;

// The save mode a new book takes: "AlbumSetting"/"DefaultSaveMode", which the
// start-up check keeps within 1 to 4.
int defaultSaveMode()
{
    const QVariantMap albumSetting = platform::UserDefaults::standard().dictionary(settings::kAlbumSetting);
    const int mode = foundation::intValue(albumSetting.value(settings::kDefaultSaveMode));
    // A stored mode outside the known range falls back to SingleFile.
    return (mode >= TKRAlbumObject::SingleFile && mode <= TKRAlbumObject::PackagedImages)
               ? mode
               : int(TKRAlbumObject::SingleFile);
}

} // namespace

TKRAlbumObject::TKRAlbumObject()
    : m_storedImageEffect(std::make_shared<ImageEffect>())
    , m_albumFilePath(platform::LocalizedStrings::localized(book::kStrCommonUntitled))
    , m_saveMode(defaultSaveMode())
    , m_objectObserver(std::make_unique<TKRQueue>())
    , m_pageCacheWriter(std::make_unique<book::PageCacheWriter>())
    , m_pageCacheRefresh(std::make_unique<book::PageCacheRefresh>(
          [this](const void* page) { return refreshPageCash(page); }, [] { return isPageCashHeld(); }))
{
    m_imageThumbCache.reserve(kThumbCacheReserve);
    m_objectObserver->setDelegate(this);
    m_copyModeObserver = observe(book::kCopyModeNotification, &TKRAlbumObject::handleCopyModeNotification);
}

// Callbacks into the album are cut off first: stopping the refresher waits for a refresh under
// way, and the watcher loses its delegate. The services are uninstalled only if they are still
// this album, so another book installed meanwhile keeps its place.
TKRAlbumObject::~TKRAlbumObject()
{
    m_pageCacheRefresh->stop();
    m_copyModeObserver.reset();
    m_objectObserver->setDelegate(nullptr);
    deleteAlbum();
    m_objectObserver->removeAllPathsFromQueue();
    // Placed objects must not reach a book that is gone.
    if (ObjectsAlbumServices::instance() == this)
        ObjectsAlbumServices::install(nullptr);
}

platform::ObserverGuard TKRAlbumObject::observe(const QString& name, Handler handler)
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // The callback holds a plain pointer to the album, so the returned guard must not outlive it.
    const auto token =
        center.addObserver(name, nullptr, [this, handler](const platform::Notification& n) { (this->*handler)(n); });
    return platform::ObserverGuard(center, token);
}

void TKRAlbumObject::initWithNewAlbum(const QVariantMap& specDictionary)
{
    // Stored before the build, which takes no argument and works from this member.
    m_origDocumentDict = specDictionary;
    createAlbumWithOriginalDict();
}

void TKRAlbumObject::createAlbum()
{
    PageList pages;
    for (qsizetype i = 0; i < m_curDocumentArray.size(); ++i)
        pages.append(std::make_shared<TKRPageObject>(i, m_curDocumentArray.at(i), this));
    m_pageObjectArray = pages;

    // Must come before createAllPageCash, whose requests arrive through this observer; without it
    // they would reach no one.
    m_pageCashObserver = observe(book::kCreatePageCashNotification, &TKRAlbumObject::createPageCash);
    m_albumObservers.push_back(observe(book::kRasterizeAllPageText, &TKRAlbumObject::rasterizeAllPageText));
    // A recovery reads the cache files of these pages before anything may
    // overwrite them.
    if (!isRecoveringPageCash())
        createAllPageCash();

    // Page i was made from document i, so the same index pairs them. A document without one of the
    // keys gives an empty string.
    if (!m_pageObjectArray.isEmpty() && m_pageObjectArray.size() == m_curDocumentArray.size()) {
        for (qsizetype i = 0; i < m_pageObjectArray.size(); ++i) {
            const QVariantMap& document = m_curDocumentArray.at(i);
            m_pageObjectArray.at(i)->setIOFileName(document.value(book::kDocumentIOFileName).toString());
            m_pageObjectArray.at(i)->setPdfTitle(document.value(book::kDocumentPDFTitle).toString());
        }
    }

    // Width and height are maximised separately: pages of 800 x 600 and 600 x 900 give 800 x 900,
    // a size no page needs to have.
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        m_maxPageSize.setWidth(std::max(m_maxPageSize.width(), page->getPageWidth()));
        m_maxPageSize.setHeight(std::max(m_maxPageSize.height(), page->getPageHeight()));
    }

    observePageCommands();
}

void TKRAlbumObject::deleteAlbum()
{
    for (const PageRef& page : std::as_const(m_pageObjectArray)) {
        page->releaseWithoutMinimumInfo();
        // Other holders of the shared pointer may keep a page alive after the album, so its
        // pointer back to the album is cleared.
        page->setOwner(nullptr);
    }
    m_objectObserver->removeAllPathsFromQueue();
    // The observers and the refresher go before the wait below, so that they add no new request to
    // the writer's queue once it has drained.
    m_albumObservers.clear();
    m_pageCashObserver.reset();
    m_pageCacheRefresh->stop();
    // No cache file of a closed book may be written after this.
    m_pageCacheWriter->waitForPendingWrites();
    m_albumFilePath.clear();
    m_origDocumentDict.clear();
    m_pageObjectArray.clear();
    m_curDocumentArray.clear();
    m_pagecopyFileID.clear();
    m_autolayoutDecreaseProcessKeyArray.reset();
    m_autolayoutPageDecreaseProcessDic.clear();
    m_autolayoutPageNameDic.clear();
    m_autolayoutPagepageUpDownDataArray.reset();
}

void TKRAlbumObject::createAllPageCash()
{
    for (qsizetype i = 0; i < m_pageObjectArray.size(); ++i)
        requestPageCash(i);
}

void TKRAlbumObject::requestPageCash(qint64 pageIndex)
{
    // The page index travels as the notification's object, while the album is the sender.
    platform::NotificationCenter::defaultCenter().post(book::kCreatePageCashNotification, this,
                                                       {{platform::kNotificationObjectKey, pageIndex}});
}

bool TKRAlbumObject::isRecoveringPageCash() { return s_isRecoveringPageCash.load(); }

void TKRAlbumObject::setRecoveringPageCash(bool recovering) { s_isRecoveringPageCash.store(recovering); }

TKRAlbumObject::PageList TKRAlbumObject::getShownPageArray() const
{
    PageList shown;
    for (const PageRef& page : m_pageObjectArray) {
        if (page->showFlag())
            shown.append(page);
    }
    return shown;
}

// Searches by the page's own number, which need not be its list position; the first match wins.
TKRAlbumObject::PageRef TKRAlbumObject::getPageObjectAtPage(qint64 n) const
{
    for (const PageRef& page : m_pageObjectArray) {
        if (page->getPageNum() == n)
            return page;
    }
    return nullptr;
}

// One page whose number differs from its old number is enough; a book without pages answers false.
bool TKRAlbumObject::isProofBookPageSort() const
{
    return std::any_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(),
                       [](const PageRef& page) { return page->getPageNum() != page->getOldPageNum(); });
}

// Despite its name, true as soon as one page has a nonzero count, and false without pages.
bool TKRAlbumObject::isTextForAllPage() const
{
    return std::any_of(m_pageObjectArray.cbegin(), m_pageObjectArray.cend(), [](const PageRef& page) {
        return page->objectCountCutDescription(TKRBaseObject::TextType) != 0;
    });
}
