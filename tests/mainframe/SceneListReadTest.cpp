// A scene list that loads asks the main frame to read each of its messages:
// the frame buffers reach it through the main window port, and every message
// of the list lands on the current buffer's canvas.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/MainFrameOutputLink.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneListFile.h"
#include "output/scenes/SceneManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvia::test {
namespace {

using SceneListRead = MainFrameTest;

QStringList CanvasFiles(CFrameBuffer& buffer)
{
    std::vector<CPlayItem*> items;
    buffer.GetCanvasSceneManager()->GetPlayMapItems(items);
    QStringList files;
    for (const CPlayItem* item : items)
        files << item->GetFileName();
    return files;
}

TEST_F(SceneListRead, EveryMessageOfTheListIsReadOntoTheCurrentCanvas)
{
    const QString first = SaveNumberedMessage(41);
    const QString second = SaveNumberedMessage(42);
    TempDir lists;
    const QString list = QString::fromStdString(lists.file("lineup.lst"));
    ASSERT_TRUE(SceneListFile::Write(list, {first, second}));
    CMainFrameOutputLink link(*frame);
    ScopedService<IOutputMainWindow> service(&link);
    CFrameBuffer& buffer = Fb(document->GetFrameBufferMgr()->GetCurrentNumber());
    buffer.GetCanvasSceneManager()->DeleteItems(false, nullptr);

    ASSERT_EQ(buffer.GetCanvasSceneManager()->LoadSceneList(list), 0);
    const QStringList files = CanvasFiles(buffer);
    EXPECT_TRUE(files.contains(QStringLiteral("00000041.orv"))) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("00000042.orv"))) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(buffer.GetCanvasSceneManager()->IsSceneListLoading());
}

TEST_F(SceneListRead, NoticesAreAnsweredAtOnceAndReadNothing)
{
    CMainFrameOutputLink link(*frame);
    for (uint32_t message : {kMsgScenesAdded, kMsgItemBackToCanvas, kMsgItemDropped})
        EXPECT_EQ(link.SendOutputMessage(1, message, nullptr, QStringLiteral("/nowhere.orv")), 0) << message;
    EXPECT_EQ(link.SendOutputMessage(1, CMainFrame::kMsgReadMessage, nullptr, QString()), 0) << "no path";
    EXPECT_TRUE(window.errors.empty());
}

} // namespace
} // namespace orvia::test
