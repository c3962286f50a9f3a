// A node's animation as scripts reach it without the timeline: the
// key-frames list (built once, added to and deleted from, many keys at
// once with their ease times, the held-back notice), the animation state
// (a copy of the node's values), the transform proxy (found by name at each
// call, its timing and inherited attributes) and the node proxy's timing
// members (KeyFrame's refusal, attribute names and ids, the dispatch rule
// for BOOL setters).

#include "automation/elements/KeyFrameEntryProxy.h"
#include "automation/nodeproxy/AnimationStateProxy.h"
#include "automation/nodeproxy/KeyFramesProxy.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/nodeproxy/TransformProxy.h"
#include "automation/ports/HotSpots.h"
#include "document/ports/MacroEngine.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/scene/FakeSceneDocument.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A macro is running: members hand their errors on to the caller.
class KeysMacroEngine : public IMacroEngine
{
public:
    int32_t ExecuteMacroStatement(const QString&) override { return 0; }
    QString GetMacroErrorText() const override { return {}; }
    bool HasMacro(const QString&) const override { return false; }
    void StopExecutingMacro() override {}
    bool IsMacroExecuting() const override { return true; }
    void SetMacroErrorText(const QString&) override {}
};

// The hot spots of one transformation, by name.
class KeysHotSpotMgr : public IHotSpotMgr
{
public:
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Count() const override { return 0; }
    IHotSpot* GetHotSpot(int32_t) override { return nullptr; }
    int32_t AddNewHotSpot() override { return -1; }
    int32_t AddHotSpot(std::unique_ptr<IHotSpot>&) override { return -1; }
    int32_t RemoveHotSpot(int32_t) override { return 0; }

private:
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

class KeysHotSpots : public ITransformationHotSpots
{
public:
    IHotSpotMgr* GetHotSpotMgr(CNode&, const QString& transformName) override
    {
        return transformName == name ? &manager : nullptr;
    }
    QString name;
    KeysHotSpotMgr manager;
};

constexpr int32_t kStart = 20;
constexpr uint32_t kKeysChangedHint = (54u << 16) | 11u;

Variant Call(CDispatchObject& object, const char* name, std::vector<Variant> arguments = {},
             uint16_t flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET, HRESULT* hr = nullptr, DispatchError* error = nullptr)
{
    Variant result;
    const HRESULT answer = object.InvokeByName(QString::fromLatin1(name), flags, std::move(arguments), &result, error);
    if (hr)
        *hr = answer;
    return result;
}

void Put(CDispatchObject& object, const char* name, Variant value)
{
    Call(object, name, {std::move(value)}, DISPATCH_PROPERTYPUT);
}

Variant Ints(std::vector<int32_t> values)
{
    std::vector<Variant> elements;
    for (const int32_t value : values)
        elements.push_back(Variant::FromI4(value));
    return Variant::FromArray(std::move(elements));
}

Variant Doubles(std::vector<double> values)
{
    std::vector<Variant> elements;
    for (const double value : values)
        elements.push_back(Variant::FromR8(value));
    return Variant::FromArray(std::move(elements));
}

class NodeAnimation : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        UiThread::Initialize();
        m_scene = std::make_unique<CSceneGraph>(false, &m_document);
        m_document.currentScene = m_scene.get();
        m_node = orvia::test::MakeNode(ptype::Image2D, QStringLiteral("Logo"), m_scene.get());
        ASSERT_GE(m_scene->AddLink(m_node, nullptr, 1, true), 0);
        CTransformation* transformation = Active();
        ASSERT_NE(transformation, nullptr);
        transformation->ClearKeys();
        ASSERT_TRUE(transformation->SetStart(kStart));
        m_node->InvalidateStateCaches();
    }

    void TearDown() override
    {
        m_scene.reset();
        SceneTest::TearDown();
    }

    CTransformation* Active() { return m_node->GetTransformation(); }
    void Key(int32_t attribute, int32_t relative, double value)
    {
        ASSERT_TRUE(Active()->SetKey(attribute, relative, value, 0));
        m_node->InvalidateStateCaches();
    }
    CKeyFramesProxy* Keys() { return new CKeyFramesProxy(*m_node, nullptr, false); }
    std::vector<uint32_t> Hints() { return m_document.Hints(); }

    orvia::test::FakeSceneDocument m_document;
    std::unique_ptr<CSceneGraph> m_scene;
    CNode* m_node = nullptr;
};

