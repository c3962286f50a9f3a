// Key, pause and timing edits of a node at scene frames: the pause keys
// and their searches, key deletion at the first frame, extension by a key,
// resizing, start moves with children, and the macro lines of timing edits.

#include "support/scene/SceneTestSupport.h"

#include "platform/services/ServiceSlot.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/AutomationProxy.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;

class KeyEditRecorder : public orvia::IMacroRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void RecordLine(const QString& line) override { lines.push_back(line); }
    bool recording = true;
    std::vector<QString> lines;
};

class KeyEditSceneProxy : public orvia::IAutomationProxy
{
public:
    void Release() override { delete this; }
    void SetRecordingOn(bool on) override { m_on = on; }
    bool IsRecordingOn() const override { return m_on; }

private:
    bool m_on = true;
};

// Takes every attribute (pauses, AoE and playback events included).
class KeyEditPrimitive : public orvia::test::TestPrimitive
{
public:
    KeyEditPrimitive() : TestPrimitive(ptype::Image2D) {}
    bool IsAttributeAvailable(int32_t, const QString*) const override { return true; }
};

class NodeKeyEdits : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = new CNode(new KeyEditPrimitive, &m_scene, true);
        m_node->SetName(QStringLiteral("Box"));
        ASSERT_GE(m_scene.AddLink(m_node, nullptr, -1, true), 0);
    }
    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
};

TEST_F(NodeKeyEdits, PausesAreStepKeysAndReadBackTruncated)
{
    ASSERT_TRUE(m_node->SetPause(10, 1, 3, 9));
    int32_t enabled = 0;
    int32_t type = 0;
    int32_t timeout = 0;
    ASSERT_TRUE(m_node->GetPauseInfo(10, &enabled, &type, &timeout));
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(timeout, 9);
    double value = 0.0;
    int32_t interpolation = -1;
    ASSERT_TRUE(m_node->GetKey(attr::PauseType, 10, &value, &interpolation, nullptr));
    EXPECT_EQ(interpolation, 2);
    EXPECT_FALSE(m_node->GetKey(attr::PauseType, 11, &value, nullptr, nullptr));
    EXPECT_FALSE(m_node->GetKey(attr::PauseType, 1000, &value, nullptr, nullptr));
    // A disabled pause writes only its enabled key.
    ASSERT_TRUE(m_node->SetPause(20, 0, 1, 0));
    EXPECT_FALSE(m_node->GetKey(attr::PauseTimeout, 20, &value, nullptr, nullptr));
}

TEST_F(NodeKeyEdits, PauseSearchesFindPausesOfAType)
{
    ASSERT_TRUE(m_node->SetPause(10, 1, 4, 0));
    ASSERT_TRUE(m_node->SetPause(20, 1, 1, 0));
    ASSERT_TRUE(m_node->SetPause(30, 1, 4, 0));
    ASSERT_TRUE(m_node->SetPause(40, 1, 4, 0));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::PauseEnabled, 40, 0.0, 2, 1, nullptr, false));
    EXPECT_EQ(m_node->FindNextPause(10, 4, false), 30);
    EXPECT_EQ(m_node->FindNextPause(30, 4, true), -1);
    EXPECT_EQ(m_node->FindNextPause(30, 4, false), 40);
    EXPECT_EQ(m_node->FindNextPause(0, -1, false), 10);
    EXPECT_EQ(m_node->FindPrevPause(30, 4), 10);
    EXPECT_EQ(m_node->FindPrevPause(10, 4), -1);
    EXPECT_EQ(m_node->FindNthPause(0, 4), -1);
    EXPECT_EQ(m_node->FindNthPause(1, 4), 10);
    EXPECT_EQ(m_node->FindNthPause(2, 4), 30);
    EXPECT_EQ(m_node->FindNthPause(4, 4), -1);
}

