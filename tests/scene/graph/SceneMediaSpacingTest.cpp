// The media frame hand-over and the play preparation's reset, auto-spacing
// groups made and removed, and what the auto-follow list build and apply ask
// of templates, groups and the output.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/Node.h"
#include "scene/ports/AutoSpacingRoles.h"
#include "scene/ports/MediaFrameRole.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;
using orvia::test::MakeNode;
using orvia::test::TestPrimitive;

// Notes "<label> <frame>" for every frame it takes; answers `open`.
class MediaPrimitive : public TestPrimitive, public orvia::IMediaFrameRole
{
public:
    MediaPrimitive(int32_t type, EventLog& log, std::string label, bool open)
        : TestPrimitive(type), m_log(log), m_label(std::move(label)), m_open(open)
    {
    }
    bool TakeMediaFrame(int32_t frame) override
    {
        m_log.Note(m_label + " " + std::to_string(frame));
        return m_open;
    }

private:
    EventLog& m_log;
    std::string m_label;
    bool m_open;
};

// The notes of the spacing groups and templates of a test.
EventLog* g_notes = nullptr;

class SpacingGroup : public TestPrimitive, public orvia::IAutoSpacingRole
{
public:
    SpacingGroup() : TestPrimitive(ptype::AutoSpacingGroup, g_notes, "group") {}
    void TakeSpacingFrom(CSceneGraph&) override { Note("spacing taken"); }
    void Respace(bool* changed, CNode* node) override
    {
        Note(std::string("respaced") + (node ? " for " + node->GetName() : ""));
        if (changed) {
            *changed = true;
        }
    }
    void StopSpacing() override { Note("spacing stopped"); }

private:
    static void Note(const std::string& text)
    {
        if (g_notes) {
            g_notes->Note(text);
        }
    }
};

class LayoutTemplate : public TestPrimitive, public orvia::ITemplateLayoutRole
{
public:
    LayoutTemplate(EventLog& log, std::string label, bool pending)
        : TestPrimitive(ptype::Template3D), m_log(log), m_label(std::move(label)), m_pending(pending)
    {
    }
    bool IsLayoutPending() const override { return m_pending; }
    void Relayout() override
    {
        m_log.Note(m_label + " laid out");
        m_pending = false;
    }

private:
    EventLog& m_log;
    std::string m_label;
    bool m_pending;
};

class SceneMediaSpacing : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        g_notes = &m_notes;
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(
            ptype::AutoSpacingGroup, [](int32_t, int32_t) -> std::unique_ptr<CPrimitive> {
                return std::make_unique<SpacingGroup>();
            });
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::AutoSpacingGroup, nullptr);
        g_notes = nullptr;
        SceneTest::TearDown();
    }
    CNode* Add(CPrimitive* primitive, const QString& name, CNode* parent = nullptr)
    {
        auto* node = new CNode(primitive, &m_scene, true);
        node->SetName(name);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, false), 0);
        return node;
    }
    CNode* Add(int32_t type, const QString& name, CNode* parent = nullptr)
    {
        CNode* node = MakeNode(type, name);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, false), 0);
        return node;
    }

    EventLog m_notes;
    CSceneGraph m_scene{false};
};

TEST_F(SceneMediaSpacing, MediaTakeTheFrameInIdOrder)
{
    EXPECT_FALSE(m_scene.SetMediaFrame(0)) << "no media";
    EventLog log;
    Add(new MediaPrimitive(ptype::Media, log, "movie", true), "Movie");
    // A kind that carries no frame media is not asked, whatever it can do.
    Add(new MediaPrimitive(ptype::Image2D, log, "image", true), "Image");
    Add(new MediaPrimitive(ptype::Flipbook, log, "flipbook", true), "Flipbook");
    Add(new MediaPrimitive(ptype::PictureObject, log, "mesh", false), "Mesh");
    EXPECT_FALSE(m_scene.SetMediaFrame(12)) << "the last one had nothing open";
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"movie 12", "flipbook 12", "mesh 12"}));

    // A media kind without the role counts as the last one handled.
    CSceneGraph other(false);
    EventLog otherLog;
    auto* node = new CNode(new MediaPrimitive(ptype::Template3D, otherLog, "template", true), &other, true);
    ASSERT_GE(other.AddLink(node, nullptr, -1, false), 0);
    EXPECT_TRUE(other.SetMediaFrame(3));
    ASSERT_GE(other.AddLink(MakeNode(ptype::Character3D, "Plain"), nullptr, -1, false), 0);
    EXPECT_FALSE(other.SetMediaFrame(4));
}

