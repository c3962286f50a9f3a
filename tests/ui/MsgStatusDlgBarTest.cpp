// The "Message Status" bar: a row for each output frame buffer of the
// manager, and the cells the main frame's output-view updates write, through
// the main frame's PostFBViewUpdate with the bar installed as its view.

#include "ui/MsgStatusDlgBar.h"

#include "EditorTestSupport.h"

#include "mainframe/MainFrame.h"
#include "mainframe/ports/HardwareConfiguration.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <thread>
#include <vector>

namespace {

const CS kStatusCanvas(720, 486, 9, 10, 0, 0, 29.97f);

// The base frame buffers, numbered from 0.
class StatusBuffers : public orvia::IFrameBufferManager
{
public:
    explicit StatusBuffers(int count)
    {
        for (int i = 0; i < count; ++i) {
            buffers.push_back(std::make_unique<orvia::CFrameBuffer>(nullptr));
            buffers.back()->SetNumber(i);
        }
    }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    orvia::ISceneOutput* GetFrameBuffer(int32_t number) const override
    {
        return number >= 0 && number < GetCount() ? buffers[static_cast<size_t>(number)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}
    std::vector<std::unique_ptr<orvia::CFrameBuffer>> buffers;
};

TEST(MsgStatusDlgBar, RowsForTheOutputsOfTheManager)
{
    orvia::test::WidgetApplication();
    StatusBuffers three(3);
    CMsgStatusDlgBar bar(nullptr, &three);
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Message Status"));
    ASSERT_EQ(bar.GetRowCount(), 2) << "buffer 0 has no row";
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(bar.GetCellText(row, CMsgStatusDlgBar::kColumnBuffer), three.buffers[row + 1]->GetName());
        EXPECT_EQ(bar.GetCellText(row, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>"));
    }
    // Buffer 0 has no row to write; an output without an active message is cleared.
    EXPECT_FALSE(bar.SetStatus(*three.buffers[0], 1));
    EXPECT_TRUE(bar.SetStatus(*three.buffers[2], 1));
    EXPECT_EQ(bar.GetCellText(1, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>"));

    StatusBuffers one(1);
    EXPECT_EQ(bar.Fill(&one), 1);
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnBuffer), QStringLiteral("FB0"));
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<None>"));
    EXPECT_EQ(bar.Fill(nullptr), 0);
}

// A message read onto FB1's canvas and taken to its output: the main frame's
// output-view updates write the row's cells; a clear empties the output's.
TEST(MsgStatusDlgBar, TheMainFramesOutputViewUpdatesWriteTheCells)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir dir;
    const std::string path = dir.path() + "/00000412.orv";
    ASSERT_TRUE(orvia::test::WriteTextMessage(path, kStatusCanvas, QStringLiteral("STATUS")));
    CRegistryStore store(dir.file("settings.reg"));
    orvia::CMainFrame frame(&store);
    orvia::test::EditorCanvas editor(kStatusCanvas);
    auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
    ASSERT_NE(manager, nullptr);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    const int32_t board = 0;
    int32_t index = 0;
    orvia::CFrameBuffer* output = manager->AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
    ASSERT_NE(output, nullptr);
    manager->SetCurrentFrameBuffer(output->GetNumber());
    CMsgStatusDlgBar bar(nullptr, manager);
    orvia::ScopedService<orvia::IFrameBufferStatusView> barService(&bar);
    ASSERT_EQ(bar.GetRowCount(), 1);
    ASSERT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnBuffer), output->GetName());
    ASSERT_TRUE(editor.Document().OpenMessage(QString::fromStdString(path)));
    // The read road's take of the read message: its item records the path.
    orvia::CPlayItem* read = output->GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(read, nullptr);
    read->SetFilePath(QString::fromStdString(path));

    EXPECT_TRUE(frame.PostFBViewUpdate(output, orvia::CMainFrame::kFBViewCanvas));
    const QString preview = bar.GetCellText(0, CMsgStatusDlgBar::kColumnPreview);
    EXPECT_EQ(preview, QStringLiteral("412")) << "the message the canvas shows";
    ASSERT_TRUE(output->TakeScene(false));
    EXPECT_TRUE(frame.PostFBViewUpdate(output, orvia::CMainFrame::kFBViewOutput));
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("412")) << "the message on air";
    EXPECT_TRUE(frame.PostFBViewUpdate(output, orvia::CMainFrame::kFBViewCleared));
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>"));

    // From a play thread the change is posted: the call answers at once and
    // the cell changes only on the user-interface thread.
    bool posted = false;
    std::thread play([&] { posted = frame.PostFBViewUpdate(output, orvia::CMainFrame::kFBViewOutput); });
    play.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>")) << "not yet applied";
    for (int spin = 0; spin < 200 && bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput) != QStringLiteral("412");
         ++spin)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("412"));
    output->Stop(true);
}

// A hardware sheet whose run adds a virtual output, as a configuration that
// enables one does.
class AddingHardwareSheet : public orvia::IHardwareConfiguration
{
public:
    explicit AddingHardwareSheet(orvia::CFrameBufferMgr& manager) : m_manager(manager) {}
    int32_t Run(int32_t) override
    {
        const int32_t board = 0;
        int32_t index = 0;
        added = m_manager.AttachFrameBuffer(orvia::CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index);
        return 0;
    }
    orvia::CFrameBuffer* added = nullptr;

private:
    orvia::CFrameBufferMgr& m_manager;
};

TEST(MsgStatusDlgBar, TheRowsFollowTheOutputsOnceTheHardwareIsConfigured)
{
    orvia::test::WidgetApplication();
    orvia::test::TempDir dir;
    CRegistryStore store(dir.file("settings.reg"));
    orvia::CMainFrame frame(&store);
    orvia::test::EditorCanvas editor(kStatusCanvas);
    auto* manager = dynamic_cast<orvia::CFrameBufferMgr*>(editor.Document().GetFrameBufferMgr());
    ASSERT_NE(manager, nullptr);
    orvia::ScopedService<CTimelineDoc> documentService(&editor.Document());
    CMsgStatusDlgBar bar(nullptr, manager);
    orvia::ScopedService<orvia::IFrameBufferStatusView> barService(&bar);
    ASSERT_EQ(bar.GetRowCount(), 1);
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnBuffer), QStringLiteral("FB0"));
    AddingHardwareSheet sheet(*manager);
    orvia::ScopedService<orvia::IHardwareConfiguration> sheetService(&sheet);
    EXPECT_EQ(frame.ConfigureHardware(0), 0);
    ASSERT_NE(sheet.added, nullptr);
    ASSERT_EQ(bar.GetRowCount(), 1) << "the canvas buffer gives way to the output";
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnBuffer), sheet.added->GetName());
    EXPECT_EQ(bar.GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>"));
}

} // namespace
