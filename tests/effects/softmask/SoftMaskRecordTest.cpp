// The soft mask as the effect factory makes it for a primitive: its wipe
// line, the define texts of its programs, its attribute block and its
// stored record of versions 2 to 7, with the legacy keys an old record
// leaves for the first reset.

#include "effects/EffectTestSupport.h"

#include "effects/softmask/SoftMaskEffect.h"
#include "effects/softmask/SoftMaskShading.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace orvia::test::effects;
using namespace orvia::effects::softmask;

std::unique_ptr<CSoftMaskEffect> MakeMask(CPrimitive& owner)
{
    std::unique_ptr<orvia::IObjectEffect> made(owner.CreateObjectEffect(orvia::effects::kSoftMask));
    auto* mask = dynamic_cast<CSoftMaskEffect*>(made.get());
    if (!mask) {
        ADD_FAILURE() << "the factory makes no soft mask";
        return nullptr;
    }
    made.release();
    return std::unique_ptr<CSoftMaskEffect>(mask);
}

TEST(SoftMaskLine, PointAndDirection)
{
    const Vec2 up = MaskPoint(0.5f, 0.5f, 90.0f, 50.0f);
    EXPECT_NEAR(up.x, 0.5f, 1e-6);
    EXPECT_NEAR(up.y, 1.0f, 1e-6);
    const Vec2 dir = MaskDirection(90.0f);
    EXPECT_NEAR(dir.x, 0.0f, 1e-6);
    EXPECT_NEAR(dir.y, 1.0f, 1e-6);
    const Vec2 still = MaskPoint(0.25f, 0.75f, 33.0f, 0.0f);
    EXPECT_FLOAT_EQ(still.x, 0.25f);
    EXPECT_FLOAT_EQ(still.y, 0.75f);
}

TEST(SoftMaskPrograms, DefineTextsNamesAndChoice)
{
    struct Case
    {
        uint32_t options;
        int32_t mode;
        const char* name;
        const char* defines;
    };
    const Case cases[] = {
        {kOptionCompositeDepth, 1, "SoftMask", "#define _DEPTH_"},
        {0, 3, "SoftMaskNoDepth", ""},
        {kOptionAverageColour, 1, "SoftMaskNoDepthAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_",
         "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_"},
        {kOptionAverageColour, 2, "SoftMaskNoDepthAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_",
         "#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_"},
        {kOptionAverageColour, 3,
         "SoftMaskNoDepthAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_",
         "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_"},
        {kOptionAverageColour | kOptionCompositeDepth, 1,
         "SoftMaskAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _DEPTH_",
         "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _DEPTH_"},
        {kOptionAverageColour | kOptionCompositeDepth, 6,
         "SoftMaskAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_\r\n#define _DEPTH_",
         "#define _AVG_SCENE_COLOR_\r\n#define _ORDINAL_\r\n#define _DEPTH_"},
        {kOptionAverageColour | kOptionCompositeDepth, 7,
         "SoftMaskAvgColor:#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_\r\n#define _DEPTH_",
         "#define _AVG_SCENE_COLOR_\r\n#define _CARDINAL_\r\n#define _ORDINAL_\r\n#define _DEPTH_"},
    };
    for (const Case& c : cases) {
        const int index = ChooseProgram(c.options, c.mode);
        EXPECT_STREQ(ProgramName(index).data(), c.name) << c.options << " " << c.mode;
        EXPECT_STREQ(ProgramDefines(index), c.defines) << c.options << " " << c.mode;
    }
}

class SoftMaskOnPrimitive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        node = orvia::test::MakeNode(0, QStringLiteral("Masked"));
        node->AddRef();
        ASSERT_TRUE(node->ResizeTransformation(100.0f, 0, 0));
    }
    void TearDown() override { node->Release(); }

    InstalledEffects effects;
    CNode* node = nullptr;
};