TEST_F(SceneMediaSpacing, PlayPreparationResetsTheMedia)
{
    EventLog log;
    Add(new MediaPrimitive(ptype::Media, log, "movie", true), "Movie");
    Add(new MediaPrimitive(ptype::PluginObject, log, "plugin", true), "Plugin");
    m_scene.PrepareForPlay();
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"movie -1", "plugin -1"}));
}

TEST_F(SceneMediaSpacing, GroupBecomesAutoSpacingAndBack)
{
    EventLog lives;
    CNode* group = Add(new TestPrimitive(ptype::Group, &lives, "plain"), "Group");
    CNode* child = Add(ptype::Image2D, "Child", group);
    m_scene.SetEventAnnouncementNode(group);
    orvia::test::FakeSceneOutput output;
    output.lendsViewContext = true;
    m_scene.SetDefaultFrameBuffer(&output);

    CPrimitive* spacing = m_scene.CreateAutoSpacingGroup(nullptr);
    ASSERT_NE(spacing, nullptr);
    EXPECT_EQ(group->GetPrimitive(), spacing);
    EXPECT_EQ(spacing->GetOwnerNode(), group);
    EXPECT_EQ(spacing->GetTypeId(), ptype::AutoSpacingGroup);
    EXPECT_EQ(lives.Events(), (std::vector<std::string>{"plain deleted"}));
    EXPECT_EQ(m_notes.Events(), (std::vector<std::string>{"spacing taken"}));
    EXPECT_EQ(m_scene.FindAutoSpacingAncestor(child), spacing);
    EXPECT_EQ(output.trackedPrimitiveClears, 1) << "the output never tracks the deleted primitive";
    // Inside a group no further group is made.
    CNode* inner = Add(ptype::Group, "Inner", group);
    Add(ptype::Image2D, "Leaf", inner);
    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(inner->GetPrimitive()), nullptr);
    EXPECT_EQ(inner->GetPrimitive()->GetTypeId(), ptype::Group);

    m_notes = EventLog();
    CPrimitive* plain = m_scene.RemoveAutoSpacingGroup(nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(group->GetPrimitive(), plain);
    EXPECT_EQ(plain->GetTypeId(), ptype::Group);
    // It stops spacing before it goes, then the rebuilt list re-spaces no group.
    EXPECT_EQ(m_notes.Events(), (std::vector<std::string>{"spacing stopped", "group deleted"}));
    EXPECT_EQ(m_scene.FindAutoSpacingAncestor(child), nullptr);
    EXPECT_EQ(m_scene.RemoveAutoSpacingGroup(nullptr), nullptr) << "no group left";
    EXPECT_EQ(output.trackedPrimitiveClears, 2);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(SceneMediaSpacing, GroupsAreRefusedWhereTheyCannotBe)
{
    CNode* empty = Add(ptype::Group, "Empty");
    CNode* templ = Add(ptype::Template3D, "Template");
    CNode* character = Add(ptype::Group, "Character", templ);
    Add(ptype::Character3D, "Glyph", character);
    Add(ptype::Character3D, "Glyph2", templ);

    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(nullptr), nullptr) << "no announcement node";
    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(empty->GetPrimitive()), nullptr) << "no children";
    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(templ->GetPrimitive()), nullptr) << "a 3D template";
    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(character->GetPrimitive()), nullptr) << "inside a 3D template";
    EXPECT_TRUE(m_notes.Events().empty());

    // Without a maker of the group kind nothing changes either.
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(ptype::AutoSpacingGroup, nullptr);
    CNode* group = Add(ptype::Group, "Group");
    Add(ptype::Image2D, "Child", group);
    CPrimitive* before = group->GetPrimitive();
    EXPECT_EQ(m_scene.CreateAutoSpacingGroup(before), nullptr);
    EXPECT_EQ(group->GetPrimitive(), before);

    // A group whose children have gone stays.
    auto* lone = new SpacingGroup();
    CNode* loneNode = Add(lone, "Lone");
    EXPECT_EQ(m_scene.RemoveAutoSpacingGroup(lone), nullptr);
    EXPECT_EQ(loneNode->GetPrimitive(), lone);
    // Something that is no group is not removed.
    EXPECT_EQ(m_scene.RemoveAutoSpacingGroup(before), nullptr);
}

