// Effect parameters: the stored layout, comparisons, colour words, range
// checks, edges and the shared bitmap font.

#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

std::vector<uint8_t> RecordOf(const EFFPAR& e)
{
    std::vector<uint8_t> bytes(EFFPAR::kRecordSize);
    e.WriteRecord(bytes.data());
    return bytes;
}

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(Engine2DEffpar, NewRecordHoldsTheDefaultsAtTheirOffsets)
{
    const std::vector<uint8_t> bytes = RecordOf(EFFPAR());
    EXPECT_EQ(At<uint32_t>(bytes, 0), 0xFFFFFFu);   // white face
    EXPECT_EQ(At<double>(bytes, 40), 1.0);          // aspect
    EXPECT_EQ(At<int32_t>(bytes, 48), 4);           // sample ratio
    EXPECT_EQ(At<int32_t>(bytes, 56), 1);           // anti-alias
    EXPECT_EQ(At<int32_t>(bytes, 232), 5);          // edge 0 size
    EXPECT_EQ(At<int32_t>(bytes, 256), 135);        // edge 0 angle
    EXPECT_EQ(At<int32_t>(bytes, 448), 0);          // no edges in use
    EXPECT_EQ(bytes[2263], 0);                      // no face texture
    EXPECT_EQ(At<int32_t>(bytes, 3644), 0);         // no face ramp
}

TEST(Engine2DEffpar, FieldsLandAtTheirOffsets)
{
    struct Case
    {
        const char* field;
        std::function<void(EFFPAR&)> set;
        size_t offset;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {"leading", [](EFFPAR& e) { e.leading = 7; }, 72, {7, 0, 0, 0}},
        {"kerning", [](EFFPAR& e) { e.kerning = -2; }, 76, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"space width", [](EFFPAR& e) { e.spaceWidth = 9; }, 80, {9, 0, 0, 0}},
        {"edge 1 colour", [](EFFPAR& e) { e.edgeColor[1] = 0x123456; }, 332, {0x56, 0x34, 0x12, 0}},
        {"edge 2 texture switch", [](EFFPAR& e) { e.edgeHasTexture[2] = 1; }, 2266, {1}},
        {"edge 1 texture name", [](EFFPAR& e) { e.SetEdgeTextureName(1, "ab"); }, 727, {'a', 'b', 0}},
        {"face texture name", [](EFFPAR& e) { e.SetFaceTextureName("tex"); }, 2008, {'t', 'e', 'x', 0}},
        {"face ramp anchor 0 in use", [](EFFPAR& e) { e.faceRamp[0].inUse = 1; }, 2285, {1}},
        {"edge 1 ramp anchor 0 in use", [](EFFPAR& e) { e.edgeRamp[1][0].inUse = 1; }, 2481 + 192, {1}},
        {"edge 3 ramp switch", [](EFFPAR& e) { e.edgeHasRamp[3] = 1; }, 3660, {1, 0, 0, 0}},
        {"update flag", [](EFFPAR& e) { e.updateFlag = 1; }, 2004, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EFFPAR e;
        c.set(e);
        const std::vector<uint8_t> bytes = RecordOf(e);
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), bytes.begin() + static_cast<long>(c.offset)))
            << c.field;
    }
}

TEST(Engine2DEffpar, BasicallyTheSameIgnoresIdentityAndBookkeeping)
{
    struct Case
    {
        const char* change;
        std::function<void(EFFPAR&)> apply;
        bool same;
    };
    const std::vector<Case> cases = {
        {"new identity", [](EFFPAR& e) { e.NewGuid(); }, true},
        {"changed mark", [](EFFPAR& e) { e.changedMark = 1; }, true},
        {"apply mode", [](EFFPAR& e) { e.applyMode = 2; }, true},
        {"update flag", [](EFFPAR& e) { e.updateFlag = 1; }, true},
        {"face colour", [](EFFPAR& e) { e.faceColor = 0x112233; }, false},
        {"edge count", [](EFFPAR& e) { e.edgeCount = 1; }, false},
        {"edge texture", [](EFFPAR& e) { e.SetEdgeTextureName(5, "x.png"); }, false},
    };
    for (const Case& c : cases) {
        EFFPAR a;
        EFFPAR b;
        c.apply(b);
        EXPECT_EQ(EFFPAR::IsBasicallyTheSame(a, b), c.same) << c.change;
        EXPECT_EQ(a == b, false) << c.change;
    }
}

