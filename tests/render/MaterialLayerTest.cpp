// Texture parameters from a 3D model's material layers, and layer chains.

#include "render/MaterialLayerTexture.h"
#include "render/ports/TexturePropertySource.h"
#include "render/TexParams.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

// Answers the wrap property (41) when set; records every (surface, texture) asked.
class RecordingProperties : public ITexturePropertySource
{
public:
    bool GetTextureIntProperty(int id, int surface, int texture, int, int* value) const override
    {
        asked.emplace_back(surface, texture);
        if (id == TexParams::kWrapProperty && wrap) {
            *value = wrap;
            return true;
        }
        return false;
    }
    bool GetTextureBoolProperty(int, int, int, bool, bool*) const override { return false; }
    bool GetTextureFilterProperty(int, int, int, unsigned, unsigned*) const override { return false; }
    bool GetTextureDoubleProperty(int, int, int, double, double*) const override { return false; }

    int wrap = 0;
    mutable std::vector<std::pair<int, int>> asked;
};

// A material with `count` layers chained (element 0 the material itself).
std::vector<MaterialLayerTexture> Chain(size_t count)
{
    std::vector<MaterialLayerTexture> layers(count);
    for (size_t i = 0; i + 1 < count; ++i) {
        layers[i].next = &layers[i + 1];
        layers[i + 1].parent = &layers[i];
    }
    return layers;
}

TEST(MaterialLayerTest, ChainedLayersAreCountedThroughTheNextLinks)
{
    EXPECT_EQ(CountChainedLayers(nullptr), 0);
    std::vector<MaterialLayerTexture> layers = Chain(4);
    const int32_t after[4] = {3, 2, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(CountChainedLayers(&layers[i]), after[i]) << i;
        EXPECT_EQ(layers[i].ChainPosition(), static_cast<int32_t>(i)) << i;
    }
}

TEST(MaterialLayerTest, LoopingChainsEndAtTheFirstLayerMetTwice)
{
    struct Case
    {
        const char* what;
        size_t count;
        size_t loopFrom, loopTo;   // last.next = layers[loopTo] when loopFrom is the last
        size_t start;
        int32_t expected;
    } cases[] = {
        {"back to the first", 3, 2, 0, 0, 2},
        {"back to the middle", 4, 3, 1, 0, 3},
        {"onto itself", 2, 1, 1, 0, 1},
        {"start inside the loop", 4, 3, 1, 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<MaterialLayerTexture> layers = Chain(c.count);
        layers[c.loopFrom].next = &layers[c.loopTo];
        EXPECT_EQ(CountChainedLayers(&layers[c.start]), c.expected) << c.what;
    }
    std::vector<MaterialLayerTexture> layers = Chain(2);
    layers[0].parent = &layers[1];
    EXPECT_EQ(layers[1].ChainPosition(), 1) << "a parent loop";
}

TEST(MaterialLayerTest, LayerFieldsThenPrimitivePropertiesFillTheParameters)
{
    const struct Case
    {
        int environment;
        uint32_t envMode;
        bool nativeOrder;
        uint32_t bgr;
    } cases[] = {{0, 0x2101, true, 0}, {1, 0x2100, false, 1}, {2, 2, true, 0}, {4, 0x1E01, false, 1}};
    for (const Case& c : cases) {
        std::vector<MaterialLayerTexture> layers = Chain(3);
        MaterialLayerTexture& layer = layers[2];
        layer.groupIndex = 5;
        layer.environmentIndex = c.environment;
        layer.wrapMode = 0x812F;  // GL_CLAMP_TO_EDGE
        layer.texGen = 3;
        layer.nativeByteOrder = c.nativeOrder;
        RecordingProperties primitive;
        TexParams params;
        params.LoadFromMaterialLayer(&layer, &primitive);
        EXPECT_EQ(params.envMode, c.envMode) << c.environment;
        EXPECT_EQ(params.wrap, 0x812Fu);
        EXPECT_EQ(params.texGen, 3);
        EXPECT_EQ(params.bBGR, c.bgr);
        EXPECT_EQ(params.surface, 5);
        EXPECT_EQ(params.texture, 2) << "the layer's place in its chain";
        ASSERT_FALSE(primitive.asked.empty());
        EXPECT_EQ(primitive.asked.front(), std::make_pair(6, 2)) << "surfaces counted from 1";
    }

    // The primitive's own property wins over the layer's field.
    std::vector<MaterialLayerTexture> layers = Chain(1);
    layers[0].wrapMode = 0x812F;
    RecordingProperties primitive;
    primitive.wrap = 0x2900;
    TexParams params;
    params.LoadFromMaterialLayer(&layers[0], &primitive);
    EXPECT_EQ(params.wrap, 0x2900u);
    EXPECT_EQ(params.texture, 0);

    TexParams untouched;
    untouched.wrap = 1;
    untouched.LoadFromMaterialLayer(nullptr, &primitive);
    EXPECT_EQ(untouched.wrap, 1u) << "a null layer changes nothing";
    EXPECT_EQ(untouched.surface, 0);
}

} // namespace
} // namespace orvia::test
