// A frame buffer's own read of a message onto its canvas: a number or a file
// name goes to the main window, and the canvas follows the answer.

#include "output/ports/OutputMainWindow.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::test::RecordingFrameBuffer;

// A main window that notes the reads it is asked for and answers as told.
class NotedReads : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t message, int32_t argument, orvia::CPlayItem*,
                               const QString& text) override
    {
        reads.push_back({message, argument, text});
        return answer;
    }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, orvia::CFrameBuffer&) override {}
    struct Read
    {
        uint32_t message;
        int32_t argument;
        QString text;
    };
    std::vector<Read> reads;
    intptr_t answer = 1;
};

TEST(MessageRead, ANumberIsReadByNumberAnythingElseByName)
{
    const struct
    {
        const char* text;
        int32_t number;
        const char* name;
    } cases[] = {{"123", 123, ""}, {"Promo.orv", 0, "Promo.orv"}, {"12a", 0, "12a"}, {"99999999999", 0, "99999999999"}};
    for (const auto& c : cases) {
        NotedReads window;
        orvia::ScopedService<orvia::IOutputMainWindow> service(&window);
        RecordingFrameBuffer fb;
        ASSERT_TRUE(fb.ReadMessageIntoCanvas(QString::fromLatin1(c.text), true, false)) << c.text;
        ASSERT_EQ(window.reads.size(), 1u);
        EXPECT_EQ(window.reads[0].message, orvia::msg::UWM_READ_MESSAGE);
        EXPECT_EQ(window.reads[0].argument, c.number) << c.text;
        EXPECT_EQ(window.reads[0].text, QString::fromLatin1(c.name)) << c.text;
    }
}

TEST(MessageRead, AReadMovesToTheEndUnlessTheFrameIsKept)
{
    NotedReads window;
    orvia::ScopedService<orvia::IOutputMainWindow> service(&window);
    RecordingFrameBuffer fb;
    fb.SetEndFrame(40);
    fb.SetCurrentFrame(5);
    ASSERT_TRUE(fb.ReadMessageIntoCanvas(QStringLiteral("7"), true, false));
    EXPECT_EQ(fb.GetCurrentFrame(), 5);
    ASSERT_TRUE(fb.ReadMessageIntoCanvas(QStringLiteral("7"), false, false));
    EXPECT_EQ(fb.GetCurrentFrame(), 40);
}

TEST(MessageRead, AFailedReadTellsTheViewsOnlyWhenAsked)
{
    NotedReads window;
    window.answer = 0;
    orvia::ScopedService<orvia::IOutputMainWindow> service(&window);
    RecordingFrameBuffer fb;
    EXPECT_FALSE(fb.ReadMessageIntoCanvas(QStringLiteral("7"), false, false));
    EXPECT_TRUE(fb.hints.empty());
    EXPECT_FALSE(fb.ReadMessageAndGrab(QStringLiteral("7"), false, true));
    EXPECT_EQ(fb.hints, (std::vector<uint32_t>{0x10012, 1}));
}

TEST(MessageRead, WithoutAMainWindowNothingIsRead)
{
    RecordingFrameBuffer fb;
    EXPECT_FALSE(fb.ReadMessageIntoCanvas(QStringLiteral("7"), false, false));
}

} // namespace
