// A scene list that loads, and a frame buffer reading a message by number,
// ask the main frame to read their messages:
// the frame buffers reach it through the main window port, and every message
// of the list lands on the current buffer's canvas.

#include "mainframe/MainFrameTestSupport.h"

#include "document/CurrentTime.h"
#include "document/ports/TimeView.h"
#include "mainframe/MainFrameOutputLink.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneListFile.h"
#include "output/scenes/SceneManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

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
    for (uint32_t message : {msg::UWM_SCENES_ADDED, msg::UWM_ITEM_BACK_TO_CANVAS, msg::UWM_ITEM_DROPPED})
        EXPECT_EQ(link.SendOutputMessage(1, message, 0, nullptr, QStringLiteral("/nowhere.orv")), 0) << message;
    EXPECT_EQ(link.SendOutputMessage(1, msg::UWM_READ_MESSAGE, 0, nullptr, QString()), 0) << "no path";
    EXPECT_TRUE(window.errors.empty());
}

using OutputLink = MainFrameTest;

// All outputs stopping reaches the main frame as its stop command, queued:
// the current output is stopped once the main frame's thread gets to it.
TEST_F(OutputLink, OutputsStoppingIsTheMainFramesQueuedStop)
{
    CMainFrameOutputLink link(*frame);
    Fb(1).SetRunning(true);
    Fb(1).SetStopRequested(false);
    link.NotifyOutputsStopping();
    EXPECT_FALSE(Fb(1).IsStopRequested()) << "posted, not sent";
    PumpMessages();
    EXPECT_TRUE(Fb(1).IsStopRequested());
    Fb(1).SetRunning(false);
}

// A window that follows the canvas's time and notes the rates it is told.
class NotedRates : public ITimeView
{
public:
    void SetCurrentFrame(bool, int32_t) override {}
    void PostCurrentFrame(bool, int32_t) override {}
    void SetFrameRate(float framesPerSecond) override { rates.push_back(framesPerSecond); }
    std::vector<float> rates;
};

// A new output rate reaches every registered time window, from the main
// frame's thread or from another.
TEST_F(OutputLink, ANewFrameRateReachesEveryRegisteredTimeWindow)
{
    CCurrentTime time;
    ScopedService<CCurrentTime> installed(&time);
    NotedRates first;
    NotedRates second;
    int32_t frameNumber = 0;
    float rate = 0.0f;
    time.AddViewTimer(&first, &frameNumber, &rate);
    time.AddViewTimer(&second, &frameNumber, &rate);
    CMainFrameOutputLink link(*frame);
    link.AnnounceFrameRate(25.0f);
    std::atomic<bool> done{false};
    std::thread other([&] {
        link.AnnounceFrameRate(59.94f);
        done = true;
    });
    WaitPumping([&] { return done.load(); }, 20000);
    other.join();
    for (const NotedRates* view : {&first, &second})
        EXPECT_EQ(view->rates, (std::vector<float>{25.0f, 59.94f}));
    time.RemoveViewTimer(&first);
    time.RemoveViewTimer(&second);
}

// The main frame keeps the last stream-error code and shows it as the
// output's error message; a cleared report empties its alternate's too.
TEST_F(OutputLink, AStreamErrorIsShownAsTheOutputsErrorMessage)
{
    CMainFrameOutputLink link(*frame);
    CFrameBuffer& output = Fb(1);
    CFrameBuffer& alternate = Fb(2);
    output.SetAlternateBuffer(&alternate);
    link.ReportStreamError(5, false, output);
    EXPECT_EQ(link.GetStreamErrorCode(), 5);
    const QRegularExpression stamped(QStringLiteral(R"(^\d\d:\d\d:\d\d <STREAM ERROR FB1>$)"));
    EXPECT_TRUE(stamped.match(output.GetErrorMessage()).hasMatch()) << output.GetErrorMessage().toStdString();
    link.ReportStreamError(-2, false, output);
    EXPECT_EQ(output.GetErrorMessage(), QStringLiteral("XFER <STREAM ERROR>"));
    alternate.SetErrorMessage(QStringLiteral("XFER <STREAM ERROR>"));
    // Through the buffer, as a move of its messages clears it.
    ScopedService<IOutputMainWindow> service(&link);
    output.ReportStreamError();
    EXPECT_EQ(link.GetStreamErrorCode(), 0);
    EXPECT_EQ(output.GetErrorMessage(), QString());
    EXPECT_EQ(alternate.GetErrorMessage(), QString());
    output.SetAlternateBuffer(nullptr);
}

} // namespace
} // namespace orvia::test