TEST_F(NodeKeyEdits, KeysAtTheFirstFrameGoOnlyForAoEPlaybackEventAndTransparency)
{
    for (int32_t attribute : {attr::XPosition, attr::AoE, attr::PlaybackEvent, attr::Transparency, attr::YScale}) {
        SCOPED_TRACE(attribute);
        ASSERT_TRUE(m_node->SetKeyFrame(attribute, 0, 5.0, -1, 1, nullptr, false));
        ASSERT_TRUE(m_node->SetKeyFrame(attribute, 8, 6.0, -1, 1, nullptr, false));
        const bool deletable =
            attribute == attr::AoE || attribute == attr::PlaybackEvent || attribute == attr::Transparency;
        EXPECT_EQ(m_node->DeleteKey(attribute, 0, nullptr), deletable);
        EXPECT_TRUE(m_node->DeleteKey(attribute, 8, nullptr));
        EXPECT_FALSE(m_node->DeleteKey(attribute, 8, nullptr));
    }
    EXPECT_FALSE(m_node->DeleteKey(attr::XPosition, 151, nullptr));
}

TEST_F(NodeKeyEdits, KeysInARangeAndInnerKeys)
{
    for (int32_t frame : {0, 5, 10, 15, 150}) {
        ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, frame, frame, -1, 1, nullptr, false));
    }
    EXPECT_FALSE(m_node->DeleteInnerKey(attr::XPosition, 150));
    EXPECT_TRUE(m_node->DeleteInnerKey(attr::XPosition, 15));
    EXPECT_TRUE(m_node->DeleteKeysInRange(attr::XPosition, 5, 10, nullptr));
    const CTransformation* t = m_node->GetActiveTransformation();
    EXPECT_EQ(t->GetFirstKeyFrame(attr::XPosition), 0);
    EXPECT_EQ(t->GetNextKeyFrame(attr::XPosition, 0), 150);
    EXPECT_FALSE(m_node->DeleteKeysInRange(attr::XPosition, 20, 100, nullptr));
}

TEST_F(NodeKeyEdits, AKeyPastTheEndExtendsTheTransformationToIt)
{
    EXPECT_FALSE(m_node->SetKeyFrame(attr::XPosition, 151, 1.0, -1, 1, nullptr, false));
    ASSERT_TRUE(m_node->SetKeyFrame(attr::XPosition, 151, 1.0, -1, 1, nullptr, true));
    EXPECT_EQ(m_node->GetEndFrame(), 151);
}

TEST_F(NodeKeyEdits, ResizingToAnEndAtOrBeforeTheStartChangesNothing)
{
    ASSERT_TRUE(m_node->SetStartFrame(20, false));
    const int32_t end = m_node->GetEndFrame();
    EXPECT_FALSE(m_node->ResizeTransformation(20.0f, 0, 0));
    EXPECT_FALSE(m_node->ResizeTransformation(3.0f, 0, 0));
    EXPECT_EQ(m_node->GetEndFrame(), end);
    EXPECT_TRUE(m_node->SetEndFrame(80, false, false));
    EXPECT_EQ(m_node->GetEndFrame(), 80);
    EXPECT_EQ(m_node->GetStartFrame(), 20);
}

TEST_F(NodeKeyEdits, ChildrenMoveAndResizeWithTheirParent)
{
    CNode* child = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Child"), &m_scene);
    ASSERT_GE(m_scene.AddLink(child, m_node, -1, true), 0);
    ASSERT_TRUE(child->SetStartFrame(5, false));
    ASSERT_TRUE(m_node->SetStartFrame(10, true));
    EXPECT_EQ(child->GetStartFrame(), 15);
    const int32_t childEnd = child->GetEndFrame();
    ASSERT_TRUE(m_node->SetEndFrame(m_node->GetEndFrame() + 10, false, true));
    EXPECT_EQ(child->GetEndFrame(), childEnd + 10);
}

