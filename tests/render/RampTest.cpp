// Ramp pictures drawn from colour anchors, their names, and the pool's
// gradient textures made from them.

#include "RenderTestSupport.h"

#include "render/Dib.h"
#include "render/MissingImageList.h"
#include "render/PixelBlock.h"
#include "render/RampImage.h"
#include "render/TextureDroplet.h"
#include "render/TextureFlags.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

// Twelve anchors: corners in use with the given colours, mid anchors off.
AnchorRamp Corners(uint32_t topLeft, uint32_t bottomLeft, uint32_t bottomRight, uint32_t topRight)
{
    AnchorRamp ramp{};
    for (AnchorInformation& anchor : ramp)
        anchor.alpha = 255;
    const std::pair<int, uint32_t> corners[] = {{0, topLeft}, {3, bottomLeft}, {6, bottomRight}, {9, topRight}};
    for (const auto& [index, colour] : corners) {
        ramp[static_cast<size_t>(index)].SetColor(colour);
        ramp[static_cast<size_t>(index)].inUse = 1;
    }
    return ramp;
}

// Adds a mid anchor and its buddy at `position` (the buddy at 1 - position).
void AddPair(AnchorRamp& ramp, int index, float position, uint32_t colour, uint32_t buddyColour)
{
    const int buddy = RampBuddy(index);
    ramp[static_cast<size_t>(index)].SetColor(colour);
    ramp[static_cast<size_t>(index)].position = position;
    ramp[static_cast<size_t>(index)].inUse = 1;
    ramp[static_cast<size_t>(buddy)].SetColor(buddyColour);
    ramp[static_cast<size_t>(buddy)].position = 1.0f - position;
    ramp[static_cast<size_t>(buddy)].inUse = 1;
}

uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }

TEST(RampImageTest, BuddiesAndLineCountsFollowTheAnchorTable)
{
    const int buddies[12] = {9, 8, 7, 6, 11, 10, 3, 2, 1, 0, 5, 4};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RampBuddy(i), buddies[i]) << i;
    EXPECT_EQ(RampBuddy(-1), -1);
    EXPECT_EQ(RampBuddy(12), -1);

    const int counts[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int c = 0; c < 9; ++c) {
        int32_t h = -1, v = -1;
        ASSERT_TRUE(RampLineCounts(c, &h, &v)) << c;
        EXPECT_EQ(h, counts[c][0]) << c;
        EXPECT_EQ(v, counts[c][1]) << c;
    }
    int32_t h = 0, v = 0;
    EXPECT_FALSE(RampLineCounts(-1, &h, &v));
    EXPECT_FALSE(RampLineCounts(9, &h, &v));
}

TEST(RampImageTest, CornerRampShadesBetweenTheCorners)
{
    // Black on the left, red on the right: red rises across the pixel centres.
    const AnchorRamp ramp = Corners(0x000000, 0x000000, 0x0000FF, 0x0000FF);
    CDib dib;
    ASSERT_TRUE(dib.CreateDibFromAnchor(4, 3, ramp.data(), kDrawCorners));
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.BitCount(), 32);
    const uint32_t expected[4] = {32, 96, 159, 223};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dib.PixelARGB(x, y), 0xFF000000u | expected[x] << 16) << x << "," << y;

    // Top white, bottom black (blue channel): falls from top to bottom, and
    // the bitmap keeps the top row last in memory.
    const AnchorRamp vertical = Corners(0xFF0000, 0x000000, 0x000000, 0xFF0000);
    ASSERT_TRUE(dib.CreateDibFromAnchor(1, 4, vertical.data(), kDrawCorners));
    const uint32_t blues[4] = {223, 159, 96, 32};
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(dib.PixelARGB(0, y) & 0xFF, blues[y]) << y;
    EXPECT_EQ(dib.Row(3)[0], 223) << "bottom row first in memory";
}

TEST(RampImageTest, AlphaIsKeptStraightInTheAlphaChannel)
{
    AnchorRamp ramp = Corners(0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00);
    for (int corner : {0, 3, 6, 9})
        ramp[static_cast<size_t>(corner)].alpha = 0;
    CDib dib;
    ASSERT_TRUE(dib.CreateDibFromAnchor(2, 2, ramp.data(), kDrawCorners));
    EXPECT_EQ(dib.PixelARGB(1, 1), 0x0000FF00u) << "colour not multiplied by alpha";
    ramp[0].alpha = 1000;  // out of range in a stored record: clamped
    ramp[3].alpha = 1000;
    ramp[6].alpha = 1000;
    ramp[9].alpha = 1000;
    ASSERT_TRUE(dib.CreateDibFromAnchor(2, 2, ramp.data(), kDrawCorners));
    EXPECT_EQ(dib.PixelARGB(0, 0) >> 24, 255u);
}