TEST_F(NodeAnimation, TheListHoldsEachKeyByFrameThenAttribute)
{
    Key(attr::YPosition, 10, 4.0);
    Key(attr::XPosition, 0, 1.0);
    Key(attr::XPosition, 10, 3.0);
    Key(attr::YPosition, 0, 2.0);
    CKeyFramesProxy* keys = Keys();
    struct Expected
    {
        int32_t frame;
        int32_t attribute;
        double value;
    };
    const Expected expected[] = {
        {kStart, attr::XPosition, 1.0},
        {kStart, attr::YPosition, 2.0},
        {kStart + 10, attr::XPosition, 3.0},
        {kStart + 10, attr::YPosition, 4.0},
    };
    ASSERT_EQ(Call(*keys, "Count").Int64(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        CDispatchObject* entry = DispatchOf(Call(*keys, "KeyFrame", {Variant::FromI4(i)}));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Call(*entry, "Frame").Int64(), expected[i].frame) << i;
        EXPECT_EQ(Call(*entry, "Attribute").Int64(), expected[i].attribute) << i;
        EXPECT_DOUBLE_EQ(Call(*entry, "Value").Real(), expected[i].value) << i;
        EXPECT_EQ(Call(*entry, "Interpolation").Int64(), 0) << i;
        entry->Release();
    }
    EXPECT_EQ(DispatchOf(Call(*keys, "KeyFrame", {Variant::FromI4(4)})), nullptr);
    keys->Release();
}

TEST_F(NodeAnimation, DeletingByIndexAllOrAtTheStartFollowsTheFirstFrameRule)
{
    Key(attr::XPosition, 0, 1.0);
    Key(attr::XPosition, 10, 3.0);
    Key(attr::Transparency, 0, 50.0);
    CKeyFramesProxy* keys = Keys();
    ASSERT_EQ(keys->Count(), 3);
    // Index 0 stands for the defaults: they are set again, FALSE.
    EXPECT_FALSE(Call(*keys, "Delete", {Variant::FromI4(0)}).Int64());
    EXPECT_EQ(keys->Count(), 3);
    // The start keeps its keys, except Transparency's.
    EXPECT_FALSE(Call(*keys, "DeleteKeyframe", {Variant::FromI4(kStart), Variant::FromI4(attr::XPosition)}).Int64());
    EXPECT_TRUE(Call(*keys, "DeleteKeyframe", {Variant::FromI4(kStart), Variant::FromI4(attr::Transparency)}).Int64());
    EXPECT_FALSE(Active()->HasKeyTrack(attr::Transparency));
    // Delete(Count) is out of the list.
    EXPECT_FALSE(Call(*keys, "Delete", {Variant::FromI4(keys->Count())}).Int64());
    // Everything: TRUE, the defaults stand at the start, the list stays.
    const int32_t listed = keys->Count();
    EXPECT_TRUE(Call(*keys, "Delete", {Variant::Missing()}).Int64());
    EXPECT_EQ(keys->Count(), listed);
    double value = 0.0;
    EXPECT_FALSE(m_node->GetKey(attr::XPosition, kStart + 10, &value, nullptr, nullptr));
    keys->Release();
}

