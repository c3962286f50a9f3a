// Inserting object effects at a position: where each lands, what it is
// told, and the effects that the primitive base cannot make.

#include "support/scene/SceneTestSupport.h"

#include "scene/ports/ObjectEffectHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::test::EventLog;
using orvia::test::TestPrimitive;

class TaggedEffect : public orvia::IObjectEffect
{
public:
    TaggedEffect(int32_t kind, EventLog& log) : m_kind(kind), m_log(log) {}
    int32_t GetKind() const override { return m_kind; }
    QString GetName() const override { return QStringLiteral("Test Effect"); }
    void Notify() override {}
    void Reset() override {}
    int32_t GetAttributeBlockEnd() const override { return 0; }
    bool OwnsAttribute(int32_t) const override { return false; }
    bool GetAttributeName(int32_t, QString&) const override { return false; }
    bool GetAttributeDefault(int32_t, double*) const override { return false; }
    void OnAttached() override { m_log.Note("attached " + std::to_string(m_kind)); }

private:
    int32_t m_kind;
    EventLog& m_log;
};

class NotedPrimitive : public TestPrimitive
{
public:
    explicit NotedPrimitive(EventLog& log) : m_log(log) {}
    bool OnEffectAdded(orvia::IObjectEffect* effect) override
    {
        m_log.Note("added " + std::to_string(effect->GetKind()));
        return true;
    }

private:
    EventLog& m_log;
};

std::vector<int32_t> Kinds(const CPrimitive& p)
{
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < p.GetEffectCount(); ++i) {
        kinds.push_back(p.GetEffectAt(i)->GetKind());
    }
    return kinds;
}

TEST(PrimitiveEffectInsert, GoesAfterThePositionOrAtTheEnd)
{
    struct Case
    {
        int32_t index;
        int32_t position;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {0, 1, {1, 9, 2, 3}},
        {1, 2, {1, 2, 9, 3}},
        {2, 3, {1, 2, 3, 9}},
        {-1, 3, {1, 2, 3, 9}},
        {3, 3, {1, 2, 3, 9}},  // past the last one
        {-7, 3, {1, 2, 3, 9}}, // any index outside the list appends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EventLog log;
        NotedPrimitive primitive(log);
        for (int32_t kind : {1, 2, 3}) {
            primitive.AddEffect(std::make_unique<TaggedEffect>(kind, log));
        }
        EXPECT_EQ(primitive.InsertObjectEffect(std::make_unique<TaggedEffect>(9, log), c.index), c.position);
        EXPECT_EQ(Kinds(primitive), c.kinds);
        // Attached first, then the primitive hears of it.
        ASSERT_EQ(log.Events().size(), 8u);
        EXPECT_EQ(log.Events()[6], "attached 9");
        EXPECT_EQ(log.Events()[7], "added 9");
    }
}

TEST(PrimitiveEffectInsert, EmptyListAndNullEffect)
{
    EventLog log;
    NotedPrimitive primitive(log);
    EXPECT_EQ(primitive.InsertObjectEffect(nullptr, 0), -1);
    EXPECT_TRUE(log.Events().empty());
    EXPECT_EQ(primitive.InsertObjectEffect(std::make_unique<TaggedEffect>(4, log), 5), 0);
    EXPECT_EQ(Kinds(primitive), std::vector<int32_t>{4});
}

TEST(PrimitiveEffectInsert, KindsTheBaseCannotMakeGiveNull)
{
    EventLog log;
    NotedPrimitive primitive(log);
    EXPECT_EQ(primitive.AddObjectEffect(2), nullptr);
    EXPECT_EQ(primitive.GetEffectCount(), 0);
    EXPECT_TRUE(log.Events().empty());
}

} // namespace