TEST_F(SoftMaskOnPrimitive, AttributeBlockNamesDefaultsAndFrameZeroKeys)
{
    CPrimitive* owner = node->GetPrimitive();
    owner->AddEffect(MakeMask(*owner));
    auto* mask = dynamic_cast<CSoftMaskEffect*>(owner->GetEffectAt(0));
    ASSERT_NE(mask, nullptr);
    const int32_t first = mask->GetFirstAttribute();
    ASSERT_GE(first, 20000);
    EXPECT_EQ(mask->GetAttributeBlockEnd(), first + 9);
    const double defaults[9] = {0, 0, 0, 0.5, 0.5, 0, 0, 0, 1};
    for (int offset = 0; offset < 9; ++offset) {
        double value = -1;
        // Through the primitive, as the key editors ask.
        EXPECT_TRUE(owner->GetAttributeDefault(first + offset, &value));
        EXPECT_DOUBLE_EQ(value, defaults[offset]) << offset;
        EXPECT_TRUE(node->GetActiveTransformation()->HasKeyTrack(first + offset)) << offset;
    }
    double unused = 0;
    EXPECT_FALSE(mask->GetAttributeDefault(first + 9, &unused));
    EXPECT_FALSE(mask->GetAttributeDefault(first - 1, &unused));
    QString name;
    ASSERT_TRUE(mask->GetAttributeName(first, name));
    EXPECT_EQ(name, QStringLiteral("SoftMask:1 Progress"));
    mask->LoadParameters(0);
    EXPECT_TRUE(mask->GetValues().enabled);
    EXPECT_FLOAT_EQ(mask->GetValues().centreX, 0.5f);
}

TEST_F(SoftMaskOnPrimitive, KeysAreWrittenOnlyForChangedParameters)
{
    CPrimitive* owner = node->GetPrimitive();
    owner->AddEffect(MakeMask(*owner));
    auto* mask = dynamic_cast<CSoftMaskEffect*>(owner->GetEffectAt(0));
    ASSERT_NE(mask, nullptr);
    CSoftMaskEffect::Values values;
    EXPECT_EQ(mask->FindChangedParameter(values, 0), CSoftMaskEffect::kNoneChanged);
    values.direction = 90.0f;
    values.progress = 50.0f;
    EXPECT_EQ(mask->FindChangedParameter(values, 40), CSoftMaskEffect::kProgress);
    mask->SetValues(values);
    mask->SetKey(CSoftMaskEffect::kProgress, 40);
    mask->SetKey(CSoftMaskEffect::kDirection, 40);
    mask->LoadParameters(40);
    EXPECT_FLOAT_EQ(mask->GetValues().progress, 50.0f);
    EXPECT_FLOAT_EQ(mask->GetValues().direction, 90.0f);
    const Vec2 point = mask->GetMaskPoint();
    EXPECT_NEAR(point.x, 0.5f, 1e-5);
    EXPECT_NEAR(point.y, 1.0f, 1e-5);
    // Halfway the linear keys give half the progress.
    mask->LoadParameters(20);
    EXPECT_NEAR(mask->GetValues().progress, 25.0f, 1e-3);
}

// The bytes of a record of `version` with the fields it has.
Bytes SoftMaskRecord(uint32_t version, bool legacyKey)
{
    Bytes b;
    Add32(b, version);
    if (version < 6) {
        Add32(b, legacyKey ? 1 : 0);
        if (legacyKey) {
            Add32(b, 30);                  // frame
            for (float v : {40.0f, 5.0f, 0.2f, 0.3f, 0.6f, 45.0f}) { // progress blank width cx cy dir
                AddFloat(b, v);
            }
            Add32(b, 1); // mirror
            Add32(b, 0); // invert
        }
    }
    if (version == 2) {
        b.push_back(0); // Force Optimal Depth off
        return b;
    }
    if (version >= 3) Add32(b, kOptionCompositeDepth | kOptionLayered);
    if (version >= 4) Add32(b, 32);
    if (version >= 5) Add32(b, 2);
    if (version >= 7) {
        Add32(b, 20000);
        Add32(b, 9);
    }
    return b;
}

