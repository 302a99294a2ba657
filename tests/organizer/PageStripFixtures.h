#pragma once

#include "BookFixtures.h"
#include "TestSupport.h"

#include "model/book/TKRAlbumObject.h"
#include "model/book/TKROrganizerData.h"
#include "organizer/TKROrgPageThumbnailView.h"
#include "organizer/TKROrgThumbnailItem.h"
#include "platform/NotificationCenter.h"
#include "settings/AppDelegateState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// What the tests of the organizer's page strip share: records, photo files,
// books, the strip in a scroll area, and the notifications it posts.
namespace pagestrip {

using OrgItemPtr = TKROrgPageThumbnailView::OrgItemPtr;
using OrgItemList = TKROrgPageThumbnailView::OrgItemList;

inline std::shared_ptr<TKROrganizerData> stripRecord(const QString& original, qint64 rotation = 0,
                                                     const QString& cache = {})
{
    auto data = std::make_shared<TKROrganizerData>();
    data->setOriginalPath(original);
    data->setCachePath(cache);
    data->setRotation(rotation);
    return data;
}

// Three-stage display for the life of the object.
struct ThreeStageDisplay {
    ThreeStageDisplay() { AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(true); }
    ~ThreeStageDisplay() { AppDelegateState::sharedInstance().setIsFirstDisplayThreeType(false); }
};

// Every notification the strip posts while it lives.
struct PostedByStrip {
    explicit PostedByStrip(const void* strip)
        : guard(platform::NotificationCenter::defaultCenter(),
                platform::NotificationCenter::defaultCenter().addObserver(
                    QString(), strip, [this](const platform::Notification& note) { notes.append(note); }))
    {
    }
    QStringList names() const
    {
        QStringList all;
        for (const auto& note : notes)
            all.append(note.name);
        return all;
    }
    const platform::Notification* last(const QString& name) const
    {
        for (qsizetype k = notes.size() - 1; k >= 0; --k)
            if (notes.at(k).name == name)
                return &notes.at(k);
        return nullptr;
    }
    QList<platform::Notification> notes;
    platform::ObserverGuard guard;
};

// A mouse event at a point of the widget; a move with no button is a hover.
inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || button == Qt::NoButton
                                      ? Qt::MouseButtons(Qt::NoButton)
                                      : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
}

// A book whose pages have these names and page kinds (data files).
inline std::shared_ptr<TKRAlbumObject> albumOfPages(const QList<QByteArray>& names, const QList<QByteArray>& kinds)
{
    QByteArray files;
    QList<QByteArray> distinct;
    for (const QByteArray& kind : kinds)
        if (!distinct.contains(kind))
            distinct.append(kind);
    for (const QByteArray& kind : distinct)
        files += bookfixtures::dataFile(kind, 1000, 800);
    QByteArray set = "<page-set booktype=\"ALL\" size=\"ALL\" finish=\"ALL\" page=\"ALL\">";
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        set += "<document file=\"" + kinds.value(i, "P") + "\" iofilename=\"io" + n + "\" pdftitle=\"t" + n + "\">"
               + names.at(i) + "</document>";
    }
    set += "</page-set>";
    const QString path = bookfixtures::writeSpec(QStringLiteral("named.xml"),
                                                 bookfixtures::bookSpec("<files>" + files + "</files>" + set));
    return TKRAlbumObject::albumWithSpecXml(path);
}

// The strip (of class Strip) in a 600 x 176 scroll area without scrollers.
template <class Strip>
class PageStripTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        makeStrip();
    }

    void makeStrip()
    {
        m_area.reset();
        m_strip = new Strip;
        m_area.reset(BaseThumbnailView::makeScrollArea(m_strip));
        // No scrollers: the visible part is the whole area.
        m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_area->resize(600, 176);
        m_area->show();
    }

    QString photo(const QString& name, QSize size = QSize(32, 24))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        const QString path = m_dir.filePath(name + QStringLiteral(".jpg"));
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    OrgItemPtr listItem(const QString& path)
    {
        auto item = std::make_shared<TKROrgThumbnailItem>();
        item->setImageFilePath(path);
        return item;
    }

    void show(const std::shared_ptr<TKRAlbumObject>& album)
    {
        m_album = album;
        ASSERT_TRUE(m_album);
        m_strip->makePageThumbnailArea(m_album);
        m_strip->calcThumbnailSizeRate();
    }

    void build(int pages, const QList<TKRAlbumObject::OrganizerDataList>& records = {})
    {
        auto album = bookfixtures::albumWithPages(pages);
        ASSERT_TRUE(album);
        if (!records.isEmpty())
            album->setOrganizerDatas(records);
        show(album);
    }

    // Pages holding photos of these names ("a" for a.jpg), placed in order.
    void buildWithPhotos(const QList<QStringList>& pages)
    {
        build(int(pages.size()));
        for (qsizetype p = 0; p < pages.size(); ++p)
            for (const QString& name : pages.at(p))
                m_strip->insertThumbnailItem(listItem(photo(name)), p, m_strip->thumbnailCountForPageNumber(p));
        m_strip->removeSelIndexes();
        m_strip->setSelectState();
        m_strip->setRelatedDispArg(true);
    }

    QList<qint64> pageCounts() const
    {
        QList<qint64> counts;
        for (const auto& page : m_strip->pageAreaArray())
            counts.append(page->thumbItems().size());
        return counts;
    }

    // The photos of a page by name, in place order.
    QStringList namesOnPage(qint64 page) const
    {
        QStringList names;
        for (const auto& item : m_strip->pageAreaArray().at(page)->thumbItems())
            names.append(QFileInfo(item->filePath()).completeBaseName());
        return names;
    }

    QRectF cellOf(qint64 page, qint64 place) const
    {
        return m_strip->pageAreaArray().at(page)->thumbItems().at(place)->thumbnailDisps().backRect;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<TKRAlbumObject> m_album;
    std::unique_ptr<QScrollArea> m_area;
    Strip* m_strip = nullptr;
};

} // namespace pagestrip
