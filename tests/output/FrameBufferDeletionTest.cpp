// What a deletion of the canvas message brings along: the four view angles
// reset for a fresh view (their matrices read back on the canvas view's
// context, lent for it), the canvas view's context lent to the deletion and
// given back while a context the caller had current stays, and the item's
// held object let go (deleted, or kept out of reach while a play runs). And
// the refresh of the message the canvas stops showing.

#include "output/EglTestSupport.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "gl/GLSelect.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using Matrix = std::array<double, 16>;

// A document that notes the held objects it is told to forget.
class HeldNotingDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t, CPlayItem*) override {}
    void ClearTextEditingPage() override {}
    void OnSceneClearing(CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, CPlayItem*) override {}
    void ShowScene(CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    void ForgetHeldObject(CPrimitive* object) override { forgotten.push_back(object); }
    void ClearUndoList() override {}
    void NotifyViews(uint32_t, CSceneGraph*, CNode*) override {}
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t) override {}
    bool HasCanvasView() override { return true; }

    std::vector<CPrimitive*> forgotten;
};

class DeletionOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return 0; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    orvia::IOutputDocument* GetOutputDocument() const override { return document; }
    void StopAll() override {}
    void DeleteAll() override {}
    orvia::IOutputDocument* document = nullptr;
    int32_t current = 0;
};

// A canvas view whose render context is a real one (null: it has none);
// it notes every lend ("on") and give-back ("off").
class LendingView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool on) override
    {
        calls.push_back(on ? "on" : "off");
        if (!context)
            return false;
        return on ? context->MakeCurrent() : (context->DoneCurrent(), true);
    }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }

    orvia::EglContext* context = nullptr;
    std::vector<std::string> calls;
};

// A held object that counts its deletion.
class CountedHeldObject : public CPrimitive
{
public:
    explicit CountedHeldObject(int* gone) : m_gone(gone) {}
    ~CountedHeldObject() override { ++*m_gone; }

private:
    int* m_gone;
};

constexpr double kHalfRoot = 0.70710678118654752;
// The model-view matrices of a fresh view, column-major, by kind.
const Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const Matrix kTopView{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 2, 0, 1};
const Matrix kLeftView{0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, -2, 0, 0, 1};
const Matrix kUserView{kHalfRoot, 0, -kHalfRoot, 0, 0, 1, 0, 0, kHalfRoot, 0, kHalfRoot, 0, 0, 0, 0, 1};

void ExpectMatrix(const Matrix& actual, const Matrix& expected, const std::string& what)
{
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " element " << i;
}

// A record turned and moved as the operator leaves it.
void Disturb(orvia::CViewAngle& angle)
{
    angle.SetPlacementOffsets(4.0, 5.0);
    angle.SetCameraRotationOffsets(1.0, 2.0, 3.0);
    angle.SetUserRotation(10.0, 20.0, 30.0);
    angle.SetPan(7.0f, 8.0f);
    const double skewed[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1};
    angle.SetModelView(skewed);
}

void ExpectFreshValues(const orvia::CViewAngle& angle)
{
    EXPECT_FLOAT_EQ(angle.GetDistance(), 12.5f);
    EXPECT_DOUBLE_EQ(angle.GetZoom(), 0.5);
    EXPECT_EQ(angle.GetPlacementOffsets(), (std::array<double, 2>{}));
    EXPECT_EQ(angle.GetCameraRotationOffsets(), (std::array<double, 3>{}));
    EXPECT_EQ(angle.GetUserRotation(), (std::array<double, 3>{}));
    EXPECT_EQ(angle.GetPan(), (std::array<float, 2>{}));
}

class FrameBufferDeletion : public orvia::test::EglFixture
{
protected:
    FrameBufferDeletion() { owner.document = &document; }
    ~FrameBufferDeletion() override { fb.StopPlayThreads(); }
    CPlayItem* CanvasMessage()
    {
        CPlayItem* item = orvia::test::NewItem(3, QStringLiteral("/msgs/7.orv"));
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }
    HeldNotingDocument document;
    DeletionOwner owner;
    CFrameBuffer fb{&owner};
    LendingView view;
};