TEST(RampImageTest, HorizontalLinesSplitTheRampIntoBands)
{
    // Black corners and a red line: four rows of a 1 x 4 picture.
    struct Case
    {
        const char* what;
        DrawingCasesDef drawingCase;
        int first;             // anchors set: first and (when >= 0) second line
        float firstPosition;
        int second;
        float secondPosition;
        uint32_t reds[4];
        uint32_t secondRed = 0xFF;
    } cases[] = {
        {"one line in the middle", kDrawOneRowSplit, 1, 0.5f, -1, 0.0f, {64, 191, 191, 64}},
        {"only the second anchor in use", kDrawOneRowSplit, 2, 0.5f, -1, 0.0f, {64, 191, 191, 64}},
        {"line at the top", kDrawOneRowSplit, 1, 0.0f, -1, 0.0f, {223, 159, 96, 32}},
        // Two lines: the upper one is taken first whichever index holds it.
        // Red 100 at a quarter, 255 at three quarters.
        {"two lines, second anchor upper", kDrawTwoRowSplits, 1, 0.75f, 2, 0.25f, {50, 139, 216, 128}, 100},
    };
    for (const Case& c : cases) {
        AnchorRamp ramp = Corners(0, 0, 0, 0);
        AddPair(ramp, c.first, c.firstPosition, 0x0000FF, 0x0000FF);
        if (c.second >= 0)
            AddPair(ramp, c.second, c.secondPosition, c.secondRed, c.secondRed);
        CDib dib;
        ASSERT_TRUE(dib.CreateDibFromAnchor(1, 4, ramp.data(), c.drawingCase)) << c.what;
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(Red(dib.PixelARGB(0, y)), c.reds[y]) << c.what << " row " << y;
    }
}

TEST(RampImageTest, CrossingColourAveragesBothLines)
{
    // Line 1 at a quarter from the top (red 200 left, 100 right), line 4 in
    // the middle (red 40 bottom, 80 top). Pixel (1, 0) of a 3 x 2 picture
    // sits exactly on the crossing:
    // a = 200 + trunc(-100 * 0.5) = 150, b = 40 + trunc(40 * 0.25) = 50.
    AnchorRamp ramp = Corners(0, 0, 0, 0);
    AddPair(ramp, 1, 0.25f, 200, 100);
    AddPair(ramp, 4, 0.5f, 40, 80);
    CDib dib;
    ASSERT_TRUE(dib.CreateDibFromAnchor(3, 2, ramp.data(), kDrawOneRowOneColumn));
    EXPECT_EQ(dib.PixelARGB(1, 0), 0xFF000000u | 100u << 16);
    // Left of it, a third of the way from the left edge (200) to the crossing (100).
    EXPECT_EQ(dib.PixelARGB(0, 0), 0xFF000000u | 167u << 16);
}

TEST(RampImageTest, BadArgumentsLeaveTheBitmapEmpty)
{
    const AnchorRamp ramp = Corners(0xFFFFFF, 0, 0, 0);
    struct Case
    {
        const char* what;
        int width, height;
        const AnchorInformation* anchors;
        int drawingCase;
    } cases[] = {
        {"no anchors", 4, 4, nullptr, 0},
        {"case below 0", 4, 4, ramp.data(), -1},
        {"case above 8", 4, 4, ramp.data(), 9},
        {"zero width", 0, 4, ramp.data(), 0},
        {"negative height", 4, -4, ramp.data(), 0},
    };
    for (const Case& c : cases) {
        CDib dib;
        ASSERT_TRUE(dib.CreateDibFromAnchor(2, 2, ramp.data(), kDrawCorners));
        EXPECT_FALSE(dib.CreateDibFromAnchor(c.width, c.height, c.anchors, static_cast<DrawingCasesDef>(c.drawingCase)))
            << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
        EXPECT_FALSE(dib.IsRamp()) << c.what;
        EXPECT_TRUE(dib.GradatedName().isEmpty()) << c.what;
    }
    uint8_t pixel[4] = {};
    EXPECT_FALSE(DrawRamp(nullptr, 1, 1, 4, false, ramp.data(), 0));
    EXPECT_FALSE(DrawRamp(pixel, 2, 1, 4, false, ramp.data(), 0)) << "rows too short";
}

