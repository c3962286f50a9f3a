// The stored effect list and each kind's stored form, byte for byte: what
// a message holds loads into the effect and stores back the same; the list
// reader skips kind 0, refuses unknown kinds and damaged data with the
// archive's exception and attaches only whole effects.

#include "EffectTestSupport.h"

#include "effects/colorshift/ColorShiftShader.h"
#include "effects/glow/GLGlowShader.h"
#include "effects/glow/Glow2DWnd.h"
#include "effects/shading/MetallicPaint.h"
#include "effects/shading/RefractionEffect.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace orvia::test::effects;
using orvia::effects::GlowKey;

// The effect count of a default primitive record sits after the flag word,
// the motion-path flags and the skip block.
constexpr size_t kEffectCountAt = 26;

Bytes GlowVersion2()
{
    Bytes b;
    Add32(b, 2);
    Add32(b, 20); // softness
    AddFloat(b, 0.25f);
    AddFloat(b, 0.5f);
    AddFloat(b, 0.75f);
    Add32(b, 1); // no culling
    AddDouble(b, 0.3);
    Add32(b, 7); // integer strength
    AddFloat(b, 1.4f);
    Add32(b, 2); // keys
    Add32(b, 0);
    AddFloat(b, 1.0f);
    AddFloat(b, 0.0f);
    AddFloat(b, 0.0f);
    AddDouble(b, 0.5);
    AddFloat(b, 2.0f);
    Add32(b, 50);
    AddFloat(b, GlowKey::kUnset);
    AddFloat(b, GlowKey::kUnset);
    AddFloat(b, GlowKey::kUnset);
    AddDouble(b, GlowKey::kUnsetBias);
    AddFloat(b, 3.0f);
    Add32(b, 1);  // gleam
    Add32(b, 12); // start frame
    return b;
}

Bytes ColourShift()
{
    Bytes b;
    Add32(b, 1);
    AddFloat(b, -1.0f);
    AddFloat(b, -1.0f);
    AddFloat(b, -1.0f);
    Add32(b, static_cast<uint32_t>(-30));
    Add32(b, 12);
    return b;
}

Bytes TextWindowGlow()
{
    Bytes b;
    Add32(b, 1);
    Add32(b, 0); // a four-corner gradient
    for (float corner : {0.1f, 0.2f, 0.3f, 0.4f}) {
        for (int channel = 0; channel < 4; ++channel) {
            AddFloat(b, corner + 0.01f * static_cast<float>(channel));
        }
    }
    for (int channel = 0; channel < 4; ++channel) {
        AddFloat(b, 0.9f);
    }
    AddFloat(b, 1.05f);
    Add32(b, 9); // blur steps
    AddFloat(b, 10.0f);
    AddFloat(b, -4.0f);
    AddDouble(b, 320.0);
    AddDouble(b, 64.0);
    return b;
}

// The 3D edge and border's version-7 record (a soft edge of two steps).
Bytes EdgeBorder()
{
    Bytes b;
    Add32(b, 7);
    Add32(b, 2);
    for (int channel = 0; channel < 3; ++channel) {
        for (float v : {0.1f, 0.2f, 0.3f, 0.4f}) {
            AddFloat(b, v);
        }
    }
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f}) { // Strength, offsets
        AddFloat(b, v);
    }
    for (uint8_t c : {0x00, 0xFF, 0xFE, 0xFF, 0x00}) { // no image, an empty wide name
        b.push_back(c);
    }
    Add32(b, 0);
    for (int k = 0; k < 4; ++k) {
        AddFloat(b, 1.0f);
    }
    b.push_back(1);
    b.push_back(5); // taps
    b.push_back(0);
    b.push_back(1); // option word
    b.push_back(0);
    for (float v : {5.0f, 1.0f, 1.0f, 1.0f}) {
        AddFloat(b, v);
    }
    Add32(b, 1);
    Add32(b, 20000);
    Add32(b, 25);
    return b;
}

Bytes Metallic()
{
    Bytes b;
    Add32(b, 1);
    for (float value : {1.0f, 0.9f, 0.8f, 21.0f, 15.0f, 95.0f, 4.0f}) {
        AddFloat(b, value);
    }
    return b;
}

Bytes Refraction()
{
    Bytes b;
    Add32(b, 1);
    AddFloat(b, -2.5f);
    return b;
}

// The edge rays' and the sketch's form: colour, value, one key of each group.
Bytes EdgeRaysOrSketch()
{
    Bytes b;
    for (float v : {0.1f, 0.2f, 0.3f, 0.4f}) {
        AddFloat(b, v);
    }
    Add32(b, 2);
    Add32(b, 0);
    for (float v : {1.0f, 0.0f, 0.0f, 0.1f}) {
        AddFloat(b, v);
    }
    Add32(b, 20);
    for (float v : {0.0f, 0.0f, 1.0f, -999.0f}) {
        AddFloat(b, v);
    }
    return b;
}

