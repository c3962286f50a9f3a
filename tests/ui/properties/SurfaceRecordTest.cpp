// The surface page's record helpers: what a record reads back from an object
// that answers nothing, the Mode, Mapping and Generate tables, the "Mem:"
// text and the texture names without their folder.

#include "ui/properties/SurfaceRecord.h"

#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace orvia::ui::surface;

TEST(SurfaceRecord, AnObjectThatAnswersNothingLeavesEachFieldsDefault)
{
    orvia::test::TestPrimitive primitive(orvia::ptype::WavefrontObject);
    SurfaceRecord record;
    record.textureMode = 7;
    record.textureSwitch = 0;
    record.sourceName = QStringLiteral("old");
    record.xScale = 3.0;
    record.diffuseTransparency = 12.0;
    ReadRecordFromObject(primitive, 0, 0, &record);
    EXPECT_EQ(record.textureMode, kModeBlend);
    EXPECT_EQ(record.textureSwitch, 1);
    EXPECT_TRUE(record.sourceName.isEmpty());
    EXPECT_EQ(record.xScale, 0.0);
    EXPECT_EQ(record.diffuseTransparency, 0.0);
    EXPECT_EQ(record.sourceKind, kSourceKindNone);
    EXPECT_EQ(record.diffuseColour, 0u);
}

TEST(SurfaceRecord, OptionTablesMapStoredValuesToRows)
{
    struct Case
    {
        int32_t stored;
        int modeRow;
        int mappingRow;
        int generateRow;
    };
    const Case cases[] = {
        {kModeDecal, 0, 0, 0},        {kModeBlend, 1, 0, 0},
        {kModeFade, 2, 0, 0},         {kModeReplace, 3, 0, 0},
        {3, 1, 0, 0},                 {kGlRepeat, 1, 0, 0},
        {kGlMirroredRepeat, 1, 1, 0}, {kGlClamp, 1, 2, 0},
        {kGlClampToEdge, 1, -1, 0},   {kGlReflectionMap, 1, 0, 1},
        {kGlSphereMap, 1, 0, 2},      {kGlEyeLinear, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ModeRow(c.stored), c.modeRow);
        EXPECT_EQ(MappingRow(c.stored), c.mappingRow);
        EXPECT_EQ(GenerateRow(c.stored), c.generateRow);
    }
    EXPECT_EQ(MappingOfRow(-1), kGlRepeat);
    EXPECT_EQ(MappingOfRow(1), kGlMirroredRepeat);
    EXPECT_EQ(GenerateOfRow(-1), 0);
    EXPECT_EQ(GenerateOfRow(3), kGlEyeLinear);
}

TEST(SurfaceRecord, ModeTextsStoreTheirValuesAndUnknownTextBlend)
{
    EXPECT_EQ(ModeFromText(QStringLiteral("Decal")), kModeDecal);
    EXPECT_EQ(ModeFromText(QStringLiteral("Fade")), kModeFade);
    EXPECT_EQ(ModeFromText(QStringLiteral("Replace")), kModeReplace);
    EXPECT_EQ(ModeFromText(QStringLiteral("Modulate")), kModeBlend);
    EXPECT_EQ(ModeFromText(QString()), kModeBlend);
}

TEST(SurfaceRecord, TextureMemoryIsShownInTheLargestUnitItExceeds)
{
    const std::pair<double, const char*> cases[] = {
        {2500000.0, "2.50 MB"}, {1000000.0, "1000.00 KB"}, {1000.0, "1000.00 Bytes"}, {0.0, "0.00 Bytes"},
        {1500.0, "1.50 KB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatTextureMemory(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(SurfaceRecord, TextureNamesLoseTheirFolder)
{
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("C:\\maps\\wood.png")), QStringLiteral("wood.png"));
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("/media/maps/stone.tga")), QStringLiteral("stone.tga"));
    EXPECT_EQ(TextureNameWithoutFolder(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(SurfaceRecord, ASurfaceIndexUpToTheCountIsKept)
{
    orvia::test::TestPrimitive primitive;
    EXPECT_EQ(primitive.GetSurfaceCount(), 0);
    EXPECT_EQ(ValidSurfaceIndex(&primitive, 0), 0);
    EXPECT_EQ(ValidSurfaceIndex(&primitive, 1), 0);
    EXPECT_EQ(ValidSurfaceIndex(nullptr, 2), 0);
}

} // namespace
