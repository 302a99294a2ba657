/*
 * Sends synthetic drags to the canvas view and checks what lands on the page, which alerts appear
 * and what one undo takes back. Payloads come from two builders: plain file URLs, as from outside
 * the program, and keyed archives, as from the thumbnail palettes, the latter paired with a fake
 * grid as the drag's source. The fixture lays out and draws the view, then sends enter, move and
 * drop in that order, so a test sees the same sequence a real drag produces. Alerts must be
 * scripted before the step that raises them, and tests with several cases clear the page between
 * them.
 */
#include "CanvasFixtures.h"
#include "ScriptedUiServices.h"

#include "canvas/CanvasSloppyColorSource.h"
#include "canvas/TKRDropBox.h"
#include "foundation/BaseThumbnailItem.h"
#include "foundation/FoundationKeys.h"
#include "foundation/ui/BaseThumbnailView.h"
#include "model/book/BookProjectServices.h"
#include "model/book/TKRAlbumObject.h"
#include "model/book/TKRPageObject.h"
#include "model/objects/ObjectsKeys.h"
#include "model/objects/TKRBoxObject.h"
#include "model/objects/TKRGroupObject.h"
#include "platform/KeyedArchive.h"
#include "platform/LocalizedStrings.h"
#include "platform/Pasteboard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <gtest/gtest.h>

using namespace canvasfixtures;
using namespace pagefixtures;

