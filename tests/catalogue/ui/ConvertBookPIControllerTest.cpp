/*
 * Runs the page conversion task as a modal window, once silent and once with its buttons, and
 * checks its title, its result code and the pages it leaves in the album. The setters hand over
 * the new album and the old book's pages, loadWindow and updateForcingSetting prepare the task,
 * and exec returns when it closes itself or when a timer presses OK.
 */
#include "catalogue/ui/ConvertBookPIController.h"

#include "ConversionFixtures.h"

#include "platform/LocalizedStrings.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace conversionfixtures;

namespace {

using platform::localized;

// The task with its controls in reach.
class Task : public ConvertBookPIController {
public:
    QPushButton* ok() const { return m_okButton; }
    QPushButton* cancel() const { return m_cancelButton; }
    QString guidance() const { return m_guidanceLabel->text(); }
};

class ConvertBookTask : public bookfixtures::BookTest {};

} // namespace

TEST_F(ConvertBookTask, CannotBeCancelledAndEndsAsItsModeSays)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "with buttons");
        const auto old = oldBook({"a", "a", "a", "a"});
        const auto album = TKRAlbumObject::albumWithSpecXml(writeBook("new.xml", {"a", "a", "a", "a"}));
        ASSERT_TRUE(old && album);
        Task task;
        task.setAlbumObject(album);
        task.setPageArray(old->getShownPageArray());
        // Page 1 of the four is left out and the rest close up: old0, old2 and old3 take places 0,
        // 1 and 2, and the fourth place reads "-".
        task.setDeletePageArray(QList<qint64>{1});
        task.setCutFinishMsg(silent);
        task.loadWindow();
        task.updateForcingSetting();
        EXPECT_FALSE(task.cancel()->isEnabled());
        EXPECT_EQ(task.windowTitle(), localized(silent ? "STR_COMMON_TITLE" : "STR_PRG_CONV_TITLE"));

        bool okWasVisible = false;
        // exec blocks the test, so OK can only be pressed from a timer that its event loop serves.
        QTimer presser;
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (task.ok()->isVisible() && task.ok()->isEnabled()) {
                okWasVisible = true;
                EXPECT_EQ(task.valuePI(), task.piMaxValue()) << "the end fills the bar";
                EXPECT_EQ(task.guidance(), localized("STR_CONV_OK"));
                EXPECT_FALSE(task.cancel()->isEnabled());
                task.ok()->click();
            }
        });
        presser.start(5);
        // A task that never ends is closed with -1, which fails the check for 0 instead of hanging
        // the test.
        QTimer::singleShot(10000, &task, [&] { task.done(-1); });
        EXPECT_EQ(task.exec(), 0);
        EXPECT_EQ(okWasVisible, !silent) << "silent mode shows no button and closes by itself";
        EXPECT_FALSE(task.ok()->isVisible());
        EXPECT_EQ(fileIds(*album), (QStringList{"old0", "old2", "old3", "-"}));
        EXPECT_EQ(task.convPageArray(), (QList<qint64>{0, 1, 2}));
    }
}
