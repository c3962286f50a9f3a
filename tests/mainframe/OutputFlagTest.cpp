// The main frame's output flag on a canvas document over the real
// frame-buffer manager: the current buffer holds a copy of it, a buffer that
// stops being current keeps the value the flag had at the switch, and the
// switch lets the flag go (the main frame clears it with its copies on the
// control panel and on the new current buffer).

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "mainframe/ports/ControlPanel.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/ports/OutputCanvasView.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

class FlagCanvasView : public IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    int invalidated = 0;
};

class FlagPanel : public IControlPanel
{
public:
    bool GetReadingMark() const override { return false; }
    void SetReadingMark(bool) override {}
    bool RunSqueezebackEffect(int32_t) override { return false; }
    void CanvasPlayStarted() override {}
    void SetModeFlag(bool on) override { flags.push_back(on); }
    std::vector<bool> flags;
};

// The canvas buffer and two outputs under a canvas document, FB1 current.
class OutputFlagTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvia_tests_mainframe";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        auto manager = std::make_unique<CFrameBufferMgr>();
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t index = i;
            ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index), nullptr);
        }
        manager->SetDocumentCanvasView(&view);
        m_manager = manager.get();
        document = std::make_unique<CTimelineDoc>(std::move(manager));
        documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
        store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
        frame = std::make_unique<CMainFrame>(store.get());
        ASSERT_EQ(m_manager->SelectFrameBuffer(1, false, false), 0);
    }
    void TearDown() override
    {
        frame.reset();
        documentService.reset();
        document.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    }
    CFrameBuffer& Fb(int32_t number) { return *m_manager->FindFrameBuffer(number); }

    FlagCanvasView view;
    FlagPanel panel;
    ScopedService<IControlPanel> panelService{&panel};
    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store;
    CFrameBufferMgr* m_manager = nullptr;
    std::unique_ptr<CTimelineDoc> document;
    std::unique_ptr<ScopedService<CTimelineDoc>> documentService;
    std::unique_ptr<CMainFrame> frame;
};

// The flag reaches the current buffer only; another buffer keeps its own.
TEST_F(OutputFlagTest, TheCurrentBufferHoldsACopyOfTheFlag)
{
    frame->InvalidateCurrentFB(true);
    EXPECT_TRUE(Fb(1).GetMainOutputFlag());
    EXPECT_FALSE(Fb(2).GetMainOutputFlag());
    EXPECT_GE(view.invalidated, 1) << "the current buffer's view is drawn again";
    frame->InvalidateCurrentFB(false);
    EXPECT_FALSE(Fb(1).GetMainOutputFlag());
    EXPECT_EQ(panel.flags, (std::vector<bool>{true, false}));
}

// A switch of buffers: the buffer left keeps the flag's value at the switch;
// the buffer made current gives the main frame its own copy when the two
// differ; a set flag is then let go through the main frame, so the panel and
// the new current buffer hold it clear. Without a main frame the flag counts as clear.
TEST_F(OutputFlagTest, ASwitchOfBuffersKeepsTheFlagOnTheBufferLeftAndClearsIt)
{
    struct Case
    {
        bool mainFrame;
        bool flag;
        bool leftKeeps;
        std::vector<bool> panelFlags;
    };
    const Case cases[] = {
        {true, true, true, {true, false}},
        {true, false, false, {false, true, false}},
        {false, true, false, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main frame " << c.mainFrame << ", flag " << c.flag);
        ASSERT_EQ(m_manager->SelectFrameBuffer(1, false, false), 0);
        panel.flags.clear();
        std::unique_ptr<ScopedService<IMainFrameOutputFlag>> installed;
        if (c.mainFrame)
            installed = std::make_unique<ScopedService<IMainFrameOutputFlag>>(frame.get());
        frame->InvalidateCurrentFB(c.flag);
        Fb(2).SetMainOutputFlag(true);
        ASSERT_EQ(m_manager->SelectFrameBuffer(2, true, true), 0);
        EXPECT_EQ(m_manager->GetCurrentNumber(), 2);
        EXPECT_EQ(Fb(1).GetMainOutputFlag(), c.leftKeeps);
        EXPECT_EQ(frame->GetOutputFlag(), c.flag && !c.mainFrame);
        // The buffer made current brings its copy back to the main frame,
        // which then lets a set flag go (clearing the copy as well).
        EXPECT_EQ(Fb(2).GetMainOutputFlag(), !c.mainFrame) << "cleared only by the main frame's release";
        EXPECT_EQ(panel.flags, c.panelFlags);
        frame->InvalidateCurrentFB(false);
    }
}

} // namespace
} // namespace orvia::test
