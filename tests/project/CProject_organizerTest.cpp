/*
 * Takes the organizer's photo list through CProject to a checksummed XML section and back.
 * SaveOrganizerThumnailData gets its records from the installed ProjectOrganizerServices, here a
 * fake, writes the section to a descriptor and returns its size in bytes.
 * SetOrganizerThumbnailData reads a given number of bytes from the descriptor, verifies the
 * checksum, parses the entries and leaves them in m_organizerThumbData, which is where the tests
 * look. Both sides share one descriptor and its offset, so it has to be rewound between saving and
 * reading.
 */
#include "project/CProject.h"

#include "TestSupport.h"
#include "foundation/TKRSha256.h"
#include "model/book/TKRAlbumObject.h"
#include "platform/LocalizedStrings.h"
#include "project/ProjectOrganizerServices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

class FakeOrganizer : public ProjectOrganizerServices {
public:
    // Hands out the same list whatever album is asked about, so a test decides what gets saved by
    // filling m_photos.
    Records organizerThumbnailDatas(const TKRAlbumObject&) const override { return m_photos; }
    void setOrganizerThumbnailDatas(TKRAlbumObject&, const Records& photos) override { m_photos = photos; }
    Records m_photos;
};

std::shared_ptr<TKROrganizerData> photo(const QString& original, const QString& cache, qint64 rotation)
{
    auto p = std::make_shared<TKROrganizerData>();
    p->setOriginalPath(original);
    p->setCachePath(cache);
    p->setRotation(rotation);
    return p;
}

// A scratch file open for reading and writing; closed with the fixture.
class Organizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fd = ::open(qPrintable(testsupport::sandboxDir() + "/section"), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(m_fd, 0);
        m_engine.m_album = std::make_shared<TKRAlbumObject>();
    }
    void TearDown() override { ::close(m_fd); }

    QByteArray written() const { return testsupport::readFile(testsupport::sandboxDir() + "/section"); }

    // Puts the bytes in the scratch file and reads them back as a section.
    bool readSection(const QByteArray& bytes, quint64 size)
    {
        // The old content is cut first, so a shorter document keeps no tail of a longer one.
        // pwrite does not move the file offset, so the lseek below is what lets repeated calls
        // read from the start.
        EXPECT_EQ(::ftruncate(m_fd, 0), 0);
        EXPECT_EQ(::pwrite(m_fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
        ::lseek(m_fd, 0, SEEK_SET);
        return m_engine.SetOrganizerThumbnailData(m_fd, size);
    }

    ProjectOrganizerServices::Records readPhotos() const
    {
        // No value, as after a failed read, also comes out as an empty list; a test that must tell
        // the two apart looks at m_organizerPhotos itself.
        return m_engine.m_organizerThumbData.m_organizerPhotos.value_or(ProjectOrganizerServices::Records());
    }

    FakeOrganizer m_organizer;
    // Declared after m_organizer, so it is destroyed first and the fake outlives its installation.
    FakeOrganizer::Scoped m_installed{&m_organizer};
    CProject m_engine;
    int m_fd = -1;
};

QByteArray stamped(QByteArray document)
{
    EXPECT_TRUE(TKRSha256::stampXmlSHA256InData(document));
    return document;
}

QByteArray set(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<organizer-thumbnail-set checksum=\""
           + QByteArray(foundation::kXmlChecksumConstant) + "\">\n" + body + "</organizer-thumbnail-set>\n";
}

} // namespace

TEST_F(Organizer, AnEmptySetIsItsFrameAndReadsBackEmpty)
{
    // The frame is 39 bytes of XML declaration, 35 up to the checksum, 64 hex digits of SHA-256, 3
    // to close the tag and 27 for the end tag: 168.
    EXPECT_EQ(m_engine.SaveOrganizerThumnailData("unused", m_fd), 168);
    const QByteArray bytes = written();
    ASSERT_EQ(bytes.size(), 168);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<organizer-thumbnail-set checksum=\""));
    EXPECT_TRUE(bytes.endsWith("\">\n</organizer-thumbnail-set>\n"));
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(bytes));

    ::lseek(m_fd, 0, SEEK_SET);
    EXPECT_TRUE(m_engine.SetOrganizerThumbnailData(m_fd, 168));
    EXPECT_TRUE(readPhotos().isEmpty());
}

TEST_F(Organizer, PhotosGoByTheirCacheCopyAndComeBackWithTheirRotation)
{
    // With an empty cache path the original path becomes the stored name; otherwise the cache path
    // wins and /photos/c.jpg is not stored.
    m_organizer.m_photos = {photo("/photos/a&b.jpg", "", 90), photo("/photos/c.jpg", "/cache/<c>.jpg", 270),
                            photo("/photos/d.jpg", "", 0)};
    const qint64 size = m_engine.SaveOrganizerThumnailData("", m_fd);
    const QByteArray bytes = written();
    EXPECT_EQ(size, bytes.size());
    EXPECT_TRUE(TKRSha256::checkXmlSHA256FromData(bytes));
    EXPECT_TRUE(bytes.contains("    <organizer-thumbnail>\n        <data name=\"/photos/a&amp;b.jpg\" rotate=\"90\"/>\n"
                               "    </organizer-thumbnail>\n"));
    EXPECT_TRUE(bytes.contains("<data name=\"/cache/&lt;c&gt;.jpg\" rotate=\"270\"/>"));

    ::lseek(m_fd, 0, SEEK_SET);
    m_engine.m_nSaveMode = 3;
    ASSERT_TRUE(m_engine.SetOrganizerThumbnailData(m_fd, quint64(size)));
    EXPECT_EQ(m_engine.m_organizerThumbData.m_saveMode, 3);
    const auto photos = readPhotos();
    ASSERT_EQ(photos.size(), 3);
    // The stored name stands for both paths; new records apply the EXIF orientation.
    EXPECT_EQ(photos[0]->originalPath(), "/photos/a&b.jpg");
    EXPECT_EQ(photos[0]->cachePath(), "/photos/a&b.jpg");
    EXPECT_TRUE(photos[0]->isUsedExifRotation());
    EXPECT_EQ(photos[1]->originalPath(), "/cache/<c>.jpg");
    EXPECT_EQ(photos[1]->rotation(), 270);
    EXPECT_EQ(photos[2]->rotation(), 0);
}

