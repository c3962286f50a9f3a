// The transition hot keys on the program's windows: a key press goes to the
// scenes playing on the outputs before the window that has the focus, and
// one that a scene took goes no further.

#include "app/TransitionHotKeyFilter.h"
#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/WidgetApplication.h"
#include "support/scene/SceneTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvia::test {
namespace {

constexpr uint16_t kF1 = 0x3B;
constexpr quint32 kXkbF1 = kF1 + 8;

// Channel 0 the canvas, channel 1 an output.
class HotKeyChannels : public IFrameBufferManager
{
public:
    HotKeyChannels()
    {
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
        buffers.push_back(std::make_unique<CFrameBuffer>(this));
    }
    ~HotKeyChannels() override
    {
        for (auto& buffer : buffers)
            buffer->StopPlayThreads();
    }
    int32_t GetCurrentNumber() const override { return 0; }
    int32_t GetCount() const override { return static_cast<int32_t>(buffers.size()); }
    ISceneOutput* GetFrameBuffer(int32_t n) const override
    {
        return n >= 0 && n < GetCount() ? buffers[static_cast<std::size_t>(n)].get() : nullptr;
    }
    CSceneGraph* GetScene(int32_t n) const override { return n == 0 ? buffers[0]->GetScene() : nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    void StopAll() override {}
    void DeleteAll() override {}

    std::vector<std::unique_ptr<CFrameBuffer>> buffers;
};

class PressedWidget : public QWidget
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++presses;
        event->accept();
    }
};

class TransitionHotKeyFilterTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        WidgetApplication();
        m_target = std::make_unique<PressedWidget>();
        auto channels = std::make_unique<HotKeyChannels>();
        m_channels = channels.get();
        m_doc = std::make_unique<CTimelineDoc>(std::move(channels));
        // A scene on channel 1's output with a node in "Flash" on Ctrl+F1.
        CFrameBuffer& output = *m_channels->buffers[1];
        ASSERT_TRUE(output.AddSceneToPlayMap(true, 0, true));
        CPlayItem* item = output.GetCanvasSceneManager()->GetCurrentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(output.GetCanvasSceneManager()->TakeOut(item));
        ASSERT_TRUE(output.GetOutputSceneManager()->AddToPlayMap(item, nullptr));
        output.GetOutputSceneManager()->SetActiveItem(item);
        CSceneGraph* scene = item->GetScene();
        ASSERT_NE(scene, nullptr);
        m_node = MakeNode(0, QStringLiteral("Bug"));
        ASSERT_GE(scene->AddLink(m_node, nullptr, -1, false), 0);
        ASSERT_TRUE(m_node->AddTransformation(QStringLiteral("Flash"), true, nullptr, -1));
        auto* manager = dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents());
        ASSERT_NE(manager, nullptr);
        CTransformEvent* flash = manager->GetEventForName(QStringLiteral("Flash"));
        ASSERT_NE(flash, nullptr);
        flash->SetHotKey((uint32_t{kF1} << 16) | 1u);
        output.SetRunning(true);
        QApplication::instance()->installEventFilter(&m_filter);
    }
    void TearDown() override
    {
        QApplication::instance()->removeEventFilter(&m_filter);
        m_channels->buffers[1]->SetRunning(false);
        m_docService.reset();
        m_doc.reset();
        m_target.reset();
        SceneTest::TearDown();
    }
    // A press of `key` on the widget; true when the widget saw it.
    bool Press(int key, Qt::KeyboardModifiers modifiers, quint32 native, bool repeat = false)
    {
        const int before = m_target->presses;
        QKeyEvent event(QEvent::KeyPress, key, modifiers, native, 0, 0, QString(), repeat);
        QApplication::sendEvent(m_target.get(), &event);
        return m_target->presses > before;
    }
    bool Flashing() const { return m_node->GetTransformationName() == QStringLiteral("Flash"); }
    void Reset() { ASSERT_TRUE(m_node->SetActiveTransformation(QStringLiteral("Default"))); }

    CTransformEventsFactory m_factory;
    ScopedService<ITransformEventsFactory> m_factoryService{&m_factory};
    HotKeyChannels* m_channels = nullptr;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::unique_ptr<ScopedService<CTimelineDoc>> m_docService;
    CNode* m_node = nullptr;
    std::unique_ptr<PressedWidget> m_target;
    CTransitionHotKeyFilter m_filter;
};

