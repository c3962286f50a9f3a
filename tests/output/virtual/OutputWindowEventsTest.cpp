// The virtual output's window as the operator meets it, through the window
// output's operations on a real CFrameBufferVirtual: a click in the window
// touches the output's messages where it fell, a hidden output keeps the
// window it makes or restores hidden, a window shrunk to nothing goes back
// to its saved place, a mirror window names what it mirrors, and opening and
// closing the output attach and detach the process's streaming inputs.

#include "../../support/scene/SceneTestSupport.h"
#include "output/ports/StreamingInputs.h"
#include "output/ports/TouchHotSpots.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvia::CFrameBufferVirtual;
using orvia::CVirtualOutputWnd;

// Every node has one hot spot; each touch that meets it is noted.
class NotedTouches : public orvia::ITouchHotSpots
{
public:
    int32_t CountHotSpots(const CNode&, const CTransformation&) const override { return 1; }
    bool IsHit(const CNode&, const CTransformation&, int32_t, const std::vector<QPointF>& at, int32_t frame,
               const QString& name) const override
    {
        points.push_back(at.front());
        (void)frame;
        names.push_back(name);
        return false;
    }
    void Trigger(CNode&, CTransformation&, int32_t) override {}
    bool IsContactInProgress() const override { return contact; }
    bool contact = false;
    mutable std::vector<QPointF> points;
    mutable std::vector<QString> names;
};

class OutputWindowEvents : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The window's saved place, shown normally.
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        store.WriteProfileInt(kSection, QStringLiteral("Left"), 40);
        store.WriteProfileInt(kSection, QStringLiteral("Top"), 50);
        store.WriteProfileInt(kSection, QStringLiteral("Right"), 680);
        store.WriteProfileInt(kSection, QStringLiteral("Bottom"), 410);
        store.WriteProfileInt(kSection, QStringLiteral("ShowState"), CVirtualOutputWnd::kShowNormal);
    }
    static inline const QString kSection = QStringLiteral("Virtual Output");
    orvia::test::ListTransformEventsScope m_scope;
};

TEST_F(OutputWindowEvents, AClickTouchesTheOutputWhereItFell)
{
    NotedTouches touches;
    orvia::ScopedService<orvia::ITouchHotSpots> service(&touches);
    CFrameBufferVirtual output(nullptr, 2);
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CNode* node = orvia::test::MakeNode(orvia::ptype::Image2D, QStringLiteral("button"), item->GetScene());
    node->FindTransformation(QStringLiteral("Default"))->Resize(50.0f, false, true);
    item->GetScene()->AddLink(node, nullptr, -1, false);
    output.GetOutputSceneManager()->AddScene(item, 0x2, true);
    ASSERT_TRUE(output.Open(1, 0, 0));
    CVirtualOutputWnd* window = output.GetOutputWindow();
    ASSERT_NE(window, nullptr);
    window->SetClientSize(400, 200);

    window->Click(100, 50);
    ASSERT_EQ(touches.points.size(), 1u);
    // Across from the left, up from the bottom, as parts of the client area.
    EXPECT_EQ(touches.points[0], QPointF(0.25, 0.75));
    EXPECT_EQ(touches.names[0], QString());

    // A touch contact in progress takes the click itself.
    touches.contact = true;
    window->Click(300, 150);
    EXPECT_EQ(touches.points.size(), 1u);
    // A mirror window touches nothing.
    touches.contact = false;
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 1"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(400, 200);
    mirror.Click(100, 50);
    EXPECT_EQ(touches.points.size(), 1u);
}

TEST_F(OutputWindowEvents, AHiddenOutputKeepsTheWindowItMakesOrRestoresHidden)
{
    CFrameBufferVirtual output(nullptr, 2);
    orvia::CFrameBufferWindow& windowOutput = output;
    output.SetHidden(true);
    ASSERT_TRUE(output.Open(1, 0, 0));
    ASSERT_NE(output.GetOutputWindow(), nullptr);
    EXPECT_TRUE(output.GetOutputWindow()->IsAlive());
    EXPECT_FALSE(windowOutput.IsOutputWindowVisible()) << "made hidden";
    EXPECT_EQ(windowOutput.RestoreOutputWindowPlacement(), 1);
    EXPECT_EQ(output.GetOutputWindow()->GetScreenRect(), QRect(40, 50, 640, 360));
    EXPECT_FALSE(windowOutput.IsOutputWindowVisible()) << "restored at its place, still hidden";

    output.SetHidden(false);
    EXPECT_TRUE(windowOutput.IsOutputWindowVisible());
    // Saved minimised: a restore keeps it so, at the saved normal place.
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileInt(kSection, QStringLiteral("ShowState"),
                                               CVirtualOutputWnd::kShowMinimized);
    EXPECT_EQ(windowOutput.RestoreOutputWindowPlacement(), 1);
    EXPECT_TRUE(output.GetOutputWindow()->IsMinimized());
}

TEST_F(OutputWindowEvents, AWindowShrunkToNothingGoesBackToItsSavedPlace)
{
    CFrameBufferVirtual output(nullptr, 2);
    ASSERT_TRUE(output.Open(1, 0, 0));
    CVirtualOutputWnd* window = output.GetOutputWindow();
    ASSERT_NE(window, nullptr);
    window->SetClientSize(400, 400);
    std::vector<uint8_t> frame(1920 * 1080 * 4, 0x80);
    window->DrawFrame(frame.data(), 1920, 1080);
    EXPECT_EQ(window->GetPictureRect(), QRect(0, 87, 400, 225));
    // A size event fits the last frame to the new size (the window paints
    // itself while nothing plays).
    window->SetClientSize(800, 360);
    EXPECT_EQ(window->GetPictureRect(), QRect(80, 0, 640, 360));
    window->SetClientSize(0, 360);
    EXPECT_EQ(window->GetScreenRect(), QRect(40, 50, 640, 360));
    EXPECT_EQ(window->GetPictureRect(), QRect(0, 0, 640, 360));
}