TEST_F(FrameBufferDeletion, TheViewAnglesResetOnTheCanvasViewsLentContext)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    m_context->DoneCurrent();
    view.context = m_context.get();
    fb.SetCanvasView(&view);
    CanvasMessage();
    for (int32_t i = 0; i < 4; ++i)
        Disturb(fb.GetViewAngle(i));

    ASSERT_TRUE(fb.DeleteScene(CFrameBuffer::kDeleteTakeOff, 0, nullptr));

    // Records 0 to 3 are the camera, top, front and left views.
    const Matrix* expected[4] = {&kIdentity, &kTopView, &kIdentity, &kLeftView};
    for (int32_t i = 0; i < 4; ++i) {
        ExpectFreshValues(fb.GetViewAngle(i));
        ExpectMatrix(fb.GetViewAngle(i).GetModelView(), *expected[i], "record " + std::to_string(i));
    }
    // Lent for the reset, lent again for the deletion, each time given back.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"on", "off", "on", "off"}));
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);
}

TEST_F(FrameBufferDeletion, AContextTheCallerHadCurrentStaysCurrent)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    view.context = m_context.get();
    fb.SetCanvasView(&view);
    CanvasMessage();
    Disturb(fb.GetViewAngle(1));

    ASSERT_TRUE(fb.DeleteScene(CFrameBuffer::kDeleteTakeOff, 0, nullptr));

    EXPECT_TRUE(view.calls.empty()) << "nothing is lent while a context is current";
    EXPECT_EQ(orvia::EglContext::Current(), m_context.get());
    ExpectMatrix(fb.GetViewAngle(1).GetModelView(), kTopView, "top");
}

TEST_F(FrameBufferDeletion, ViewAnglesNeedACanvasViewAndTheCurrentBuffer)
{
    // Without a context the values reset and the matrix stays; a buffer
    // that is not current, or one without a canvas view, resets nothing.
    struct Case
    {
        bool withView;
        int32_t current;
        bool reset;
    };
    const Case cases[] = {{true, 0, true}, {false, 0, false}, {true, 1, false}};
    for (const Case& c : cases) {
        view.calls.clear();
        owner.current = c.current;
        fb.SetCanvasView(c.withView ? &view : nullptr);
        CanvasMessage();
        Disturb(fb.GetViewAngle(1));
        const Matrix before = fb.GetViewAngle(1).GetModelView();

        ASSERT_TRUE(fb.DeleteScene(CFrameBuffer::kDeleteTakeOff, 0, nullptr));

        EXPECT_EQ(fb.GetViewAngle(1).GetZoom() == 0.5 && fb.GetViewAngle(1).GetPan()[0] == 0.0f, c.reset)
            << c.withView << " " << c.current;
        EXPECT_EQ(fb.GetViewAngle(1).GetModelView(), before) << "no context: the matrix stays";
    }
}

TEST(ViewAngleReset, EachKindGetsItsOwnFreshView)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CDualGL::Register();
    orvia::SetCurrentContextType(ContextTypeWin);
    std::string error;
    auto context = orvia::EglContext::Create(8, 8, {}, &error);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(context->MakeCurrent());
    struct Case
    {
        int32_t kind;
        const Matrix* matrix;
    };
    // Kinds outside the table look straight on, as the front and camera views.
    const Case cases[] = {{0, &kIdentity}, {1, &kTopView}, {2, &kUserView}, {3, &kLeftView}, {4, &kIdentity},
                          {9, &kIdentity}};
    for (const Case& c : cases) {
        orvia::CViewAngle angle;
        angle.SetKind(c.kind);
        Disturb(angle);
        ASSERT_TRUE(angle.Reset(false, GL(ContextTypeWin)));
        ExpectFreshValues(angle);
        ExpectMatrix(angle.GetModelView(), *c.matrix, "kind " + std::to_string(c.kind));
    }
    orvia::CViewAngle flat;
    flat.Reset(true, nullptr);
    EXPECT_FLOAT_EQ(flat.GetDistance(), 0.0f);
    context->DoneCurrent();
    orvia::SetCurrentContextType(0);
}

TEST_F(FrameBufferDeletion, TheHeldObjectIsDeletedOrKeptOutOfReachWhileAPlayRuns)
{
    struct Case
    {
        int32_t flags;
        bool playing;
        bool held;      // the item still holds it
        bool deleted;   // deleted by the deletion
        bool forgotten; // the document was told first
    };
    const Case cases[] = {
        {CFrameBuffer::kDeleteTakeOff, false, true, false, false},
        {CFrameBuffer::kDeleteHeld, false, false, true, true},
        {CFrameBuffer::kDeleteHeld | CFrameBuffer::kDeleteTakeOff, false, false, true, true},
        {CFrameBuffer::kDeleteHeld, true, false, false, false},
    };
    for (const Case& c : cases) {
        document.forgotten.clear();
        fb.SetPlaying(c.playing);
        CPlayItem* item = CanvasMessage();
        int gone = 0;
        auto held = std::make_unique<CountedHeldObject>(&gone);
        CPrimitive* raw = held.get();
        item->SetHeldObject(std::move(held));

        ASSERT_TRUE(fb.DeleteScene(c.flags, 0, item)) << c.flags;

        EXPECT_EQ(item->GetHeldObject() != nullptr, c.held) << c.flags << " " << c.playing;
        EXPECT_EQ(gone, c.deleted ? 1 : 0) << c.flags << " " << c.playing;
        EXPECT_EQ(document.forgotten, c.forgotten ? std::vector<CPrimitive*>{raw} : std::vector<CPrimitive*>{});
        // What the item still keeps goes with it.
        fb.GetCanvasSceneManager()->RemoveScene(item);
        fb.DeleteCanvasItem(item);
        EXPECT_EQ(gone, 1) << c.flags << " " << c.playing;
        fb.SetPlaying(false);
    }
}

} // namespace