TEST(Engine2DEffpar, ColourWordsKeepTheirAlpha)
{
    for (uint32_t alpha : {0u, 1u, 128u, 129u, 200u, 255u}) {
        EFFPAR e;
        e.faceHasTexture = 1;
        e.faceHasRamp = 1;
        e.SetFaceColorWithAlpha((alpha << 24) | 0x123456);
        EXPECT_EQ(e.FaceColorWithAlpha(), (alpha << 24) | 0x123456) << alpha;
        EXPECT_EQ(e.transparency, static_cast<int32_t>((255 - alpha) * 100 / 255));
        EXPECT_EQ(e.faceHasTexture, 0);
        EXPECT_EQ(e.faceHasRamp, 0);
    }
    // A transparency set on its own wins over the remembered alpha.
    EFFPAR e;
    e.SetFaceColorWithAlpha(0x80FFFFFF);
    e.transparency = 0;
    EXPECT_EQ(e.FaceColorWithAlpha() >> 24, 255u);
}

TEST(Engine2DEffpar, ValidateBringsFieldsIntoRange)
{
    EFFPAR good;
    EXPECT_TRUE(good.Validate());
    EFFPAR e;
    e.edgeCount = 9;
    e.transparency = -4;
    e.aspect = 0.0;
    e.edgeType[2] = 17;
    e.faceRampCount = 40;
    e.faceHasTexture = 3;
    std::memset(e.faceTexture, 'x', sizeof(e.faceTexture));
    EXPECT_FALSE(e.Validate());
    EXPECT_EQ(e.edgeCount, 6);
    EXPECT_EQ(e.transparency, 0);
    EXPECT_EQ(e.aspect, 1.0);
    EXPECT_EQ(e.edgeType[2], EFFPAR::kEdgeGlow);
    EXPECT_EQ(e.faceRampCount, 12);
    EXPECT_EQ(e.faceHasTexture, 1);
    EXPECT_EQ(e.FaceTextureName().size(), 254u);
    EXPECT_TRUE(e.Validate());
}

TEST(Engine2DEffpar, EdgesCopyAndReachLeft)
{
    EFFPAR e;
    e.edgeCount = 1;
    e.edgeType[0] = EFFPAR::kEdgeDropShadow;
    e.edgeAngle[0] = 135;
    EXPECT_FALSE(e.IsAnyEdgeToTheLeft());
    EXPECT_EQ(e.GetEdgeExtents().left, 0);
    EXPECT_GT(e.GetEdgeExtents().right, 0);
    EXPECT_GT(e.GetEdgeExtents().bottom, 0);
    e.edgeAngle[0] = 225;
    EXPECT_TRUE(e.IsAnyEdgeToTheLeft());
    e.edgeAngle[0] = 135;
    e.edgeColor[0] = 0xABCDEF;
    e.SetEdgeTextureName(0, "wood.png");
    ASSERT_TRUE(e.CopyEdge(0, 3));
    EXPECT_EQ(e.edgeColor[3], 0xABCDEFu);
    EXPECT_EQ(e.EdgeTextureName(3), "wood.png");
    EXPECT_FALSE(e.CopyEdge(0, 6));
    e.Config3DTemplateEdge(0x00FF00, 20, true);
    EXPECT_EQ(e.edgeColor[5], 0x00FF00u);
    EXPECT_EQ(e.threeDEdge, 1);
    EXPECT_EQ(e.edgeRamp[5][9].inUse, 1);
    EXPECT_EQ(e.edgeDrawingCase[5], kDrawCorners);
}

TEST(Engine2DEffpar, BitmapFontIsSharedAndNotStoredAsAPointer)
{
    auto font = std::make_shared<BitmapFontRecord>();
    font->SetID(42);
    {
        EFFPAR a;
        a.SetBitmapFontPointer(font);
        EFFPAR b = a;
        EFFPAR c;
        c = b;
        EXPECT_EQ(font->ShareCount(), 3);
        EXPECT_EQ(c.GetBitmapFontPointer(), font.get());
        const std::vector<uint8_t> bytes = RecordOf(c);
        EXPECT_EQ(At<int32_t>(bytes, 64), 42);
        EXPECT_EQ(bytes[3679], 1);
        EFFPAR read;
        read.ReadRecord(bytes.data());
        EXPECT_EQ(read.GetBitmapFontPointer(), nullptr);
        c.SetBitmapFontPointer(nullptr);
        EXPECT_EQ(font->ShareCount(), 2);
    }
    EXPECT_EQ(font->ShareCount(), 0);
}