TEST_F(TransitionHotKeyFilterTest, APressGoesToThePlayingScenesBeforeTheWindow)
{
    m_docService = std::make_unique<ScopedService<CTimelineDoc>>(m_doc.get());
    struct Case
    {
        const char* label;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 native;
        bool repeat;
        bool taken;
    };
    const Case cases[] = {
        {"Ctrl+F1 by the window system's key code", Qt::Key_F1, Qt::ControlModifier, kXkbF1, false, true},
        {"Ctrl+F1 by the Qt key alone", Qt::Key_F1, Qt::ControlModifier, 0, false, true},
        {"F1 without Ctrl", Qt::Key_F1, Qt::NoModifier, kXkbF1, false, false},
        {"Ctrl+Shift+F1", Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, kXkbF1, false, false},
        {"an auto-repeat", Qt::Key_F1, Qt::ControlModifier, kXkbF1, true, false},
        {"another key", Qt::Key_F2, Qt::ControlModifier, kXkbF1 + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Reset();
        EXPECT_EQ(Press(c.key, c.modifiers, c.native, c.repeat), !c.taken) << "the window sees what no scene took";
        EXPECT_EQ(Flashing(), c.taken);
    }
    EXPECT_EQ(m_filter.GetTakenCount(), 2);

    // Ctrl going down is remembered for the next key, then forgotten.
    Reset();
    EXPECT_TRUE(Press(Qt::Key_Control, Qt::NoModifier, 37));
    EXPECT_FALSE(Press(Qt::Key_F1, Qt::NoModifier, kXkbF1));
    EXPECT_TRUE(Flashing());
    Reset();
    EXPECT_TRUE(Press(Qt::Key_F1, Qt::NoModifier, kXkbF1));
    EXPECT_FALSE(Flashing());

    // An output that does not play takes nothing.
    m_channels->buffers[1]->SetRunning(false);
    EXPECT_TRUE(Press(Qt::Key_F1, Qt::ControlModifier, kXkbF1));
    EXPECT_FALSE(Flashing());
}

TEST_F(TransitionHotKeyFilterTest, WithoutACanvasDocumentEveryPressGoesToTheWindow)
{
    EXPECT_TRUE(Press(Qt::Key_F1, Qt::ControlModifier, kXkbF1));
    EXPECT_FALSE(Flashing());
    EXPECT_EQ(m_filter.GetTakenCount(), 0);
}

TEST(TransitionHotKeyScanCodes, QtKeysMapToTheirSetOneCodes)
{
    const struct
    {
        int key;
        uint16_t code;
    } rows[] = {
        {Qt::Key_Escape, 0x01}, {Qt::Key_1, 0x02},     {Qt::Key_0, 0x0B},    {Qt::Key_Q, 0x10},
        {Qt::Key_P, 0x19},      {Qt::Key_A, 0x1E},     {Qt::Key_L, 0x26},    {Qt::Key_Z, 0x2C},
        {Qt::Key_M, 0x32},      {Qt::Key_Space, 0x39}, {Qt::Key_F1, 0x3B},   {Qt::Key_F10, 0x44},
        {Qt::Key_F11, 0x57},    {Qt::Key_F12, 0x58},   {Qt::Key_Home, 0x47}, {Qt::Key_Delete, 0x53},
        {Qt::Key_Return, 0x1C}, {Qt::Key_Shift, 0},    {Qt::Key_unknown, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(CTransitionHotKeyFilter::ScanCodeOfKey(row.key), row.code);
    }
}

} // namespace
} // namespace orvia::test
