// A frame buffer's stream errors go to the main window only while the
// setting "ReportStreamError" is on; the buffer reads the setting again each
// time it clears its report, and clears it when its messages leave it.

#include "output/ports/OutputMainWindow.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::test::RecordingFrameBuffer;

// A main window that notes the stream-error reports it is given.
class NotedStreamErrors : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, orvia::CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t code, bool post, CFrameBuffer& buffer) override
    {
        reports.push_back({code, post, &buffer});
    }
    struct Report
    {
        int32_t code;
        bool post;
        CFrameBuffer* buffer;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
};

void SetReportSetting(int value)
{
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("ReportStreamError"), value);
}

TEST(StreamError, ASignalReachesTheMainWindowOnlyWhileTheSettingIsOn)
{
    const struct
    {
        int setting;
        bool window;
        bool answer;
        size_t reports;
    } cases[] = {{0, true, true, 0}, {0, false, true, 0}, {1, true, true, 1}, {1, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        SCOPED_TRACE(c.window);
        SetReportSetting(c.setting);
        NotedStreamErrors window;
        orvia::ScopedService<orvia::IOutputMainWindow> service(c.window ? &window : nullptr);
        RecordingFrameBuffer fb;
        EXPECT_EQ(fb.SignalStreamError(7), c.answer);
        ASSERT_EQ(window.reports.size(), c.reports);
        if (c.reports > 0) {
            EXPECT_EQ(window.reports[0], (NotedStreamErrors::Report{7, false, &fb}));
        }
    }
    SetReportSetting(0);
}

TEST(StreamError, ClearingTheReportReadsTheSettingAgain)
{
    SetReportSetting(0);
    NotedStreamErrors window;
    orvia::ScopedService<orvia::IOutputMainWindow> service(&window);
    RecordingFrameBuffer fb;
    EXPECT_TRUE(fb.SignalStreamError(3));
    SetReportSetting(1);
    EXPECT_TRUE(fb.SignalStreamError(3));
    EXPECT_TRUE(window.reports.empty()) << "the setting as the buffer last read it";
    fb.ReportStreamError();
    EXPECT_TRUE(fb.SignalStreamError(-1));
    EXPECT_EQ(window.reports, (std::vector<NotedStreamErrors::Report>{{0, true, &fb}, {-1, false, &fb}}));
    SetReportSetting(0);
}

// Messages taken from an output (to move them to another) take its stream
// error report with them.
TEST(StreamError, TakingAllOfAnOutputsMessagesClearsItsReport)
{
    NotedStreamErrors window;
    orvia::ScopedService<orvia::IOutputMainWindow> service(&window);
    RecordingFrameBuffer fb;
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(orvia::test::NewItem(), 0x200, true), 0);
    std::vector<orvia::CPlayItem*> items;
    fb.GetOutputSceneManager()->TakeAllItems(items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(window.reports, (std::vector<NotedStreamErrors::Report>{{0, true, &fb}}));
    for (orvia::CPlayItem* item : items)
        delete item;
}

} // namespace
