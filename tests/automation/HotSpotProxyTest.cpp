// Touch hot spots and their reactions as scripts build them through the
// hot-spot manager, hot-spot and reaction proxies' member tables, over a
// small model of the hot-spot port: positions and removal results, copies
// between managers and detached copies that a manager takes (or that die
// with their proxy), gestures by number and name, the user rectangle on the
// output that renders the hot spot's scene, and activation reactions' names.

#include "automation/appproxies/ActivationReactionProxy.h"
#include "automation/appproxies/HotSpotMgrProxy.h"
#include "automation/appproxies/HotSpotProxy.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/appproxies/ReactionProxy.h"
#include "automation/ports/HotSpots.h"
#include "gl/CS.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/graph/SceneGraph.h"
#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

int g_liveHotSpots = 0;

// A model object's liveness token: a copy gets a token of its own; the
// token is detached when the object dies.
struct Liveness
{
    Liveness() = default;
    Liveness(const Liveness&) {}
    Liveness& operator=(const Liveness&) = delete;
    ~Liveness() { token->Detach(); }
    std::shared_ptr<LivenessToken> token = LivenessToken::Make();
};

class ModelReaction : public IReaction
{
public:
    explicit ModelReaction(int32_t kind) : m_kind(kind) {}
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive.token; }
    int32_t Kind() const override { return m_kind; }
    std::unique_ptr<IReaction> Clone() const override { return std::make_unique<ModelReaction>(m_kind); }

private:
    Liveness m_alive;
    int32_t m_kind;
};

class ModelActivation : public IActivationReaction
{
public:
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return alive.token; }
    int32_t Kind() const override { return kActivation; }
    std::unique_ptr<IReaction> Clone() const override { return std::make_unique<ModelActivation>(*this); }
    bool Add(const QString& name) override
    {
        if (name.isEmpty() || names.contains(name))
            return false;
        names.append(name);
        return true;
    }
    bool Remove(const QString& name) override { return !name.isEmpty() && names.removeOne(name); }
    QStringList Transitions() const override { return names; }
    Liveness alive;
    QStringList names;
};

std::unique_ptr<IReaction> MakeReaction(int32_t kind)
{
    if (kind == IReaction::kActivation)
        return std::make_unique<ModelActivation>();
    if (kind == IReaction::kRulesManager || kind == IReaction::kMacro)
        return std::make_unique<ModelReaction>(kind);
    return nullptr;
}