namespace {

// A primitive of render category 16 that counts the passes that reach it.
class RefreshCountingPrimitive : public CPrimitive
{
public:
    int32_t GetRenderPassMask() const override { return orvia::CSceneManager::kRefreshCategory; }
    void EnableWithState(CAnimationState*) override { ++passes; }
    void Disable() override { ++passes; }
    int passes = 0;
};

// The canvas refreshes the message it stops showing, on the canvas view's
// lent context, only while the canvas still holds that message.
class CanvasSceneRefresh : public orvia::test::EglFixture
{
protected:
    CanvasSceneRefresh() { owner.document = &document; }
    ~CanvasSceneRefresh() override { fb.StopPlayThreads(); }
    // A saved canvas message with one counting object.
    CPlayItem* Message(const QString& path, RefreshCountingPrimitive** counter)
    {
        CPlayItem* item = orvia::test::NewItem(3, path);
        *counter = new RefreshCountingPrimitive;
        EXPECT_GE(item->GetScene()->AddLink(new CNode(*counter, item->GetScene(), true), nullptr, -1, true), 0);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }
    HeldNotingDocument document;
    DeletionOwner owner;
    CFrameBuffer fb{&owner};
    LendingView view;
};

TEST_F(CanvasSceneRefresh, TheMessageTheCanvasLeavesIsEnabledOnTheViewsContext)
{
    ORVIA_START_GL_OR_SKIP(16, 16);
    m_context->DoneCurrent();
    view.context = m_context.get();
    fb.SetCanvasView(&view);
    orvia::CSceneManager& canvas = *fb.GetCanvasSceneManager();
    RefreshCountingPrimitive* firstCount = nullptr;
    RefreshCountingPrimitive* secondCount = nullptr;
    CPlayItem* first = Message(QStringLiteral("/msgs/1.orv"), &firstCount);
    CPlayItem* second = Message(QStringLiteral("/msgs/2.orv"), &secondCount);
    ASSERT_EQ(canvas.GetCurrentItem(), second);
    view.calls.clear();
    firstCount->passes = 0;
    secondCount->passes = 0;

    // Selecting the first refreshes the second, which the canvas still holds.
    ASSERT_TRUE(canvas.SelectItem(first, false));
    EXPECT_GT(secondCount->passes, 0);
    EXPECT_EQ(firstCount->passes, 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"on", "off"}));
    EXPECT_EQ(orvia::EglContext::Current(), nullptr);

    // Selecting the same message again refreshes nothing.
    view.calls.clear();
    ASSERT_TRUE(canvas.SelectItem(first, false));
    EXPECT_TRUE(view.calls.empty());

    // A message the canvas no longer holds is not touched.
    canvas.RemoveScene(second);
    secondCount->passes = 0;
    firstCount->passes = 0;
    canvas.ReplaceCurrentItem(second);
    EXPECT_GT(firstCount->passes, 0) << "the canvas still holds the first";
    canvas.ReplaceCurrentItem(first);
    EXPECT_EQ(secondCount->passes, 0);
    fb.DeleteCanvasItem(second);
}

TEST_F(CanvasSceneRefresh, NothingIsRefreshedWithoutACanvasView)
{
    orvia::CSceneManager& canvas = *fb.GetCanvasSceneManager();
    RefreshCountingPrimitive* firstCount = nullptr;
    RefreshCountingPrimitive* secondCount = nullptr;
    CPlayItem* first = Message(QStringLiteral("/msgs/3.orv"), &firstCount);
    Message(QStringLiteral("/msgs/4.orv"), &secondCount);
    secondCount->passes = 0;
    ASSERT_TRUE(canvas.SelectItem(first, false));
    EXPECT_EQ(secondCount->passes, 0);
}

} // namespace