struct KindCase
{
    const char* name;
    int32_t kind;
    std::function<Bytes()> bytes;
    // The refusal of the record cut short: its end, or a key count that
    // the bytes left cannot hold.
    int cutCause = CArchiveException::endOfFile;
};

class StoredKinds : public ::testing::TestWithParam<KindCase>
{
protected:
    InstalledEffects effects;
};

TEST_P(StoredKinds, LoadAndStoreTheSameBytes)
{
    CPrimitive owner;
    std::unique_ptr<orvia::IObjectEffect> effect(owner.CreateObjectEffect(GetParam().kind));
    ASSERT_NE(effect, nullptr);
    auto& part = dynamic_cast<orvia::IRecordPart&>(*effect);
    const Bytes stored = GetParam().bytes();
    ASSERT_EQ(Load(stored, [&](CArchive& ar) { part.Serialize(ar); }), -1);
    EXPECT_EQ(Store([&](CArchive& ar) { part.Serialize(ar); }), stored);
    // Short by one byte, the record is refused at its end (the toon and the
    // shadow caster store nothing).
    if (stored.empty()) {
        return;
    }
    Bytes cut = stored;
    cut.pop_back();
    std::unique_ptr<orvia::IObjectEffect> other(owner.CreateObjectEffect(GetParam().kind));
    EXPECT_EQ(Load(cut, [&](CArchive& ar) { dynamic_cast<orvia::IRecordPart&>(*other).Serialize(ar); }),
              GetParam().cutCause);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredKinds,
                         ::testing::Values(KindCase{"Glow", 1, GlowVersion2}, KindCase{"MetallicPaint", 6, Metallic},
                                           KindCase{"Toon", 7, [] { return Bytes{}; }},
                                           KindCase{"ShadowCaster", 5, [] { return Bytes{}; }},
                                           KindCase{"EdgeRays", 3, EdgeRaysOrSketch, CArchiveException::badSchema},
                                           KindCase{"Sketch", 4, EdgeRaysOrSketch, CArchiveException::badSchema},
                                           KindCase{"Refraction", 8, Refraction},
                                           KindCase{"ColorShift", 9, ColourShift},
                                           KindCase{"TextWindowGlow", 10, TextWindowGlow},
                                           KindCase{"EdgeBorder3D", 11, EdgeBorder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredGlow, Version2FieldsAndKeysWithUnsetComponents)
{
    CGLGlowShader glow(nullptr);
    ASSERT_EQ(Load(GlowVersion2(), [&](CArchive& ar) { glow.Serialize(ar); }), -1);
    EXPECT_EQ(glow.GetSoftness(), 20);
    EXPECT_EQ(glow.BlurPassCount(), 40);
    EXPECT_EQ(glow.BlurMargin(), 80);
    EXPECT_TRUE(glow.GetNoCulling());
    EXPECT_TRUE(glow.GetGleam());
    EXPECT_FLOAT_EQ(glow.GetStrength(), 1.4f);
    EXPECT_EQ(glow.GetStartFrame(), 12);
    ASSERT_EQ(glow.GetKeys().size(), 2u);
    const GlowKey& later = *glow.GetKeys().at(50);
    EXPECT_FALSE(orvia::effects::IsSet(later.red));
    EXPECT_FLOAT_EQ(later.strength, 3.0f);
}

TEST(StoredGlow, Version1HasNoStrengthAndKeepsStrengthOne)
{
    Bytes v1;
    Add32(v1, 1);
    Add32(v1, 4);
    AddFloat(v1, 1.0f);
    AddFloat(v1, 1.0f);
    AddFloat(v1, 1.0f);
    Add32(v1, 0);
    AddDouble(v1, 0.47);
    Add32(v1, 4);
    Add32(v1, 1);
    Add32(v1, 30); // one key: frame, colour, bias
    AddFloat(v1, 0.5f);
    AddFloat(v1, 0.5f);
    AddFloat(v1, 0.5f);
    AddDouble(v1, 0.2);
    Add32(v1, 0);
    Add32(v1, 30);
    CGLGlowShader glow(nullptr);
    ASSERT_EQ(Load(v1, [&](CArchive& ar) { glow.Serialize(ar); }), -1);
    EXPECT_FLOAT_EQ(glow.GetStrength(), 1.0f);
    ASSERT_EQ(glow.GetKeys().size(), 1u);
    EXPECT_FALSE(orvia::effects::IsSet(glow.GetKeys().at(30)->strength));
    EXPECT_DOUBLE_EQ(glow.GetKeys().at(30)->bias, 0.2);
    // Stored again it is a version-2 record.
    const Bytes again = Store([&](CArchive& ar) { glow.Serialize(ar); });
    ASSERT_GE(again.size(), 4u);
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again.size(), v1.size() + 8);
}

TEST(StoredGlow, AKeyReadTwiceAtOneFrameKeepsTheLaterValues)
{
    Bytes b;
    for (uint32_t word : {2u, 4u}) {
        Add32(b, word);
    }
    for (int i = 0; i < 3; ++i) {
        AddFloat(b, 1.0f);
    }
    Add32(b, 0);
    AddDouble(b, 0.47);
    Add32(b, 4);
    AddFloat(b, 1.0f);
    Add32(b, 2);
    for (float red : {0.1f, 0.9f}) {
        Add32(b, 10);
        AddFloat(b, red);
        AddFloat(b, 0.0f);
        AddFloat(b, 0.0f);
        AddDouble(b, 0.5);
        AddFloat(b, 1.0f);
    }
    Add32(b, 0);
    Add32(b, 10);
    CGLGlowShader glow(nullptr);
    ASSERT_EQ(Load(b, [&](CArchive& ar) { glow.Serialize(ar); }), -1);
    ASSERT_EQ(glow.GetKeys().size(), 1u);
    EXPECT_FLOAT_EQ(glow.GetKeys().at(10)->red, 0.9f);
}

TEST(StoredTextWindowGlow, CornersKeepTheirStoredOrder)
{
    CGlow2DWnd glow(nullptr);
    ASSERT_EQ(Load(TextWindowGlow(), [&](CArchive& ar) { glow.Serialize(ar); }), -1);
    // Stored bottom-left, top-left, bottom-right, top-right.
    EXPECT_FLOAT_EQ(glow.GetCornerColours()[CGlow2DWnd::kBottomLeft][0], 0.1f);
    EXPECT_FLOAT_EQ(glow.GetCornerColours()[CGlow2DWnd::kTopLeft][0], 0.2f);
    EXPECT_FLOAT_EQ(glow.GetCornerColours()[CGlow2DWnd::kBottomRight][0], 0.3f);
    EXPECT_FLOAT_EQ(glow.GetCornerColours()[CGlow2DWnd::kTopRight][0], 0.4f);
    EXPECT_FALSE(glow.GetSingleEdgeColour());
    EXPECT_EQ(glow.GetBlurSteps(), 9);
    EXPECT_EQ(CGlow2DWnd::ResultBuffer(glow.BlurPassCount()), 2);
    EXPECT_EQ(CGlow2DWnd::ResultBuffer(0), 1);
    EXPECT_FLOAT_EQ(glow.GetOffsetX(), 10.0f);
}

// ---- the list inside a primitive record ----

class StoredList : public ::testing::Test
{
protected:
    // A default primitive record whose effect list is `list` (count first).
    Bytes Record(const Bytes& list)
    {
        CPrimitive empty;
        Bytes bytes = Store([&](CArchive& ar) { empty.Serialize(ar); });
        bytes.erase(bytes.begin() + kEffectCountAt, bytes.begin() + kEffectCountAt + 4);
        bytes.insert(bytes.begin() + kEffectCountAt, list.begin(), list.end());
        return bytes;
    }
    int LoadInto(CPrimitive& p, const Bytes& bytes)
    {
        return Load(bytes, [&](CArchive& ar) { p.Serialize(ar); });
    }

    InstalledEffects effects;
    orvia::test::LogCapture log;
};

TEST_F(StoredList, KindZeroIsSkippedAndTheOthersAttachInOrderWithTheirLogLines)
{
    Bytes list;
    Add32(list, 3);
    Add32(list, 0);
    Add32(list, 8);
    const Bytes refraction = Refraction();
    list.insert(list.end(), refraction.begin(), refraction.end());
    Add32(list, 7);
    CPrimitive p;
    ASSERT_EQ(LoadInto(p, Record(list)), -1);
    ASSERT_EQ(p.GetEffectCount(), 2);
    EXPECT_EQ(p.GetEffectAt(0)->GetKind(), 8);
    EXPECT_EQ(p.GetEffectAt(1)->GetKind(), 7);
    EXPECT_EQ(dynamic_cast<CObjectEffect*>(p.GetEffectAt(1))->GetIndex(), 2);
    EXPECT_EQ(log.Count("Primitive Load", "Serializing object effect \"Refraction\" (type=8)"), 1u);
    EXPECT_EQ(log.Count("Primitive Load", "Serializing object effect \"Toon\" (type=7)"), 1u);
    // The record stores back with the kind-0 entry gone.
    Bytes expected;
    Add32(expected, 2);
    Add32(expected, 8);
    expected.insert(expected.end(), refraction.begin(), refraction.end());
    Add32(expected, 7);
    const Bytes again = Store([&](CArchive& ar) { p.Serialize(ar); });
    ASSERT_GE(again.size(), kEffectCountAt + expected.size());
    EXPECT_EQ(Bytes(again.begin() + kEffectCountAt, again.begin() + kEffectCountAt + expected.size()), expected);
}

TEST_F(StoredList, AnEdgeBorderJoinsTheListWithItsStoredAttributeBlock)
{
    Bytes list;
    Add32(list, 1);
    Add32(list, 11);
    const Bytes edge = EdgeBorder();
    list.insert(list.end(), edge.begin(), edge.end());
    CPrimitive p;
    ASSERT_EQ(LoadInto(p, Record(list)), -1);
    ASSERT_EQ(p.GetEffectCount(), 1);
    orvia::IObjectEffect* effect = p.GetEffectAt(0);
    EXPECT_EQ(effect->GetName(), QStringLiteral("3DEdge - Border"));
    EXPECT_TRUE(effect->OwnsAttribute(20024));
    EXPECT_FALSE(effect->OwnsAttribute(20025));
    EXPECT_EQ(log.Count("Primitive Load", "Serializing object effect \"3DEdge - Border\" (type=11)"), 1u);
    const Bytes again = Store([&](CArchive& ar) { p.Serialize(ar); });
    ASSERT_GE(again.size(), kEffectCountAt + list.size());
    EXPECT_EQ(Bytes(again.begin() + kEffectCountAt, again.begin() + kEffectCountAt + list.size()), list);
}

TEST_F(StoredList, ShadowCasterEdgeRaysAndSketchJoinTheListAndStoreBack)
{
    Bytes list;
    Add32(list, 3);
    Add32(list, 5);
    for (uint32_t kind : {3u, 4u}) {
        Add32(list, kind);
        const Bytes form = EdgeRaysOrSketch();
        list.insert(list.end(), form.begin(), form.end());
    }
    CPrimitive p;
    ASSERT_EQ(LoadInto(p, Record(list)), -1);
    ASSERT_EQ(p.GetEffectCount(), 3);
    EXPECT_EQ(p.GetEffectAt(0)->GetName(), QStringLiteral("Shadow Caster"));
    EXPECT_EQ(p.GetEffectAt(1)->GetName(), QStringLiteral("Edge Rays"));
    EXPECT_EQ(p.GetEffectAt(2)->GetName(), QStringLiteral("Sketch"));
    EXPECT_EQ(log.Count("Primitive Load", "Serializing object effect \"Edge Rays\" (type=3)"), 1u);
    const Bytes again = Store([&](CArchive& ar) { p.Serialize(ar); });
    ASSERT_GE(again.size(), kEffectCountAt + list.size());
    EXPECT_EQ(Bytes(again.begin() + kEffectCountAt, again.begin() + kEffectCountAt + list.size()), list);
}

TEST_F(StoredList, AnUnknownKindRefusesTheRecord)
{
    Bytes list;
    Add32(list, 2);
    Add32(list, 7);
    Add32(list, 13);
    CPrimitive p;
    EXPECT_EQ(LoadInto(p, Record(list)), CArchiveException::badSchema);
    EXPECT_EQ(log.Count("Primitive Load", "Unknown object effect type 13"), 1u);
}

TEST_F(StoredList, ADamagedEffectIsNeverAttached)
{
    Bytes list;
    Add32(list, 2);
    Add32(list, 7);
    Add32(list, 1);
    const Bytes glow = GlowVersion2();
    list.insert(list.end(), glow.begin(), glow.begin() + 30);
    CPrimitive p;
    const int live = CObjectEffect::LiveCount();
    EXPECT_EQ(LoadInto(p, Record(list)), CArchiveException::endOfFile);
    EXPECT_EQ(p.GetEffectCount(), 1);
    EXPECT_EQ(p.GetEffectAt(0)->GetKind(), 7);
    EXPECT_EQ(CObjectEffect::LiveCount(), live + 1);
}

TEST_F(StoredList, AHugeKeyCountEndsAtTheEndOfTheData)
{
    Bytes glow = GlowVersion2();
    // The key count (after version, softness, colour, culling, bias and the strengths).
    constexpr size_t kKeyCountAt = 4 + 4 + 12 + 4 + 8 + 4 + 4;
    glow[kKeyCountAt + 3] = 0x7F;
    Bytes list;
    Add32(list, 1);
    Add32(list, 1);
    list.insert(list.end(), glow.begin(), glow.end());
    CPrimitive p;
    EXPECT_EQ(LoadInto(p, Record(list)), CArchiveException::endOfFile);
    EXPECT_EQ(p.GetEffectCount(), 0);
}

} // namespace