TEST(RampImageTest, GradatedNamesAreEqualForRampsThatDrawTheSame)
{
    const AnchorRamp base = Corners(0x102030, 0x405060, 0x708090, 0xA0B0C0);
    const QString name = CDib::GradatedName(base.data(), kDrawCorners);
    EXPECT_TRUE(name.startsWith(QStringLiteral("<RAMP> 0 #"))) << name.toStdString();
    EXPECT_TRUE(IsRampName(name));
    EXPECT_FALSE(IsRampName(QStringLiteral("C:\\ramp.png")));
    EXPECT_TRUE(CDib::GradatedName(nullptr, kDrawCorners).isEmpty());

    AnchorRamp unusedMid = base;
    unusedMid[1].SetColor(0xFFFFFF);  // case 0 draws no line
    unusedMid[1].position = 0.3f;
    AnchorRamp otherCorner = base;
    otherCorner[6].SetColor(0x708091);
    AnchorRamp otherAlpha = base;
    otherAlpha[9].alpha = 254;
    AnchorRamp withLine = base;
    AddPair(withLine, 1, 0.5f, 0xFF, 0xFF);
    AnchorRamp lineMoved = withLine;
    lineMoved[1].position = 0.6f;

    EXPECT_EQ(CDib::GradatedName(unusedMid.data(), kDrawCorners), name);
    EXPECT_NE(CDib::GradatedName(otherCorner.data(), kDrawCorners), name);
    EXPECT_NE(CDib::GradatedName(otherAlpha.data(), kDrawCorners), name);
    EXPECT_NE(CDib::GradatedName(base.data(), kDrawOneRowSplit), name) << "the case is part of the name";
    EXPECT_NE(CDib::GradatedName(withLine.data(), kDrawOneRowSplit),
              CDib::GradatedName(lineMoved.data(), kDrawOneRowSplit));

    CDib dib;
    ASSERT_TRUE(dib.CreateDibFromAnchor(8, 8, withLine.data(), kDrawOneRowSplit));
    EXPECT_TRUE(dib.IsRamp());
    EXPECT_EQ(dib.DrawingCase(), kDrawOneRowSplit);
    EXPECT_EQ(dib.Anchors()[8].Color(), 0xFFu);
    EXPECT_EQ(dib.GradatedName(), CDib::GradatedName(withLine.data(), kDrawOneRowSplit));
    CDib copy = dib;
    EXPECT_EQ(copy.GradatedName(), dib.GradatedName()) << "copies keep the ramp";
}

class RampTextureTest : public ::testing::Test
{
protected:
    void SetUp() override { orvia::ServiceOrDefault<CMissingImageList>().Clear(); }
    void TearDown() override { orvia::ServiceOrDefault<CMissingImageList>().Clear(); }

    TextureLogCapture log;
    CTextureManager pool;
    AnchorRamp ramp = Corners(0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF);
};

TEST_F(RampTextureTest, EqualRampsShareOnePictureAndOneTexture)
{
    TexData first, second;
    QString name;
    std::shared_ptr<CDib> picture;
    ASSERT_TRUE(pool.GetRampTexture(&first, &name, nullptr, ramp.data(), kDrawCorners, &picture));
    EXPECT_EQ(name, CDib::GradatedName(ramp.data(), kDrawCorners));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), CTextureManager::kRampSize);
    EXPECT_EQ(picture->Height(), CTextureManager::kRampSize);
    EXPECT_EQ(picture->Name(), name);
    EXPECT_GT(Red(picture->PixelARGB(0, 0)), 250u) << "top-left is the red corner";
    ASSERT_NE(first.pPixels, nullptr);
    EXPECT_EQ(first.pPixels->nTexWidth, CTextureManager::kRampSize);

    std::shared_ptr<CDib> again;
    ASSERT_TRUE(pool.GetRampTexture(&second, nullptr, nullptr, ramp.data(), kDrawCorners, &again));
    EXPECT_EQ(again, picture);
    EXPECT_EQ(second.pTexId, first.pTexId);
    EXPECT_EQ(pool.EntryCount(), 1u);
    EXPECT_EQ(pool.PictureCount(), 1u);
    EXPECT_EQ(pool.FindTexture(name, kTexPicture)->nRefCount.load(), 2);

    // Other parameters: another entry from the same picture.
    TexParams nearest;
    nearest.minFilter = nearest.magFilter = 0x2600;
    TexData third;
    ASSERT_TRUE(pool.GetRampTexture(&third, nullptr, &nearest, ramp.data(), kDrawCorners));
    EXPECT_NE(third.pTexId, first.pTexId);
    EXPECT_EQ(pool.EntryCount(), 2u);
    EXPECT_EQ(pool.PictureCount(), 1u);

    EXPECT_TRUE(pool.Release(name, kTexPicture));
    EXPECT_TRUE(pool.Release(name, kTexPicture));
    EXPECT_TRUE(pool.Release(name, kTexPicture, &nearest));
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(pool.PictureCount(), 1u) << "the picture stays until the purge";
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().Names().isEmpty());
}