TEST_F(Organizer, ATemplateStoresNoPhotos)
{
    m_organizer.m_photos = {photo("/photos/a.jpg", "", 0)};
    m_engine.m_bTemplate = true;
    // The size of the bare frame, although the organizer holds a photo.
    EXPECT_EQ(m_engine.SaveOrganizerThumnailData("", m_fd), 168);
}

TEST_F(Organizer, EntriesAreReadAsTheyStand)
{
    struct Case {
        const char* name;
        QByteArray body;
        QStringList names;
        QList<qint64> rotations;
    };
    // Angles are brought into 0 to 359: 450 - 360 = 90, -90 + 360 = 270, and 720 gives 0 despite
    // the spaces around it. Text that is no number, or a missing rotate, gives 0.
    const Case cases[] = {
        {"rotations brought into a turn",
         "<organizer-thumbnail><data name=\"a\" rotate=\"450\"/></organizer-thumbnail>"
         "<organizer-thumbnail><data name=\"b\" rotate=\"-90\"/></organizer-thumbnail>"
         "<organizer-thumbnail><data name=\"c\" rotate=\"quarter\"/></organizer-thumbnail>"
         "<organizer-thumbnail><data name=\"d\" rotate=\" 720 \"/></organizer-thumbnail>"
         "<organizer-thumbnail><data name=\"e\"/></organizer-thumbnail>\n",
         {"a", "b", "c", "d", "e"},
         {90, 270, 0, 0, 0}},
        {"an entry without data adds nothing; a second data replaces the first",
         "<organizer-thumbnail></organizer-thumbnail>"
         "<organizer-thumbnail><data name=\"x\" rotate=\"1\"/><data name=\"y\" rotate=\"2\"/></organizer-thumbnail>\n",
         {"y"},
         {2}},
        {"data outside an entry and other elements are ignored",
         "<data name=\"z\"/><organizer-thumbnail><other/><data name=\"w\"/></organizer-thumbnail>\n",
         {"w"},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_engine.m_organizerThumbData = {};
        const QByteArray document = stamped(set(c.body));
        ASSERT_TRUE(readSection(document, quint64(document.size())));
        QStringList names;
        QList<qint64> rotations;
        for (const auto& p : readPhotos()) {
            names << p->originalPath();
            rotations << p->rotation();
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(rotations, c.rotations);
    }
}

TEST_F(Organizer, ABadSectionFailsBeforeAnythingIsRead)
{
    const QByteArray good = stamped(set("<organizer-thumbnail><data name=\"a\"/></organizer-thumbnail>\n"));
    QByteArray altered = good;
    // Changed after stamping and to the same length, so the size still fits and only the checksum
    // can reject it.
    altered.replace("name=\"a\"", "name=\"b\"");
    // Stamped with the wrong end tag already in it, so the checksum passes and the parser has to
    // fail. The complete first entry must not be kept either.
    const QByteArray malformed = stamped(set("<organizer-thumbnail><data name=\"a\"/></organizer-thumbnail>"
                                             "<organizer-thumbnail><data name=\"c\"/></oops>\n"));
    struct Case {
        const char* name;
        QByteArray bytes;
        quint64 size;
    };
    const Case cases[] = {
        {"a size beyond the file", good, quint64(good.size()) + 1},
        {"a size no memory could hold", good, ~quint64(0)},
        {"a truncated section", good.left(good.size() / 2), quint64(good.size())},
        {"a checksum that does not fit", altered, quint64(altered.size())},
        {"a section that is not the set", "garbage", 7},
        {"malformed after a valid checksum, its complete entries too", malformed, quint64(malformed.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so that a message or a photo list found afterwards comes from this
        // read alone.
        m_engine.m_organizerThumbData = {};
        m_engine.m_errorMessage.clear();
        EXPECT_FALSE(readSection(c.bytes, c.size));
        EXPECT_EQ(m_engine.m_errorMessage, platform::LocalizedStrings::localized("STR_ERROR_PROJECT_OPEN"));
        EXPECT_FALSE(m_engine.m_organizerThumbData.m_organizerPhotos);
    }

    // Nothing to read is no failure.
    EXPECT_TRUE(readSection("", 0));
}

TEST_F(Organizer, AShortWriteFails)
{
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // Writes to /dev/full fail with ENOSPC, so not even the bare frame gets stored, and the result
    // is -1 instead of a size.
    EXPECT_EQ(m_engine.SaveOrganizerThumnailData("", full), -1);
    ::close(full);
}