class ModelHotSpot : public IHotSpot
{
public:
    explicit ModelHotSpot(CSceneGraph* scene) : m_scene(scene) { ++g_liveHotSpots; }
    ModelHotSpot(const ModelHotSpot& other)
        : IHotSpot(), m_scene(other.m_scene), m_gestures(other.m_gestures), m_follow(other.m_follow),
          m_extents(other.m_extents), m_rect(other.m_rect)
    {
        ++g_liveHotSpots;
        for (const auto& reaction : other.m_reactions)
            m_reactions.push_back(reaction->Clone());
    }
    ~ModelHotSpot() override { --g_liveHotSpots; }

    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive.token; }
    int32_t ReactionCount() const override { return static_cast<int32_t>(m_reactions.size()); }
    IReaction* GetReaction(int32_t position) override
    {
        return position >= 0 && position < ReactionCount() ? m_reactions[static_cast<size_t>(position)].get() : nullptr;
    }
    int32_t AddNewReaction(int32_t kind) override
    {
        std::unique_ptr<IReaction> reaction = MakeReaction(kind);
        return AddReaction(reaction);
    }
    int32_t AddReaction(std::unique_ptr<IReaction>& reaction) override
    {
        if (!reaction)
            return -1;
        m_reactions.push_back(std::move(reaction));
        return ReactionCount() - 1;
    }
    int32_t RemoveReaction(int32_t position) override
    {
        if (position < 0 || position >= ReactionCount())
            return position;
        m_reactions.erase(m_reactions.begin() + position);
        return m_reactions.empty() ? position : std::min(position, ReactionCount() - 1);
    }
    void SetGesture(int32_t index, bool on) override
    {
        if (index >= 0 && index < kGestureCount)
            m_gestures[static_cast<size_t>(index)] = on;
        m_gestures[16] = std::none_of(m_gestures.begin(), m_gestures.begin() + 16, [](bool b) { return b; });
    }
    bool GetGesture(int32_t index) const override
    {
        return index >= 0 && index < kGestureCount && m_gestures[static_cast<size_t>(index)];
    }
    bool GetFollowNode() const override { return m_follow; }
    void SetFollowNode(bool on) override
    {
        m_follow = on;
        m_extents = m_extents && !on;
    }
    bool GetUseNodeExtents() const override { return m_extents; }
    void SetUseNodeExtents(bool on) override
    {
        m_extents = on;
        m_follow = m_follow && !on;
    }
    Rect GetUserRect() const override { return m_rect; }
    void SetUserRect(const Rect& rect) override { m_rect = rect; }
    void AssignUserRect(float x, float y, float x2, float y2, int32_t width, int32_t height, bool pre) override
    {
        if (!pre) {
            x /= static_cast<float>(width);
            x2 /= static_cast<float>(width);
            y = 1.0F - y / static_cast<float>(height);
            y2 = 1.0F - y2 / static_cast<float>(height);
        }
        m_rect = {std::min(x, x2), std::max(x, x2), std::min(y, y2), std::max(y, y2)};
    }
    CSceneGraph* GetScene() const override { return m_scene; }
    std::unique_ptr<IHotSpot> Clone() const override { return std::make_unique<ModelHotSpot>(*this); }

private:
    Liveness m_alive;
    CSceneGraph* m_scene;
    std::vector<std::unique_ptr<IReaction>> m_reactions;
    std::array<bool, 17> m_gestures{};
    bool m_follow = true;
    bool m_extents = false;
    Rect m_rect{};
};

class ModelManager : public IHotSpotMgr
{
public:
    ModelManager(CSceneGraph* scene, bool hasNode) : m_scene(scene), m_hasNode(hasNode) {}
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive.token; }
    int32_t Count() const override { return static_cast<int32_t>(hotSpots.size()); }
    IHotSpot* GetHotSpot(int32_t position) override
    {
        return position >= 0 && position < Count() ? hotSpots[static_cast<size_t>(position)].get() : nullptr;
    }
    int32_t AddNewHotSpot() override
    {
        if (!m_hasNode)
            return -1;
        std::unique_ptr<IHotSpot> made = std::make_unique<ModelHotSpot>(m_scene);
        return AddHotSpot(made);
    }
    int32_t AddHotSpot(std::unique_ptr<IHotSpot>& hotSpot) override
    {
        if (!hotSpot)
            return -1;
        hotSpots.push_back(std::move(hotSpot));
        return Count() - 1;
    }
    int32_t RemoveHotSpot(int32_t position) override
    {
        if (position >= 0 && position < Count())
            hotSpots.erase(hotSpots.begin() + position);
        return std::min(position, Count());
    }
    std::vector<std::unique_ptr<IHotSpot>> hotSpots;

private:
    Liveness m_alive;
    CSceneGraph* m_scene;
    bool m_hasNode;
};

class HotSpotProxyTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_output.canvasStandard = CS::ForSize(1920, 1080);
        m_scene.SetDefaultFrameBuffer(&m_output);
        m_proxy = new CHotSpotMgrProxy(&m_manager);
    }
    void TearDown() override
    {
        m_proxy->Release();
        m_scene.SetDefaultFrameBuffer(nullptr);
        SceneTest::TearDown();
    }
    static Variant Call(CDispatchObject* object, const char* member, std::vector<Variant> arguments,
                        uint16_t flags = DISPATCH_METHOD)
    {
        Variant result;
        EXPECT_EQ(object->InvokeByName(QString::fromLatin1(member), flags, std::move(arguments), &result), S_OK)
            << member;
        return result;
    }
    int64_t AddHotSpot(Variant adder = Variant::Missing()) { return Call(m_proxy, "AddHotSpot", {adder}).Int64(); }
    CDispatchObject* HotSpot(int32_t position) { return DispatchOf(Call(m_proxy, "GetHotSpot", {Variant::FromI4(position)})); }

    orvia::test::FakeSceneOutput m_output;
    CSceneGraph m_scene{false};
    ModelManager m_manager{&m_scene, true};
    CDispatchObject* m_proxy = nullptr;
};

TEST_F(HotSpotProxyTest, PositionsOfAddedAndRemovedHotSpots)
{
    EXPECT_EQ(AddHotSpot(), 0);
    EXPECT_EQ(AddHotSpot(Variant()), 1);
    EXPECT_EQ(AddHotSpot(Variant::FromI4(3)), -1) << "no hot-spot proxy";
    EXPECT_EQ(AddHotSpot(), 2);
    EXPECT_EQ(HotSpot(-1), nullptr);
    EXPECT_EQ(HotSpot(3), nullptr);
    EXPECT_EQ(Call(m_proxy, "RemoveHotSpot", {Variant::FromI4(5)}).Int64(), 3);
    EXPECT_EQ(Call(m_proxy, "RemoveHotSpot", {Variant::FromI4(2)}).Int64(), 2);
    EXPECT_EQ(Call(m_proxy, "RemoveHotSpot", {Variant::FromI4(0)}).Int64(), 0);
    EXPECT_EQ(m_manager.Count(), 1);

    ModelManager nodeless(&m_scene, false);
    auto* empty = new CHotSpotMgrProxy(&nodeless);
    EXPECT_EQ(Call(empty, "AddHotSpot", {Variant::Missing()}).Int64(), -1);
    empty->Release();
    auto* none = new CHotSpotMgrProxy();
    EXPECT_EQ(Call(none, "RemoveHotSpot", {Variant::FromI4(0)}).Int64(), -1);
    EXPECT_EQ(Call(none, "AddHotSpot", {Variant::Missing()}).Int64(), -1);
    none->Release();
}

TEST_F(HotSpotProxyTest, AHotSpotOfAnotherManagerIsCopiedAndADetachedCopyMovesInOnce)
{
    const int live = g_liveHotSpots;
    ModelManager other(&m_scene, true);
    other.AddNewHotSpot();
    auto* otherProxy = new CHotSpotMgrProxy(&other);
    CDispatchObject* source = DispatchOf(Call(otherProxy, "GetHotSpot", {Variant::FromI4(0)}));
    ASSERT_NE(source, nullptr);
    Call(source, "SetGesture", {Variant::FromString(QStringLiteral("N")), Variant::FromBool(true)});

    EXPECT_EQ(AddHotSpot(DispatchValue(source)), 0);
    CDispatchObject* added = HotSpot(0);
    EXPECT_TRUE(Call(added, "GetGesture", {Variant::FromI4(1)}).Bool()) << "a copy of the gestures";
    Call(added, "SetGesture", {Variant::FromString(QStringLiteral("N")), Variant::FromBool(false)});
    EXPECT_TRUE(Call(source, "GetGesture", {Variant::FromString(QStringLiteral("N"))}).Bool()) << "independent";
    EXPECT_EQ(other.Count(), 1) << "the source stays";

    CDispatchObject* detached = DispatchOf(Call(source, "CopyHotSpot", {}));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(AddHotSpot(DispatchValue(detached)), 1);
    EXPECT_EQ(m_manager.GetHotSpot(1), static_cast<CHotSpotProxy*>(detached)->HotSpot()) << "moved, not copied";
    EXPECT_EQ(AddHotSpot(DispatchValue(detached)), 2) << "a further copy";
    EXPECT_NE(m_manager.GetHotSpot(2), m_manager.GetHotSpot(1));
    detached->Release(); // the manager's hot spot stays
    EXPECT_EQ(m_manager.Count(), 3);
    EXPECT_TRUE(m_manager.GetHotSpot(1)->GetGesture(1));

    CDispatchObject* dropped = DispatchOf(Call(source, "CopyHotSpot", {}));
    const int withCopy = g_liveHotSpots;
    dropped->Release();
    EXPECT_EQ(g_liveHotSpots, withCopy - 1) << "a copy no manager took dies with its proxy";
    added->Release();
    source->Release();
    otherProxy->Release();
    m_manager.hotSpots.clear();
    other.hotSpots.clear();
    EXPECT_EQ(g_liveHotSpots, live);
}

