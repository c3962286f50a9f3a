// Parameter, visibility, image and alignment edits undone and redone
// through the canvas document's Undo and Redo commands: the value before
// and after a parameter change written back on the surface, a visibility
// change announced as attribute 12, a primitive swapped back and forth
// with the event owning the one out of the node, and text window
// rectangles put back.

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "document/ports/CurrentSurface.h"
#include "document/undo/UndoAlignSize.h"
#include "document/undo/UndoAttributeChange.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoReplaceImage.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

// Surface parameters kept by (parameter, surface, channel); surface 2 is "Front".
class SurfacePrimitive : public TestPrimitive
{
public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value) override
    {
        const auto found = doubles.find({property, surface, channel});
        if (found == doubles.end())
            return false;
        *value = found->second;
        return true;
    }
    bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value) override
    {
        doubles[{property, surface, channel}] = value;
        return true;
    }
    bool GetSurfaceString(int32_t property, int32_t surface, int32_t, std::string* value) override
    {
        if (property != 37 || surface != 2)
            return false;
        *value = "Front";
        return true;
    }
    std::map<Key, double> doubles;
};

class FixedSurface : public ICurrentSurface
{
public:
    int32_t GetCurrentSurface() const override { return surface; }
    int32_t surface = 0;
};

class PropertyUndoEventsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EnsureUiThread();
        static const bool registered = [] {
            CWindow2D::RegisterKinds();
            return true;
        }();
        (void)registered;
        m_scene = std::make_unique<CSceneGraph>(false);
        m_primitive = new SurfacePrimitive;
        m_node = new CNode(m_primitive, m_scene.get(), true);
        m_node->SetName("Box");
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, -1, true), 0);
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get()));
        m_doc->AddView(&m_view);
        m_current.emplace(m_doc.get());
    }
    void TearDown() override
    {
        m_current.reset();
        m_doc.reset();
        m_scene.reset();
        SceneTest::TearDown();
    }
    bool Heard(uint32_t hint)
    {
        return std::any_of(m_view.updates.begin(), m_view.updates.end(),
                           [this, hint](const NotedView::Update& u) { return u.hint == hint && u.object == m_node; });
    }
    static uint32_t AttributeHint(int32_t attribute) { return (static_cast<uint32_t>(attribute) << 16) | 11; }

    std::unique_ptr<CSceneGraph> m_scene;
    std::unique_ptr<CTimelineDoc> m_doc;
    std::optional<ScopedService<CTimelineDoc>> m_current;
    NotedView m_view;
    SurfacePrimitive* m_primitive = nullptr;
    CNode* m_node = nullptr;
    FixedSurface m_surface;
    ScopedService<ICurrentSurface> m_surfaceService{&m_surface};
};

TEST_F(PropertyUndoEventsTest, AParameterChangeIsWrittenBackOnTheCurrentSurface)
{
    m_surface.surface = 3;
    m_primitive->doubles[{17, 2, 3}] = 0.25;
    auto* event = new CUndoAttributeChange(17, 2, m_node);
    EXPECT_EQ(event->GetName(), QStringLiteral("Change texture parameter of Front for Box"));
    EXPECT_FALSE(event->Finish()) << "nothing changed yet";
    m_primitive->doubles[{17, 2, 3}] = 0.75;
    ASSERT_TRUE(event->Finish());
    m_doc->GetUndoList().Add(event);

    // A texture parameter is announced as the surface's texture attribute,
    // only while the node is the selected one.
    const uint32_t textureHint =
        AttributeHint(CPrimitive::ToSurfaceAttributeId(CPrimitive::MakeSurfaceTextureAttributeId(2, 3), 17));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ((m_primitive->doubles[{17, 2, 3}]), 0.25);
    EXPECT_FALSE(Heard(textureHint));
    ASSERT_TRUE(m_doc->SetSelectedNode(m_node));
    m_doc->SetCurrentNode(m_node);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ((m_primitive->doubles[{17, 2, 3}]), 0.75);
    EXPECT_TRUE(Heard(textureHint));
}

TEST_F(PropertyUndoEventsTest, AVisibilityChangeIsAnnouncedAsAttributeTwelveSelectedOrNot)
{
    ASSERT_TRUE(m_primitive->IsVisible());
    auto* event = new CUndoAttributeChange(CUndoAttributeChange::kVisibility, 0, m_node);
    EXPECT_EQ(event->GetName(), QStringLiteral("Change visibility for Box"));
    m_primitive->SetVisible(false, 1);
    ASSERT_TRUE(event->Finish());
    m_doc->GetUndoList().Add(event);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(m_primitive->IsVisible());
    EXPECT_TRUE(Heard(AttributeHint(12)));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_FALSE(m_primitive->IsVisible());
}

TEST_F(PropertyUndoEventsTest, AParameterOutsideTheGroupsRecordsAndAppliesNothing)
{
    CUndoAttributeChange event(99, 0, m_node);
    EXPECT_FALSE(event.Finish());
    EXPECT_EQ(event.GetName(), QStringLiteral(" of Box"));
    EXPECT_TRUE(event.Undo());
    EXPECT_TRUE(m_primitive->doubles.empty());
}

TEST_F(PropertyUndoEventsTest, APrimitiveSwappedBackAndForthIsAlwaysOwnedOnce)
{
    auto* replacement = new SurfacePrimitive;
    CPrimitive* original = m_node->SetPrimitive(replacement);
    ASSERT_EQ(original, m_primitive);
    auto* event = new CUndoReplaceImage(m_node, QStringLiteral("old.png"), QStringLiteral("new.png"), false);
    event->SetKeptPrimitive(std::unique_ptr<CPrimitive>(original));
    EXPECT_EQ(event->GetName(), QStringLiteral("Replace image \"Box\" with \"new.png\""));
    m_doc->GetUndoList().Add(event);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
        EXPECT_EQ(m_node->GetPrimitive(), original);
        EXPECT_EQ(event->GetKeptPrimitive(), replacement);
        ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
        EXPECT_EQ(m_node->GetPrimitive(), replacement);
        EXPECT_EQ(event->GetKeptPrimitive(), original);
    }
    m_primitive = replacement;
}

TEST_F(PropertyUndoEventsTest, TextWindowRectanglesArePutBackAndAgain)
{
    auto* window = new CWindow2D(CWindow2D::kText);
    CNode* node = new CNode(window, m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, true), 0);
    const orvia::engine2d::Rect32 before{10, 20, 210, 120};
    const orvia::engine2d::Rect32 after{10, 20, 410, 220};
    window->SetWindowRect(before);
    auto* event = new CUndoAlignSize;
    event->RecordBefore(node);
    event->RecordBefore(m_node) /* not a text window: not recorded */;
    window->SetWindowRect(after);
    event->RecordAfter(node);
    m_doc->GetUndoList().Add(event);
    EXPECT_EQ(event->GetName(), QStringLiteral("2D Windows Alignment for Width and Height"));
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(window->GetWindowRect().right, 210);
    EXPECT_EQ(window->GetWindowRect().bottom, 120);
    ASSERT_TRUE(m_doc->OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(window->GetWindowRect().right, 410);
    EXPECT_EQ(window->GetWindowRect().bottom, 220);
}

} // namespace
} // namespace orvia::test