TEST_F(RampTextureTest, TheTextureIsRemadeFromTheKeptPictureUntilThePurge)
{
    TexData record;
    QString name;
    ASSERT_TRUE(pool.GetRampTexture(&record, &name, nullptr, ramp.data(), kDrawCorners));
    ASSERT_TRUE(pool.Release(name, kTexPicture));
    ASSERT_EQ(pool.EntryCount(), 0u);

    // A look-up by name alone finds the picture.
    ASSERT_TRUE(pool.RetrieveTexture(&record, name, kTexPicture));
    ASSERT_NE(record.pPixels, nullptr);
    EXPECT_TRUE(pool.Release(name, kTexPicture));

    EXPECT_GE(pool.Purge(), 1u);
    EXPECT_EQ(pool.PictureCount(), 0u);
    EXPECT_FALSE(pool.RetrieveTexture(&record, name, kTexPicture));
    EXPECT_TRUE(log.Has("No picture for the ramp", 7));
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().Names().isEmpty()) << "a ramp is not a missing file";

    // Purge(name) forgets a picture still in use by nobody.
    ASSERT_TRUE(pool.GetRampTexture(&record, &name, nullptr, ramp.data(), kDrawCorners));
    EXPECT_TRUE(pool.Purge(name));
    EXPECT_EQ(pool.PictureCount(), 0u);
    EXPECT_TRUE(pool.Release(name, kTexPicture)) << "the entry is untouched";
}

TEST_F(RampTextureTest, BadRampsMakeNothing)
{
    struct Case
    {
        const char* what;
        const AnchorInformation* anchors;
        int drawingCase;
    } cases[] = {{"no anchors", nullptr, 0}, {"case 9", ramp.data(), 9}, {"case -1", ramp.data(), -1}};
    for (const Case& c : cases) {
        TexData record;
        record.pTexId = reinterpret_cast<uint32_t*>(0x1);
        std::shared_ptr<CDib> picture = std::make_shared<CDib>();
        EXPECT_FALSE(pool.GetRampTexture(&record, nullptr, nullptr, c.anchors,
                                         static_cast<DrawingCasesDef>(c.drawingCase), &picture))
            << c.what;
        EXPECT_TRUE(record.IsEmpty()) << c.what;
        EXPECT_EQ(picture, nullptr) << c.what;
        EXPECT_FALSE(pool.MakeGradientTexture(&record, QStringLiteral("grad"), nullptr, c.anchors,
                                              static_cast<DrawingCasesDef>(c.drawingCase)))
            << c.what;
    }
    EXPECT_EQ(pool.EntryCount(), 0u);
    EXPECT_EQ(pool.PictureCount(), 0u);
}

TEST_F(RampTextureTest, GradientMakerAndPictureHandBack)
{
    TexData record;
    ASSERT_TRUE(pool.MakeGradientTexture(&record, QStringLiteral("surface ramp"), nullptr, ramp.data(),
                                         kDrawCorners));
    EXPECT_NE(record.pTexId, nullptr);
    EXPECT_EQ(record.strWideName, QStringLiteral("surface ramp"));
    EXPECT_EQ(pool.PictureCount(), 1u) << "the maker keeps the picture under the name";
    EXPECT_TRUE(pool.Release(QStringLiteral("surface ramp"), kTexPicture));
    ASSERT_TRUE(pool.RetrieveTexture(&record, QStringLiteral("surface ramp"), kTexPicture)) << "made again from it";
    EXPECT_TRUE(pool.Release(QStringLiteral("surface ramp"), kTexPicture));
    EXPECT_TRUE(orvia::ServiceOrDefault<CMissingImageList>().Names().isEmpty());

    ASSERT_TRUE(pool.MakeGradientTexture(&record, QString(), nullptr, ramp.data(), kDrawCorners));
    EXPECT_EQ(record.strWideName, CDib::GradatedName(ramp.data(), kDrawCorners)) << "empty name: the gradated one";

    auto picture = std::make_shared<CDib>();
    EXPECT_FALSE(pool.HandBackPicture(QStringLiteral("x"), picture)) << "an empty picture";
    ASSERT_TRUE(picture->CreateDibFromAnchor(4, 4, ramp.data(), kDrawCorners));
    EXPECT_FALSE(pool.HandBackPicture(QString(), picture));
    EXPECT_EQ(pool.FindPicture(QStringLiteral("x")), nullptr);
    EXPECT_TRUE(pool.HandBackPicture(QStringLiteral("x"), picture));
    EXPECT_EQ(pool.FindPicture(QStringLiteral("x"), kTexPicture), picture);
    auto other = std::make_shared<CDib>(*picture);
    EXPECT_TRUE(pool.HandBackPicture(QStringLiteral("x"), other));
    EXPECT_EQ(pool.FindPicture(QStringLiteral("x")), other) << "the hand-back replaces";
}

} // namespace
} // namespace orvia::test