namespace {

// A palette grid of the given tab type, as a drag's source.
struct FakeGrid : BaseThumbnailView {
    explicit FakeGrid(qint64 type) { setType(type); }
};

// Being both a grid of type 2 and a colour source, it lets the drop ask the drag's source for a
// colour. The sloppy border test expects exactly this 10, 20, 30 on the box afterwards, so the two
// places have to change together.
struct FakeSloppyGrid : FakeGrid, CanvasSloppyColorSource {
    FakeSloppyGrid() : FakeGrid(2) {}
    ColorRGB sloppyColor() const override { return ColorRGB(10, 20, 30); }
};

// Remembers the project tasks the drops start.
struct RecordingProject : BookProjectServices {
    // Tasks are kept in the order they were started and copied whole, so a test can compare the
    // event type, file name and pages after the drop has returned.
    QList<ProjectTask> tasks;
    ProjectTaskOutput runProjectTask(const ProjectTask& task) override
    {
        tasks.append(task);
        // Reports success without doing any work, which lets the drop finish as taken while the
        // page itself stays unchanged.
        return {true, nullptr, -1, -1};
    }
    bool loadPageData(TKRAlbumObject&, const QString&, const QList<qint64>&, foundation::ProgressTask*, int) override
    {
        return false;
    }
    bool savePageData(TKRAlbumObject&, const QString&, const QString&, qint64, foundation::ProgressTask*, int,
                      int) override
    {
        return false;
    }
};

// The format is passed explicitly, so the content is JPEG whatever the name ends in. With grey
// set, the image has a single 8-bit channel; the drop refuses such a photo with an alert, while
// the RGB variant is placed.
QString writeJpeg(const QString& name, bool grey = false)
{
    QImage image(64, 48, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    image.fill(grey ? QColor(128, 128, 128) : QColor(30, 140, 200));
    const QString path = boxtest::sandboxPath(name);
    EXPECT_TRUE(image.save(path, "JPG"));
    return path;
}

// The caller gets ownership of the returned data. In these tests it is handed straight to drop(),
// which deletes it, so one result cannot serve two drops.
QMimeData* filesDrag(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// A palette payload: a list of values (paths, dictionaries) or of items.
QMimeData* paletteDrag(const QString& typeName, const QVariantList& values,
                       const QList<platform::ArchiveEncoder>& items = {})
{
    platform::ArchiveEncoder list(foundation::kThumbnailListClassName);
    // Items win when both are given: values are written only if there are no items. Both forms use
    // the same key, so the receiver has to tell them apart by their content.
    if (items.isEmpty())
        list.encodeValue(foundation::kThumbnailListKey, values);
    else
        list.encodeObjectArray(foundation::kThumbnailListKey, items);
    auto* data = new QMimeData;
    data->setData(platform::pasteboardMimeType(typeName), list.encodedData());
    return data;
}

// The class name can be replaced because the receiver checks it: the page template test passes its
// own item class here, while masks and borders use the default.
platform::ArchiveEncoder fileItem(const QString& path, const QString& className = BaseThumbnailItem::kClassName)
{
    platform::ArchiveEncoder item(className);
    item.encodeString(QStringLiteral("_filePath"), path);
    return item;
}

// Fixture for the drops. It hides the base shown() with one that also draws, and keeps what the
// drop box looked like during the last drag that got past the enter event.
class CanvasDrop : public ToolCanvasTest {
protected:
    TKRDocumentView& shown()
    {
        TKRDocumentView& view = ToolCanvasTest::shown();
        // The picture is thrown away. It is painted only because drawing settles the page's scale,
        // without which view coordinates computed from page rectangles would not match the canvas.
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        view.drawRect(painter, QRectF(image.rect()));
        return view;
    }
    // Laid out and drawn first, so that the page's scale is the canvas's.
    QRectF viewRect(const objects::PlacedObject& object)
    {
        shown();
        return page->getViewRectFromLayerRect(object.getRect());
    }

    // Enter, move and drop at the point; answers whether the drop was taken.
    // The drop box is read after the move, before the drop hides it.
    bool drop(QMimeData* data, const QPointF& at, QObject* source = nullptr, Qt::KeyboardModifiers modifiers = {})
    {
        // Takes ownership before anything else, so the data is freed on the early return too and
        // stays alive until the drop event has been handled.
        std::unique_ptr<QMimeData> owned(data);
        TKRDocumentView& view = shown();
        // Set anew for each drop, null included, so a source from an earlier call cannot make a
        // later palette payload look as if it came from this process.
        view.setDropSourceForTesting(source);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &enter);
        // A drag refused on entry gets no move or drop, as in a real drag. dropBoxShown and
        // dropBoxFrame then keep their values from the call before, so read them only after a drag
        // that was let in.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &move);
        dropBoxShown = !view.dropBox()->isHidden();
        dropBoxFrame = view.dropBox()->geometry();
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &dropped);
        // Checked for every drag that gets this far, whatever the outcome: the drop box must not
        // stay on the canvas once the drop has been handled, even if the drop itself is refused.
        EXPECT_TRUE(view.dropBox()->isHidden());
        return dropped.isAccepted();
    }
    QStringList alertMessages() const
    {
        QStringList messages;
        for (const auto& request : scriptedUi().alerts())
            messages.append(request.message);
        return messages;
    }

    bool dropBoxShown = false;
    QRect dropBoxFrame;
};

TEST_F(CanvasDrop, OutsideFilesMustAllBeImagesAndEachBadOneIsToldOnce)
{
    const QString a = writeJpeg("a.jpg");
    const QString b = writeJpeg("b.jpg");
    const QString grey = writeJpeg("grey.jpg", true);
    const QString text = boxtest::sandboxPath("notes.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a photo\n");
    }
    const QPointF at(400, 300);

    // A text file, alone or among photos, refuses the whole drag at once.
    EXPECT_FALSE(drop(filesDrag({text}), at));
    EXPECT_FALSE(drop(filesDrag({a, text}), at));
    EXPECT_TRUE(page->getObjectArray().isEmpty());
    EXPECT_TRUE(scriptedUi().alerts().isEmpty());

    // One grey photo of three: one alert, the other two are placed and selected.
    scriptedUi().expectAlert(0);
    // The grey photo sits between the two good ones, so this also shows that a bad file does not
    // stop the files after it.
    EXPECT_TRUE(drop(filesDrag({a, grey, b}), at));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(alertMessages().first().contains(grey));
    EXPECT_EQ(page->getObjectArray().size(), 2);
    EXPECT_EQ(page->getSelectedObjectArray().size(), 2);
    // The list must hold this page exactly once, so two placed photos still lead to a single page
    // selection in the shell.
    EXPECT_EQ(shell.selectedPages, QList<qint64>{page->getPageNum()});

