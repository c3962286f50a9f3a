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
#include <memory>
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
    // Bytes and longs are kept with the doubles, so one table checks them all.
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t channel, bool* value) override
    {
        double kept = 0.0;
        if (!GetSurfaceDouble(property, surface, channel, &kept))
            return false;
        *value = kept != 0.0;
        return true;
    }
    bool SetSurfaceBool(int32_t property, int32_t surface, int32_t channel, bool value) override
    {
        return SetSurfaceDouble(property, surface, channel, value ? 1.0 : 0.0);
    }
    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        double kept = 0.0;
        if (!GetSurfaceDouble(property, surface, channel, &kept))
            return false;
        *value = static_cast<int32_t>(kept);
        return true;
    }
    bool SetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t value) override
    {
        return SetSurfaceDouble(property, surface, channel, value);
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

// Every group reads the value before and after, and writes it back, on the
// surface current when the event was built: a different value on channel 0
// is no change, and undoing after another surface was picked still writes
// onto the edited one.
TEST_F(PropertyUndoEventsTest, EveryGroupComparesAndWritesBackOnTheSurfaceItWasBuiltOn)
{
    struct Case
    {
        int32_t parameter;
        const char* group;
        double before;
        double after;
    };
    const Case cases[] = {
        {0, "3D font parameter", 0.5, 0.8},
        {28, "3D font parameter", 1.0, 2.0},
        {4, "texture parameter", 0.1, 0.2},
        {7, "surface byte", 0.0, 1.0},
        {23, "surface byte", 1.0, 0.0},
        {9, "surface long", 3.0, 7.0},
        {10, "colour", 0.25, 0.5},
    };
    constexpr int32_t kEdited = 3;
    constexpr int32_t kSubIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        m_primitive->doubles.clear();
        m_surface.surface = kEdited;
        m_primitive->doubles[{c.parameter, kSubIndex, 0}] = c.after;
        m_primitive->doubles[{c.parameter, kSubIndex, kEdited}] = c.before;
        auto event = std::make_unique<CUndoAttributeChange>(c.parameter, kSubIndex, m_node);
        EXPECT_FALSE(event->Finish()) << "channel 0 differing is not a change of the edited surface";
        m_primitive->doubles[{c.parameter, kSubIndex, kEdited}] = c.after;
        ASSERT_TRUE(event->Finish());

        m_surface.surface = 0;
        m_primitive->doubles[{c.parameter, kSubIndex, 0}] = 9.0;
        ASSERT_TRUE(event->Undo());
        EXPECT_EQ((m_primitive->doubles[{c.parameter, kSubIndex, kEdited}]), c.before);
        EXPECT_EQ((m_primitive->doubles[{c.parameter, kSubIndex, 0}]), 9.0) << "another surface left alone";
        ASSERT_TRUE(event->Redo());
        EXPECT_EQ((m_primitive->doubles[{c.parameter, kSubIndex, kEdited}]), c.after);
    }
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
