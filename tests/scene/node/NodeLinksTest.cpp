// A clip's linked node: the audio node that the clip board names by GUID in
// the clip's properties, and the hold and disable flags that follow the
// chain of links (ending at a link back into the chain and at a node that
// cannot hold frames).

#include "support/scene/FakePropertyManager.h"
#include "support/scene/SceneTestSupport.h"

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ClipBoardObject.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

namespace {

namespace ptype = orvia::ptype;
using orvia::Variant;

class ClipBoard : public orvia::IClipBoardObject
{
public:
    QString GetName() const override { return QStringLiteral("Vexo Clip"); }
};

const QString kClipNamespace = QStringLiteral("Vexo Clip::Vexo Clip Properties");

// Clip > Picture; Clip names Voice; Voice > Words and Voice names Echo;
// Echo names Clip again (a cycle of links).
class NodeLinks : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_manager.byContainer = true;
        m_scene.SetPropertyManager(&m_manager);
        m_clip = Add("Clip", nullptr, ptype::Media);
        m_picture = Add("Picture", m_clip, ptype::Image2D);
        m_voice = Add("Voice", nullptr, ptype::Media);
        m_words = Add("Words", m_voice, ptype::Image2D);
        m_echo = Add("Echo", nullptr, ptype::Media);
        Link(m_clip, m_voice);
        Link(m_voice, m_echo);
        Link(m_echo, m_clip);
    }
    void TearDown() override
    {
        m_scene.Clear(CSceneGraph::kClearAll);
        SceneTest::TearDown();
    }
    CNode* Add(const char* name, CNode* parent, int32_t typeId)
    {
        CNode* node = orvia::test::MakeNode(typeId, QString::fromLatin1(name), &m_scene);
        EXPECT_GE(m_scene.AddLink(node, parent, -1, true), 0);
        node->GetActiveTransformation()->SetHoldLast(false);
        node->GetActiveTransformation()->SetHoldFirst(false);
        return node;
    }
    static bool Link(CNode* from, const QString& guid, const QString& ns = kClipNamespace)
    {
        return from->GetPrimitive()->SetPropertyValue(ns, QStringLiteral("Vexo Audio GUID"),
                                                      Variant::FromString(guid), -1);
    }
    static void Link(CNode* from, const CNode* to)
    {
        EXPECT_TRUE(Link(from, QString::fromStdString(to->GetLabel())));
    }
    static bool HoldsLast(const CNode* node) { return node->GetActiveTransformation()->GetHoldLast(); }
    static bool HoldsFirst(const CNode* node) { return node->GetActiveTransformation()->GetHoldFirst(); }
    static bool Disabled(const CNode* node) { return node->GetActiveTransformation()->IsDisabled(); }

    orvia::test::FakePropertyManager m_manager;
    ClipBoard m_board;
    orvia::ScopedService<orvia::IClipBoardObject> m_published{&m_board};
    CSceneGraph m_scene{false};
    CNode* m_clip = nullptr;
    CNode* m_picture = nullptr;
    CNode* m_voice = nullptr;
    CNode* m_words = nullptr;
    CNode* m_echo = nullptr;
};