    // Nothing left to place: the drop is refused after the alert.
    scriptedUi().expectAlert(0);
    // The two objects counted next are those of the drop before. The same file is reported again
    // here, so each drop brings its own alert and needs its own scripted answer.
    EXPECT_FALSE(drop(filesDrag({grey}), at));
    EXPECT_EQ(page->getObjectArray().size(), 2);
}

TEST_F(CanvasDrop, OnePhotoOverAFilledBoxOffersTheDropBox)
{
    const QString photo = writeJpeg("new.jpg");
    struct Case {
        const char* name;
        bool insideDropBox;
        Qt::KeyboardModifiers modifiers;
        bool replaced;
    };
    // Only the first case replaces the photo. The second point is on the box but five view pixels
    // from its corner, away from the drop box in the middle; the third is in the middle, but Shift
    // suppresses the drop box. Both of these add a second object instead.
    const Case cases[] = {
        {"inside the drop box", true, {}, true},
        {"outside it", false, {}, false},
        {"shift", true, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        const auto box = photoBox(QRectF(40000, 40000, 100000, 80000));
        place(box);
        // A non-zero offset is set beforehand so that the replacement can be seen to reset it;
        // with the offset already at zero the check further down would prove nothing.
        box->setImageOffsetInBox(QPointF(500, 300));
        const QRectF boxView = viewRect(*box);
        const QPointF at = c.insideDropBox ? boxView.center() : boxView.topLeft() + QPointF(5, 5);

        EXPECT_TRUE(drop(filesDrag({photo}), at, nullptr, c.modifiers));

        EXPECT_EQ(dropBoxShown, !c.modifiers.testFlag(Qt::ShiftModifier));
        if (dropBoxShown) {
            EXPECT_EQ(dropBoxFrame.size(), QSize(75, 75));
            // A tolerance of one pixel is needed because the drop box has whole-pixel geometry,
            // while the centre of the photo box in the view can be fractional.
            EXPECT_NEAR(dropBoxFrame.center().x(), boxView.center().x(), 1.0);
            EXPECT_NEAR(dropBoxFrame.center().y(), boxView.center().y(), 1.0);
        }
        EXPECT_EQ(box->imagePath() == photo, c.replaced);
        EXPECT_EQ(page->getObjectArray().size(), c.replaced ? 1 : 2);
        if (c.replaced) {
            EXPECT_LT(box->imageOffsetInBox().manhattanLength(), 1e-6);
            EXPECT_DOUBLE_EQ(box->imageRotationDegreeInBox(), 0);
            EXPECT_TRUE(box->isSelected());
            // After one undo the old photo is back and nothing is left to undo. That holds only if
            // replacing the path, offset and rotation was registered as one step, and if placing
            // the box beforehand left no step behind.
            ASSERT_TRUE(undo().canUndo());
            undo().undo();
            EXPECT_NE(box->imagePath(), photo);
            EXPECT_FALSE(undo().canUndo()) << "one drop, one undo step";
        }
    }
}

TEST_F(CanvasDrop, OnePhotoFillsAnEmptyBoxUnlessShiftOrAnIllustrationIsAbove)
{
    const QString photo = writeJpeg("fill.jpg");
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "shift" : "plain");
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        auto empty = std::make_shared<TKRBoxObject>(false);
        empty->setRect(QRectF(40000, 40000, 60000, 60000));
        place(empty);
        EXPECT_TRUE(drop(filesDrag({photo}), viewRect(*empty).center(), nullptr,
                         shift ? Qt::ShiftModifier : Qt::NoModifier));
        // An empty box is filled without the drop box being offered, with or without Shift. Shift
        // only decides whether the photo goes into the box or becomes a second object.
        EXPECT_FALSE(dropBoxShown);
        EXPECT_EQ(empty->imagePath() == photo, !shift);
        EXPECT_EQ(page->getObjectArray().size(), shift ? 2 : 1);
    }

    // An illustration over the empty box takes the drop as a new photo.
    page->removeObjectAbsolutely(page->getObjectArray(), false);
    auto empty = std::make_shared<TKRBoxObject>(false);
    empty->setRect(QRectF(40000, 40000, 60000, 60000));
    place(empty);
    int status = 0;
    page->DropIllustImageForThumbnail({boxtest::writePng("illust.png", 40, 40)}, viewRect(*empty).center(), &status);
    // Makes sure that the illustration exists and is last in the array, which is the front of the
    // page. Otherwise the next drop would reach the empty box directly and test the wrong case.
    ASSERT_EQ(page->getObjectArray().size(), 2);
    ASSERT_EQ(page->getObjectArray().last()->objectType(), TKRBaseObject::IllustType);
    // The point has to lie over both the illustration and the box. The object in front decides, so
    // the box stays empty and the photo becomes the third object.
    EXPECT_TRUE(drop(filesDrag({photo}), viewRect(*empty).center() + QPointF(4, 4)));
    EXPECT_FALSE(empty->hasImage());
    EXPECT_EQ(page->getObjectArray().size(), 3);
}