TEST_F(HotSpotProxyTest, GesturesByNumberAndNameKeepSelectOppositeTheDirections)
{
    ASSERT_EQ(AddHotSpot(), 0);
    CDispatchObject* spot = HotSpot(0);
    const auto gesture = [&](Variant selector) { return Call(spot, "GetGesture", {std::move(selector)}).Bool() != 0; };
    const auto set = [&](Variant selector, bool on) {
        Call(spot, "SetGesture", {std::move(selector), Variant::FromBool(on)});
    };
    EXPECT_FALSE(gesture(Variant::FromString(QStringLiteral("Select")))) << "no bit before the first call";
    set(Variant::FromString(QStringLiteral("N")), true);
    EXPECT_FALSE(gesture(Variant::FromString(QStringLiteral("Select"))));
    EXPECT_TRUE(gesture(Variant::FromI4(1)));
    set(Variant::FromString(QStringLiteral("N")), false);
    EXPECT_TRUE(gesture(Variant::FromString(QStringLiteral("Select"))));
    set(Variant::FromString(QStringLiteral("n")), true);
    EXPECT_FALSE(gesture(Variant::FromI4(1))) << "names are compared with regard to case";
    set(Variant::FromI4(16), false);
    EXPECT_TRUE(gesture(Variant::FromString(QString()))) << "Select stays on without a direction";
    set(Variant::FromI2(15), true);
    EXPECT_TRUE(gesture(Variant::FromString(QStringLiteral("SEFlick"))));
    EXPECT_FALSE(gesture(Variant::FromI4(17)));
    EXPECT_FALSE(gesture(Variant::FromI4(0x10000 + 16))) << "the low 16 bits name no bit";
    EXPECT_FALSE(gesture(Variant::FromR8(16.0)));
    EXPECT_EQ(CHotSpotProxy::GestureIndexFromName(QStringLiteral("NWFlick")), 8);
    EXPECT_EQ(CHotSpotProxy::GestureIndexFromName(QStringLiteral("Tap")), 17);
    spot->Release();
}