TEST_F(NodeLinks, AClipFindsTheNodeItsBoardPropertiesName)
{
    EXPECT_EQ(m_clip->GetLinkedAudioGuid(), QString::fromStdString(m_voice->GetLabel()));
    EXPECT_EQ(m_clip->GetLinkedNode(), m_voice);
    EXPECT_TRUE(m_clip->HasLinkedNode());
    EXPECT_EQ(m_picture->GetLinkedNode(), nullptr) << "no value";
    EXPECT_FALSE(m_picture->HasLinkedNode());

    // Only media primitives (or those reporting linked audio) have a link.
    EXPECT_TRUE(Link(m_picture, QString::fromStdString(m_voice->GetLabel())));
    EXPECT_EQ(m_picture->GetLinkedNode(), nullptr) << "an image is not a clip";

    // The GUID is read from the board's namespace only.
    CNode* other = Add("Other", nullptr, ptype::Media);
    EXPECT_TRUE(Link(other, QString::fromStdString(m_voice->GetLabel()), QStringLiteral("Vexo DVE::Vexo Clip Properties")));
    EXPECT_EQ(other->GetLinkedNode(), nullptr);

    // A GUID that names no node: a link, but no linked node.
    EXPECT_TRUE(Link(other, QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    EXPECT_TRUE(other->HasLinkedNode());
    EXPECT_EQ(other->GetLinkedNode(), nullptr);
}

TEST_F(NodeLinks, WithoutTheBoardObjectOrAPropertyManagerNoNodeIsLinked)
{
    {
        orvia::ScopedService<orvia::IClipBoardObject> none(nullptr);
        EXPECT_EQ(m_clip->GetLinkedNode(), nullptr);
        EXPECT_FALSE(m_clip->HasLinkedNode());
        m_clip->SetHoldLastFrame(true);
        EXPECT_FALSE(HoldsLast(m_voice));
    }
    m_scene.SetPropertyManager(nullptr);
    EXPECT_EQ(m_clip->GetLinkedNode(), nullptr);
    EXPECT_TRUE(m_clip->GetLinkedAudioGuid().isEmpty());
}

TEST_F(NodeLinks, HoldFlagsAndTheDisabledFlagFollowTheChainOnce)
{
    m_clip->SetHoldLastFrame(true);
    for (const CNode* node : {m_clip, m_picture, m_voice, m_words, m_echo}) {
        EXPECT_TRUE(HoldsLast(node)) << node->GetName();
    }
    m_echo->SetHoldLastFrame(false);
    for (const CNode* node : {m_clip, m_picture, m_voice, m_words, m_echo}) {
        EXPECT_FALSE(HoldsLast(node)) << node->GetName();
    }

    m_voice->SetHoldFirstFrame(true);
    for (const CNode* node : {m_clip, m_picture, m_voice, m_words, m_echo}) {
        EXPECT_TRUE(HoldsFirst(node)) << node->GetName();
    }

    m_clip->SetTransformationDisabled(true);
    EXPECT_TRUE(Disabled(m_clip));
    EXPECT_TRUE(Disabled(m_voice));
    EXPECT_TRUE(Disabled(m_echo));
    EXPECT_FALSE(Disabled(m_picture)) << "the disabled flag follows links, not children";
    m_voice->SetTransformationDisabled(false);
    EXPECT_FALSE(Disabled(m_clip));
    EXPECT_FALSE(Disabled(m_echo));
}

TEST_F(NodeLinks, HoldingTheLastFrameStopsAtALinkedNodeThatCannotHold)
{
    CNode* control = Add("Control", nullptr, ptype::Loop);
    CNode* below = Add("Below", control, ptype::Image2D);
    ASSERT_FALSE(control->CanHoldFrames());
    Link(m_voice, control);
    m_clip->SetHoldLastFrame(true);
    EXPECT_TRUE(HoldsLast(m_voice));
    EXPECT_TRUE(HoldsLast(m_words));
    EXPECT_FALSE(HoldsLast(control));
    EXPECT_FALSE(HoldsLast(below)) << "nor the children of a node that cannot hold";
}

} // namespace

namespace {

// Showing or hiding a clip does the same to its linked node in each of the
// linked node's transformations and makes the one that was active active
// again, also when the walk does not end on it (the name order here visits
// "Alt" first and ends on the active "Default"); a cycle of links is walked
// once.
TEST_F(NodeLinks, VisibilityReachesTheLinkedNodeInEveryTransformation)
{
    ASSERT_TRUE(m_voice->AddTransformation(QStringLiteral("Alt"), true, nullptr, -1));
    QString active;
    ASSERT_TRUE(m_voice->GetActiveTransformationName(active));
    ASSERT_NE(active, QStringLiteral("Alt"));
    m_clip->GetPrimitive()->SetVisible(false, 0);
    EXPECT_FALSE(m_voice->GetPrimitive()->GetVisibleFlag());
    EXPECT_FALSE(m_echo->GetPrimitive()->GetVisibleFlag()) << "the link of the link";
    EXPECT_FALSE(m_clip->GetPrimitive()->GetVisibleFlag());
    EXPECT_TRUE(m_words->GetPrimitive()->GetVisibleFlag()) << "without flag 1 the children keep theirs";
    QString after;
    ASSERT_TRUE(m_voice->GetActiveTransformationName(after));
    EXPECT_EQ(after, active);

    m_clip->GetPrimitive()->SetVisible(true, 0x1);
    EXPECT_TRUE(m_voice->GetPrimitive()->GetVisibleFlag());
    EXPECT_TRUE(m_echo->GetPrimitive()->GetVisibleFlag());
}

} // namespace