TEST_F(CanvasDrop, AnOrganizerPhotoGoesInWithItsOriginalAndRotation)
{
    const QString cache = writeJpeg("cache.jpg");
    const QString original = writeJpeg("original.jpg");
    FakeGrid organizer(9);
    struct Case {
        const char* name;
        QVariant rorate;
        qint64 expected;
    };
    // The second case holds the text "90", which would convert to a number if asked. The expected
    // 0 shows that the rotation counts only when the entry really holds an integer.
    const Case cases[] = {{"quarter turn", 90, 90}, {"not an integer", QStringLiteral("90"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        auto empty = std::make_shared<TKRBoxObject>(false);
        empty->setRect(QRectF(40000, 40000, 60000, 60000));
        place(empty);
        const QVariantMap entry = {{"filePath", cache}, {"originalPath", original}, {"rorate", c.rorate}};
        EXPECT_TRUE(drop(paletteDrag(foundation::kOrganizerThumbnailDragging, {entry}), viewRect(*empty).center(),
                         &organizer));
        // The entry carries two existing files, and the original has to win over the cached one;
        // taking filePath here would put the cache copy into the album.
        EXPECT_EQ(empty->imagePath(), original);
        EXPECT_EQ(empty->offsetRotateDegree(), c.expected);
    }
}

TEST_F(CanvasDrop, PalettePayloadsOfOtherProcessesOrBadArchivesAreRefused)
{
    const QString photo = writeJpeg("folder.jpg");
    FakeGrid folder(4);
    // No source: a palette type from another process.
    EXPECT_FALSE(drop(paletteDrag(foundation::kFolderThumbnailDragging, {photo}), QPointF(300, 300)));
    // A class off the list empties the payload.
    platform::ArchiveEncoder foreign(QStringLiteral("NSSomethingElse"));
    EXPECT_FALSE(drop(paletteDrag(foundation::kFolderThumbnailDragging, {}, {foreign}), QPointF(300, 300), &folder));
    // A damaged archive too.
    auto* damaged = new QMimeData;
    // The type is the right one and only the two bytes are unreadable, so the refusal comes from
    // decoding the archive and not from looking at the type.
    damaged->setData(platform::pasteboardMimeType(foundation::kFolderThumbnailDragging), QByteArray("\xbf\x01", 2));
    EXPECT_FALSE(drop(damaged, QPointF(300, 300), &folder));
    EXPECT_TRUE(page->getObjectArray().isEmpty());

    // Entries of the wrong kind are skipped, the rest placed.
    EXPECT_TRUE(drop(paletteDrag(foundation::kFolderThumbnailDragging, {42, photo}), QPointF(300, 300), &folder));
    EXPECT_EQ(page->getObjectArray().size(), 1);
}

TEST_F(CanvasDrop, AMaskReachesTheWholeGroupUnlessAMemberIsSelectedAlone)
{
    const QString mask = boxtest::writePng("mask.png", 50, 50, QColor(128, 128, 128));
    const QString other = boxtest::writePng("mask2.png", 50, 50, QColor(60, 60, 60));
    FakeGrid masks(1);
    // Builds a fresh payload on each call, since drop() deletes what it is given. It carries three
    // masks, more than the two photo boxes that can take one.
    auto dragMasks = [&] {
        return paletteDrag(foundation::kStencilThumbnailDragging, {},
                           {fileItem(mask), fileItem(other), fileItem(other)});
    };
    for (const bool memberAlone : {false, true}) {
        SCOPED_TRACE(memberAlone ? "member selected alone" : "whole group");
        page->resetSelectedObjects();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        const auto a = photoBox(QRectF(20000, 20000, 50000, 50000));
        const auto b = photoBox(QRectF(90000, 20000, 50000, 50000));
        const auto t = text();
        place(a, b, t);
        page->addGroupWithObjectArray({a, b, t});
        page->resetSelectedObjects();
        if (memberAlone) {
            // The member is selected twice in a row, and the assert confirms that the group now
            // has a member selected on its own. Without that state this round would only repeat
            // the whole-group case.
            page->selectObject(page->getObjectIndex(a.get()), false);
            page->selectObject(page->getObjectIndex(a.get()), false);
            ASSERT_FALSE(page->groupObjects().first()->drawTrackerObjects().isEmpty());
        }
        // Placing and grouping may have registered steps of their own. They are cleared so that
        // the single undo below can only belong to the drop.
        undo().removeAllActions();

        EXPECT_TRUE(drop(dragMasks(), viewRect(*a).center(), &masks));
        EXPECT_EQ(a->stencilImagePath().isEmpty(), false);
        // The drop point is on the first box in both rounds. The second box gets a mask only when
        // the drop counts for the whole group, which is what tells the two rounds apart.
        EXPECT_EQ(b->isAppliedStencil(), !memberAlone);
        EXPECT_TRUE(undo().canUndo());
        undo().undo();
        EXPECT_FALSE(a->isAppliedStencil());
        EXPECT_FALSE(undo().canUndo()) << "one drop, one undo step";
    }

    // On a text or on empty page area the mask is refused.
    page->removeObjectAbsolutely(page->getObjectArray(), false);
    const auto t = text();
    place(t);
    EXPECT_FALSE(drop(dragMasks(), viewRect(*t).center(), &masks));
    EXPECT_FALSE(drop(dragMasks(), QPointF(5, 5), &masks));
}

TEST_F(CanvasDrop, ASloppyBorderNeedsItsPreviewAndTakesThePaletteColour)
{
    const QString border = boxtest::writePng("border.png", 60, 60, QColor(90, 90, 90));
    // The preview is looked for beside the border under the same base name with the ending jpg. It
    // is not written yet, so the first drop is refused with an alert that names this path.
    const QString preview = boxtest::sandboxPath("border.jpg");
    FakeSloppyGrid sloppy;
    const auto box = photoBox(QRectF(40000, 40000, 80000, 60000));
    place(box);

    scriptedUi().expectAlert(0);
    EXPECT_FALSE(drop(paletteDrag(foundation::kSloppyThumbnailDragging, {}, {fileItem(border)}),
                      viewRect(*box).center(), &sloppy));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_TRUE(alertMessages().first().contains(preview));

    ASSERT_TRUE(QImage(border).save(preview, "JPG"));
    EXPECT_TRUE(drop(paletteDrag(foundation::kSloppyThumbnailDragging, {}, {fileItem(border)}),
                     viewRect(*box).center(), &sloppy));
    EXPECT_TRUE(box->isAppliedSloppyBorder());
    EXPECT_EQ(box->sloppyColor(), ColorRGB(10, 20, 30));
}

TEST_F(CanvasDrop, APageTemplateAsksOnlyTheSecondQuestionOnAnEmptyPage)
{
    RecordingProject project;
    // Declared after the project it points to, so it is destroyed first and the service never
    // refers to a project that is already gone.
    BookProjectServices::Scoped projectGuard(&project);
    shell.album = std::make_shared<TKRAlbumObject>();
    FakeGrid templates(14);
    // The test writes nothing to this path. It only travels inside the dragged item and is
    // compared with the file name of the recorded task at the end.
    const QString file = boxtest::sandboxPath("page.template");
    auto dragTemplate = [&] {
        return paletteDrag(foundation::kPageTemplateThumbnailDrapping, {},
                           {fileItem(file, QStringLiteral("DockingPageTemplateThumbnailItem"))});
    };

    // Empty page: one question; Cancel leaves everything.
    scriptedUi().expectAlert(1);
    EXPECT_FALSE(drop(dragTemplate(), QPointF(300, 300), &templates));
    ASSERT_EQ(scriptedUi().alerts().size(), 1);
    EXPECT_EQ(scriptedUi().alerts().first().title, platform::localized("STR_COMMON_WARNING_TITLE"));
    EXPECT_FALSE(scriptedUi().alerts().first().hasDefaultButton);
    EXPECT_TRUE(project.tasks.isEmpty());

    // A page with objects: both questions, then the task on this page.
    place(shape());
    scriptedUi().expectAlert(0);
    scriptedUi().expectAlert(0);
    EXPECT_TRUE(drop(dragTemplate(), QPointF(300, 300), &templates));
    // The count runs on from the first drop: one question then and two now make three. The shape
    // placed in between is what brings the additional question.
    EXPECT_EQ(scriptedUi().alerts().size(), 3);
    ASSERT_EQ(project.tasks.size(), 1);
    EXPECT_EQ(project.tasks.first().eventType, BookProjectServices::PageTemplateLoadEvent);
    EXPECT_EQ(project.tasks.first().fileName, file);
    EXPECT_EQ(project.tasks.first().selectPageArray, QList<qint64>{page->getPageNum()});
}

TEST_F(CanvasDrop, ADropPastAPageLimitPlacesNothingAndWarnsAfterwards)
{
    const QString photo = writeJpeg("limit.jpg");
    struct Case {
        const char* name;
        int shapes;
        int boxes;
        const char* message;
    };
    // Each page starts exactly at its limit: 255 shapes leave no room for a 256th object, and 100
    // photo boxes none for the 101st. The limits are separate, as the second page holds far fewer
    // than 255 objects.
    const Case cases[] = {
        {"256th object", 255, 0, "STR_WARNING_NOT_PUT_ANY_MORE"},
        {"101st photo box", 0, 100, "STR_WARNING_NOT_PUT_ANY_IMAGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        page->removeObjectAbsolutely(page->getObjectArray(), false);
        shapes(c.shapes);
        // Lays the boxes out ten to a row without overlap: number 37 gets x 15000 and y 135000.
        // They all stay within x 1000 to 20500 and y 120000 to 166500, because a photo dropped
        // onto a box could replace its picture instead of asking for a new object.
        for (int i = 0; i < c.boxes; ++i)
            page->addObjectNotUpdate(photoBox(QRectF(1000 + 2000 * (i % 10), 120000 + 5000 * (i / 10), 1500, 1500)));
        undo().removeAllActions();
        const qsizetype before = page->totalObjectCount();

        // The drop counts as taken although nothing is placed, so the result alone does not tell
        // that the limit was hit; the unchanged object count and the later alert do.
        EXPECT_TRUE(drop(filesDrag({photo}), QPointF(700, 500)));
        EXPECT_EQ(page->totalObjectCount(), before);
        EXPECT_TRUE(scriptedUi().alerts().isEmpty()) << "the alert waits for the drop to return";
        // The answer is scripted only now because the alert is raised from the event loop.
        // processEvents() runs it, and by then an answer has to be waiting.
        scriptedUi().expectAlert(0);
        QCoreApplication::processEvents();
        ASSERT_EQ(scriptedUi().alerts().size(), 1);
        EXPECT_EQ(scriptedUi().alerts().first().message, c.message);
    }
}

} // namespace
