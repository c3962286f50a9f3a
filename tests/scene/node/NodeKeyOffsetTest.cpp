// Moving or scaling all keys of one attribute of a node: the delta that
// makes the value at a frame the one asked for, the scale form, the handles
// that move with their keys, Transparency kept a percentage, every
// transformation while "Default" is active, and a single key where there
// was no track.

#include "support/scene/SceneTestSupport.h"

#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/KeyFrame.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace attr = orvia::attr;
namespace ptype = orvia::ptype;
using orvia::test::MakeNode;

struct Key
{
    int32_t frame;
    double value;
    bool operator==(const Key&) const = default;
};

void PrintTo(const Key& key, std::ostream* os)
{
    *os << "{" << key.frame << ", " << key.value << "}";
}

class NodeKeyOffset : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_node = MakeNode(ptype::Image2D, "Offsets");
        m_node->AddRef();
        QString name = m_node->GetTransformationName();
        if (name != QStringLiteral("Default")) {
            ASSERT_TRUE(m_node->RenameTransformation(name, QStringLiteral("Default")));
        }
        m_t = m_node->GetActiveTransformation();
        ASSERT_NE(m_t, nullptr);
        ASSERT_TRUE(m_t->Resize(19.0f, false, true));
    }
    void TearDown() override
    {
        m_node->Release();
        SceneTest::TearDown();
    }

    // A second transformation "Other" of frames 100..119.
    CTransformation* AddOther()
    {
        auto* other = new CTransformation(QStringLiteral("Other"), m_node);
        other->SetStart(100);
        other->Resize(19.0f, false, true);
        EXPECT_TRUE(m_node->AddTransformationObject(QStringLiteral("Other"), other));
        return other;
    }
    static std::vector<Key> Keys(const CTransformation* t, int32_t attribute)
    {
        std::vector<Key> keys;
        for (int32_t f = t->GetFirstKeyFrame(attribute); f >= 0; f = t->GetNextKeyFrame(attribute, f)) {
            KeyFrame data;
            t->GetKeyData(attribute, f, data);
            keys.push_back({f, data.value});
        }
        return keys;
    }

    CNode* m_node = nullptr;
    CTransformation* m_t = nullptr;
};

TEST_F(NodeKeyOffset, DeltaAndScaleFormsMoveKeysAndHandles)
{
    struct Case
    {
        const char* label;
        int32_t attribute;
        std::vector<Key> keys;
        int32_t frame;
        double value;
        bool scale;
        std::vector<Key> expected;
        double handle;   // the out-handle of the first key afterwards (it starts at 12)
    };
    const Case cases[] = {
        {"delta: the value at frame 5 becomes 30", attr::XPosition, {{0, 10.0}, {10, 20.0}}, 5, 30.0, false,
         {{0, 25.0}, {10, 35.0}}, 27.0},
        {"scale: every value doubled", attr::XPosition, {{0, 10.0}, {10, 20.0}}, 5, 2.0, true,
         {{0, 20.0}, {10, 40.0}}, 24.0},
        {"transparency stays below 100", attr::Transparency, {{0, 90.0}, {10, 40.0}}, 0, 120.0, false,
         {{0, 100.0}, {10, 70.0}}, 42.0},
        {"transparency stays above 0", attr::Transparency, {{0, 20.0}, {10, 60.0}}, 10, 10.0, false,
         {{0, 0.0}, {10, 10.0}}, 0.0},
        {"transparency scaled stays below 100", attr::Transparency, {{0, 20.0}, {10, 60.0}}, 0, 3.0, true,
         {{0, 60.0}, {10, 100.0}}, 36.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_t->RemoveKeyTrack(c.attribute);
        for (const Key& key : c.keys)
            ASSERT_TRUE(m_t->SetKey(c.attribute, key.frame, key.value, 0));
        KeyFrame first;
        ASSERT_TRUE(m_t->GetKeyData(c.attribute, 0, first));
        first.outHandle = {2.0, 12.0};
        ASSERT_TRUE(m_t->SetKeyData(c.attribute, 0, first));
        m_node->InvalidateStateCaches();

        EXPECT_TRUE(m_node->OffsetAttributeKeys(c.attribute, c.frame, c.value, false, c.scale));
        EXPECT_EQ(Keys(m_t, c.attribute), c.expected);
        KeyFrame after;
        ASSERT_TRUE(m_t->GetKeyData(c.attribute, 0, after));
        EXPECT_DOUBLE_EQ(after.outHandle.value, c.handle);
        EXPECT_DOUBLE_EQ(after.outHandle.frame, 2.0);
        // The cached state follows the keys.
        CAnimationState* state = m_node->GetAnimationState(10, 0);
        ASSERT_NE(state, nullptr);
        EXPECT_DOUBLE_EQ(state->GetAttribute(c.attribute, true), c.expected.back().value);
    }
}

TEST_F(NodeKeyOffset, DefaultReachesEveryTransformationAndAnotherOnlyItself)
{
    CTransformation* other = AddOther();
    ASSERT_TRUE(m_t->SetKey(attr::YPosition, 0, 10.0, 0));
    ASSERT_TRUE(other->SetKey(attr::YPosition, 0, 50.0, 0));
    ASSERT_TRUE(other->SetKey(attr::YPosition, 19, 70.0, 0));
    m_node->InvalidateStateCaches();

    // "Default" active: both move by the same delta (+5 at frame 3).
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::YPosition, 3, 15.0, false, false));
    EXPECT_EQ(Keys(m_t, attr::YPosition), (std::vector<Key>{{0, 15.0}}));
    EXPECT_EQ(Keys(other, attr::YPosition), (std::vector<Key>{{0, 55.0}, {19, 75.0}}));

    // "Other" active: "Default" stays.
    ASSERT_TRUE(m_node->SetActiveTransformation(QStringLiteral("Other")));
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::YPosition, 100, 65.0, false, false));
    EXPECT_EQ(Keys(other, attr::YPosition), (std::vector<Key>{{0, 65.0}, {19, 85.0}}));
    EXPECT_EQ(Keys(m_t, attr::YPosition), (std::vector<Key>{{0, 15.0}}));
}

