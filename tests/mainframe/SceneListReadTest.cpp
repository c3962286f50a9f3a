// A scene list that loads, and a frame buffer reading a message by number,
// ask the main frame to read their messages:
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

// The frame buffer's own read by number goes the same way.
TEST_F(SceneListRead, ABuffersReadByNumberReachesTheMainFrame)
{
    SaveNumberedMessage(43);
    CMainFrameOutputLink link(*frame);
    ScopedService<IOutputMainWindow> service(&link);
    CFrameBuffer& buffer = Fb(document->GetFrameBufferMgr()->GetCurrentNumber());
    buffer.GetCanvasSceneManager()->DeleteItems(false, nullptr);
    ASSERT_TRUE(buffer.ReadMessageIntoCanvas(QStringLiteral("43"), true, false));
    EXPECT_EQ(CanvasFile(buffer), QStringLiteral("00000043.orv"));
    EXPECT_FALSE(buffer.ReadMessageIntoCanvas(QStringLiteral("44"), true, false)) << "no such message";
}

TEST_F(SceneListRead, NoticesAreAnsweredAtOnceAndReadNothing)
{
    CMainFrameOutputLink link(*frame);
    for (uint32_t message : {kMsgScenesAdded, kMsgItemBackToCanvas, kMsgItemDropped})
        EXPECT_EQ(link.SendOutputMessage(1, message, 0, nullptr, QStringLiteral("/nowhere.orv")), 0) << message;
    EXPECT_EQ(link.SendOutputMessage(1, CMainFrame::kMsgReadMessage, 0, nullptr, QString()), 0) << "no path";
    EXPECT_TRUE(window.errors.empty());
}

} // namespace
} // namespace orvia::test