TEST_F(NodeAnimation, AddExTakesTheKindsItKnowsAndRefusesWhatTheNodeCannotKey)
{
    Key(attr::XPosition, 0, 0.0);
    CKeyFramesProxy* keys = Keys();
    const int32_t end = m_node->GetEndFrame();
    struct Case
    {
        const char* what;
        int32_t frame;
        int32_t attribute;
        Variant kind;
        Variant ease;
        int64_t added;
    };
    const Case cases[] = {
        {"kind 7: the node's choice", kStart + 5, attr::XPosition, Variant::FromI4(7), Variant(), 1},
        {"no kind", kStart + 6, attr::YPosition, Variant::Missing(), Variant(), 1},
        {"a kind that is no number", kStart + 7, attr::XPosition, Variant::FromString(QStringLiteral("x")), Variant(), 0},
        {"an ease time that is no number", kStart + 7, attr::XPosition, Variant::FromI4(3), Variant::FromString(QStringLiteral("y")), 0},
        {"the playback events", kStart + 8, attr::PlaybackEvent, Variant::FromI4(0), Variant(), 0},
        {"one past the end", end + 1, attr::XPosition, Variant::FromI4(0), Variant(), 0},
        {"before the start", kStart - 1, attr::XPosition, Variant::FromI4(0), Variant(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(*keys, "AddEx", {Variant::FromI4(c.frame), Variant::FromI4(c.attribute), Variant::FromR8(9.0), c.kind, c.ease})
                      .Int64(),
                  c.added)
            << c.what;
    }
    // Two keys were set and appended; kind 7 was passed on as "not given".
    ASSERT_EQ(keys->Count(), 3);
    int32_t kind = -2;
    ASSERT_TRUE(m_node->GetKeyParams(kStart + 5, attr::XPosition, nullptr, &kind, nullptr, nullptr));
    EXPECT_EQ(keys->Entries()[1].interpolation, kind);
    // An ease kind without an ease time stores 0.
    EXPECT_EQ(Call(*keys, "Add", {Variant::FromI4(kStart + 9), Variant::FromI4(attr::XPosition), Variant::FromR8(1.0),
                                  Variant::FromI4(3)})
                  .Int64(),
              1);
    int32_t ease = -1;
    ASSERT_TRUE(m_node->GetKeyParams(kStart + 9, attr::XPosition, &ease, &kind, nullptr, nullptr));
    EXPECT_EQ(ease, 0);
    EXPECT_EQ(kind, 3);
    keys->Release();
}

TEST_F(NodeAnimation, AddManyChecksItsArraysAndAddManyExKeysTheEaseTimes)
{
    Key(attr::XPosition, 0, 0.0);
    CKeyFramesProxy* keys = Keys();
    const Variant frames = Ints({kStart + 1, kStart + 2, kStart + 3});
    const Variant attributes = Ints({attr::XPosition, attr::XPosition, attr::XPosition});
    // Values of another length, or no arrays at all: nothing.
    EXPECT_EQ(Call(*keys, "AddMany", {frames, attributes, Doubles({1.0, 2.0}), Variant()}).Int64(), 0);
    EXPECT_EQ(Call(*keys, "AddMany", {Variant::FromI4(1), attributes, Doubles({1.0, 2.0, 3.0}), Variant()}).Int64(), 0);
    EXPECT_EQ(Call(*keys, "AddMany", {Ints({}), Ints({}), Doubles({}), Variant()}).Int64(), 0);
    const Variant texts = Variant::FromTypedArray(
        VT_BSTR, {Variant::FromString(QStringLiteral("a")), Variant::FromString(QStringLiteral("b")),
                  Variant::FromString(QStringLiteral("c"))});
    EXPECT_EQ(Call(*keys, "AddMany", {texts, attributes, Doubles({1.0, 2.0, 3.0}), Variant()}).Int64(), 0);
    EXPECT_EQ(keys->Count(), 1);
    // Interpolations of another length are left out: all three go in.
    EXPECT_EQ(Call(*keys, "AddMany", {frames, attributes, Doubles({1.0, 2.0, 3.0}), Ints({0, 1})}).Int64(), 3);
    EXPECT_EQ(keys->Count(), 4);
    // The fifth array gives each key its ease time.
    const Variant easeFrames = Ints({kStart + 11, kStart + 12});
    EXPECT_EQ(Call(*keys, "AddManyEx", {easeFrames, Ints({attr::XPosition, attr::YPosition}), Doubles({5.0, 6.0}),
                                        Ints({3, 5}), Ints({4, 7})})
                  .Int64(),
              2);
    int32_t ease = -1;
    int32_t kind = -1;
    ASSERT_TRUE(m_node->GetKeyParams(kStart + 11, attr::XPosition, &ease, &kind, nullptr, nullptr));
    EXPECT_EQ(ease, 4);
    EXPECT_EQ(kind, 3);
    ASSERT_TRUE(m_node->GetKeyParams(kStart + 12, attr::YPosition, &ease, &kind, nullptr, nullptr));
    EXPECT_EQ(ease, 7);
    EXPECT_EQ(kind, 5);
    keys->Release();
}

TEST_F(NodeAnimation, SuppressedDeletesSendOneNoticeWhenTheLastHoldEnds)
{
    Key(attr::XPosition, 0, 0.0);
    CKeyFramesProxy* keys = Keys();
    const Variant on = Variant::FromBool(true);
    const Variant off = Variant::FromBool(false);
    m_document.viewUpdates.clear();
    Call(*keys, "SuppressUpdates", {on});
    Call(*keys, "SuppressUpdates", {on});
    Call(*keys, "Delete", {Variant::Missing()});
    Call(*keys, "SuppressUpdates", {off});
    EXPECT_EQ(m_document.HintCount(kKeysChangedHint), 0);
    Call(*keys, "SuppressUpdates", {off});
    EXPECT_EQ(m_document.HintCount(kKeysChangedHint), 1);
    Call(*keys, "SuppressUpdates", {off});
    EXPECT_EQ(m_document.HintCount(kKeysChangedHint), 1);
    keys->Release();
}

TEST_F(NodeAnimation, KeyLookupsAnswerOnlyExactKeysAndNothingOnceTheNodeIsGone)
{
    Key(attr::XPosition, 0, 1.0);
    Key(attr::XPosition, 10, 3.0);
    CKeyFramesProxy* keys = Keys();
    Variant value = Variant::FromR8(-1.0);
    Variant reference = Variant::FromByRef(&value);
    EXPECT_TRUE(Call(*keys, "GetKeyFrameValue", {Variant::FromI4(kStart + 10), Variant::FromI4(attr::XPosition), reference}).Int64());
    EXPECT_DOUBLE_EQ(value.Real(), 3.0);
    value = Variant::FromR8(-1.0);
    EXPECT_FALSE(Call(*keys, "GetKeyFrameValue", {Variant::FromI4(kStart + 5), Variant::FromI4(attr::XPosition), reference}).Int64());
    EXPECT_DOUBLE_EQ(value.Real(), -1.0);
    EXPECT_TRUE(Call(*keys, "IsOnActiveTransition").Int64());
    // The node goes: the list is still counted, every change gives 0.
    m_scene.reset();
    EXPECT_EQ(keys->Count(), 2);
    EXPECT_EQ(keys->Add(kStart, attr::XPosition, 1.0, Variant()), 0);
    EXPECT_FALSE(keys->Delete(Variant()));
    EXPECT_FALSE(keys->DeleteTrack(attr::XPosition));
    keys->Release();
    // A proxy made with nothing.
    auto* none = new CKeyFramesProxy;
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(none->KeyFrame(0), nullptr);
    EXPECT_FALSE(none->Delete(Variant()));
    none->Release();
}

TEST_F(NodeAnimation, TheStateReadsTheValuesItWasMadeWithAndNamesWhatItHolds)
{
    Key(attr::XPosition, 0, 100.0);
    auto* node = new CNodeProxy(*m_node, nullptr);
    CDispatchObject* state = DispatchOf(Call(*node, "AnimationState", {Variant::FromI4(kStart), Variant::FromI4(2)}));
    ASSERT_NE(state, nullptr);
    EXPECT_DOUBLE_EQ(Call(*state, "XPosition").Real(), 100.0);
    EXPECT_DOUBLE_EQ(Call(*state, "XScale").Real(), 1.0);
    EXPECT_DOUBLE_EQ(Call(*state, "Focus").Real(), 0.0);
    EXPECT_DOUBLE_EQ(Call(*state, "AttributeValue", {Variant::FromString(QStringLiteral("XPosition"))}).Real(), 100.0);
    EXPECT_DOUBLE_EQ(Call(*state, "AttributeValue", {Variant::FromI4(0)}).Real(), 100.0);
    EXPECT_DOUBLE_EQ(Call(*state, "AttributeValue", {Variant::FromString(QStringLiteral("xposition"))}).Real(), 0.0);
    // A later key does not change the copy.
    Key(attr::XPosition, 0, 5.0);
    EXPECT_DOUBLE_EQ(Call(*state, "XPosition").Real(), 100.0);
    // Once the node is gone: 0.0.
    m_scene.reset();
    EXPECT_DOUBLE_EQ(Call(*state, "XPosition").Real(), 0.0);
    EXPECT_EQ(Call(*state, "AttributeNames").String(), QString());
    state->Release();
    node->Release();
}

TEST_F(NodeAnimation, AttributeNamesListTheHeldIdsInOrderEachWithAQuestionMark)
{
    CAnimationState held;
    held.SetAttribute(attr::RGBADiffuse, 16777215.0);
    held.SetAttribute(attr::XPosition, 1.0);
    held.SetAttribute(attr::YPosition, 2.0);
    auto* state = new CAnimationStateProxy(held, *m_node);
    EXPECT_EQ(Call(*state, "AttributeNames").String(), QStringLiteral("XPosition?YPosition?RGBADiffuse?"));
    state->Release();
    auto* none = new CAnimationStateProxy;
    EXPECT_DOUBLE_EQ(none->AttributeValue(Variant::FromI4(0)), 0.0);
    EXPECT_EQ(none->AttributeNames(), QString());
    none->Release();
}

TEST_F(NodeAnimation, TheTransformMovesItsTimesAndInheritsOnlyWhatMayBeInherited)
{
    Key(attr::XPosition, 10, 1.0);
    Key(attr::AoE, 0, 1.0);
    Key(attr::EffectPct, 0, 50.0);
    Key(attr::XScale, 0, 2.0);
    auto* node = new CNodeProxy(*m_node, nullptr);
    CDispatchObject* transform = DispatchOf(Call(*node, "GetTransform", {Variant::FromString(QString())}));
    ASSERT_NE(transform, nullptr);
    const int32_t end = m_node->GetEndFrame();
    // An out time at or before the in time changes nothing.
    Put(*transform, "OutTime", Variant::FromI4(kStart));
    EXPECT_EQ(Call(*transform, "OutTime").Int64(), end);
    Put(*transform, "OutTime", Variant::FromI4(kStart + 10));
    EXPECT_EQ(Call(*transform, "OutTime").Int64(), kStart + 10);
    // The in time moves the start; the keys keep their relative frames.
    Put(*transform, "InTime", Variant::FromI4(kStart + 5));
    EXPECT_EQ(Call(*transform, "InTime").Int64(), kStart + 5);
    double value = 0.0;
    EXPECT_TRUE(m_node->GetKey(attr::XPosition, kStart + 15, &value, nullptr, nullptr));
    // BOOL setters take a script's TRUE (-1).
    Put(*transform, "Loop", Variant::FromI4(-1));
    EXPECT_TRUE(Call(*transform, "Loop").Int64());
    EXPECT_TRUE(Active()->GetLoop());
    // The inherited list: empty while the switch is off, then every animated
    // attribute but AoE and EffectPct.
    EXPECT_EQ(Call(*transform, "InheritedAttributes").Type(), VT_EMPTY);
    Put(*transform, "InheritState", Variant::FromBool(true));
    const std::vector<int32_t> inherited = Active()->GetAttributeIds();
    EXPECT_FALSE(inherited.empty());
    EXPECT_EQ(std::count(inherited.begin(), inherited.end(), attr::AoE), 0);
    EXPECT_EQ(std::count(inherited.begin(), inherited.end(), attr::EffectPct), 0);
    EXPECT_EQ(std::count(inherited.begin(), inherited.end(), attr::XScale), 1);
    Call(*transform, "AppendToInheritedAttributes", {Variant::FromString(QStringLiteral("AoE"))});
    Call(*transform, "AppendToInheritedAttributes", {Variant::FromI4(attr::EffectPct)});
    EXPECT_EQ(Active()->GetAttributeIds(), inherited);
    Put(*transform, "InheritedAttributes",
        Variant::FromArray({Variant::FromString(QStringLiteral("YPosition")), Variant::FromString(QStringLiteral("XScale")),
                            Variant::FromString(QStringLiteral("YPosition"))}));
    EXPECT_EQ(Active()->GetAttributeIds(), (std::vector<int32_t>{attr::YPosition, attr::XScale}));
    Call(*transform, "ExcludeAsInheritedAttributes", {Variant::FromString(QStringLiteral("YPosition"))});
    EXPECT_EQ(Active()->GetAttributeIds(), (std::vector<int32_t>{attr::XScale}));
    transform->Release();
    node->Release();
}

TEST_F(NodeAnimation, SmoothLoopsFollowTheSettingAndADeletedTransformationAnswersNeutral)
{
    Key(attr::XPosition, 0, 1.0);
    const QString name = m_node->GetTransformationName();
    auto* transform = new CTransformProxy(*m_node, name);
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    settings.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("EnableSmoothLoop"), 1);
    Put(*transform, "AllowSmoothLoop", Variant::FromBool(true));
    const bool allowed = Call(*transform, "AllowSmoothLoop").Int64() != 0;
    settings.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("EnableSmoothLoop"), 0);
    EXPECT_FALSE(Call(*transform, "AllowSmoothLoop").Int64());
    settings.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("EnableSmoothLoop"), 1);
    EXPECT_EQ(Call(*transform, "AllowSmoothLoop").Int64() != 0, allowed);
    // Texture-frame inheritance: off reads FALSE, on again TRUE.
    Put(*transform, "InheritTextureFrame", Variant::FromBool(false));
    EXPECT_FALSE(Call(*transform, "InheritTextureFrame").Int64());
    Put(*transform, "InheritTextureFrame", Variant::FromBool(true));
    EXPECT_TRUE(Call(*transform, "InheritTextureFrame").Int64());
    // The transformation goes (its transition deleted): every member is neutral.
    ASSERT_TRUE(m_node->AddTransformation(QStringLiteral("Other"), false, nullptr, 0));
    ASSERT_TRUE(m_node->DeleteTransformation(name));
    EXPECT_EQ(Call(*transform, "InTime").Int64(), 0);
    EXPECT_EQ(Call(*transform, "OutTime").Int64(), 0);
    EXPECT_FALSE(Call(*transform, "Loop").Int64());
    EXPECT_EQ(DispatchOf(Call(*transform, "KeyFrames")), nullptr);
    EXPECT_EQ(Call(*transform, "XPosition").Int64(), 0);
    Put(*transform, "OutTime", Variant::FromI4(500));
    EXPECT_EQ(m_node->GetEndFrame() == 500, false);
    transform->Release();
}

