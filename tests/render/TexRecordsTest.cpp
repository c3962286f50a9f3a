// The records every textured object exchanges with the pool: sampling
// parameters, their property mapping and matching, and the record copies.

#include "render/PixelBlock.h"
#include "render/ports/TexturePropertySource.h"
#include "render/TexData.h"
#include "render/TexInfo.h"
#include "render/TexParams.h"
#include "render/TextureNames.h"
#include "scene/primitive/Primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace {

// A primitive answering only the properties it was given.
class FakeProperties : public orvia::ITexturePropertySource
{
public:
    std::map<int, int> ints;
    std::map<int, bool> bools;
    std::map<int, unsigned> filters;
    std::map<int, double> doubles;
    mutable std::vector<int> surfacesAsked;

    bool GetTextureIntProperty(int id, int surface, int, int, int* value) const override
    {
        surfacesAsked.push_back(surface);
        return Answer(ints, id, value);
    }
    bool GetTextureBoolProperty(int id, int, int, bool, bool* value) const override { return Answer(bools, id, value); }
    bool GetTextureFilterProperty(int id, int, int, unsigned, unsigned* value) const override
    {
        return Answer(filters, id, value);
    }
    bool GetTextureDoubleProperty(int id, int, int, double, double* value) const override
    {
        return Answer(doubles, id, value);
    }

private:
    template <typename T>
    static bool Answer(const std::map<int, T>& values, int id, T* value)
    {
        const auto found = values.find(id);
        if (found == values.end())
            return false;
        *value = found->second;
        return true;
    }
};

TEST(TexParams, EnvironmentModeOfEachIndex)
{
    const struct {
        int index;
        uint32_t mode;
    } cases[] = {{0, 0x2101}, {1, 0x2100}, {2, 2}, {3, 0x2100}, {4, 0x1E01}, {5, 0x2100}, {-1, 0x2100}};
    for (const auto& c : cases)
        EXPECT_EQ(TexParams::EnvModeFromIndex(c.index), c.mode) << "index " << c.index;
}

TEST(TexParams, UnansweredPropertiesLeaveTheResetRecord)
{
    FakeProperties none;
    TexParams params;
    params.LoadFromPrimitive(&none, 2, 1);
    TexParams expected;
    expected.surface = 2;
    expected.texture = 1;
    EXPECT_EQ(params, expected);
    EXPECT_EQ(params.surface, 2);
    EXPECT_EQ(params.texture, 1);
    // Surfaces are asked for from 1.
    ASSERT_FALSE(none.surfacesAsked.empty());
    EXPECT_EQ(none.surfacesAsked.front(), 3);
}

TEST(TexParams, AnsweredPropertiesFillEveryField)
{
    FakeProperties all;
    all.ints = {{TexParams::kEnvModeProperty, 4}, {TexParams::kWrapProperty, 0x812F}, {TexParams::kTexGenProperty, 2}};
    all.bools = {{TexParams::kRGBOrderProperty, true}};
    all.filters = {{TexParams::kMinFilterProperty, 0x2703}, {TexParams::kMagFilterProperty, 0x2600}};
    all.doubles = {{TexParams::kAnisotropyProperty, 8.0}};
    TexParams params;
    params.LoadFromPrimitive(&all, 0, 0);
    EXPECT_EQ(params.envMode, 0x1E01u);
    EXPECT_EQ(params.wrap, 0x812Fu);
    EXPECT_EQ(params.texGen, 2);
    EXPECT_EQ(params.bBGR, 0u) << "RGB order means not BGR";
    EXPECT_EQ(params.minFilter, 0x2703u);
    EXPECT_EQ(params.magFilter, 0x2600u);
    EXPECT_FLOAT_EQ(params.maxAnisotropy, 8.0f);

    all.bools[TexParams::kRGBOrderProperty] = false;
    params.LoadFromPrimitive(&all, 0, 0);
    EXPECT_EQ(params.bBGR, 1u);
}

// A scene primitive answering surface properties by (property, surface, texture).
class PropertyPrimitive : public CPrimitive
{
public:
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    std::map<Key, int32_t> ints;
    std::map<Key, bool> bools;
    std::map<Key, double> doubles;

    bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value) override
    {
        return Answer(ints, {property, surface, channel}, value);
    }
    bool GetSurfaceBool(int32_t property, int32_t surface, int32_t channel, bool* value) override
    {
        return Answer(bools, {property, surface, channel}, value);
    }
    bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value) override
    {
        return Answer(doubles, {property, surface, channel}, value);
    }

private:
    template <typename T>
    static bool Answer(const std::map<Key, T>& values, const Key& key, T* value)
    {
        const auto found = values.find(key);
        if (found == values.end())
            return false;
        *value = found->second;
        return true;
    }
};