TEST_F(NodeKeyOffset, WithoutATrackOneKeyIsSetAtTheStart)
{
    CTransformation* other = AddOther();
    m_t->RemoveKeyTrack(attr::ZPosition);
    m_t->RemoveKeyTrack(attr::XScale);
    m_node->InvalidateStateCaches();
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::ZPosition, 7, -3.0, false, false));
    EXPECT_EQ(Keys(m_t, attr::ZPosition), (std::vector<Key>{{0, -3.0}}));
    EXPECT_EQ(Keys(other, attr::ZPosition), (std::vector<Key>{{0, -3.0}}));

    // The scale form keys the scaled value, not the factor.
    CAnimationState* state = m_node->GetAnimationState(7, 0);
    ASSERT_NE(state, nullptr);
    const double current = state->GetAttribute(attr::XScale, true);
    ASSERT_NE(current, 0.0);
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::XScale, 7, 2.0, false, true));
    EXPECT_EQ(Keys(m_t, attr::XScale), (std::vector<Key>{{0, current * 2.0}}));
}

TEST_F(NodeKeyOffset, AKeyAtTheFrameOnlyWhenAskedAndMissing)
{
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 0, 0.0, 0));
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 10, 10.0, 0));
    m_node->InvalidateStateCaches();
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::XPosition, 5, 25.0, true, false));
    EXPECT_EQ(Keys(m_t, attr::XPosition), (std::vector<Key>{{0, 20.0}, {5, 25.0}, {10, 30.0}}));
    // A key there already is only moved.
    EXPECT_TRUE(m_node->OffsetAttributeKeys(attr::XPosition, 5, 26.0, true, false));
    EXPECT_EQ(Keys(m_t, attr::XPosition), (std::vector<Key>{{0, 21.0}, {5, 26.0}, {10, 31.0}}));
}

TEST_F(NodeKeyOffset, AFrameOutsideTheTransformationChangesNothing)
{
    ASSERT_TRUE(m_t->SetKey(attr::XPosition, 0, 10.0, 0));
    m_node->InvalidateStateCaches();
    for (int32_t frame : {-1, 20, 500}) {
        EXPECT_FALSE(m_node->OffsetAttributeKeys(attr::XPosition, frame, 99.0, true, false)) << frame;
        EXPECT_EQ(Keys(m_t, attr::XPosition), (std::vector<Key>{{0, 10.0}}));
    }
}

} // namespace