TEST_F(NodeAnimation, KeyFrameRefusesAFrameOutsideAndAttributeMapsNamesAndIds)
{
    KeysMacroEngine engine;
    ScopedService<IMacroEngine> running(&engine);
    auto* node = new CNodeProxy(*m_node, nullptr);
    HRESULT hr = S_OK;
    DispatchError error;
    Call(*node, "KeyFrame", {Variant::FromI2(attr::XPosition), Variant::FromI4(m_node->GetEndFrame() + 1), Variant::FromR8(1.0),
                             Variant::Missing()},
         DISPATCH_METHOD, &hr, &error);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(error.text, QStringLiteral("Invalid key frame"));
    Call(*node, "KeyFrame", {Variant::FromI2(attr::XPosition), Variant::FromI4(kStart + 3), Variant::FromR8(7.0), Variant::Missing()},
         DISPATCH_METHOD, &hr);
    EXPECT_EQ(hr, S_OK);
    double value = 0.0;
    EXPECT_TRUE(m_node->GetKey(attr::XPosition, kStart + 3, &value, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(value, 7.0);
    EXPECT_EQ(Call(*node, "Attribute", {Variant::FromString(QStringLiteral("XScale"))}, DISPATCH_PROPERTYGET).Int64(), 6);
    EXPECT_EQ(Call(*node, "Attribute", {Variant::FromI4(6)}, DISPATCH_PROPERTYGET).String(), QStringLiteral("XScale"));
    EXPECT_EQ(Call(*node, "Attribute", {Variant::FromString(QStringLiteral("xscale"))}, DISPATCH_PROPERTYGET).Type(), VT_EMPTY);
    // In and out times, and the loop switch with a script's TRUE.
    Put(*node, "InTime", Variant::FromI4(30));
    EXPECT_EQ(Call(*node, "InTime").Int64(), 30);
    Put(*node, "OutTime", Variant::FromI4(80));
    EXPECT_EQ(Call(*node, "OutTime").Int64(), 80);
    Put(*node, "Loop", Variant::FromI4(-1));
    EXPECT_TRUE(Call(*node, "Loop").Int64());
    Put(*node, "HoldLastFrame", Variant::FromBool(true));
    EXPECT_TRUE(Call(*node, "HoldLastFrame").Int64());
    node->Release();
}

TEST_F(NodeAnimation, OnlyAPluginObjectRefusesToHoldItsLastFrame)
{
    // The render-pass category is one value: a 3D template's (51) shares the
    // plug-in objects' bit (32) but holds its last frame like any object.
    struct HoldCase {
        int32_t category;
        bool holds;
    };
    for (const HoldCase& c : {HoldCase{ptype::kMaskTimelineControl, false}, HoldCase{ptype::kMaskTemplate, true},
                              HoldCase{ptype::kMaskVisual, true}}) {
        static_cast<orvia::test::TestPrimitive*>(m_node->GetPrimitive())->SetMask(c.category);
        Active()->SetHoldLast(false);
        auto* node = new CNodeProxy(*m_node, nullptr);
        Put(*node, "HoldLastFrame", Variant::FromI4(-1));
        EXPECT_EQ(Call(*node, "HoldLastFrame").Int64() != 0, c.holds) << c.category;
        node->Release();
    }
}

TEST_F(NodeAnimation, ATransformationsHotSpotsAreThoseKeptForItsName)
{
    auto* transform = new CTransformProxy(*m_node, m_node->GetTransformationName());
    EXPECT_EQ(DispatchOf(Call(*transform, "GetHotSpotMgr")), nullptr);
    KeysHotSpots hotSpots;
    ScopedService<ITransformationHotSpots> kept(&hotSpots);
    EXPECT_EQ(transform->GetHotSpotMgr(), nullptr);
    hotSpots.name = m_node->GetTransformationName();
    CDispatchObject* manager = DispatchOf(Call(*transform, "GetHotSpotMgr"));
    ASSERT_NE(manager, nullptr);
    EXPECT_STREQ(manager->ClassName(), "CHotSpotMgrProxy");
    manager->Release();
    transform->Release();
}

} // namespace