TEST_F(SoftMaskOnPrimitive, RecordsOfEveryVersion)
{
    struct Case
    {
        uint32_t version;
        uint32_t options;
        int32_t pass;
        int32_t mode;
        size_t pending;
    };
    const Case cases[] = {
        {2, 0, 16, 1, 1},
        {3, kOptionCompositeDepth | kOptionLayered, 16, 1, 1},
        {4, kOptionCompositeDepth | kOptionLayered, 32, 1, 0},
        {5, kOptionCompositeDepth | kOptionLayered, 32, 2, 1},
        {6, kOptionCompositeDepth | kOptionLayered, 32, 2, 0},
        {7, kOptionCompositeDepth | kOptionLayered, 32, 2, 0},
    };
    CPrimitive* owner = node->GetPrimitive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto mask = MakeMask(*owner);
        ASSERT_TRUE(mask);
        const Bytes bytes = SoftMaskRecord(c.version, c.pending != 0);
        ASSERT_EQ(Load(bytes, [&](CArchive& ar) { mask->Serialize(ar); }), -1);
        EXPECT_EQ(mask->GetRenderPass(), c.pass);
        EXPECT_EQ(mask->GetColourMode(), c.mode);
        EXPECT_EQ(mask->GetPendingKeyCount(), c.pending);
        // Stored again it is a version-7 record of what was read.
        const Bytes again = Store([&](CArchive& ar) { mask->Serialize(ar); });
        ASSERT_EQ(again.size(), 24u);
        EXPECT_EQ(again[0], 7);
        uint32_t options = 0;
        std::memcpy(&options, again.data() + 4, 4);
        // Layered is cleared by the set-up that follows every load.
        EXPECT_EQ(options | kOptionLayered, c.options | kOptionLayered);
        if (c.version == 6) {
            int32_t first = 0;
            std::memcpy(&first, again.data() + 16, 4);
            EXPECT_EQ(first, -1) << "version 6 keeps the ids the attachment gives";
        }
    }
    // Version 8, and a record cut short.
    auto newer = MakeMask(*owner);
    EXPECT_EQ(Load(SoftMaskRecord(8, false), [&](CArchive& ar) { newer->Serialize(ar); }), CArchiveException::badSchema);
    Bytes cut = SoftMaskRecord(5, true);
    cut.pop_back();
    auto shortOne = MakeMask(*owner);
    EXPECT_EQ(Load(cut, [&](CArchive& ar) { shortOne->Serialize(ar); }), CArchiveException::endOfFile);
}

TEST_F(SoftMaskOnPrimitive, LegacyRecordsBecomeKeysAtTheFirstReset)
{
    CPrimitive* owner = node->GetPrimitive();
    auto made = MakeMask(*owner);
    ASSERT_TRUE(made);
    ASSERT_EQ(Load(SoftMaskRecord(3, true), [&](CArchive& ar) { made->Serialize(ar); }), -1);
    owner->AddEffect(std::move(made));
    auto* mask = dynamic_cast<CSoftMaskEffect*>(owner->GetEffectAt(0));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetPendingKeyCount(), 1u);
    owner->ResetEffects();
    EXPECT_EQ(mask->GetPendingKeyCount(), 0u);
    mask->LoadParameters(30);
    EXPECT_FLOAT_EQ(mask->GetValues().progress, 40.0f);
    EXPECT_FLOAT_EQ(mask->GetValues().direction, 45.0f);
    EXPECT_EQ(mask->GetValues().mirror, 1);
    EXPECT_TRUE(mask->GetValues().enabled);
    // A second reset writes nothing more.
    mask->SetValues({});
    owner->ResetEffects();
    mask->LoadParameters(30);
    EXPECT_FLOAT_EQ(mask->GetValues().progress, 40.0f);
}

TEST_F(SoftMaskOnPrimitive, OptionsAndColourModeIndex)
{
    CPrimitive* owner = node->GetPrimitive();
    auto mask = MakeMask(*owner);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetOptions(), kOptionForceOptimalDepth);
    EXPECT_EQ(mask->GetRenderPass(), 16);
    mask->SetPostRender(true);
    EXPECT_EQ(mask->GetRenderPass(), 32);
    for (int32_t index : {0, 1, 2}) {
        mask->SetColourModeIndex(index);
        EXPECT_EQ(mask->GetColourModeIndex(), index);
        EXPECT_EQ(mask->GetColourMode(), index + 1);
    }
    mask->SetOption(kOptionAverageColour, true);
    mask->SetOption(kOptionForceOptimalDepth, false);
    EXPECT_EQ(mask->GetOptions(), kOptionAverageColour);
}

} // namespace