TEST_F(NodeKeyEdits, TimingEditsRecordTheirMacroLines)
{
    KeyEditRecorder recorder;
    orvia::ScopedService<orvia::IMacroRecorder> service(&recorder);
    ASSERT_TRUE(m_node->SetStartFrame(12, false));
    EXPECT_TRUE(recorder.lines.empty()) << "no scene proxy, no line";

    m_scene.SetProxy(new KeyEditSceneProxy);
    ASSERT_TRUE(m_node->SetStartFrame(12, false));
    ASSERT_TRUE(m_node->SetEndFrame(90, false, false));
    ASSERT_TRUE(m_node->ResizeTransformation(95.4f, 0, CNode::kResizeMacroLine));
    ASSERT_TRUE(m_node->ResizeTransformation(99.0f, 0, CNode::kResizeMacroLine | CNode::kResizeForce));
    EXPECT_EQ(recorder.lines, (std::vector<QString>{QStringLiteral("ActiveCanvas.Scene.ActiveObject.InTime 12\r\n"),
                                                    QStringLiteral("ActiveCanvas.Scene.ActiveObject.OutTime 90\r\n"),
                                                    QStringLiteral("ActiveCanvas.Scene.ActiveObject.OutTime 95\r\n")}));

    // With the scene proxy's record flag clear nothing is recorded.
    m_scene.SetMacroRecording(false);
    ASSERT_TRUE(m_node->SetStartFrame(14, false));
    EXPECT_EQ(recorder.lines.size(), 3u);
    m_scene.SetProxy(nullptr);
}

TEST_F(NodeKeyEdits, AnAttributeOnEveryTransformation)
{
    ASSERT_TRUE(m_node->AddTransformation(QStringLiteral("Update In"), true, nullptr, 30));
    ASSERT_TRUE(m_node->SetAttributeAllTransforms(attr::XPosition, 7.0, 0));
    QString name;
    while (m_node->GetNextTransformation(name)) {
        const CTransformation* t = m_node->FindTransformation(name);
        double value = 0.0;
        EXPECT_EQ(t->GetNextKeyFrame(attr::XPosition, -1, &value), 0) << name.toStdString();
        EXPECT_EQ(value, 7.0);
    }
    ASSERT_TRUE(m_node->AddKeyOffset(attr::XPosition, 3.0, nullptr));
    double value = 0.0;
    ASSERT_TRUE(m_node->GetKey(attr::XPosition, m_node->GetStartFrame(), &value, nullptr, nullptr));
    EXPECT_EQ(value, 10.0);
    EXPECT_TRUE(m_node->RemoveAttributeKeys(attr::XPosition, nullptr));
    EXPECT_FALSE(m_node->AddKeyOffset(attr::XPosition, 3.0, nullptr));
}

// A key changed in place: value, ease and kind, and a move to another frame.
TEST_F(NodeKeyEdits, ChangeKeyRewritesAndMovesAKey)
{
    CTransformation* active = m_node->GetActiveTransformation();
    const int32_t last = active->GetLength() - 1;
    ASSERT_TRUE(active->SetKey(attr::XPosition, 10, 1.0, 0));
    struct Case
    {
        const char* name;
        int32_t frame;
        int32_t to;
        bool changed;
    };
    const Case cases[] = {
        {"in place", 10, 10, true},
        {"moved", 10, 20, true},
        {"no key there", 15, 25, false},
        {"to beyond the end", 20, last + 1, false},
        {"from before the start", -1, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_node->ChangeKey(attr::XPosition, c.frame, 4.5, 3, 1, c.to), c.changed);
    }
    double value = 0.0;
    int32_t interpolation = -1;
    EXPECT_FALSE(m_node->GetKey(attr::XPosition, 10, &value, nullptr, nullptr));
    ASSERT_TRUE(m_node->GetKey(attr::XPosition, 20, &value, &interpolation, nullptr));
    EXPECT_DOUBLE_EQ(value, 4.5);
    EXPECT_EQ(interpolation, 1);
    int32_t ease = 0;
    ASSERT_TRUE(m_node->GetKeyParams(20, attr::XPosition, &ease, nullptr, nullptr, nullptr));
    EXPECT_EQ(ease, 3);
    EXPECT_TRUE(m_node->AreKeysEstablished());
    EXPECT_DOUBLE_EQ(m_node->GetAnimationState(20, 0)->GetAttribute(attr::XPosition, false), 4.5)
        << "the state follows the moved key";
}

