// The object-effect passes of a primitive: before a frame, before and after
// its drawing (with pass suppression), and another node's effects applied
// to it.

#include "support/scene/SceneTestSupport.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ptype = orvia::ptype;
using orvia::test::EventLog;
using orvia::test::MakeNode;

// Notes each pass with its owner at the time of the call.
class PassEffect : public orvia::IObjectEffect
{
public:
    PassEffect(EventLog& log, std::string label, CPrimitive* owner, bool drawsObject = true)
        : m_log(log), m_label(std::move(label)), m_owner(owner), m_drawsObject(drawsObject)
    {
    }
    int32_t GetKind() const override { return 1; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 20000; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }
    bool DrawsObject() const override { return m_drawsObject; }
    void SetTarget(CPrimitive* owner) override { m_owner = owner; }
    void PreRenderScene() override { Note("frame"); }
    void PreRender(int32_t frame, int32_t field) override { Note("pre " + std::to_string(frame) + "/" + std::to_string(field)); }
    void PostRender(int32_t frame, int32_t field) override { Note("post " + std::to_string(frame) + "/" + std::to_string(field)); }
    void PostRenderScene() override { Note("node"); }
    CPrimitive* Owner() const { return m_owner; }

private:
    void Note(const std::string& what)
    {
        m_log.Note(m_label + " " + what + (m_owner ? " by " + m_owner->GetOwnerNode()->GetName() : ""));
    }

    EventLog& m_log;
    std::string m_label;
    CPrimitive* m_owner;
    bool m_drawsObject;
};

class PrimitiveEffects : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_a = MakeNode(ptype::Image2D, QStringLiteral("A"));
        m_b = MakeNode(ptype::Image2D, QStringLiteral("B"));
        ASSERT_GE(m_scene.AddLink(m_a, nullptr, -1, false), 0);
        ASSERT_GE(m_scene.AddLink(m_b, nullptr, -1, false), 0);
        CPrimitive* a = m_a->GetPrimitive();
        a->AddEffect(std::make_unique<PassEffect>(m_log, "glow", a));
        a->AddEffect(std::make_unique<PassEffect>(m_log, "rays", a, false));
    }

    EventLog m_log;
    CSceneGraph m_scene{false};
    CNode* m_a = nullptr;
    CNode* m_b = nullptr;
};

TEST_F(PrimitiveEffects, PassesAroundTheDrawingInListOrder)
{
    CPrimitive* a = m_a->GetPrimitive();
    a->SetDrawObject(true);
    a->PreRenderEffects(m_a, 7, 1);
    EXPECT_FALSE(a->GetDrawObject()) << "an effect that draws the object itself";
    a->PostRenderEffects(m_a, 7, 1);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"glow pre 7/1 by A", "rays pre 7/1 by A", "glow post 7/1 by A",
                                                        "rays post 7/1 by A"}));
    // B draws with A's effects: they are B's for the call and A's again after.
    CPrimitive* b = m_b->GetPrimitive();
    b->PreRenderEffects(m_a, 3, 0);
    EXPECT_EQ(m_log.Events().back(), "rays pre 3/0 by B");
    EXPECT_EQ(static_cast<PassEffect*>(a->GetEffectAt(0))->Owner(), a);
    // Nothing without a node or effects.
    const size_t count = m_log.Events().size();
    a->PreRenderEffects(nullptr, 0, 0);
    a->PreRenderEffects(m_b, 0, 0);
    EXPECT_EQ(m_log.Events().size(), count);
}

TEST_F(PrimitiveEffects, SuppressionOfTheSteps)
{
    CPrimitive* a = m_a->GetPrimitive();
    struct Case
    {
        uint32_t word;
        bool override;
        bool showAll;
        bool pre;
        bool post;
    } cases[] = {
        {0x1, false, false, true, true},   // bit 0x1 cancels suppression
        {0x2, false, false, false, true},  // the pre-effect step suppressed
        {0x8, false, false, true, false},  // the post-effect step suppressed
        {0xA, true, false, true, true},    // the override byte
        {0xA, false, true, true, true},    // a scene that shows everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        a->SetPassSuppression(c.word);
        a->SetSuppressionOverride(c.override);
        m_scene.SetRenderOptions(c.showAll ? CSceneGraph::kShowAll : 0);
        const size_t before = m_log.Events().size();
        a->PreRenderEffects(m_a, 0, 0);
        EXPECT_EQ(m_log.Events().size() - before, c.pre ? 2u : 0u);
        const size_t middle = m_log.Events().size();
        a->PostRenderEffects(m_a, 0, 0);
        EXPECT_EQ(m_log.Events().size() - middle, c.post ? 2u : 0u);
    }
}

TEST_F(PrimitiveEffects, FramePreparationAndNodeEffects)
{
    CPrimitive* a = m_a->GetPrimitive();
    a->StampObjectTextures(3, 4, 0);
    a->PrepareFrameEffects(4);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"glow frame by A", "rays frame by A"}));
    EXPECT_FALSE(a->AreObjectTexturesStale(1, 4, 0));
    EXPECT_TRUE(a->HasUnstampedObjectTexture(2)) << "the transformation's object texture is made again";

    // B takes A's effects while both play the same transformation.
    m_log = EventLog();
    m_b->GetPrimitive()->ApplyNodeEffects(m_a);
    EXPECT_EQ(m_log.Events(), (std::vector<std::string>{"glow node by B", "rays node by B"}));
    m_b->AddTransformation(QStringLiteral("Effect In"), false, nullptr, -1);
    m_log = EventLog();
    m_b->GetPrimitive()->ApplyNodeEffects(m_a);
    EXPECT_TRUE(m_log.Events().empty()) << "A has no \"Effect In\"";
}

} // namespace