TEST_F(SceneMediaSpacing, ListBuildLaysOutSpacesAndEnables)
{
    orvia::test::FakeSceneOutput output;
    output.lendsViewContext = true;
    m_scene.SetDefaultFrameBuffer(&output);
    EventLog layouts;
    Add(new LayoutTemplate(layouts, "settled", false), "Settled");
    Add(new LayoutTemplate(layouts, "first", true), "First");
    Add(new LayoutTemplate(layouts, "second", true), "Second");
    CNode* group = Add(new SpacingGroup(), "Group");
    CNode* member = Add(ptype::Image2D, "Member", group);
    CNode* outside = Add(ptype::Image2D, "Outside");

    bool changed = false;
    m_scene.BuildAutoFollowList(&changed, nullptr);
    // One pending template at a time.
    EXPECT_EQ(layouts.Events(), (std::vector<std::string>{"first laid out"}));
    EXPECT_EQ(output.enabledMasks, (std::vector<int32_t>{ptype::kMaskTemplate}));
    EXPECT_EQ(m_notes.Events(), (std::vector<std::string>{"respaced"}));
    EXPECT_TRUE(changed);

    m_notes = EventLog();
    m_scene.BuildAutoFollowList(nullptr, outside);
    EXPECT_TRUE(m_notes.Events().empty()) << "a change outside every group spaces nothing";
    m_scene.BuildAutoFollowList(nullptr, member);
    EXPECT_EQ(m_notes.Events(), (std::vector<std::string>{"respaced for Member"}));
    EXPECT_EQ(layouts.Events(), (std::vector<std::string>{"first laid out", "second laid out"}));

    // Running, taking pending visibility, or in the special mode: not enabled.
    output.enabledMasks.clear();
    for (uint32_t word : {0x4u, 0x80u}) {
        m_scene.SetPlayStateWord(word);
        m_scene.BuildAutoFollowList(nullptr, nullptr);
    }
    m_scene.SetPlayStateWord(0);
    output.specialOutputMode = true;
    m_scene.BuildAutoFollowList(nullptr, nullptr);
    EXPECT_TRUE(output.enabledMasks.empty());
    m_scene.SetDefaultFrameBuffer(nullptr);
}

TEST_F(SceneMediaSpacing, ApplyBorrowsTheViewContextWithoutOne)
{
    orvia::test::FakeSceneOutput output;
    output.lendsViewContext = true;
    m_scene.SetDefaultFrameBuffer(&output);
    CNode* reference = Add(ptype::Image2D, "Reference");
    CNode* follower = Add(ptype::Image2D, "Follower");
    (void)reference;
    CAutoFollowSettings settings;
    settings.referenceName = "Reference";
    settings.referenceKind = CAutoFollowSettings::kKindName;
    settings.anchor = {2, -1, -1};
    ASSERT_TRUE(follower->SetAutoFollow(&settings));

    m_scene.ApplyAutoFollow(0, nullptr, false);
    EXPECT_EQ(output.viewContextBorrows, 0) << "an empty list needs no context";
    ASSERT_TRUE(m_scene.BuildAutoFollowList(nullptr, nullptr));
    // This thread has no GL context current: the view's is borrowed and given back.
    m_scene.ApplyAutoFollow(0, nullptr, false);
    EXPECT_EQ(output.viewContextBorrows, 1);
    EXPECT_EQ(output.viewContextReleases, 1);
    // Without a view nothing is given back.
    output.lendsViewContext = false;
    m_scene.ApplyAutoFollow(0, nullptr, false);
    EXPECT_EQ(output.viewContextBorrows, 2);
    EXPECT_EQ(output.viewContextReleases, 1);
    m_scene.SetDefaultFrameBuffer(nullptr);
}

} // namespace