TEST(Engine2DEffpar, PaletteEntriesSetTheFace)
{
    ROVUColorGradient palettes;
    EFFPAR e;
    ASSERT_TRUE(EFFPAR::SetToPaletteEntry(&e, 2, &palettes));
    EXPECT_EQ(e.faceColor, palettes.GetEntry(0, 2)->color);
    EXPECT_EQ(e.faceHasRamp, 0);
    ASSERT_TRUE(palettes.SetPaletteEntryAnchors(0, 16, palettes.GetEntry(4, 0)->anchors.data()));
    ASSERT_TRUE(EFFPAR::SetToPaletteEntry(&e, 16, &palettes));
    EXPECT_EQ(e.faceHasRamp, 1);
    EXPECT_EQ(e.faceDrawingCase, kDrawOneRowSplit);
    EXPECT_FALSE(EFFPAR::SetToPaletteEntry(&e, 17, &palettes));
}

TEST(Engine2DEffpar, WithoutAPaletteSetTheApplicationsIsUsed)
{
    EFFPAR e;
    {
        orvia::ScopedService<ROVUColorGradient> none(nullptr);
        EXPECT_FALSE(EFFPAR::SetToPaletteEntry(&e, 2)) << "no palette set anywhere";
    }
    ROVUColorGradient application;
    ASSERT_TRUE(application.SetPaletteEntryAnchors(0, 3, application.GetEntry(4, 0)->anchors.data()));
    orvia::ScopedService<ROVUColorGradient> installed(&application);
    ASSERT_TRUE(EFFPAR::SetToPaletteEntry(&e, 3));
    EXPECT_EQ(e.faceHasRamp, 1) << "entry 3 of the installed set carries the ramp";
}

TEST(Engine2DBitmapFont, SlotsNamesAndRecord)
{
    BitmapFontRecord font;
    font.FontName(QStringLiteral("Scoreboard"));
    font.Source("Browser", 7);
    ASSERT_TRUE(font.SetPathAndFile(65, "/media/A.png"));
    ASSERT_TRUE(font.SetPathAndFile(66, std::string(400, 'b')));
    EXPECT_FALSE(font.SetPathAndFile(256, "x"));
    EXPECT_EQ(std::string(font.PathAndFile(65)), "/media/A.png");
    EXPECT_EQ(std::strlen(font.PathAndFile(66)), 259u);
    EXPECT_EQ(font.PathAndFile(67), nullptr);
    EXPECT_EQ(font.CharCount(), 2);
    EXPECT_TRUE(font.NameMatch(QStringLiteral(" scoreboard ")));
    font.EnableChar(65, false);
    font.SetEnableAll(false);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        font.Serialize(ar);
        ar.Close();
    }
    const auto bytes = file.GetData();
    std::vector<uint8_t> stored(bytes.begin(), bytes.end());
    BitmapFontRecord read;
    CMemFile in(std::span<const uint8_t>(stored.data(), stored.size()));
    CArchive ar(&in, CArchive::load);
    read.Serialize(ar);
    EXPECT_TRUE(read.SameSource(font));
    EXPECT_EQ(read.CharCount(), 2);
    EXPECT_FALSE(read.IsCharEnabled(65));
    EXPECT_TRUE(read.IsCharEnabled(66));
    // A short record leaves the font as it was.
    for (size_t cut = 0; cut < stored.size(); cut += 7) {
        BitmapFontRecord partial;
        CMemFile shortFile(std::span<const uint8_t>(stored.data(), cut));
        CArchive shortAr(&shortFile, CArchive::load);
        EXPECT_THROW(partial.Serialize(shortAr), CArchiveException) << cut;
        EXPECT_EQ(partial.CharCount(), 0);
    }
}

TEST(Engine2DBitmapFont, ProcessMapFindsFontsByName)
{
    auto font = BitmapFontRecord::GetBitmapFont(QStringLiteral("Engine2D test font"), true);
    ASSERT_TRUE(font);
    EXPECT_EQ(BitmapFontRecord::FindMapping(QStringLiteral("ENGINE2D TEST FONT")), font);
    font->SetEnableAll(false);
    BitmapFontRecord::SaveEnableAll();
    EXPECT_FALSE(font->SavedEnableAll());
    BitmapFontRecord::RemoveMapping(font.get());
    EXPECT_EQ(BitmapFontRecord::FindMapping(QStringLiteral("Engine2D test font")), nullptr);
    EXPECT_EQ(BitmapFontRecord::GetBitmapFont(QStringLiteral("absent"), false), nullptr);
}

} // namespace
