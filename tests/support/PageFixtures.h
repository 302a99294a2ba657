#pragma once

#include "BookFixtures.h"
#include "BoxTestSupport.h"

#include "model/book/BookKeys.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ImageEffect.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRShapeObject.h"
#include "model/objects/TKRTextObject.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

namespace pagefixtures {

// 254 dpi: one spec pixel is 100 micrometres, so the page below is 254 x 177.8 mm.
inline QVariantMap pageInfo()
{
    return {{book::kWhiteBase, QVariantMap{{book::kSize, "{2540, 1778}"}, {book::kDPI, "254"}}},
            {book::kFillArea, QStringList{"{{0, 0}, {1270, 1778}}", "{{1270, 0}, {1270, 1778}}"}}};
}

constexpr double kPageWidth = 254000;
constexpr double kPageHeight = 177800;

inline std::shared_ptr<TKRShapeObject> shape(const QRectF& frame = QRectF(10000, 10000, 20000, 20000))
{
    auto s = std::make_shared<TKRShapeObject>();
    s->setRect(frame);
    return s;
}

inline std::shared_ptr<TKRTextObject> text()
{
    auto t = std::make_shared<TKRTextObject>();
    t->setRect(QRectF(50000, 50000, 30000, 10000));
    return t;
}

// A box showing a PNG of the given pixel size from the sandbox; the test's
// book links its images, so the box keeps that path.
inline std::shared_ptr<TKRBoxObject> photoBox(const QRectF& frame = QRectF(20000, 20000, 40000, 30000),
                                              const QSize& pixels = QSize(400, 300), bool fixed = false)
{
    const QString name = QStringLiteral("photo-%1x%2.png").arg(pixels.width()).arg(pixels.height());
    QString path = boxtest::sandboxPath(name);
    if (!QFile::exists(path))
        path = boxtest::writePng(name, pixels.width(), pixels.height());
    auto box = std::make_shared<TKRBoxObject>(fixed);
    box->setRect(frame);
    box->setImagePath(path);
    return box;
}

// The product's colour space: its key and a profile from the test data.
inline void useBookColorSpace(const QString& key, const QString& iccFile)
{
    const QString name = QStringLiteral("book.icc");
    ASSERT_TRUE(testsupport::writeFile(TKRUtils::xmlRootFolderPath() + QLatin1Char('/') + name,
                                       testsupport::dataFile(QStringLiteral("icc/") + iccFile)));
    QVariantMap attributes = platform::UserDefaults::standard().dictionary(foundation::kBookAttributes);
    attributes.insert(foundation::kColorSpaceKey, key);
    attributes.insert(foundation::kColorSpaceFile, name);
    platform::UserDefaults::standard().setValue(foundation::kBookAttributes, attributes);
}

// Switches the object's drop shadow on through a record of its own.
inline void switchDropShadowOn(TKRBaseObject& object)
{
    auto effect = std::make_shared<ImageEffect>(*object.imageEffect());
    effect->setIsEnableDropShadow(1);
    object.setImageEffect(effect);
}

// The page's objects by identity, for comparing orders.
inline QList<const TKRBaseObject*> order(const TKRPageObject::ObjectList& objects)
{
    QList<const TKRBaseObject*> result;
    for (const auto& object : objects)
        result.append(object.get());
    return result;
}

template <class... Objects>
QList<const TKRBaseObject*> order(const Objects&... objects)
{
    return {objects.get()...};
}

// A view point near the bottom-right corner where the object (or group)
// answers a hit code in [first, last]; objects answer from their last drawing.
inline std::optional<QPointF> handleNearCorner(const objects::PlacedObject& object, int first, int last)
{
    const QPointF corner = object.getTrackerPointArray().at(3);
    for (double dy = -10; dy <= 10; dy += 1) {
        for (double dx = -10; dx <= 10; dx += 1) {
            const int hit = object.hitTest(corner + QPointF(dx, dy));
            if (hit >= first && hit <= last)
                return corner + QPointF(dx, dy);
        }
    }
    return std::nullopt;
}

class PageTest : public bookfixtures::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        page = std::make_unique<TKRPageObject>(0, pageInfo(), nullptr);
        m_album.mode = 3;
    }

    TKRUndoManager& undo() { return page->undoManager(); }

    // Puts the objects on the page and forgets the steps that did it.
    template <class... Objects>
    void place(const Objects&... objects)
    {
        for (const bool added : {page->addObject(objects)...})
            ASSERT_TRUE(added);
        undo().removeAllActions();
    }

    // Shapes side by side at indexes 0 to count - 1.
    TKRPageObject::ObjectList shapes(int count)
    {
        TKRPageObject::ObjectList objects;
        for (int i = 0; i < count; ++i) {
            objects.append(shape(QRectF(10000 + 20000 * i, 10000, 15000, 15000)));
            page->addObjectNotUpdate(objects.last());
        }
        return objects;
    }

    boxtest::FakeAlbum m_album;
    ObjectsAlbumServices::Scoped m_albumGuard{&m_album};
    std::unique_ptr<TKRPageObject> page;
};

// A page laid into an 800 x 560 canvas. Objects answer hit tests from the
// outline and handles of their last drawing, so tests draw before they point.
class CanvasPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        page->calcScaleRatio(QRectF(0, 0, 800, 560), false);
    }

    void drawCanvas()
    {
        QImage canvas(800, 560, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        page->drawInRect(painter, canvas.rect(), false);
    }
};

} // namespace pagefixtures