TEST_F(OutputWindowEvents, AMirrorFillsItsClientAreaAndNamesWhatItMirrors)
{
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(3);
    CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 3"), &output, CVirtualOutputWnd::Mirror{});
    ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
    mirror.SetClientSize(400, 400);
    std::vector<uint8_t> frame(1920 * 1080 * 4, 0x80);
    mirror.DrawFrame(frame.data(), 1920, 1080);
    EXPECT_EQ(mirror.GetPictureRect(), QRect(0, 0, 400, 400)) << "stretched over the client area";
    // The buffer has no canvas frame-buffer object before it was activated.
    ASSERT_EQ(output.GetCanvasFBO(), nullptr);
    EXPECT_EQ(mirror.GetMirrorLabel(), QStringLiteral("Not yet activated"));
    ASSERT_TRUE(output.Open(1, 0, 0));
    EXPECT_EQ(output.GetOutputWindow()->GetMirrorLabel(), QString()) << "an owned window has no label";
}

// The media subsystem's streaming inputs: two of them, registered with an
// output on attach.
class CountedInputs : public orvia::IStreamingInputs
{
public:
    void StartInputs(int32_t) override {}
    void StopInputs(int32_t) override {}
    void BeginFrame(int32_t) override {}
    void EndFrame(int32_t) override {}
    int32_t AttachInputs(int32_t fb) override
    {
        attached.push_back(fb);
        return 2;
    }
    void DetachInputs(int32_t fb) override { detached.push_back(fb); }
    std::vector<int32_t> attached;
    std::vector<int32_t> detached;
};

TEST_F(OutputWindowEvents, OpeningAttachesTheStreamingInputsOnceAndClosingDetachesThem)
{
    CountedInputs inputs;
    orvia::ScopedService<orvia::IStreamingInputs> service(&inputs);
    CFrameBufferVirtual output(nullptr, 2);
    output.SetNumber(4);
    orvia::CFrameBuffer& buffer = output;
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    EXPECT_EQ(inputs.attached, std::vector<int32_t>{4}) << "attached only while none are";
    EXPECT_EQ(output.GetAttachedInputCount(), 2);
    buffer.Close();
    buffer.Close();
    EXPECT_EQ(inputs.detached, std::vector<int32_t>{4});
    EXPECT_EQ(output.GetAttachedInputCount(), 0);
    EXPECT_TRUE(output.GetOutputWindow() && output.GetOutputWindow()->IsAlive()) << "the window stays the buffer's";
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    EXPECT_EQ(inputs.attached, (std::vector<int32_t>{4, 4}));
    // Open refuses every other mode and attaches nothing.
    buffer.Close();
    EXPECT_FALSE(buffer.Open(2, 0, 0));
    EXPECT_EQ(inputs.attached.size(), 2u);
}

// "+" and "-" typed in any window change the one label height every window
// shares, without bound, and every live mirror draws its label again; the
// process counts its windows while they live.
TEST_F(OutputWindowEvents, TypedPlusAndMinusChangeTheSharedLabelHeightAndRedrawTheMirrors)
{
    const int32_t windowsBefore = CVirtualOutputWnd::GetWindowCount();
    CFrameBufferVirtual output(nullptr, 2);
    ASSERT_TRUE(output.Open(1, 0, 0));
    CVirtualOutputWnd* owned = output.GetOutputWindow();
    ASSERT_NE(owned, nullptr);
    {
        CVirtualOutputWnd mirror(QStringLiteral("Preview Clone 2"), &output, CVirtualOutputWnd::Mirror{});
        ASSERT_TRUE(mirror.Create(QStringLiteral("Preview Clone Window"), nullptr));
        mirror.SetClientSize(320, 180);
        EXPECT_EQ(CVirtualOutputWnd::GetWindowCount(), windowsBefore + 2);
        const int32_t height = CVirtualOutputWnd::GetLabelFontHeight();
        owned->OnChar(QLatin1Char('+'));
        EXPECT_EQ(CVirtualOutputWnd::GetLabelFontHeight(), height + 1);
        EXPECT_EQ(mirror.GetMirrorDraws(), 1);
        for (int32_t i = 0; i < height + 3; ++i)
            mirror.OnChar(QLatin1Char('-'));
        EXPECT_EQ(CVirtualOutputWnd::GetLabelFontHeight(), -2) << "no lower bound";
        mirror.OnChar(QLatin1Char('x'));
        EXPECT_EQ(mirror.GetMirrorDraws(), height + 4) << "other keys change nothing";
        EXPECT_EQ(owned->GetMirrorDraws(), 0) << "an owned window has no mirror picture";
        for (int32_t i = 0; i < height + 2; ++i)
            mirror.OnChar(QLatin1Char('+'));
        EXPECT_EQ(CVirtualOutputWnd::GetLabelFontHeight(), height);
    }
    EXPECT_EQ(CVirtualOutputWnd::GetWindowCount(), windowsBefore + 1);
}

} // namespace
