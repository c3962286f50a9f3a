// The 2D image primitive's own state: texture parameters, option and storage
// words, its starting pixel aspect, numbered properties, the data-link record
// and the size a streamed picture takes.

#include "ImagePrimitiveSupport.h"

#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/ImageWords.h"
#include "render/PixelBlock.h"
#include "render/TexParams.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using orvia::test::TestImageHost;

TEST(ImageTexParams, EqualityIgnoresSurfaceAndTextureOnly)
{
    TexParams a;
    TexParams b;
    b.surface = 3;
    b.texture = 2;
    EXPECT_TRUE(a == b);

    struct Change
    {
        const char* name;
        void (*apply)(TexParams&);
    };
    const Change changes[] = {
        {"envMode", [](TexParams& p) { p.envMode = 0x2101; }},
        {"wrap", [](TexParams& p) { p.wrap = 0x812F; }},
        {"texGen", [](TexParams& p) { p.texGen = 1; }},
        {"bBGR", [](TexParams& p) { p.bBGR = 1; }},
        {"minFilter", [](TexParams& p) { p.minFilter = 0x2703; }},
        {"magFilter", [](TexParams& p) { p.magFilter = 0x2600; }},
        {"anisotropy", [](TexParams& p) { p.maxAnisotropy = 2.0f; }},
        {"NaN anisotropy", [](TexParams& p) { p.maxAnisotropy = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TexParams c;
        change.apply(c);
        EXPECT_FALSE(a == c);
    }
}

TEST(ImageTexParams, EnvModeFromIndex)
{
    const std::pair<int, uint32_t> table[] = {{0, 0x2101}, {1, 0x2100}, {2, 2},      {3, 0x2100},
                                              {4, 0x1E01}, {5, 0x2100}, {-1, 0x2100}};
    for (const auto& [index, mode] : table) {
        SCOPED_TRACE(index);
        EXPECT_EQ(TexParams::EnvModeFromIndex(index), mode);
    }
}

TEST(ImageTexParams, ImageOrderGivesTheBgrFlag)
{
    C2DObjectPrimitive image;
    EXPECT_EQ(image.MakeTexParams().bBGR, 0u);
    image.m_bRGBOrder = false;
    EXPECT_EQ(image.MakeTexParams().bBGR, 1u);
}

TEST(ImagePrimitive, OptionWordBits)
{
    struct Case
    {
        uint32_t bit;
        bool (*read)(const C2DObjectPrimitive&);
    };
    const Case cases[] = {
        {orvia::kImageOptionMask, [](const C2DObjectPrimitive& i) { return i.CPrimitive::IsMaskObject(); }},
        {orvia::kImageOptionBit1, [](const C2DObjectPrimitive& i) { return i.m_bOptionBit1; }},
        {orvia::kImageOptionAlphaTrim, [](const C2DObjectPrimitive& i) { return i.IsAlphaTrimObject(); }},
        {orvia::kImageOptionSoftMask, [](const C2DObjectPrimitive& i) { return i.IsSoftMask(); }},
        {orvia::kImageOptionNonPow2, [](const C2DObjectPrimitive& i) { return i.m_bNonPow2; }},
        {orvia::kImageOptionAnimatedColour, [](const C2DObjectPrimitive& i) { return i.m_bAnimatedColour; }},
        {orvia::kImageOptionPixelAlign, [](const C2DObjectPrimitive& i) { return i.m_bPixelAlign; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        C2DObjectPrimitive image;
        image.SetOptionBits(c.bit | 0xFFFFFF00u);
        EXPECT_TRUE(c.read(image));
        EXPECT_EQ(image.GetOptionBits(), c.bit);
    }
    // Setting the word takes the alpha-border state from the border byte.
    C2DObjectPrimitive image;
    image.m_bAlphaBorder = true;
    image.SetOptionBits(0);
    EXPECT_FALSE(image.m_bAlphaBorderAbsent);
}

TEST(ImagePrimitive, StorageWordBits)
{
    C2DObjectPrimitive image;
    EXPECT_EQ(image.GetStorageBits(), orvia::kImageStorageEmbedded | orvia::kImageStorageAlphaBorderOff);
    for (uint32_t word = 0; word < 8; ++word) {
        SCOPED_TRACE(word);
        image.SetStorageBits(word | 0xF0);
        EXPECT_EQ(image.GetStorageBits(), word);
        EXPECT_EQ(image.IsEmbedded(), (word & 1) != 0);
        EXPECT_EQ(image.m_bCompressed, (word & 2) != 0);
        EXPECT_EQ(image.m_bAlphaBorderOff, (word & 4) != 0);
    }
}

TEST(ImagePrimitive, StartingPixelAspect)
{
    {
        C2DObjectPrimitive image; // no main window: a square canvas
        EXPECT_DOUBLE_EQ(image.GetPixelAspect(), 0.9);
    }
    struct Case
    {
        int32_t channel;
        double canvas;
        double expected;
    };
    const Case cases[] = {{0, 1.0, 0.9}, {1, 1.0, 1.0}, {1, 1.1, 1.0}, {2, 1.1, 1.1}, {0, 0.9, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TestImageHost host;
        host.channel = c.channel;
        host.pixelAspect = c.canvas;
        C2DObjectPrimitive image;
        EXPECT_DOUBLE_EQ(image.GetPixelAspect(), c.expected);
        EXPECT_DOUBLE_EQ(image.m_dPixelAspect, c.expected);
    }
}

TEST(ImagePrimitive, PixelAspectChangeResizesTheQuad)
{
    C2DObjectPrimitive image;
    image.m_dQuadWidth = 3.0;
    image.m_dQuadHeight = 2.0;
    image.SetRebuildFlag(false);
    image.SetPixelAspect(image.GetPixelAspect()); // unchanged
    EXPECT_DOUBLE_EQ(image.m_dQuadWidth, 3.0);
    EXPECT_FALSE(image.GetRebuildFlag());
    image.SetPixelAspect(1.2);
    EXPECT_DOUBLE_EQ(image.m_dQuadWidth, 0.0);
    EXPECT_TRUE(image.GetRebuildFlag());
    EXPECT_DOUBLE_EQ(image.m_dPixelAspect, 1.2);
}

TEST(ImagePrimitive, ColourPropertyKeysThePreviousAndTheNewColour)
{
    CSceneGraph scene(false);
    auto* image = new C2DObjectPrimitive();
    auto* node = new CNode(image, &scene, true);
    node->SetName(QStringLiteral("Logo"));
    ASSERT_EQ(scene.AddLink(node, nullptr, 1, true), 1);
    CTransformation* transformation = node->GetTransformation();
    ASSERT_NE(transformation, nullptr);
    transformation->Resize(30.0f, false, true);
    transformation->DeleteKey(orvia::attr::RGBADiffuse, 0, false);
    if (transformation->FindKey(orvia::attr::RGBADiffuse, 0))
        GTEST_SKIP() << "the start key of the colour cannot be removed here";
    transformation->SetCurrentFrame(10);
    ASSERT_EQ(image->GetCurrentFrame(), node->GetStartFrame() + 10);

    image->m_fTint = {0.0f, 1.0f, 0.0f}; // green before
    ASSERT_TRUE(image->SetDoubleValue(C2DObjectPrimitive::kPropColour, 0, 255.0));
    const KeyFrame* first = transformation->FindKey(orvia::attr::RGBADiffuse, 0);
    const KeyFrame* second = transformation->FindKey(orvia::attr::RGBADiffuse, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(first->value, 0x00FF00);
    EXPECT_DOUBLE_EQ(second->value, 255.0);
    EXPECT_TRUE(image->m_bAnimatedColour);
    EXPECT_FLOAT_EQ(image->m_fTint[0], 1.0f);
    EXPECT_FLOAT_EQ(image->m_fTint[1], 0.0f);
    EXPECT_FLOAT_EQ(image->m_fTint[2], 0.0f);
}

TEST(ImagePrimitive, ColourWithoutNodeOnlyTints)
{
    C2DObjectPrimitive image;
    ASSERT_TRUE(image.SetDoubleValue(C2DObjectPrimitive::kPropColour, 0, 0x804020));
    EXPECT_FALSE(image.m_bAnimatedColour);
    double colour = 0.0;
    ASSERT_TRUE(image.GetDoubleValue(C2DObjectPrimitive::kPropColour, 0, &colour));
    EXPECT_DOUBLE_EQ(colour, 0x804020);
}

TEST(ImagePrimitive, NumberedProperties)
{
    C2DObjectPrimitive image;
    int32_t value = 0;
    ASSERT_TRUE(image.GetIntValue(C2DObjectPrimitive::kPropEnvMode, 0, &value));
    EXPECT_EQ(value, 0x2100);
    EXPECT_FALSE(image.GetIntValue(C2DObjectPrimitive::kPropSourceKind, 0, &value)); // no name

    std::string name;
    EXPECT_FALSE(image.GetStringValue(C2DObjectPrimitive::kPropFileName, 0, &name));
    EXPECT_TRUE(name.empty());
    image.SetName("ImgEffect.Ripple");
    ASSERT_TRUE(image.GetStringValue(C2DObjectPrimitive::kPropFileName, 0, &name));
    EXPECT_EQ(name, "Ripple");
    ASSERT_TRUE(image.GetIntValue(C2DObjectPrimitive::kPropSourceKind, 0, &value));
    EXPECT_EQ(value, 3);
    image.SetName("logo.png");
    ASSERT_TRUE(image.GetIntValue(C2DObjectPrimitive::kPropSourceKind, 0, &value));
    EXPECT_EQ(value, 1);

    bool rgb = false;
    ASSERT_TRUE(image.GetBoolProperty(C2DObjectPrimitive::kPropRGBOrder, 0, &rgb));
    EXPECT_TRUE(rgb);
    EXPECT_FALSE(image.SetStringValue(C2DObjectPrimitive::kPropFileName, 0, "x"));
    EXPECT_TRUE(image.SetDoubleValue(C2DObjectPrimitive::kPropTexXScale, 0, 2.0));
    EXPECT_FALSE(image.SetDoubleValue(99, 0, 2.0));
    // The wrap already stored changes nothing.
    EXPECT_TRUE(image.SetIntValue(C2DObjectPrimitive::kPropWrap, 0, 0x2901));
}

TEST(ImagePrimitive, DataLinkTextsAreCopiedBounded)
{
    C2DObjectPrimitive image;
    DBLinkInfo in;
    const std::string longText(200, 'x');
    std::memset(in.szDataSource, 'y', sizeof in.szDataSource); // no terminator at all
    DBLinkInfo::CopyText(in.szTable, "Players");
    DBLinkInfo::CopyText(in.szField, longText);
    in.nRecord = 7;
    in.nOption = 3;
    EXPECT_EQ(in.szField[79], '\0');
    EXPECT_FALSE(image.SetDataLink(1, &in));
    ASSERT_TRUE(image.SetDataLink(0, &in));
    EXPECT_EQ(image.GetDBLinkRecord().strDataSource, std::string(80, 'y'));

    DBLinkInfo out;
    ASSERT_TRUE(image.GetDataLink(&out));
    EXPECT_EQ(std::string(out.szDataSource), std::string(79, 'y'));
    EXPECT_STREQ(out.szTable, "Players");
    EXPECT_EQ(std::string(out.szField), std::string(79, 'x'));
    EXPECT_EQ(out.nRecord, 7);
    EXPECT_EQ(out.nOption, 3);
}

TEST(ImagePrimitive, MemorySize)
{
    C2DObjectPrimitive image;
    image.m_nWidth = 10;
    image.m_nHeight = 4;
    image.m_nBytesPerPixel = 4;
    image.SetNamesFromText("logo.png");
    image.SetName("Logo");
    EXPECT_EQ(image.GetMemorySize(), 160u + 1148u + 8u + 4u + 4u + 12u);
    image.SetSavedPixels(PixelBlock::Create(2, 2, 4));
    EXPECT_EQ(image.GetMemorySize(), 160u + 1148u + 160u + 12u + 8u + 4u + 4u + 12u);
}

TEST(ImagePrimitive, ResetViewportKeepsFitModesMinusOneAndThree)
{
    C2DObjectPrimitive image;
    const std::pair<int32_t, int32_t> cases[] = {{-1, -1}, {3, 3}, {1, 0}, {0, 0}, {2, 0}};
    for (const auto& [mode, answer] : cases) {
        SCOPED_TRACE(mode);
        image.m_rcViewport = {1, 2, 3, 4};
        image.SetFitMode(mode);
        EXPECT_EQ(image.ResetViewport(), answer);
        EXPECT_EQ(image.m_rcViewport[2], answer == 0 ? 0 : 3);
    }
}

} // namespace

#include "objects2d/ImageRegistration.h"
#include "scene/primitive/PrimitiveFactory.h"

namespace {

TEST(ImagePrimitive, FactoryMakesImagesOnceRegistered)
{
    orvia::RegisterImagePrimitive();
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::Image2D);
    ASSERT_NE(dynamic_cast<C2DObjectPrimitive*>(made.get()), nullptr);
    EXPECT_EQ(made->GetTypeId(), orvia::ptype::Image2D);
    EXPECT_EQ(made->GetSurfaceCount(), 1);
}

} // namespace