TEST_F(HotSpotProxyTest, TheUserRectangleInOutputPixelsBecomesNormalisedAndSorted)
{
    ASSERT_EQ(AddHotSpot(), 0);
    CDispatchObject* spot = HotSpot(0);
    Call(spot, "FollowNode", {Variant::FromBool(false)}, DISPATCH_PROPERTYPUT);
    Call(spot, "AssignUserRect",
         {Variant::FromR4(100), Variant::FromR4(50), Variant::FromR4(20), Variant::FromR4(150), Variant::FromBool(false)});
    const IHotSpot::Rect rect = m_manager.GetHotSpot(0)->GetUserRect();
    EXPECT_FLOAT_EQ(rect[0], 20.0F / 1920.0F);
    EXPECT_FLOAT_EQ(rect[1], 100.0F / 1920.0F);
    EXPECT_FLOAT_EQ(rect[2], 1.0F - 150.0F / 1080.0F);
    EXPECT_FLOAT_EQ(rect[3], 1.0F - 50.0F / 1080.0F);

    CDispatchObject* read = DispatchOf(Call(spot, "UserRect", {}, DISPATCH_PROPERTYGET));
    ASSERT_NE(read, nullptr);
    Call(read, "Left", {Variant::FromR4(0.9F)}, DISPATCH_PROPERTYPUT);
    EXPECT_FLOAT_EQ(m_manager.GetHotSpot(0)->GetUserRect()[0], 20.0F / 1920.0F) << "a copy";
    Call(spot, "UserRect", {DispatchValue(read)}, DISPATCH_PROPERTYPUT);
    EXPECT_FLOAT_EQ(m_manager.GetHotSpot(0)->GetUserRect()[0], 0.9F) << "stored unsorted";
    read->Release();
    Call(spot, "UserRect", {DispatchValue(nullptr)}, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(m_manager.GetHotSpot(0)->GetUserRect(), (IHotSpot::Rect{0, 0, 0, 0}));

    Call(spot, "UseNodeExtents", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
    Call(spot, "FollowNode", {Variant::FromBool(true)}, DISPATCH_PROPERTYPUT);
    EXPECT_FALSE(Call(spot, "UseNodeExtents", {}, DISPATCH_PROPERTYGET).Bool());
    Call(spot, "UseGestures", {Variant::FromBool(false)}, DISPATCH_PROPERTYPUT);
    EXPECT_TRUE(Call(spot, "UseGestures", {}, DISPATCH_PROPERTYGET).Bool());

    m_scene.SetDefaultFrameBuffer(nullptr);
    Call(spot, "AssignUserRect",
         {Variant::FromR4(1), Variant::FromR4(1), Variant::FromR4(2), Variant::FromR4(2), Variant::FromBool(true)});
    EXPECT_EQ(m_manager.GetHotSpot(0)->GetUserRect(), (IHotSpot::Rect{0, 0, 0, 0})) << "no output, no change";
    spot->Release();
}

TEST_F(HotSpotProxyTest, ReactionsByKindAndDetachedReactionCopies)
{
    ASSERT_EQ(AddHotSpot(), 0);
    CDispatchObject* spot = HotSpot(0);
    for (int32_t kind : {0, 1, 2})
        EXPECT_EQ(Call(spot, "AddReaction", {Variant::FromI4(kind)}).Int64(), kind);
    EXPECT_EQ(Call(spot, "AddReaction", {Variant::FromI4(3)}).Int64(), -1);
    EXPECT_EQ(DispatchOf(Call(spot, "GetReaction", {Variant::FromI4(3)})), nullptr);

    CDispatchObject* activation = DispatchOf(Call(spot, "GetReaction", {Variant::FromI4(1)}));
    ASSERT_NE(activation, nullptr);
    EXPECT_STREQ(activation->ClassName(), "CActivationReactionProxy");
    EXPECT_EQ(Call(activation, "Type", {}, DISPATCH_PROPERTYGET).Int64(), 1);
    EXPECT_TRUE(Call(activation, "Add", {Variant::FromString(QStringLiteral("In"))}).Bool());

    CDispatchObject* copy = DispatchOf(Call(activation, "CopyReaction", {}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Call(spot, "AddReaction", {DispatchValue(copy)}).Int64(), 3);
    EXPECT_EQ(Call(spot, "AddReaction", {DispatchValue(copy)}).Int64(), 4) << "a further copy";
    EXPECT_TRUE(Call(copy, "Add", {Variant::FromString(QStringLiteral("Out"))}).Bool());
    copy->Release(); // the hot spot keeps the moved reaction
    auto* moved = dynamic_cast<IActivationReaction*>(m_manager.GetHotSpot(0)->GetReaction(3));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Transitions(), (QStringList{QStringLiteral("In"), QStringLiteral("Out")}));

    EXPECT_EQ(Call(spot, "RemoveReaction", {Variant::FromI4(4)}).Int64(), 3);
    EXPECT_EQ(Call(spot, "RemoveReaction", {Variant::FromI4(9)}).Int64(), 9);
    activation->Release();
    spot->Release();
}

TEST_F(HotSpotProxyTest, ProxiesOfDeletedHotSpotsReactionsAndManagersAnswerTheirEmptyResults)
{
    ASSERT_EQ(AddHotSpot(), 0);
    ASSERT_EQ(AddHotSpot(), 1);
    CDispatchObject* spot = HotSpot(1);
    ASSERT_EQ(Call(spot, "AddReaction", {Variant::FromI4(1)}).Int64(), 0);
    CDispatchObject* reaction = DispatchOf(Call(spot, "GetReaction", {Variant::FromI4(0)}));
    ASSERT_NE(reaction, nullptr);
    EXPECT_EQ(Call(spot, "RemoveReaction", {Variant::FromI4(0)}).Int64(), 0);
    EXPECT_FALSE(Call(reaction, "Add", {Variant::FromString(QStringLiteral("In"))}).Bool());
    EXPECT_EQ(Call(reaction, "Type", {}, DISPATCH_PROPERTYGET).Int64(), 0);
    EXPECT_EQ(DispatchOf(Call(reaction, "CopyReaction", {})), nullptr);

    EXPECT_EQ(Call(m_proxy, "RemoveHotSpot", {Variant::FromI4(1)}).Int64(), 1);
    EXPECT_EQ(Call(spot, "AddReaction", {Variant::FromI4(1)}).Int64(), -1);
    EXPECT_FALSE(Call(spot, "FollowNode", {}, DISPATCH_PROPERTYGET).Bool());
    EXPECT_EQ(DispatchOf(Call(spot, "CopyHotSpot", {})), nullptr);
    EXPECT_EQ(AddHotSpot(DispatchValue(spot)), -1) << "nothing left to copy";

    auto gone = std::make_unique<ModelManager>(&m_scene, true);
    auto* goneProxy = new CHotSpotMgrProxy(gone.get());
    gone.reset();
    EXPECT_EQ(Call(goneProxy, "AddHotSpot", {Variant::Missing()}).Int64(), -1);
    EXPECT_EQ(DispatchOf(Call(goneProxy, "GetHotSpot", {Variant::FromI4(0)})), nullptr);
    goneProxy->Release();
    reaction->Release();
    spot->Release();
}

TEST(ActivationReactionProxy, TransitionsReadAndAddNamesEndedByQuestionMarks)
{
    auto* proxy = new CActivationReactionProxy(std::make_unique<ModelActivation>());
    const auto put = [&](const char* text) {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Transitions"), DISPATCH_PROPERTYPUT,
                                      {Variant::FromString(QString::fromLatin1(text))}, &result),
                  S_OK);
    };
    const auto read = [&] {
        Variant result;
        EXPECT_EQ(proxy->InvokeByName(QStringLiteral("Transitions"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
        return result.String();
    };
    put("A?B");
    EXPECT_EQ(read(), QStringLiteral("A?B?"));
    put("C?");
    EXPECT_EQ(read(), QStringLiteral("A?B?C?"));
    put("A??B");
    put("");
    EXPECT_EQ(read(), QStringLiteral("A?B?C?"));
    EXPECT_FALSE(proxy->Remove(QStringLiteral("Z")));
    EXPECT_TRUE(proxy->Remove(QStringLiteral("B")));
    EXPECT_FALSE(proxy->Add(QString()));
    EXPECT_EQ(read(), QStringLiteral("A?C?"));
    proxy->Release();

    auto* empty = new CActivationReactionProxy();
    EXPECT_FALSE(empty->Add(QStringLiteral("A")));
    EXPECT_EQ(empty->GetTransitions(), QString());
    EXPECT_EQ(empty->Type(), 0);
    EXPECT_EQ(empty->CopyReaction(), nullptr);
    empty->Release();
}

} // namespace