TEST(TexParams, ScenePrimitivesAnswerThroughTheirSurfaceProperties)
{
    PropertyPrimitive primitive;
    // Surface index 1 is asked for as surface 2; texture 3 stays 3.
    primitive.ints = {{{TexParams::kEnvModeProperty, 2, 3}, 0},
                      {{TexParams::kWrapProperty, 2, 3}, 0x812F},
                      {{TexParams::kMinFilterProperty, 2, 3}, 0x2703},
                      {{TexParams::kMagFilterProperty, 2, 3}, 0x2600},
                      {{TexParams::kEnvModeProperty, 1, 3}, 4}};   // another surface: not read
    primitive.bools = {{{TexParams::kRGBOrderProperty, 2, 3}, true}};
    primitive.doubles = {{{TexParams::kAnisotropyProperty, 2, 3}, 4.0}};
    TexParams params;
    params.LoadFromPrimitive(&primitive, 1, 3);
    EXPECT_EQ(params.envMode, 0x2101u);
    EXPECT_EQ(params.wrap, 0x812Fu);
    EXPECT_EQ(params.texGen, 0) << "unanswered";
    EXPECT_EQ(params.bBGR, 0u);
    EXPECT_EQ(params.minFilter, 0x2703u);
    EXPECT_EQ(params.magFilter, 0x2600u);
    EXPECT_FLOAT_EQ(params.maxAnisotropy, 4.0f);
    EXPECT_EQ(params.surface, 1);
    EXPECT_EQ(params.texture, 3);

    // The base primitive answers nothing yet: the defaults stay.
    CPrimitive plain;
    TexParams defaults;
    defaults.LoadFromPrimitive(&plain, 0, 0);
    EXPECT_EQ(defaults, TexParams{});
    defaults.LoadFromPrimitive(static_cast<CPrimitive*>(nullptr), 2, 1);
    EXPECT_EQ(defaults.surface, 2);
}

TEST(TexParams, MatchingIgnoresSurfaceAndTextureButNotSampling)
{
    TexParams a;
    TexParams b;
    b.surface = 3;
    b.texture = 2;
    EXPECT_EQ(a, b);

    const auto differs = [](void (*change)(TexParams&)) {
        TexParams base;
        TexParams other;
        change(other);
        return base != other;
    };
    EXPECT_TRUE(differs([](TexParams& p) { p.envMode = 0x2101; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.wrap = 0x812F; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.texGen = 1; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.bBGR = 1; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.minFilter = 0x2600; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.magFilter = 0x2600; }));
    EXPECT_TRUE(differs([](TexParams& p) { p.maxAnisotropy = 2.0f; }));

    TexParams nan;
    nan.maxAnisotropy = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(nan, nan) << "a NaN anisotropy never matches";
}

TEST(TexData, CopiesShareTheTargetsAndDuplicateTheNames)
{
    PixelBlock* block = PixelBlock::Create(4, 4, 4);
    uint32_t name = 7;
    TexData source;
    source.pPixels = block;
    source.pTexId = &name;
    source.strWideName = QStringLiteral("pic.png");
    source.strName = "pic.png";
    TexData copy;
    copy = source;
    EXPECT_EQ(copy.pPixels, block);
    EXPECT_EQ(copy.pTexId, &name);
    EXPECT_EQ(copy.TextureName(), 7u);
    source.strWideName = QStringLiteral("other");
    EXPECT_EQ(copy.strWideName, QStringLiteral("pic.png"));
    EXPECT_TRUE(TexData{}.IsEmpty());
    PixelBlock::Free(block);
}

TEST(TexInfo, StartsEmpty)
{
    TexInfo info;
    EXPECT_FALSE(info.HasSize());
    EXPECT_EQ(info.nFlags, 0u);
    EXPECT_EQ(info.nTransparency, 0);
    EXPECT_TRUE(info.strName.isEmpty());
}

TEST(PixelBlock, RefusesBadAndOversizedBlocks)
{
    EXPECT_EQ(PixelBlock::Create(0, 4, 4), nullptr);
    EXPECT_EQ(PixelBlock::Create(4, 4, 5), nullptr);
    EXPECT_EQ(PixelBlock::Create(70000, 70000, 4), nullptr);
    PixelBlock* block = PixelBlock::Create(3, 2, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->pBits[17], 0) << "zeroed";
    PixelBlock::Free(block);
    PixelBlock::Free(nullptr);
}

TEST(TextureNames, RoundToPowerOfTwoThresholds)
{
    const struct {
        int n, maximum, expected;
    } cases[] = {
        {1, 0, 32},       {47, 0, 32},      {48, 0, 64},     {95, 0, 64},     {96, 0, 128},
        {191, 0, 128},    {192, 0, 256},    {1535, 0, 1024}, {1536, 0, 2048}, {100000, 0, 2048},
        {1920, 1024, 1024}, {1920, 4096, 2048}, {40, 16, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPowerOfTwo(c.n, c.maximum), c.expected) << c.n << " limited to " << c.maximum;
}

TEST(TextureNames, ClearName)
{
    EXPECT_TRUE(IsClearTextureName(u"[clear]"));
    EXPECT_FALSE(IsClearTextureName(u"[Clear]"));
    EXPECT_FALSE(IsClearTextureName(u"clear"));
    EXPECT_FALSE(IsClearTextureName(u""));
}

} // namespace