// Keys at a frame hold every animated attribute's value there.
TEST_F(NodeKeyEdits, KeysAtAFrameHoldTheValuesThere)
{
    CTransformation* active = m_node->GetActiveTransformation();
    ASSERT_TRUE(active->SetKey(attr::XPosition, 0, 0.0, 0));
    ASSERT_TRUE(active->SetKey(attr::XPosition, 20, 10.0, 0));
    ASSERT_TRUE(active->SetKey(attr::YRotation, 20, 40.0, 0));
    EXPECT_TRUE(m_node->SetKeysAtFrame(10, 2, 0, 1));
    double value = 0.0;
    ASSERT_TRUE(m_node->GetKey(attr::XPosition, 10, &value, nullptr, nullptr));
    EXPECT_NEAR(value, 5.0, 1e-9);
    ASSERT_TRUE(m_node->GetKey(attr::YRotation, 10, &value, nullptr, nullptr));
    EXPECT_NEAR(value, 20.0, 1e-9);
    int32_t ease = 0;
    ASSERT_TRUE(m_node->GetKeyParams(10, attr::YRotation, &ease, nullptr, nullptr, nullptr));
    EXPECT_EQ(ease, 2);
    EXPECT_FALSE(active->HasKeyTrack(attr::ZPosition)) << "attributes without keys get none";
}

