// The 3D edge and border effect without drawing: its attribute block on a
// primitive's effect list, the names and defaults the node reads through
// the primitive, its stored record (version 7 byte for byte, the Threshold
// carried in the Strength field, older versions and their per-frame records
// turned into keys), the key groups and the panel comparison, the blur
// kernel and the mode switch of Steps.

#include "templates3d/RecordBytes.h"

#include "platform/archive/ArchiveException.h"
#include "scene/animation/Interpolation.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/PlainObjectEffect.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"
#include "platform/prompt/PromptService.h"
#include "templates3d/edge/EdgeBlurKernel.h"
#include "templates3d/edge/EdgeBorder.h"
#include "templates3d/edge/EdgeBorderGpu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace orvia::test {
namespace {

using namespace orvia::edge;

// An effect that holds ids 20000..20010.
class ElevenIds : public PlainObjectEffect
{
public:
    ElevenIds() : PlainObjectEffect(6, QStringLiteral("Eleven")) {}
    int32_t GetAttributeBlockEnd() const override { return 20011; }
    bool OwnsAttribute(int32_t id) const override { return id >= 20000 && id < 20011; }
};

void Add32(RecordBytes& b, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void AddFloat(RecordBytes& b, float value)
{
    uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    Add32(b, word);
}
void Add16(RecordBytes& b, uint16_t value)
{
    b.push_back(static_cast<uint8_t>(value));
    b.push_back(static_cast<uint8_t>(value >> 8));
}
float FloatAt(const RecordBytes& b, size_t at)
{
    float value = 0;
    std::memcpy(&value, b.data() + at, 4);
    return value;
}

class EdgeBorderOnNode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = MakeNode(0, QStringLiteral("Edged"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
        primitive = node->GetPrimitive();
    }
    void TearDown() override { node->Release(); }
    C3DEdgeBorder& Attach()
    {
        auto made = std::make_unique<C3DEdgeBorder>(primitive);
        C3DEdgeBorder& effect = *made;
        primitive->InsertObjectEffect(std::move(made), -1);
        return effect;
    }
    void At(int32_t frame) { node->GetActiveTransformation()->SetCurrentFrame(frame); }
    bool HasKey(int32_t id, int32_t frame)
    {
        double value = 0;
        return node->GetKey(id, frame, &value, nullptr, nullptr);
    }
    CNode* node = nullptr;
    CPrimitive* primitive = nullptr;
};

RecordBytes Store(C3DEdgeBorder& effect)
{
    return StoreRecord([&](CArchive& ar) { effect.Serialize(ar); });
}

void Load(C3DEdgeBorder& effect, const RecordBytes& bytes)
{
    LoadRecord(bytes, [&](CArchive& ar) { effect.Serialize(ar); });
}

// ---------------------------------------------------------------------------
// Attributes

TEST_F(EdgeBorderOnNode, TheBlockStartsAt20000OrAfterTheEffectsBeforeIt)
{
    C3DEdgeBorder& first = Attach();
    EXPECT_EQ(first.GetFirstAttribute(), 20000);
    EXPECT_EQ(first.GetAttributeBlockEnd(), 20025);

    CNode* other = MakeNode(0, QStringLiteral("Other"));
    other->AddRef();
    other->GetPrimitive()->InsertObjectEffect(std::make_unique<ElevenIds>(), -1);
    auto made = std::make_unique<C3DEdgeBorder>(other->GetPrimitive());
    C3DEdgeBorder& second = *made;
    other->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    EXPECT_EQ(second.GetFirstAttribute(), 20011);
    // The block moves down when the effect before it goes.
    other->GetPrimitive()->RemoveEffectAt(0);
    EXPECT_EQ(second.GetFirstAttribute(), 20000);
    other->Release();
}

TEST_F(EdgeBorderOnNode, NamesAndDefaultsReachTheNodeThroughThePrimitive)
{
    C3DEdgeBorder& effect = Attach();
    const QString serial = QString::number(effect.GetSerial());
    struct Case
    {
        int32_t index;
        const char* name;
        double value;
    };
    const Case cases[] = {{17, "Strength", 1.0},  {0, "Color1R", 0.0},  {3, "Color1A", 1.0},
                          {16, "StdDev", 5.0},    {21, "ScaleX", 1.0},  {20, "OffsetZ", 0.0}};
    for (const Case& c : cases) {
        QString name;
        ASSERT_TRUE(node->GetAttributeName(20000 + c.index, &name)) << c.index;
        EXPECT_EQ(name, QStringLiteral("ThreeDEdge:%1 %2").arg(serial, QString::fromLatin1(c.name)));
        double value = -1;
        EXPECT_TRUE(primitive->GetAttributeDefault(20000 + c.index, &value));
        EXPECT_EQ(value, c.value) << c.index;
    }
    double value = 0;
    EXPECT_FALSE(effect.GetAttributeDefault(20024, &value)) << "Enabled has no default";
    EXPECT_FALSE(effect.GetAttributeDefault(20025, &value));
    EXPECT_TRUE(effect.SupportsAttribute(20024));
    EXPECT_FALSE(effect.SupportsAttribute(20025));
    EXPECT_EQ(effect.GetChangeCode(20017), kChangeStrength);
    EXPECT_EQ(effect.GetChangeCode(20030), kChangeOutside);
    EXPECT_FALSE(IsKeyableChange(kChangeSteps | kChangeStrength));
    EXPECT_TRUE(IsKeyableChange(kChangeColour));
}

TEST(EdgeBorderSerial, ThreeGivesTheNamePrefixThreeDEdge3)
{
    // The serial is the number of edge effects alive before this one.
    std::vector<std::unique_ptr<C3DEdgeBorder>> before;
    while (C3DEdgeBorder::LiveCount() < 3)
        before.push_back(std::make_unique<C3DEdgeBorder>(nullptr));
    ASSERT_EQ(C3DEdgeBorder::LiveCount(), 3);
    CNode* node = MakeNode(0);
    node->AddRef();
    auto made = std::make_unique<C3DEdgeBorder>(node->GetPrimitive());
    C3DEdgeBorder* attached = made.get();
    node->GetPrimitive()->InsertObjectEffect(std::move(made), -1);
    ASSERT_EQ(attached->GetSerial(), 3);
    QString name;
    ASSERT_TRUE(node->GetAttributeName(attached->GetFirstAttribute() + 17, &name));
    EXPECT_EQ(name, QStringLiteral("ThreeDEdge:3 Strength"));
    node->Release();
}

// ---------------------------------------------------------------------------
// Record

RecordBytes Version7Golden()
{
    RecordBytes b;
    Add32(b, 7);
    Add32(b, 2); // Steps
    for (float v : {0.1f, 0.2f, 0.3f, 0.4f})
        AddFloat(b, v);
    for (float v : {0.5f, 0.5f, 0.5f, 0.5f})
        AddFloat(b, v);
    for (float v : {1.0f, 0.0f, 1.0f, 0.0f})
        AddFloat(b, v);
    AddFloat(b, 1.7f); // Strength
    AddFloat(b, 0.25f);
    AddFloat(b, -0.5f);
    AddFloat(b, 0.0f);
    b.push_back(0); // no image
    for (uint8_t c : {0xFF, 0xFE, 0xFF, 0x00})
        b.push_back(c); // an empty wide string
    Add32(b, 0); // start frame
    for (float v : {1.0f, 0.75f, 0.5f, 0.25f})
        AddFloat(b, v);
    b.push_back(1); // blend parent alpha
    Add16(b, 7);    // taps
    Add16(b, 1);    // Apply Texture
    AddFloat(b, 3.5f);
    AddFloat(b, 1.0f);
    AddFloat(b, 2.0f);
    AddFloat(b, 1.0f);
    Add32(b, 2); // size index
    Add32(b, 20000);
    Add32(b, 25);
    return b;
}

TEST(EdgeBorderRecord, Version7LoadsAndStoresByteForByte)
{
    C3DEdgeBorder effect(nullptr);
    Load(effect, Version7Golden());
    EXPECT_EQ(effect.GetSteps(), 2);
    EXPECT_EQ(effect.GetCornerColour(1), (std::array<float, 4>{0.2f, 0.5f, 0.0f, 0.75f}));
    EXPECT_EQ(effect.GetTaps(), 7);
    EXPECT_EQ(effect.GetSoftness(), 3.5f);
    EXPECT_EQ(effect.GetScale(1), 2.0f);
    EXPECT_EQ(effect.GetSizeIndex(), 2);
    EXPECT_EQ(effect.GetTextureWidth(), 512);
    EXPECT_EQ(effect.GetFirstAttribute(), 20000);
    EXPECT_EQ(effect.GetStrength(), 1.0f) << "Strength comes back from its keys";
    EXPECT_FALSE(effect.GetFixObtuseAngle());
    effect.SetStrength(1.7f);
    EXPECT_EQ(Store(effect), Version7Golden());
}

TEST(EdgeBorderRecord, TheThresholdRidesInTheStrengthFieldWhileTheFixIsOn)
{
    C3DEdgeBorder fixed(nullptr);
    fixed.SetFixObtuseAngle(true);
    fixed.SetThreshold(2.5f);
    const RecordBytes bytes = Store(fixed);
    constexpr size_t kStrengthAt = 4 + 4 + 48;
    EXPECT_EQ(FloatAt(bytes, kStrengthAt), 3001.085693359375f);
    C3DEdgeBorder loaded(nullptr);
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.GetFixObtuseAngle());
    EXPECT_NEAR(loaded.GetThreshold(), 2.499907, 1e-6);
    EXPECT_EQ(loaded.GetStrength(), 1.0f);

    C3DEdgeBorder plain(nullptr);
    plain.SetStrength(1.7f);
    C3DEdgeBorder again(nullptr);
    Load(again, Store(plain));
    EXPECT_FALSE(again.GetFixObtuseAngle());
    EXPECT_EQ(again.GetThreshold(), 1.0f);
    EXPECT_EQ(again.GetStrength(), 1.0f);

    // Thresholds outside 1..20, and a NaN, fall back to 1.0.
    for (float field : {3000.0f + 25.0f, std::nanf("")}) {
        RecordBytes damaged = bytes;
        std::memcpy(damaged.data() + kStrengthAt, &field, 4);
        C3DEdgeBorder corrupt(nullptr);
        Load(corrupt, damaged);
        EXPECT_EQ(corrupt.GetThreshold(), 1.0f);
    }
}

// A version-4 record with `legacyCount` per-frame records (the count it
// stores is `storedCount` when given).
RecordBytes Version4(int32_t steps, int32_t legacyCount, int64_t storedCount = -1)
{
    RecordBytes b;
    Add32(b, 4);
    Add32(b, static_cast<uint32_t>(steps));
    for (int channel = 0; channel < 3; ++channel) {
        for (float v : {0.2f, 0.4f, 0.6f, 0.8f})
            AddFloat(b, v);
    }
    AddFloat(b, 1.0f);
    AddFloat(b, 0.1f);
    AddFloat(b, 0.2f);
    AddFloat(b, 0.3f);
    b.push_back(0);
    b.push_back(0); // an empty narrow name
    Add32(b, static_cast<uint32_t>(storedCount >= 0 ? storedCount : legacyCount));
    for (int32_t r = 0; r < legacyCount; ++r) {
        Add32(b, 20 * static_cast<uint32_t>(r)); // frame
        for (int channel = 0; channel < 3; ++channel) {
            for (int k = 0; k < 4; ++k)
                AddFloat(b, r == 0 ? 0.0f : 1.0f);
        }
        AddFloat(b, r == 0 ? 1.0f : -3.0f); // Strength; negative is raised to 0
        AddFloat(b, 0.0f);
        AddFloat(b, 0.0f);
        AddFloat(b, 0.0f);
    }
    Add32(b, 0); // start frame
    return b;
}

TEST(EdgeBorderRecord, AVersion4FileTakesTheOldDefaults)
{
    C3DEdgeBorder effect(nullptr);
    Load(effect, Version4(9, 0));
    EXPECT_EQ(effect.GetSteps(), 5);
    EXPECT_EQ(effect.GetCornerColour(2), (std::array<float, 4>{0.6f, 0.6f, 0.6f, 1.0f}));
    EXPECT_EQ(effect.GetSoftness(), 0.75f);
    EXPECT_EQ(effect.GetTaps(), 5);
    EXPECT_EQ(effect.GetSizeIndex(), 0);
    EXPECT_EQ(effect.GetTextureWidth(), 384);
    EXPECT_EQ(effect.GetTextureHeight(), 384);
    EXPECT_TRUE(effect.GetBlendParentAlpha());
    EXPECT_EQ(effect.GetOffset(2), 0.3f);
    EXPECT_EQ(effect.GetFirstAttribute(), -1) << "assigned when attached";
}

TEST(EdgeBorderRecord, VersionsOneToThreeSpreadOneColourAndDropLaterFields)
{
    RecordBytes b;
    Add32(b, 1);
    Add32(b, 1);
    AddFloat(b, 0.5f);
    AddFloat(b, 0.25f);
    AddFloat(b, 0.125f);
    AddFloat(b, 1.0f);
    AddFloat(b, 1.0f); // offset x
    AddFloat(b, 2.0f); // offset y (no z before version 2)
    Add32(b, 1);       // one per-frame record
    Add32(b, 5);
    AddFloat(b, 1.0f);
    AddFloat(b, 1.0f);
    AddFloat(b, 1.0f);
    AddFloat(b, 2.0f); // its strength (no offsets in version 1)
    Add32(b, 3);       // start frame
    C3DEdgeBorder effect(nullptr);
    Load(effect, b);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(effect.GetCornerColour(k), (std::array<float, 4>{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(effect.GetOffset(1), 2.0f);
    EXPECT_EQ(effect.GetStartFrame(), 3);
    ASSERT_EQ(effect.GetLegacyRecordCount(), 1u);
    EXPECT_EQ(effect.GetLegacyRecords().at(5).strength, 2.0f);
}

TEST(EdgeBorderRecord, DamagedRecordsAreRefused)
{
    struct Case
    {
        const char* what;
        RecordBytes bytes;
    };
    RecordBytes version0 = Version7Golden();
    version0[0] = 0;
    RecordBytes version8 = Version7Golden();
    version8[0] = 8;
    RecordBytes cut = Version7Golden();
    cut.resize(cut.size() - 3);
    // A count far beyond the bytes: read record by record until they end.
    const RecordBytes hugeCut = Version4(1, 2, 0x7FFFFFFF);
    const Case cases[] = {{"version 0", version0}, {"version 8", version8}, {"cut short", cut},
                          {"a huge per-frame count", hugeCut}};
    for (const Case& c : cases) {
        C3DEdgeBorder effect(nullptr);
        try {
            Load(effect, c.bytes);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::badSchema || e.m_cause == CArchiveException::endOfFile)
                << c.what;
        }
    }
}

TEST(EdgeBorderRecord, StoredOutOfRangeValuesLoadSafely)
{
    RecordBytes b = Version7Golden();
    const size_t sizeAt = b.size() - 12;
    const size_t firstAt = b.size() - 8;
    b[sizeAt] = 99;                                                     // size index outside the table
    for (size_t i = 0; i < 4; ++i)
        b[firstAt + i] = static_cast<uint8_t>(0x7FFFFFF0u >> (8 * i)); // a block that would overflow
    C3DEdgeBorder effect(nullptr);
    Load(effect, b);
    EXPECT_EQ(effect.GetSizeIndex(), kDefaultSizeIndex);
    EXPECT_EQ(effect.GetTextureWidth(), 384);
    EXPECT_EQ(effect.GetFirstAttribute(), -1);
}

TEST_F(EdgeBorderOnNode, AnOldFilesPerFrameRecordsBecomeKeysAfterTheLoad)
{
    C3DEdgeBorder& effect = Attach();
    Load(effect, Version4(0, 2));
    ASSERT_EQ(effect.GetLegacyRecordCount(), 2u);
    // The scene's reset after the load writes them as keys.
    primitive->ResetEffects();
    EXPECT_EQ(effect.GetLegacyRecordCount(), 0u);
    const int32_t first = effect.GetFirstAttribute();
    // The first record lies at the effect's start: every value is keyed.
    for (int32_t index = 0; index < kAttributeCount; ++index)
        EXPECT_TRUE(HasKey(first + index, 0)) << index;
    // The second, 20 frames later, changes the colours and the Strength (to 0).
    EXPECT_TRUE(HasKey(first + 0, 20));
    EXPECT_TRUE(HasKey(first + kStrengthIndex, 20));
    EXPECT_FALSE(HasKey(first + kOffsetIndex, 20)) << "an unchanged value is not keyed again";
    effect.LoadParameters(20);
    EXPECT_EQ(effect.GetStrength(), 0.0f);
    EXPECT_EQ(effect.GetCornerColour(0)[0], 1.0f);
}

// ---------------------------------------------------------------------------
// Keys and the panel comparison

TEST_F(EdgeBorderOnNode, SetKeysWritesOnlyItsGroup)
{
    C3DEdgeBorder& effect = Attach();
    const int32_t first = effect.GetFirstAttribute();
    At(20);
    effect.SetEnabled(false);
    effect.SetKeys(kEnabledGroup, -1);
    for (int32_t index = 0; index < kAttributeCount; ++index)
        EXPECT_EQ(HasKey(first + index, 20), index == kEnabledIndex) << index;
    double value = 1;
    ASSERT_TRUE(node->GetKey(first + kEnabledIndex, 20, &value, nullptr, nullptr));
    EXPECT_EQ(value, 0.0);

    effect.SetStrength(2.5f);
    effect.SetKeys(kStrengthGroup, 40);
    EXPECT_TRUE(HasKey(first + kStrengthIndex, 40));
    EXPECT_FALSE(HasKey(first + kSoftnessIndex, 40));
    effect.SetKeys(kAllGroups, 60);
    for (int32_t index = 0; index < kAttributeCount; ++index)
        EXPECT_TRUE(HasKey(first + index, 60)) << index;
}

TEST_F(EdgeBorderOnNode, KeyParametersGoOnlyToAKeyThatIsThere)
{
    C3DEdgeBorder& effect = Attach();
    const int32_t first = effect.GetFirstAttribute();
    const QString active = node->GetTransformationName();
    effect.SetKey(kStrengthIndex, 30, 1.5, active, interp::Linear);
    struct Case
    {
        const char* what;
        int32_t index;
        int32_t frame;
        float value;
        QString transformation;
        int32_t ease;   // the key's ease length afterwards
        int32_t kind;
    };
    const Case cases[] = {
        {"no key at the frame", kStrengthIndex, 31, 9.0f, active, 0, interp::Linear},
        {"no such transformation", kStrengthIndex, 30, 9.0f, QStringLiteral("Elsewhere"), 0, interp::Linear},
        {"not a number", kStrengthIndex, 30, std::nanf(""), active, 0, interp::Linear},
        {"an index outside the block", kAttributeCount, 30, 9.0f, active, 0, interp::Linear},
        {"the key's ease, truncated", kStrengthIndex, 30, 7.9f, active, 7, interp::EaseInOut},
    };
    for (const Case& c : cases) {
        effect.SetAttributeKeyParams(c.index, c.frame, c.value, c.transformation, interp::EaseInOut);
        int32_t ease = -1;
        int32_t kind = -2;
        int32_t previous = -2;
        ASSERT_TRUE(node->GetKeyParams(30, first + kStrengthIndex, &ease, &kind, &previous, nullptr)) << c.what;
        EXPECT_EQ(ease, c.ease) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
    }
    EXPECT_FALSE(HasKey(first + kStrengthIndex, 31)) << "no key is made";
    C3DEdgeBorder loose(nullptr);
    loose.SetAttributeKeyParams(kStrengthIndex, 30, 3.0f, active, interp::EaseIn);   // no node: nothing
}

TEST_F(EdgeBorderOnNode, ThePanelComparisonNamesTheChangedGroup)
{
    C3DEdgeBorder& effect = Attach();
    effect.CreateDefaultKeys(true);
    // A panel's snapshot of the defaults at frame 0.
    const EdgeParamRecord same;
    struct Case
    {
        const char* what;
        void (*change)(EdgeParamRecord&);
        int32_t group;
    };
    const Case cases[] = {
        {"nothing", [](EdgeParamRecord&) {}, kNoGroup},
        {"Strength 1.0004", [](EdgeParamRecord& r) { r.strength = 1.0004f; }, kNoGroup},
        {"Strength 1.001", [](EdgeParamRecord& r) { r.strength = 1.001f; }, kStrengthGroup},
        {"Offset Y", [](EdgeParamRecord& r) { r.offset[1] = 0.5f; }, kOffsetYGroup},
        {"Scale Z", [](EdgeParamRecord& r) { r.scale[2] = 2.0f; }, kScaleZGroup},
        {"Softness", [](EdgeParamRecord& r) { r.softness = 4.0f; }, kSoftnessGroup},
        {"an alpha", [](EdgeParamRecord& r) { r.alpha[2] = 0.5f; }, kColourGroup},
        {"Enabled", [](EdgeParamRecord& r) { r.enabled = 0; }, kEnabledGroup},
        {"Strength before colour", [](EdgeParamRecord& r) { r.strength = 3.0f; r.red[0] = 1.0f; }, kStrengthGroup},
    };
    for (const Case& c : cases) {
        EdgeParamRecord record = same;
        c.change(record);
        EXPECT_EQ(effect.ComparePanel(record), c.group) << c.what;
    }
    C3DEdgeBorder loose(nullptr);
    EXPECT_EQ(loose.ComparePanel(same), kNoGroup);
}

TEST_F(EdgeBorderOnNode, DefaultKeysEnableTheActiveTransformationOnly)
{
    C3DEdgeBorder& effect = Attach();
    effect.CreateDefaultKeys(true);
    const int32_t first = effect.GetFirstAttribute();
    double value = -1;
    ASSERT_TRUE(node->GetKey(first + kStrengthIndex, 0, &value, nullptr, nullptr));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(node->GetKey(first + kEnabledIndex, 0, &value, nullptr, nullptr));
    EXPECT_EQ(value, 1.0);
    effect.SetEnabled(false);
    effect.LoadParameters(0);
    EXPECT_TRUE(effect.IsEnabled());
    EXPECT_EQ(effect.GetStrengthNow(), 1.0);
    // Deleting the effect's keys leaves the node's other tracks.
    primitive->RemoveEffectAt(0);
    EXPECT_FALSE(node->GetActiveTransformation()->HasKeyTrack(first + kStrengthIndex));
}

TEST_F(EdgeBorderOnNode, EdgeArraysThatCannotBeHadAreLoggedNotAsked)
{
    C3DEdgeBorder& effect = Attach();
    const bool headless = orvia::ServiceOrDefault<PromptService>().IsHeadless();
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    LogCapture log;
    std::vector<float> strips, triangles;
    EXPECT_FALSE(effect.AllocEdgeArrays(strips, SIZE_MAX, triangles, 10));
    EXPECT_TRUE(strips.empty());
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(log.Count("EdgeBorder", "Error creating VBO for edge of \"Edged\""), 1u);
    EXPECT_TRUE(effect.AllocEdgeArrays(strips, 15, triangles, 30));
    EXPECT_EQ(strips.size(), 15u);
    orvia::ServiceOrDefault<PromptService>().SetHeadless(headless);
}

// ---------------------------------------------------------------------------
// Kernel

TEST(EdgeBlurKernel, FiveTapsAtSoftnessFive)
{
    EdgeBlurKernel kernel;
    ASSERT_TRUE(kernel.Compute(5, 5.0f, true));
    const float raw[] = {0.0798f, 0.0653f, 0.0535f, 0.0438f, 0.0359f};
    const float normalised[] = {0.1674f, 0.1370f, 0.1122f, 0.0919f, 0.0752f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(kernel.Raw()[i], raw[i], 5e-5) << i;
        EXPECT_NEAR(kernel.Normalised()[i], normalised[i], 5e-5) << i;
    }
    EXPECT_NEAR(kernel.RawSum(), 0.4767, 5e-5);
    EXPECT_EQ(kernel.Samples(), 3);
    EXPECT_NEAR(kernel.Weights()[0], 0.1674, 5e-5);
    EXPECT_NEAR(kernel.Weights()[1], 0.2492, 5e-5);
    EXPECT_NEAR(kernel.Weights()[2], 0.1671, 5e-5);
    EXPECT_FALSE(kernel.Compute(5, 5.0f, true)) << "the same inputs change nothing";
}

TEST(EdgeBlurKernel, ThreeTapsGiveTwoSamplesAndSoftnessStaysAboveZero)
{
    EdgeBlurKernel kernel;
    kernel.Compute(3, 2.0f, true);
    kernel.ComputeOffsets(384);
    EXPECT_EQ(kernel.Samples(), 2);
    EXPECT_EQ(kernel.Offsets()[0], 0.0f);
    EXPECT_FLOAT_EQ(kernel.Offsets()[1], 1.5f / 384.0f);
    for (float softness : {0.0f, -3.0f, std::nanf("")}) {
        EdgeBlurKernel soft;
        soft.Compute(5, softness, true);
        EXPECT_EQ(soft.Softness(), kMinSoftness);
        float sum = soft.Weights()[0];
        for (int k = 1; k < soft.Samples(); ++k)
            sum += 2.0f * soft.Weights()[k];
        EXPECT_NEAR(sum, 1.0f, 1e-5) << softness;
    }
}

// ---------------------------------------------------------------------------
// Parameters

TEST(EdgeBorderParameters, ColoursFromPackedSamplesAndTheSizeTable)
{
    C3DEdgeBorder effect(nullptr);
    effect.SetCornerColour(3, CornerColour{0x00FF8000u, 51});
    const std::array<float, 4> corner = effect.GetCornerColour(3);
    EXPECT_FLOAT_EQ(corner[0], 0.0f);
    EXPECT_FLOAT_EQ(corner[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(corner[2], 1.0f);
    EXPECT_FLOAT_EQ(corner[3], 0.2f);
    EXPECT_EQ(effect.GetPackedCorner(3), (CornerColour{0x00FF8000u, 51}));
    effect.SetAllColours(0x000000FFu);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(effect.GetCornerColour(k)[0], 1.0f);
    EXPECT_FLOAT_EQ(effect.GetCornerColour(3)[3], 0.2f) << "alphas stay";
    const int32_t sizes[] = {256, 384, 512, 768, 1024};
    for (int32_t index = 0; index < 5; ++index) {
        effect.SetSizeIndex(index);
        EXPECT_EQ(effect.GetTextureWidth(), sizes[index]);
        EXPECT_EQ(effect.GetTextureHeight(), sizes[index]);
    }
    EXPECT_EQ(TapsOfPosition(0), 3);
    EXPECT_EQ(TapsOfPosition(9), 5);
    EXPECT_EQ(PositionOfTaps(7), 2);
    EXPECT_EQ(PositionOfTaps(4), -1);
}

} // namespace
} // namespace orvia::test