TEST_F(NodeKeyEdits, AStateWrittenBackAsKeysLeavesPlaybackEventsOut)
{
    CAnimationState state;
    state.SetAttribute(attr::XPosition, 3.0);
    state.SetAttribute(attr::Transparency, 40.0);
    state.SetAttribute(attr::PlaybackEvent, 7.0);
    EXPECT_TRUE(m_node->ApplyStateAsKeys(30, state));
    EXPECT_FALSE(state.IsApplying()) << "the mark is removed afterwards";
    double value = 0.0;
    ASSERT_TRUE(m_node->GetKey(attr::XPosition, 30, &value, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(value, 3.0);
    ASSERT_TRUE(m_node->GetKey(attr::Transparency, 30, &value, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(value, 40.0);
    EXPECT_FALSE(m_node->GetKey(attr::PlaybackEvent, 30, &value, nullptr, nullptr));
}

// At the first and last frame only a plug-in object's node deletes, and
// then the entry the timeline selected.
TEST_F(NodeKeyEdits, SelectedKeysAtTheEndsBelongToPlugInObjects)
{
    CTransformation* active = m_node->GetActiveTransformation();
    const int32_t last = active->GetLength() - 1;
    for (int32_t frame : {0, 10, last}) {
        ASSERT_TRUE(active->SetKey(attr::XPosition, frame, 1.0, 0));
    }
    const KeyFrame* first = active->GetKeyTrack(attr::XPosition)->FindKey(0);
    EXPECT_TRUE(m_node->DeleteKeyOrSelected(attr::XPosition, 10, nullptr)) << "inside: an ordinary delete";
    EXPECT_FALSE(m_node->DeleteKeyOrSelected(attr::XPosition, 0, first)) << "not a plug-in object";
    auto* primitive = static_cast<orvia::test::TestPrimitive*>(m_node->GetPrimitive());
    // A 3D template's category (51) holds the control objects' bit, but the
    // template is no plug-in object: its end keys stay.
    primitive->SetMask(orvia::ptype::kMaskTemplate);
    EXPECT_FALSE(m_node->DeleteKeyOrSelected(attr::XPosition, 0, first)) << "a 3D template";
    primitive->SetMask(32);
    KeyFrame stranger;
    EXPECT_FALSE(m_node->DeleteKeyOrSelected(attr::XPosition, 0, &stranger)) << "an entry of another track";
    EXPECT_TRUE(m_node->DeleteKeyOrSelected(attr::XPosition, 0, first));
    EXPECT_EQ(active->GetKeyTrack(attr::XPosition)->GetKeyCount(), 1u);
}

} // namespace

namespace {

// A tree Box > Held > Grandchild and Box > Control > Below, where Control's
// primitive cannot hold frames (a timeline-control object).
class NodeHoldFlags : public NodeKeyEdits
{
protected:
    void SetUp() override
    {
        NodeKeyEdits::SetUp();
        m_held = AddChild("Held", m_node, ptype::Image2D);
        m_grandchild = AddChild("Grandchild", m_held, ptype::Image2D);
        m_control = AddChild("Control", m_node, ptype::Loop);
        m_below = AddChild("Below", m_control, ptype::Image2D);
    }
    CNode* AddChild(const char* name, CNode* parent, int32_t typeId)
    {
        CNode* child = orvia::test::MakeNode(typeId, QString::fromLatin1(name), &m_scene);
        EXPECT_GE(m_scene.AddLink(child, parent, -1, true), 0);
        child->GetActiveTransformation()->SetHoldLast(false);
        child->GetActiveTransformation()->SetHoldFirst(false);
        return child;
    }
    static bool HoldsLast(const CNode* node) { return node->GetActiveTransformation()->GetHoldLast(); }

    CNode* m_held = nullptr;
    CNode* m_grandchild = nullptr;
    CNode* m_control = nullptr;
    CNode* m_below = nullptr;
};

TEST_F(NodeHoldFlags, HoldingTheLastFramePassesOverNodesThatCannotHold)
{
    ASSERT_FALSE(m_control->CanHoldFrames());
    m_node->SetHoldLastFrame(true);
    EXPECT_TRUE(HoldsLast(m_node));
    EXPECT_TRUE(HoldsLast(m_held));
    EXPECT_TRUE(HoldsLast(m_grandchild)) << "every descendant";
    EXPECT_FALSE(HoldsLast(m_control));
    EXPECT_FALSE(HoldsLast(m_below)) << "the subtree of a node that cannot hold keeps its flag";

    m_node->SetHoldLastFrame(false);
    EXPECT_FALSE(HoldsLast(m_grandchild));
}

TEST_F(NodeHoldFlags, HoldingOnEveryTransformationReachesTheChildrenToo)
{
    ASSERT_TRUE(m_node->AddTransformation(QStringLiteral("Effect Out"), true, nullptr, 0));
    m_node->FindTransformation(QStringLiteral("Effect Out"))->SetHoldLast(false);
    EXPECT_TRUE(m_node->SetHoldLastFrameAll(true));
    EXPECT_TRUE(m_node->FindTransformation(QStringLiteral("Effect Out"))->GetHoldLast());
    EXPECT_TRUE(HoldsLast(m_grandchild));
    EXPECT_FALSE(HoldsLast(m_below));
}

TEST_F(NodeHoldFlags, AnObjectThatCannotHoldRefusesToHoldItsFirstFrame)
{
    m_control->SetHoldFirstFrame(true);
    EXPECT_FALSE(m_control->GetActiveTransformation()->GetHoldFirst());
    EXPECT_FALSE(m_below->GetActiveTransformation()->GetHoldFirst()) << "nor do its children hear of it";
    m_node->SetHoldFirstFrame(true);
    EXPECT_TRUE(m_node->GetHoldFirstFrame());
    EXPECT_TRUE(m_grandchild->GetHoldFirstFrame());
    EXPECT_FALSE(m_control->GetHoldFirstFrame());
}

} // namespace
